#pragma once
// TovUndoMulti: the editor's linear undo history of whole-board snapshots.
// The command bar adds one entry after each recorded edit; undo and redo move
// one entry back or forward, clear the board through the caller's callback
// and rebuild it from the entry's unit descriptions (kinds, colours,
// directions, flags, rays). A new entry after an undo drops the redo part.
// No entry is made before the first edit, so that state cannot be reached.
#include <functional>
#include <string>
#include <vector>

#include "stagedata/TovGridDataAll.h"

class TovGrid;
class TovPickingPlane;

namespace platform { class Log; }

class TovUndoMulti {
public:
    using CallBackLambda2 = std::function<void()>;

    int32_t m_NowPos = 0;
    std::vector<TovGridDataAllMulti> m_History;

    // Where the history writes its lines (the engine's log); none: silent.
    explicit TovUndoMulti(platform::Log* log = nullptr) : m_Log(log) {}

    void Initialize() {}
    void AddNowStatus(const TovGrid& floor);
    bool IsNowPosLast() const;
    void ClearForwardHistory();
    void Undo(TovPickingPlane& floor, const CallBackLambda2& callback);
    void Redo(TovPickingPlane& floor, const CallBackLambda2& callback);
    void RestoreNowDataFromHistory(TovPickingPlane& floor);
    void PatchDataFromGridInfo(const TovStageBoard<TovUnitInfo>& mainGrid, TovPickingPlane& pickingPlane);
    std::string GetDataInHistory(int pos) const;

private:
    void Log(const std::string& line) const;
    platform::Log* m_Log;
};
