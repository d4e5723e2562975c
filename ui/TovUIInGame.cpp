#include "ui/TovUIInGame.h"

#include "app/TovGameManager.h"
#include "platform/Engine.h"
#include "ui/TovScreenEffect.h"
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

void TovUIInGame::Initialize() {
    if (TouchToNextStage) TouchToNextStage->SetActive(false);
    if (BlackCurtain) {
        BlackCurtain->gameObject().SetActive(false);
        BlackCurtain->SetAlpha(0);
    }
}

void TovUIInGame::ShowMenuAndStageIndex(bool isShow) {
    IsMenuAndStageIndexShown = isShow;
    if (isShow) {
        OpenMenu(MenuMode == eMenuMode::Open);  // the menu as the player left it
        return;
    }
    ShowArrows(false, false);
}

void TovUIInGame::ShowArrows(bool isPrevMovable, bool isNextMovable) {
    if (LeftArrow) LeftArrow->SetActive(isPrevMovable);
    if (RightArrow) RightArrow->SetActive(isNextMovable);
}

void TovUIInGame::CreateWorldMap(TovStageManager* /*stageManager*/) {
    // No world map in the scene yet: nothing to build.
}

void TovUIInGame::OpenMenu(bool isOpen) {
    MenuMode = isOpen ? eMenuMode::Open : eMenuMode::Closed;
    // The arrows show only while the menu is open, each behind its gate.
    if (GameManager) GameManager->ShowStageMoveArrows(isOpen);
}

void TovUIInGame::OnClickMenu() {
    engine().log().Info("OnClickMenu");
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayMenuClick();
    if (InputMode == eInputMode::Locked) return;
    OpenMenu(MenuMode == eMenuMode::Closed);
}

void TovUIInGame::OnClickMenuCancel() {
    engine().log().Info("OnClickMenuCancel");
    OpenMenu(false);
}

void TovUIInGame::OnBackButtonClicked() {
    const bool dialogHidden = !ExitMenu || !ExitMenu->IsActive();
    if (dialogHidden && MenuMode == eMenuMode::Open) {
        OpenMenu(false);
        return;
    }
    if (ExitMenu) ExitMenu->ToggleOnOff();
}

void TovUIInGame::OnClickNextStage() {
    if (InputMode == eInputMode::Locked) return;
    InputMode = eInputMode::Locked;
    if (GameManager && GameManager->ScreenEffect) GameManager->ScreenEffect->Reset();
    if (TouchToNextStage) TouchToNextStage->SetActive(false);
    const platform::Ref<TovUIInGame> self(this);
    FadeOut([self] {
        if (self && self->GameManager) self->GameManager->GoToNextStage([self] {
            if (self) self->onStageMoveEnd();
        });
    });
}

void TovUIInGame::FadeOut(std::function<void()> callback) { StartCoroutine(FadeOutRoutine(std::move(callback))); }

void TovUIInGame::FadeIn(std::function<void()> onFadeInEnd) { StartCoroutine(FadeInRoutine(std::move(onFadeInEnd))); }

void TovUIInGame::OnStageLoadFailed() {
    // The stage behind the curtain could not be read: show the board as it
    // is rather than leave the player before a black screen.
    if (InputMode == eInputMode::Locked) onStageMoveEnd();
}

void TovUIInGame::onStageMoveEnd() {
    const platform::Ref<TovUIInGame> self(this);
    FadeIn([self] {
        if (self) self->InputMode = eInputMode::Normal;
    });
}

platform::Routine TovUIInGame::FadeOutRoutine(std::function<void()> callback) {
    if (BlackCurtain) {
        BlackCurtain->gameObject().SetActive(true);
        BlackCurtain->DoFadeOut(FadeInOutTime);
    }
    co_await platform::WaitForSeconds{FadeInOutTime};
    if (callback) callback();
}

platform::Routine TovUIInGame::FadeInRoutine(std::function<void()> onFadeInEnd) {
    if (BlackCurtain) BlackCurtain->DoFadeIn(FadeInOutTime);
    co_await platform::WaitForSeconds{FadeInOutTime};
    if (BlackCurtain) {
        BlackCurtain->SetAlpha(0);
        BlackCurtain->gameObject().SetActive(false);
    }
    if (onFadeInEnd) onFadeInEnd();
}
