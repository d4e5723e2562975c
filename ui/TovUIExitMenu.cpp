/*
 * Runs the quit dialog, whose whole state is its object's active flag: ToggleOnOff, OnClickNo and
 * IsActive work on that flag, while OnClickYes asks the application to quit.
 */
#include "ui/TovUIExitMenu.h"

#include "platform/Engine.h"
#include "platform/UiRoot.h"
#include "ui/TovSoundPlayer.h"

platform::Ref<platform::UiWidget> TovUIExitMenu::CreateWidget(platform::UiRoot& ui, platform::UiWidget* parent) {
    return ui.Create<platform::UiWidget>(gameObject().name, parent);
}

void TovUIExitMenu::ToggleOnOff() { gameObject().SetActive(!gameObject().activeSelf()); }

bool TovUIExitMenu::IsActive() const { return gameObject().activeSelf(); }

void TovUIExitMenu::OnClickYes() {
    // The null test lets the dialog answer without a sound player.
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayMenuClick();
    engine().application().Quit();
}

void TovUIExitMenu::OnClickNo() {
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayMenuClick();
    gameObject().SetActive(false);
}
