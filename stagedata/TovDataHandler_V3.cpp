#include "stagedata/TovDataHandler_V3.h"

#include "camera/TovCamera.h"
#include "stagedata/HandlerSupport.h"
#include "stagedata/StageRecords.h"
#include "stagedata/TovFileManager.h"

using namespace stagedata_detail;

void TovDataHandler_V3::SaveToFile(const std::string& filePath, const TovGrid& units,
                                   const TovCameraInfo& cameraInfo) {
    LogSaveStart(units);
    CopyUnitInfo_ToSaveData(units, SavedGridInfo);
    CameraInfo.CopyFrom(cameraInfo);
    Log("SaveToFile : " + filePath + "\n");
    TovFileManager::Serialize_SaveFile(filePath, TovStageObject(*this));
    Reset();
}

void TovDataHandler_V3::LoadFromFile(const std::string& filePath, TovPickingPlane& pickingPlane, TovCamera& camera) {
    Log("LoadFromFile\n");
    Reset();
    std::optional<TovDataHandler_V3> loaded;
    TovFileManager::Deserialize_LoadFile(filePath, [&](std::span<const uint8_t> bytes) {
        loaded = StageRecords::DecodeAs<TovDataHandler_V3>(bytes);
    });
    InstallLoaded(*loaded, pickingPlane, camera);
}

void TovDataHandler_V3::LoadFromWWW(std::span<const uint8_t> bytes, TovPickingPlane& pickingPlane,
                                    TovCamera& camera) {
    Log("LoadFromFile\n");
    Log("bytes size : " + std::to_string(bytes.size()));
    Reset();
    std::optional<TovDataHandler_V3> loaded;
    TovFileManager::Deserialize_FromWWW(bytes, [&](std::span<const uint8_t> content) {
        loaded = StageRecords::DecodeAs<TovDataHandler_V3>(content);
    });
    InstallLoaded(*loaded, pickingPlane, camera);
}

void TovDataHandler_V3::InstallLoaded(const TovDataHandler_V3& loaded, TovPickingPlane& pickingPlane,
                                      TovCamera& camera) {
    // The reader never returns a stage without a board.
    LoadGridData_FromGridInfo(*loaded.SavedGridInfo, pickingPlane);
    const std::vector<std::string> problems = loaded.CameraInfo.ViewProblems();
    if (problems.empty()) {
        TovCameraInfo info;
        loaded.CameraInfo.CopyTo(info);
        camera.SetInGameCamera(info);
        return;
    }
    // A view that shows nothing would leave the stage unplayable: it is played
    // under the camera's own in-game preset instead.
    std::string why;
    for (const std::string& problem : problems) why += (why.empty() ? "" : "; ") + problem;
    LogError("The stage's camera cannot show anything (" + why + "); the game's own in-game view is used");
    const auto preset = camera.m_CamerazOriginal.find(eCameraMode::InGameIso);
    if (preset != camera.m_CamerazOriginal.end()) camera.SetInGameCamera(preset->second);
}

void TovDataHandler_V3::Reset() { SavedGridInfo.reset(); }

void TovDataHandler_V3::CopyUnitInfo_ToSaveData(const TovGrid& units, std::optional<TovSavedGridInfo_V2>& saveInfo) {
    saveInfo = CopyLiveUnits<TovUnitInfo_ToSave_V2>(units, [](const TovUnit& unit) {
        TovUnitInfo_ToSave_V2 record;
        record.CopyFromUnitInfo(unit.UnitInfo);
        return record;
    });
}

void TovDataHandler_V3::LoadGridData_FromGridInfo(const TovSavedGridInfo_V2& savedInfo,
                                                  TovPickingPlane& pickingPlane) {
    CreateUnits(savedInfo, pickingPlane, InfoFrom<TovUnitInfo_ToSave_V2>);
}
