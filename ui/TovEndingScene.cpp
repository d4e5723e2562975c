#include "ui/TovEndingScene.h"

#include "platform/Engine.h"
#include "ui/SceneNames.h"
#include "ui/TovSoundPlayer.h"

void TovEndingScene::Awake() {
    engine().log().Info("--- Ending Scene ---\n");
    TovSoundPlayer::EnsureInstance(engine());
    InputLock = true;
}

void TovEndingScene::Start() {
    InputLock = false;
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayEndingBGM();
}

void TovEndingScene::Update() {
    const platform::Input& input = engine().input();
    if (input.GetKeyDown(platform::KeyCode::Escape) || input.GetKeyDown(platform::KeyCode::Home)) GoToTitleScene();
}

void TovEndingScene::GoToTitleScene() {
    if (InputLock) return;
    InputLock = true;
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayMenuClick();
    StartCoroutine(LoadTitle());
}

platform::Routine TovEndingScene::LoadTitle() {
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->StopEndingBGM();
    co_await platform::WaitForSecondsRealtime{kWaitBeforeTitleSeconds};
    engine().LoadScene(scenes::kTitleScene);
}
