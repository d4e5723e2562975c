#include "ui/TovUIInGame.h"

#include "platform/Engine.h"
#include "ui/TovSoundPlayer.h"

void TovUIInGame::Awake() {
    Instance = this;
    InputMode = eInputMode::Normal;
    MenuMode = eMenuMode::Closed;
    if (ExitMenu) ExitMenu->gameObject().SetActive(false);
}

void TovUIInGame::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TovUIInGame::OpenMenu(bool isOpen) { MenuMode = isOpen ? eMenuMode::Open : eMenuMode::Closed; }

void TovUIInGame::OnClickMenu() {
    engine().log().Info("OnClickMenu");
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayMenuClick();
    if (InputMode == eInputMode::Locked) return;
    OpenMenu(MenuMode == eMenuMode::Closed);
}

void TovUIInGame::OnBackButtonClicked() {
    const bool dialogHidden = !ExitMenu || !ExitMenu->IsActive();
    if (dialogHidden && MenuMode == eMenuMode::Open) {
        OpenMenu(false);
        return;
    }
    if (ExitMenu) ExitMenu->ToggleOnOff();
}
