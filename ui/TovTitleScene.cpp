/*
 * Takes the title from creation to the load of the main scene. Awake prepares the services and
 * camera, Start gives the fade-in a callback that unlocks input, and Update answers the first
 * accepted press with a fade-out that ends in LoadMainScene. InputLock is the state these steps
 * share. Without a UITitleScene both callbacks run at once, so the scene still moves on.
 */
#include "ui/TovTitleScene.h"

#include "camera/TovCamera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "services/APIManager.h"
#include "ui/SceneNames.h"
#include "ui/TovSoundPlayer.h"
#include "ui/TovUITitleScene.h"

void SetUpSceneCamera(TovCamera* camera) {
    if (!camera) return;
    camera->SetInGameCameraZoom(2.5f);
    camera->GetCameraInfo(eCameraMode::InGameIso).Position = {-5, 13, -5};
    camera->ChangeCamera(eCameraMode::InGameIso);
}

namespace {

// The platform service manager, made once for the whole run.
void EnsurePlatformServices(platform::Engine& engine) {
    // While Instance is set nothing is made, so coming back to the title adds no second manager.
    if (APIManager::Instance) return;
    if (platform::GameObject* manager = engine.Instantiate(APIManager::kTemplatePath)) engine.DontDestroyOnLoad(manager);
}

}  // namespace

void TovTitleScene::Awake() {
    engine().log().Info("--- Title Scene ---\n");
    TovSoundPlayer::EnsureInstance(engine());
    EnsurePlatformServices(engine());
    SetUpSceneCamera(InGameCamera.get());
    if (UITitleScene) UITitleScene->Initialize();
    InputLock = true;
}

void TovTitleScene::Start() {
    // The callback can run after this scene is gone, so it holds a Ref and tests it first.
    const platform::Ref<TovTitleScene> self(this);
    auto shown = [self] {
        if (!self) return;
        self->InputLock = false;
        if (self->TitleAnimator) self->TitleAnimator->SetBool("Active", true);
        // From its beginning, also when coming back from the ending.
        if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayBGM(true);
    };
    if (UITitleScene) UITitleScene->OnTitleSceneStart_FadeIn(shown);
    else shown();
}

void TovTitleScene::Update() {
    const platform::Input& input = engine().input();
    // Touch 0 is read only after the count shows that there is one.
    const bool touched = input.GetMouseButtonDown(0) || (input.touchCount() > 0 && input.GetTouch(0).phase == platform::TouchPhase::Began);
    if (InputLock || !touched) return;
    // Locked before the fade starts, so a press during it cannot begin a second load.
    InputLock = true;
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayMenuClick();
    const platform::Ref<TovTitleScene> self(this);
    auto fadedOut = [self] {
        if (self) self->StartCoroutine(self->LoadMainScene());
    };
    if (UITitleScene) UITitleScene->GoToMainScene_FadeOut(fadedOut);
    else fadedOut();
}

platform::Routine TovTitleScene::LoadMainScene() {
    co_await platform::WaitForSecondsRealtime{kWaitBeforeMainSeconds};
    engine().LoadScene(scenes::kMainScene);
}

void QuitScript::Update() {
    if (engine().input().GetKeyDown(platform::KeyCode::Escape)) engine().application().Quit();
}
