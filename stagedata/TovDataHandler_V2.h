#pragma once
// The second stage file format: the current board record, no camera. The
// editor still reads it (LoadDataFromFile_Old); loading it leaves the
// camera's in-game view as it was.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "stagedata/TovDataHandler_V3.h"

class TovDataHandler_V2 {
public:
    std::optional<TovSavedGridInfo_V2> SavedGridInfo;

    // As TovDataHandler_V3, without the camera.
    void SaveToFile(const std::string& filePath, const TovGrid& units);
    void LoadFromFile(const std::string& filePath, TovPickingPlane& pickingPlane);
    void LoadFromWWW(std::span<const uint8_t> bytes, TovPickingPlane& pickingPlane);
    void Reset();

    void CopyUnitInfo_ToSaveData(const TovGrid& units, std::optional<TovSavedGridInfo_V2>& saveInfo);
    void LoadGridData_FromGridInfo(const TovSavedGridInfo_V2& savedInfo, TovPickingPlane& pickingPlane);

    friend bool operator==(const TovDataHandler_V2&, const TovDataHandler_V2&) = default;
};
