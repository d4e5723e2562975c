#pragma once
// The old colour numbering of the first stage files and its conversion to
// eUnitColor: 0 None, 2 Red, 3 Green, 4 Blue, 5 Yellow, 6 Emerald,
// 7 Magenta, 8 Lime, 9 Orange, 12 Transparent. Any other number is logged as
// "Wrong color\n" (followed by the number outside 0..12) and becomes None.
//
// TovGrid::ConvertColor_OldToNew and TovGrid::ConvertColors are these two,
// defined here so that the board's own sources need nothing of the stage files.
#include <cstdint>

#include "units/UnitTypes.h"

class TovCamera;
class TovDataHandler_V3;
class TovGrid;
class TovUnitManager;

class TovLegacyColors {
public:
    static eUnitColor ConvertColor_OldToNew(int32_t oldColorNumber);
    // Rewrites the colour of every live unit's description (y outer, x
    // inner) from the old numbering; the units are not redrawn.
    static void ConvertColors(TovGrid& grid);

    // The editor's batch rewrite of shipped stages firstStage..lastStage from
    // the old numbering, in place, each with its own camera. Per stage:
    // remove all units, log "LoadStage()\nPlatform : " + platform name and
    // "LoadStage() - file path :\n" + path, load with `dataHandler`,
    // ConvertColors, save back. A file that fails to load or save ends the
    // batch there (the error propagates); earlier files stay converted.
    // Never run it over files already converted.
    static void ConvertStageFiles_OldToNew(int32_t firstStage, int32_t lastStage, TovDataHandler_V3& dataHandler,
                                           TovGrid& grid, TovCamera& camera, TovUnitManager& unitManager);
};
