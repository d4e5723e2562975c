#pragma once
// Small stage fixtures for the tool tests, written with the game's own stage
// records (not with the tool), so the tool is checked against the format.
#include <limits>
#include <string>
#include <vector>

#include "stagedata/StageRecords.h"
#include "tests/tools/StageToolRunner.h"

namespace stagetooltest {

inline TovUnitInfo_ToSave_V2 V2Cell(eUnitType type, eUnitColor color, eUnitDirection direction = eUnitDirection::None,
                                    bool movable = false, bool rotatable = false) {
    TovUnitInfo_ToSave_V2 cell;
    cell.UnitType = type;
    cell.UnitColor = color;
    cell.UnitDirection = direction;
    cell.IsMovable = movable;
    cell.IsRotatable = rotatable;
    return cell;
}

inline TovUnitInfo_ToSave V1Cell(const TovUnitInfo_ToSave_V2& c) {
    TovUnitInfo_ToSave cell;
    cell.UnitType = c.UnitType;
    cell.UnitColor = c.UnitColor;
    cell.UnitDirection = c.UnitDirection;
    cell.IsMovable = c.IsMovable;
    cell.IsRotatable = c.IsRotatable;
    return cell;
}

inline TovUnitInfo V0Cell(const TovUnitInfo_ToSave_V2& c) {
    TovUnitInfo cell;
    cell.UnitType = c.UnitType;
    cell.UnitColor = c.UnitColor;
    cell.UnitDirection = c.UnitDirection;
    cell.IsMovable = c.IsMovable;
    cell.IsRotatable = c.IsRotatable;
    cell.BlendType = c.BlendType;
    cell.RayDirs = c.RayDirs;
    cell.MultipleColors = c.MultipleColors;
    return cell;
}

struct PlacedCell {
    int x;
    int y;
    TovUnitInfo_ToSave_V2 cell;
};

inline TovSavedGridInfo_V2 BoardV2(const std::vector<PlacedCell>& cells, int sizeX = 10, int sizeY = 10) {
    TovSavedGridInfo_V2 board(sizeX, sizeY);
    for (const PlacedCell& p : cells) board.Set(p.x, p.y, p.cell);
    return board;
}

// The same cells in each of the four formats (the older ones keep what they can hold).
inline TovStageObject StageIn(const std::string& format, const std::vector<PlacedCell>& cells,
                              const TovCameraInfo_ToSave& camera = {}, int sizeX = 10, int sizeY = 10) {
    if (format == "TovDataHandler_V3") {
        TovDataHandler_V3 h;
        h.SavedGridInfo = BoardV2(cells, sizeX, sizeY);
        h.CameraInfo = camera;
        return h;
    }
    if (format == "TovDataHandler_V2") {
        TovDataHandler_V2 h;
        h.SavedGridInfo = BoardV2(cells, sizeX, sizeY);
        return h;
    }
    if (format == "TovDataHandler") {
        TovStageObject stage{std::in_place_type<TovDataHandler>};
        auto& board = std::get<TovDataHandler>(stage).SavedGridInfo.emplace(sizeX, sizeY);
        for (const PlacedCell& p : cells) board.Set(p.x, p.y, V1Cell(p.cell));
        return stage;
    }
    // Built in place: copying a board into a fresh handler trips GCC 12's
    // -Wmaybe-uninitialized in optimised builds.
    TovStageObject stage{std::in_place_type<TovDataManager>};
    auto& board = std::get<TovDataManager>(stage).GridInfo.emplace(sizeX, sizeY);
    for (const PlacedCell& p : cells) board.Set(p.x, p.y, V0Cell(p.cell));
    return stage;
}

inline std::string WriteStage(const ScratchDir& dir, const std::string& name, const TovStageObject& stage) {
    const std::string path = (dir / name).string();
    WriteBytes(path, StageRecords::Encode(stage));
    return path;
}

inline const std::vector<std::string>& AllFormats() {
    static const std::vector<std::string> formats = {"TovDataHandler_V3", "TovDataHandler_V2", "TovDataHandler",
                                                     "TovDataManager"};
    return formats;
}

}  // namespace stagetooltest
