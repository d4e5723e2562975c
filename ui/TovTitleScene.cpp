#include "ui/TovTitleScene.h"

#include "platform/Engine.h"
#include "ui/SceneNames.h"
#include "ui/TovSoundPlayer.h"

void TovTitleScene::Awake() {
    engine().log().Info("--- Title Scene ---\n");
    TovSoundPlayer::EnsureInstance(engine());
    InputLock = true;
}

void TovTitleScene::Start() {
    InputLock = false;
    // From its beginning, also when coming back from the ending.
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayBGM(true);
}

void TovTitleScene::Update() {
    const platform::Input& input = engine().input();
    const bool touched = input.GetMouseButtonDown(0) || (input.touchCount() > 0 && input.GetTouch(0).phase == platform::TouchPhase::Began);
    if (InputLock || !touched) return;
    InputLock = true;
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayMenuClick();
    StartCoroutine(GoToMainScene());
}

platform::Routine TovTitleScene::GoToMainScene() {
    co_await platform::WaitForSecondsRealtime{kWaitBeforeMainSeconds};
    engine().LoadScene(scenes::kMainScene);
}
