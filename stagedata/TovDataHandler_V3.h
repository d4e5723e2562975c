#pragma once
// The current stage file: the board and the camera the stage is played with.
// A TovDataHandler_V3 is both the object written to the file and the
// operations that fill it from the live board and rebuild a board from it.
//
// Loading creates units through the picking plane; it never clears the board
// (callers remove the old units first and rebuild colour afterwards with
// TovGrid::ResetGridSystem()). A file is read and checked whole before the
// first unit is created, so a damaged file changes nothing.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "stagedata/TovCameraInfo_ToSave.h"
#include "stagedata/TovStageBoard.h"
#include "units/TovUnitInfo.h"

class TovCamera;
class TovCameraInfo;
class TovGrid;
class TovPickingPlane;

using TovSavedGridInfo_V2 = TovStageBoard<TovUnitInfo_ToSave_V2>;

class TovDataHandler_V3 {
public:
    // Filled only while a save runs; dropped afterwards.
    std::optional<TovSavedGridInfo_V2> SavedGridInfo;
    // Owned for the handler's whole life.
    TovCameraInfo_ToSave CameraInfo;

    // Writes the live board of `units` and `cameraInfo` (the editor passes
    // the camera's in-game preset) to `filePath`, replacing the file
    // atomically. Throws TovFileError or nrbf::WriteError; the old file is
    // then still whole.
    void SaveToFile(const std::string& filePath, const TovGrid& units, const TovCameraInfo& cameraInfo);
    // Reads a stage file, creates its units on the board through
    // `pickingPlane` and installs its camera as `camera`'s in-game view.
    // Throws TovFileError (missing or unreadable file) or nrbf::FormatError
    // (damaged content, another root class); the board and the camera are
    // then exactly as before.
    void LoadFromFile(const std::string& filePath, TovPickingPlane& pickingPlane, TovCamera& camera);
    // The same from the bytes of a fetched file.
    void LoadFromWWW(std::span<const uint8_t> bytes, TovPickingPlane& pickingPlane, TovCamera& camera);
    // Drops SavedGridInfo.
    void Reset();

    // SavedGridInfo-shaped copy of the live units of the board.
    void CopyUnitInfo_ToSaveData(const TovGrid& units, std::optional<TovSavedGridInfo_V2>& saveInfo);
    // Creates the stored units (y outer, x inner), each after setting the
    // factory's colour for its kind; records of kind None are skipped, and a
    // cell the plane refuses (occupied, off the board) drops its record.
    void LoadGridData_FromGridInfo(const TovSavedGridInfo_V2& savedInfo, TovPickingPlane& pickingPlane);

    friend bool operator==(const TovDataHandler_V3&, const TovDataHandler_V3&) = default;

private:
    void InstallLoaded(const TovDataHandler_V3& loaded, TovPickingPlane& pickingPlane, TovCamera& camera);
};
