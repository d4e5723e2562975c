#pragma once
// One board snapshot of the editor's undo history: a deep copy of every live
// unit's description, [x, y], an empty cell null. Made by
// TovDataHandler::CopyUnitDataToUnitInfo.
#include <array>
#include <optional>

#include "stagedata/TovStageBoard.h"
#include "units/TovUnitInfo.h"

class TovGridDataAll {
public:
    TovStageBoard<TovUnitInfo> m_MainGrid;
};

// One entry of the undo history, laid out for stacked floors: element 0 is
// the editor's board, element 1 stays absent.
class TovGridDataAllMulti {
public:
    std::array<std::optional<TovGridDataAll>, 2> m_Floors;
};
