#pragma once
// TovGameManager: runs play in game mode — the current stage, its loading,
// the move count and clock, and navigation between stages.
#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"

class TovCamera;
class TovGrid;
class TovUIInGame;

enum class eGameState : int32_t { Playing = 0, Clear = 1 };

class TovGameManager : public platform::Component {
public:
    eGameState GameState = eGameState::Clear;
    int32_t StageIndexNow = 1;
    int32_t StageIndexMax = 1;
    int32_t MovesToClear = 0;
    float StartedTime = 0;
    int32_t MovesToClearPrev = 0;
    platform::Ref<TovCamera> MainCamera;
    platform::Ref<TovGrid> Grid;
    platform::Ref<TovUIInGame> InGameUI;

    void Awake() override;

    void Initialize();
    void ResetGame();
    void LoadSavedStage();
    void LoadStage(std::function<void()> onLoadFinished);
    void GoToNextStage(std::function<void()> onLoadFinished);
    void GoToPrevStage(std::function<void()> onLoadFinished);
    void GoToStage(std::function<void()> onLoadFinished, int stageIndex);
    void StageNumberCheck();
    void OnMoveCompleted();

    int32_t GetStageIndex() const { return StageIndexNow; }
    float GetMovesNow() const { return static_cast<float>(MovesToClear); }
    float GetElaspedTimesNow() const;
    void CheckShortcutKeys() {}

    // The stage number after the wrap rule: above the last becomes 1, below 1 the last.
    static int32_t WrapStageIndex(int32_t index, int32_t max);
};
