#include "ui/TovCIScene.h"

#include "platform/Engine.h"
#include "ui/SceneNames.h"

void TovCIScene::Awake() { engine().log().Info("--- CI Scene ---\n"); }

void TovCIScene::Start() { StartCoroutine(GoToTitle()); }

platform::Routine TovCIScene::GoToTitle() {
    co_await platform::WaitForSecondsRealtime{kShowSeconds};
    engine().LoadScene(scenes::kTitleScene);
}
