#pragma once
// The first stage file format: five members per cell (kind, colour,
// direction, movable, rotatable), no camera. A unit loaded from it keeps the
// defaults of a new TovUnitInfo for the rest (blend Middle, no rays).
//
// Its handler also makes the board snapshots of the editor's undo history.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "stagedata/TovStageBoard.h"
#include "units/TovUnitInfo.h"

class TovGrid;
class TovPickingPlane;

using TovSavedGridInfo_V1 = TovStageBoard<TovUnitInfo_ToSave>;

class TovDataHandler {
public:
    std::optional<TovSavedGridInfo_V1> SavedGridInfo;

    void SaveToFile(const std::string& filePath, const TovGrid& units);
    void LoadFromFile(const std::string& filePath, TovPickingPlane& pickingPlane);
    void LoadFromWWW(std::span<const uint8_t> bytes, TovPickingPlane& pickingPlane);
    void Reset();

    void CopyUnitInfo_ToSaveData(const TovGrid& units, std::optional<TovSavedGridInfo_V1>& saveInfo);
    void LoadGridData_FromGridInfo(const TovSavedGridInfo_V1& savedInfo, TovPickingPlane& pickingPlane);

    // A deep copy of every live unit's description (all eight members),
    // sized as the board; empty cells stay null. Later changes to the units
    // do not reach the snapshot.
    static void CopyUnitDataToUnitInfo(const TovGrid& units, TovStageBoard<TovUnitInfo>& unitInfo);

    friend bool operator==(const TovDataHandler&, const TovDataHandler&) = default;
};
