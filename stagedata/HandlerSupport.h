#pragma once
// Shared steps of the stage handlers (internal to stagedata/).
#include <optional>
#include <string>

#include "grid/TovGrid.h"
#include "grid/TovPickingPlane.h"
#include "platform/Engine.h"
#include "stagedata/TovStageBoard.h"
#include "units/TovUnit.h"
#include "units/TovUnitInfo.h"
#include "units/TovUnitManager.h"

namespace stagedata_detail {

// Handlers are plain records: they log through the running engine, if any.
inline void Log(const std::string& text) {
    if (auto* engine = platform::Engine::Current()) engine->log().Info(text);
}

inline void LogError(const std::string& text) {
    if (auto* engine = platform::Engine::Current()) engine->log().Error(text);
}

inline void LogSaveStart(const TovGrid& units) {
    Log("SaveToFile\n");
    Log("Maingrid : " + std::to_string(units.GridSizeX) + "/" + std::to_string(units.GridSizeY) + "\n");
}

// A board of the grid's lengths with one record per live unit, made by
// `record(unit)`; empty cells and cells still naming a destroyed unit stay
// null.
template <class Cell, class MakeRecord>
TovStageBoard<Cell> CopyLiveUnits(const TovGrid& units, MakeRecord&& record) {
    TovStageBoard<Cell> board(units.GridSizeX, units.GridSizeY);
    for (int32_t y = 0; y < units.GridSizeY; ++y)
        for (int32_t x = 0; x < units.GridSizeX; ++x)
            if (const TovUnit* unit = units.GetMainGridData({x, y})) board.Set(x, y, record(*unit));
    return board;
}

// Creates the stored units, y outer, x inner. Each kind's colour in the
// factory's table is set to the stored one first, since the factory colours
// new units from that table. Records of kind None are skipped; a cell the
// plane refuses (occupied, off the board) drops its record.
template <class Cell, class ToInfo>
void CreateUnits(const TovStageBoard<Cell>& savedInfo, TovPickingPlane& pickingPlane, ToInfo&& toInfo) {
    Log("mainGrid ------------------------------\n");
    for (const auto& placed : savedInfo.Cells()) {
        const Cell& record = placed.cell;
        if (record.UnitType == eUnitType::None) continue;
        const TovUnitInfo info = toInfo(record);
        TovUnitManager::SetUnitColor(record.UnitColor, record.UnitType);
        pickingPlane.CreateUnitToGrid({placed.x, placed.y}, info);
    }
}

// A new description filled by the record's own copy rule.
template <class Cell>
TovUnitInfo InfoFrom(const Cell& record) {
    TovUnitInfo info;
    record.CopyToUnitInfo(info);
    return info;
}

}  // namespace stagedata_detail
