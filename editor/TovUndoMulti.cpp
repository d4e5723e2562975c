#include "editor/TovUndoMulti.h"

#include "grid/TovPickingPlane.h"
#include "platform/Log.h"
#include "stagedata/TovDataHandler.h"
#include "units/TovUnitManager.h"

void TovUndoMulti::Log(const std::string& line) const {
    if (m_Log) m_Log->Info(line);
}

bool TovUndoMulti::IsNowPosLast() const { return m_NowPos >= static_cast<int64_t>(m_History.size()) - 1; }

void TovUndoMulti::ClearForwardHistory() {
    while (static_cast<int64_t>(m_NowPos) + 1 < static_cast<int64_t>(m_History.size())) {
        Log("RemoveAt" + std::to_string(m_History.size() - 1));
        m_History.pop_back();
    }
}

void TovUndoMulti::AddNowStatus(const TovGrid& floor) {
    if (!IsNowPosLast()) {
        Log("Clean");
        ClearForwardHistory();
    }
    TovGridDataAllMulti entry;
    entry.m_Floors[0].emplace();
    TovDataHandler::CopyUnitDataToUnitInfo(floor, entry.m_Floors[0]->m_MainGrid);
    m_History.push_back(std::move(entry));
    m_NowPos = static_cast<int32_t>(m_History.size()) - 1;
}

void TovUndoMulti::Undo(TovPickingPlane& floor, const CallBackLambda2& callback) {
    if (m_NowPos < 1 || m_NowPos > static_cast<int64_t>(m_History.size())) {
        Log("Can't execute undo!\nBackward history is empty.");
        return;
    }
    m_NowPos -= 1;
    if (callback) callback();
    RestoreNowDataFromHistory(floor);
}

void TovUndoMulti::Redo(TovPickingPlane& floor, const CallBackLambda2& callback) {
    if (IsNowPosLast()) {
        Log("Can't execute redo!\nForward history is empty.");
        return;
    }
    m_NowPos += 1;
    if (callback) callback();
    RestoreNowDataFromHistory(floor);
}

void TovUndoMulti::RestoreNowDataFromHistory(TovPickingPlane& floor) {
    Log("TovUndoMulti.RestoreNowDataFromHistory()\nm_NowPos : " + std::to_string(m_NowPos));
    if (m_NowPos < 0 || m_NowPos >= static_cast<int64_t>(m_History.size())) return;
    const auto& board = m_History[static_cast<size_t>(m_NowPos)].m_Floors[0];
    if (board) PatchDataFromGridInfo(board->m_MainGrid, floor);
}

void TovUndoMulti::PatchDataFromGridInfo(const TovStageBoard<TovUnitInfo>& mainGrid, TovPickingPlane& pickingPlane) {
    Log("mainGrid ------------------------------\n");
    for (const auto& placed : mainGrid.Cells()) {  // y outer, x inner
        if (placed.cell.UnitType == eUnitType::None) continue;
        TovUnitManager::SetUnitColor(placed.cell.UnitColor, placed.cell.UnitType);
        pickingPlane.CreateUnit_GridPos({placed.x, placed.y}, placed.cell);
    }
}

std::string TovUndoMulti::GetDataInHistory(int pos) const {
    if (pos >= 0 && pos < static_cast<int64_t>(m_History.size())) return "TovGridDataAllMulti";
    return "Pos is out of range : " + std::to_string(pos);
}
