#include "ui/TovEndingScene.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "ui/SceneNames.h"
#include "ui/TovSoundPlayer.h"
#include "ui/TovTitleScene.h"
#include "ui/TovUITitleScene.h"

void TovEndingScene::Awake() {
    engine().log().Info("--- Ending Scene ---\n");
    TovSoundPlayer::EnsureInstance(engine());
    SetUpSceneCamera(InGameCamera.get());
    if (UIEndingScene) UIEndingScene->Initialize();
    InputLock = true;
}

void TovEndingScene::Start() {
    const platform::Ref<TovEndingScene> self(this);
    auto shown = [self] {
        if (!self) return;
        self->InputLock = false;
        if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayEndingBGM();
    };
    if (UIEndingScene) UIEndingScene->OnEndingSceneStart_FadeIn(shown);
    else shown();
}

void TovEndingScene::Update() {
    const platform::Input& input = engine().input();
    if (input.GetKeyDown(platform::KeyCode::Escape) || input.GetKeyDown(platform::KeyCode::Home)) GoToTitleScene();
}

void TovEndingScene::GoToTitleScene() {
    if (InputLock) return;
    InputLock = true;
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayMenuClick();
    const platform::Ref<TovEndingScene> self(this);
    auto fadedOut = [self] {
        if (!self) return;
        if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->StopEndingBGM();
        self->StartCoroutine(self->LoadTitle());
    };
    if (UIEndingScene) UIEndingScene->GoToTitleScene_FadeOut(fadedOut);
    else fadedOut();
}

platform::Routine TovEndingScene::LoadTitle() {
    co_await platform::WaitForSecondsRealtime{kWaitBeforeTitleSeconds};
    engine().LoadScene(scenes::kTitleScene);
}
