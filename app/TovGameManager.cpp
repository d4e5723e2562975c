#include "app/TovGameManager.h"

#include <string>

#include "camera/TovCamera.h"
#include "grid/TovGrid.h"
#include "platform/Engine.h"
#include "ui/TovUIInGame.h"

int32_t TovGameManager::WrapStageIndex(int32_t index, int32_t max) {
    if (index > max) return 1;
    if (index < 1) return max;
    return index;
}

void TovGameManager::Awake() {
    GameState = eGameState::Clear;
    if (InGameUI) InGameUI->Initialize();
}

void TovGameManager::Initialize() {
    if (MainCamera) MainCamera->ChangeCamera(eCameraMode::InGameIso);
}

void TovGameManager::ResetGame() {
    engine().log().Info("GameManager - ResetGame\n");
    MovesToClear = 0;
    MovesToClearPrev = 0;
    StartedTime = static_cast<float>(engine().time().time);
    if (Grid) {
        Grid->IsCompleteAllUnits = false;
        Grid->IsColorableExist = false;
        Grid->ResetGridSystem();
        Grid->ShowPickingPlane(false);
    }
    if (InGameUI) {
        InGameUI->SetStageIndex(StageIndexNow);
        InGameUI->ShowMenuAndStageIndex(true);
    }
}

void TovGameManager::LoadSavedStage() { LoadStage(nullptr); }

void TovGameManager::LoadStage(std::function<void()> /*onLoadFinished*/) {
    StageNumberCheck();
    ResetGame();
    if (Grid) Grid->ResetGridSystem();
    engine().log().Info(std::string("LoadStage()\nPlatform : ") +
                        platform::RuntimePlatformName(engine().application().runtimePlatform));
    // Reading the stage file and the completion step follow once stage files can be read.
}

void TovGameManager::GoToNextStage(std::function<void()> onLoadFinished) {
    StageIndexNow = WrapStageIndex(StageIndexNow + 1, StageIndexMax);
    LoadStage(std::move(onLoadFinished));
}

void TovGameManager::GoToPrevStage(std::function<void()> onLoadFinished) {
    StageIndexNow = WrapStageIndex(StageIndexNow - 1, StageIndexMax);
    LoadStage(std::move(onLoadFinished));
}

void TovGameManager::GoToStage(std::function<void()> onLoadFinished, int stageIndex) {
    if (stageIndex < 1 || stageIndex > StageIndexMax) {
        engine().log().Error("wrong stage index \n" + std::to_string(stageIndex));
        return;
    }
    StageIndexNow = stageIndex;
    LoadStage(std::move(onLoadFinished));
}

void TovGameManager::StageNumberCheck() { StageIndexNow = WrapStageIndex(StageIndexNow, StageIndexMax); }

void TovGameManager::OnMoveCompleted() {
    MovesToClear += 1;
    MovesToClearPrev = MovesToClear;
}

float TovGameManager::GetElaspedTimesNow() const { return static_cast<float>(engine().time().time) - StartedTime; }
