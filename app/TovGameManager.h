#pragma once
// TovGameManager: runs play in game mode — the current stage, its loading,
// the move count and clock, the watch for a cleared board and the clear
// sequence that records the result and leads on to the next stage (or,
// after the last one, to the ending). It also offers stage navigation to the
// in-game menu and the world map. Disabled in editor mode, so its per-step
// watch does not run there.
//
// Stage numbers are 1-based and wrap: above StageIndexMax becomes 1, below 1
// becomes StageIndexMax.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class TovCamera;
class TovDataHandler_V3;
class TovGrid;
class TovScreenEffect;
class TovSolveTask;
class TovStageInfo;
class TovStageManager;
class TovUIInGame;
class TovUnitManager;
class TovUserInput;

enum class eGameState : int32_t { Playing = 0, Clear = 1 };

class TovGameManager : public platform::Component {
public:
    // The waits of the clear sequence, game seconds.
    static constexpr float kClearWaitSeconds = 1.0f;
    static constexpr float kEndingWaitSeconds = 5.0f;

    eGameState GameState = eGameState::Clear;
    int32_t StageIndexNow = 1;
    int32_t StageIndexMax = 1;
    int32_t MovesToClear = 0;
    float StartedTime = 0;
    int32_t MovesToClearPrev = 0;
    platform::Ref<TovCamera> MainCamera;
    platform::Ref<TovGrid> Grid;
    platform::Ref<TovUserInput> UserInput;
    platform::Ref<TovUnitManager> UnitManager;
    platform::Ref<TovStageManager> StageManager;
    std::unique_ptr<TovDataHandler_V3> DataHandler;
    platform::Ref<TovScreenEffect> ScreenEffect;
    platform::Ref<TovUIInGame> InGameUI;

    TovGameManager();
    ~TovGameManager() override;

    void Awake() override;
    // The clear watch.
    void FixedUpdate() override;

    void Initialize();
    void ResetGame();
    void LoadSavedStage();
    // Play on the board as it stands, with no stage file (the editor's test
    // play): colours rebuilt, completion tested, the optimum searched.
    void PlayBoardAsIs();
    // Play is left for the editor: a clear sequence still under way ends
    // where it stands, the clear light goes out and the invitation to the
    // next stage is taken away.
    void LeavePlay();
    void LoadStage(std::function<void()> onLoadFinished);
    // Runs when a stage could not be read (the load's own callback never
    // runs then), so whoever lowered a curtain for the load can lift it.
    std::function<void()> OnStageLoadFailed;
    void GoToNextStage(std::function<void()> onLoadFinished);
    void GoToPrevStage(std::function<void()> onLoadFinished);
    void GoToStage(std::function<void()> onLoadFinished, int stageIndex);
    void StageNumberCheck();
    void ShowStageMoveArrows(bool isShow);
    void OnMoveCompleted();
    void OnLoginPlatform();

    int32_t GetStageIndex() const { return StageIndexNow; }
    std::shared_ptr<TovStageInfo> GetNowStageInfo();
    float GetMovesNow() const { return static_cast<float>(MovesToClear); }
    float GetElaspedTimesNow() const;
    void CheckShortcutKeys() {}

    // Debug overlay forwards to the stage records.
    void ResetStageInfoAll();
    void ClearStageInfoAll();
    void SaveStageInfoAll_ToFile();
    void LoadStageInfoAll_FromFile();

    // The fewest moves that clear the current stage, once the search started
    // at its load has found them (off the frame; nothing before, nothing for
    // a stage too big to search).
    std::optional<int> OptimalMovesNow() const;
    const std::shared_ptr<TovSolveTask>& OptimumSearch() const { return m_OptimumSearch; }

    // The fetching readers of phones and browsers: fetch the stage file, build
    // the board from its bytes one frame later, run `callback` (the load's
    // completion step) one frame after that.
    platform::Routine LoadFromAndroid(int stageIndex, std::function<void()> callback);
    platform::Routine LoadFromWebGL(int stageIndex, std::function<void()> callback);

    // The stage number after the wrap rule: above the last becomes 1, below 1 the last.
    static int32_t WrapStageIndex(int32_t index, int32_t max);

private:
    float Now() const;
    void ReadStageFromDisk(const std::function<void()>& completion);
    void ReportLoadFailure();
    platform::Routine FetchAndLoad(const char* routineName, int stageIndex, std::function<void()> callback);
    platform::Routine ClearRoutine();
    // How many stage loads have started; a fetch that an newer load overtook builds nothing.
    uint64_t m_LoadSerial = 0;
    void StartOptimumSearch();
    void PrepareBoardForPlay();
    std::shared_ptr<TovSolveTask> m_OptimumSearch;
};
