#include "app/TovGameManager.h"

#include "app/TovProcess.h"

#include <exception>
#include <string>

#include "camera/TovCamera.h"
#include "grid/TovGrid.h"
#include "input/TovUserInput.h"
#include "platform/Engine.h"
#include "platform/FileFetch.h"
#include "progress/TovBestMoves.h"
#include "progress/TovStageManager.h"
#include "rules/TovSolveTask.h"
#include "services/TovAchievement.h"
#include "stagedata/TovDataHandler_V3.h"
#include "stagedata/TovFileManager.h"
#include "ui/SceneNames.h"
#include "ui/TovScreenEffect.h"
#include "ui/TovSoundPlayer.h"
#include "ui/TovUIInGame.h"
#include "units/TovUnitManager.h"

TovGameManager::TovGameManager() : DataHandler(std::make_unique<TovDataHandler_V3>()) {}

TovGameManager::~TovGameManager() = default;

int32_t TovGameManager::WrapStageIndex(int32_t index, int32_t max) {
    if (index > max) return 1;
    if (index < 1) return max;
    return index;
}

float TovGameManager::Now() const {
    // Inside a fixed step the clock reads the step's own time.
    const auto& time = engine().time();
    return static_cast<float>(time.inFixedStep ? time.fixedTime : time.time);
}

void TovGameManager::Awake() {
    StageManager = GetComponent<TovStageManager>();
    if (StageManager) StageManager->Initialize(StageIndexMax);
    else engine().log().Error("TovGameManager : no TovStageManager on its object");
    GameState = eGameState::Clear;
    StageIndexNow = TovStageManager::LastStageIndex;
    if (InGameUI) {
        InGameUI->Initialize();
        InGameUI->CreateWorldMap(StageManager.get());
    }
}

void TovGameManager::Initialize() {
    if (MainCamera) MainCamera->ChangeCamera(eCameraMode::InGameIso);
}

void TovGameManager::ResetGame() {
    engine().log().Info("GameManager - ResetGame\n");
    if (StageManager) StageManager->SaveLastStageIndex(StageIndexNow);
    MovesToClear = 0;
    MovesToClearPrev = 0;
    StartedTime = Now();
    if (UserInput) UserInput->StartPlay();
    if (Grid) {
        Grid->ResetCompleteFlags();
        Grid->ResetGridSystem();
        Grid->ShowPickingPlane(false);
    }
    if (ScreenEffect) ScreenEffect->Reset();
    if (InGameUI) {
        InGameUI->ShowTouchToNextStage(false);
        InGameUI->SetStageIndex(StageIndexNow);
        InGameUI->ShowMenuAndStageIndex(true);
    }
}

void TovGameManager::LoadSavedStage() {
    StageIndexNow = TovStageManager::LastStageIndex;
    LoadStage(nullptr);
}

void TovGameManager::LoadStage(std::function<void()> onLoadFinished) {
    StageNumberCheck();
    ResetGame();
    ++m_LoadSerial;  // a fetch still under way for an earlier load builds nothing now
    m_OptimumSearch.reset();
    if (UnitManager) UnitManager->RemoveAllUnit();
    if (Grid) Grid->ResetGridSystem();
    const platform::RuntimePlatform runtime = engine().application().runtimePlatform;
    engine().log().Info(std::string("LoadStage()\nPlatform : ") + platform::RuntimePlatformName(runtime));

    const platform::Ref<TovGameManager> self(this);
    auto completion = [self, onLoadFinished = std::move(onLoadFinished)] {
        if (!self) return;
        self->PrepareBoardForPlay();
        if (self->InGameUI) self->InGameUI->OnStageLoaded();
        if (onLoadFinished) onLoadFinished();
        self->GameState = eGameState::Playing;
    };
    switch (runtime) {
        case platform::RuntimePlatform::Android:
        case platform::RuntimePlatform::IPhonePlayer:
            StartCoroutine(LoadFromAndroid(StageIndexNow, std::move(completion)));
            break;
        case platform::RuntimePlatform::WebGLPlayer:
            StartCoroutine(LoadFromWebGL(StageIndexNow, std::move(completion)));
            break;
        default:
            ReadStageFromDisk(completion);
            break;
    }
}

void TovGameManager::ReadStageFromDisk(const std::function<void()>& completion) {
    const std::string path = TovFileManager::GetStageFilePath(engine().application().streamingAssetsPath, StageIndexNow);
    engine().log().Info("LoadStage() - file path :\n" + path);
    if (!Grid || !Grid->PickingPlane || !MainCamera) {
        engine().log().Error("LoadStage() : the grid, its picking plane or the camera is missing");
        ReportLoadFailure();
        return;
    }
    try {
        DataHandler->LoadFromFile(path, *Grid->PickingPlane, *MainCamera);
    } catch (const std::exception& error) {
        // The board stays empty and the state as it was; play goes on.
        engine().log().Error("LoadStage() : stage " + std::to_string(StageIndexNow) + " could not be read : " +
                             error.what());
        ReportLoadFailure();
        return;
    }
    completion();
}

platform::Routine TovGameManager::LoadFromAndroid(int stageIndex, std::function<void()> callback) {
    return FetchAndLoad("LoadFromAndroid", stageIndex, std::move(callback));
}

platform::Routine TovGameManager::LoadFromWebGL(int stageIndex, std::function<void()> callback) {
    return FetchAndLoad("LoadFromWebGL", stageIndex, std::move(callback));
}

platform::Routine TovGameManager::FetchAndLoad(const char* routineName, int stageIndex, std::function<void()> callback) {
    const uint64_t serial = m_LoadSerial;
    const std::string path = TovFileManager::GetStageFilePath(engine().application().streamingAssetsPath, stageIndex);
    engine().log().Info(std::string(routineName) + "() - file path :\n" + path);
    const auto fetch = platform::FetchFile(engine(), path);
    // A named awaiter holding a plain pointer: GCC 12 mishandles temporaries
    // with non-trivial members inside a co_await expression.
    const platform::FileFetchRequest* request = fetch.get();
    const platform::WaitUntil fetched{[request] { return request->isDone(); }};
    co_await fetched;
    if (serial != m_LoadSerial) co_return;  // a newer load owns the board
    if (!Grid || !Grid->PickingPlane || !MainCamera) {
        engine().log().Error(std::string(routineName) + "() : the grid, its picking plane or the camera is missing");
        ReportLoadFailure();
        co_return;
    }
    try {
        DataHandler->LoadFromWWW(fetch->bytes(), *Grid->PickingPlane, *MainCamera);
    } catch (const std::exception& error) {
        engine().log().Error(std::string(routineName) + "() : stage " + std::to_string(stageIndex) +
                             " could not be read : " + error.what());
        ReportLoadFailure();
        co_return;
    }
    co_await platform::NextFrame{};
    if (serial != m_LoadSerial) co_return;
    if (callback) callback();
    co_await platform::NextFrame{};
}

void TovGameManager::ReportLoadFailure() {
    if (OnStageLoadFailed) OnStageLoadFailed();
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

void TovGameManager::ShowStageMoveArrows(bool isShow) {
    if (!InGameUI) return;
    if (isShow && StageManager)
        InGameUI->ShowArrows(StageManager->CanMovePrev(StageIndexNow), StageManager->CanMoveNext(StageIndexNow));
    else
        InGameUI->ShowArrows(false, false);
}

// ---------------------------------------------------------------- clear

void TovGameManager::FixedUpdate() {
    if (GameState != eGameState::Playing || !Grid || !Grid->IsCompleteAllUnits) return;
    Grid->IsCompleteAllUnits = false;
    GameState = eGameState::Clear;
    StartCoroutine(ClearRoutine());  // its first step runs now
    if (ScreenEffect) ScreenEffect->GameClear();
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayClear();
}

platform::Routine TovGameManager::ClearRoutine() {
    // A board test-played from the editor is no stage of the pack: its clear
    // goes into no stage's record.
    const bool stageOfThePack = !(TovProcess::Instance && TovProcess::Instance->IsPlayingEditorBoard());
    // The time is taken here, so the waits below are not part of it.
    if (StageManager && stageOfThePack)
        StageManager->SaveStageInfo(StageIndexNow, true, Now() - StartedTime, MovesToClear);
    // Undone moves still count, so only a clean run reaches the optimum.
    const std::optional<int> best = OptimalMovesNow();
    if (best && MovesToClear <= *best && stageOfThePack)
        best_moves::RememberClearedInBest(engine().prefs(), engine().log(), StageIndexNow);
    if (InGameUI) InGameUI->SetClearResult(MovesToClear, best);
    if (UserInput) UserInput->Block(true);
    if (InGameUI) InGameUI->ShowMenuAndStageIndex(false);
    // A stage loaded during the waits (developer keys, the debug overlay) ends
    // the sequence: what follows belongs to the stage that was cleared.
    const uint64_t serial = m_LoadSerial;
    co_await platform::WaitForSeconds{kClearWaitSeconds};
    if (serial != m_LoadSerial) co_return;
    if (StageIndexNow == StageIndexMax) {
        co_await platform::WaitForSeconds{kEndingWaitSeconds};
        if (serial != m_LoadSerial) co_return;
        if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->StopBGM();
        engine().LoadScene(scenes::kEndingScene);
        co_return;
    }
    engine().log().Info("GameManager - ClearRoutine : after WaitForSeconds(1)");
    if (InGameUI) InGameUI->ShowTouchToNextStage(true);
    co_await platform::NextFrame{};
}

// ---------------------------------------------------------------- moves and achievements

void TovGameManager::OnMoveCompleted() {
    MovesToClear += 1;
    const bool crossed = (MovesToClearPrev < 20 && 20 <= MovesToClear) || (20 <= MovesToClearPrev && MovesToClearPrev < 50 && 50 <= MovesToClear);
    if (crossed) TovAchievement::CheckOnThisPlatform(eAchievementCondition::MoveCount, MovesToClear, true);
    MovesToClearPrev = MovesToClear;
}

void TovGameManager::PrepareBoardForPlay() {
    if (Grid) {
        Grid->ResetGridSystem();
        Grid->CheckAllUnitComplete();
        Grid->ShowDisableBlocks(false);
    }
    StartOptimumSearch();
}

void TovGameManager::PlayBoardAsIs() {
    m_OptimumSearch.reset();
    PrepareBoardForPlay();
    GameState = eGameState::Playing;
}

void TovGameManager::LeavePlay() {
    ++m_LoadSerial;  // the clear sequence's waits see a new serial and stop; so does a fetch
    if (ScreenEffect) ScreenEffect->Reset();
    if (InGameUI) InGameUI->ShowTouchToNextStage(false);
}

void TovGameManager::StartOptimumSearch() {
    if (!Grid) return;
    TovSolverOptions options;
    options.maxStates = TovSolveTask::kPlayStateLimit;
    options.threads = 1;  // a quiet helper beside the game, not a race
    m_OptimumSearch = TovSolveTask::Start(Grid->RulesBoard(), options);
}

std::optional<int> TovGameManager::OptimalMovesNow() const {
    return m_OptimumSearch ? m_OptimumSearch->OptimalMoves() : std::nullopt;
}

void TovGameManager::OnLoginPlatform() {
    if (StageManager)
        TovAchievement::CheckOnThisPlatform(eAchievementCondition::StageClear, StageManager->MaxClearStageIndex, true);
}

// ---------------------------------------------------------------- queries and debug forwards

std::shared_ptr<TovStageInfo> TovGameManager::GetNowStageInfo() {
    return StageManager ? StageManager->GetStageInfo(StageIndexNow) : nullptr;
}

float TovGameManager::GetElaspedTimesNow() const { return Now() - StartedTime; }

void TovGameManager::ResetStageInfoAll() {
    if (StageManager) StageManager->CreateData_AtFirstTime();
}

void TovGameManager::ClearStageInfoAll() {
    if (StageManager) StageManager->GameClearAll_Debug();
}

void TovGameManager::SaveStageInfoAll_ToFile() {
    if (StageManager) StageManager->SaveStageInfoAll_ToFile();
}

void TovGameManager::LoadStageInfoAll_FromFile() {
    if (StageManager) StageManager->LoadStageInfoAll_FromFile();
}
