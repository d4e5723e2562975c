#pragma once
// The oldest stage file format: per occupied cell a whole TovUnitInfo
// (class "TovUnit+TovUnitInfo") of which only kind, colour, direction,
// movable and rotatable come from the unit; blend and rays are written as a
// new description's defaults. On load the stored description goes to the
// factory as it is. No camera.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "stagedata/TovStageBoard.h"
#include "units/TovUnitInfo.h"

class TovGrid;
class TovPickingPlane;

using TovGridInfo_V0 = TovStageBoard<TovUnitInfo>;

class TovDataManager {
public:
    std::optional<TovGridInfo_V0> GridInfo;

    void SaveToFile(const std::string& filePath, const TovGrid& units);
    void LoadFromFile(const std::string& filePath, TovPickingPlane& pickingPlane);
    void LoadFromWWW(std::span<const uint8_t> bytes, TovPickingPlane& pickingPlane);
    void Reset();

    void CopyUnitInfo_ToSaveData(const TovGrid& units, std::optional<TovGridInfo_V0>& saveInfo);
    void LoadGridData_FromGridInfo(const TovGridInfo_V0& savedInfo, TovPickingPlane& pickingPlane);

    friend bool operator==(const TovDataManager&, const TovDataManager&) = default;
};
