#pragma once
// One board snapshot of the editor's undo history: a deep copy of every live
// unit's description, [x, y], an empty cell null. Made by
// TovDataHandler::CopyUnitDataToUnitInfo.
#include "stagedata/TovStageBoard.h"
#include "units/TovUnitInfo.h"

class TovGridDataAll {
public:
    TovStageBoard<TovUnitInfo> m_MainGrid;
};
