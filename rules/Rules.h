#pragma once
// rules/: the puzzle's rules as plain data and free functions, with no
// engine and no scene: the per-kind traits table, the board the rules work
// on, one rebuild of the colour layer, the completion test, and the play
// rules for moves (list, check, apply, read and write). The scene's grid,
// blending system and play input delegate to these; the stage tool, the
// tests and the solver use them directly.
//
// Nothing of the engine layer, nor any scene component: only the unit
// vocabulary headers and the stage board.
// May include: units/UnitTypes.h, units/TovUnitInfo.h, units/TovPoint2D.h,
// stagedata/TovStageBoard.h.
#include "rules/TovColorLayer.h"
#include "rules/TovMove.h"
#include "rules/TovRulesBoard.h"
#include "rules/TovUnitKindTraits.h"
