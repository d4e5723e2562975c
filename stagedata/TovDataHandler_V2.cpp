#include "stagedata/TovDataHandler_V2.h"

#include "stagedata/HandlerSupport.h"
#include "stagedata/StageRecords.h"
#include "stagedata/TovFileManager.h"

using namespace stagedata_detail;

void TovDataHandler_V2::SaveToFile(const std::string& filePath, const TovGrid& units) {
    LogSaveStart(units);
    CopyUnitInfo_ToSaveData(units, SavedGridInfo);
    Log("SaveToFile : " + filePath + "\n");
    TovFileManager::Serialize_SaveFile(filePath, TovStageObject(*this));
    Reset();
}

void TovDataHandler_V2::LoadFromFile(const std::string& filePath, TovPickingPlane& pickingPlane) {
    Log("LoadFromFile\n");
    Reset();
    std::optional<TovDataHandler_V2> loaded;
    TovFileManager::Deserialize_LoadFile(filePath, [&](std::span<const uint8_t> bytes) {
        loaded = StageRecords::DecodeAs<TovDataHandler_V2>(bytes);
    });
    LoadGridData_FromGridInfo(*loaded->SavedGridInfo, pickingPlane);
}

void TovDataHandler_V2::LoadFromWWW(std::span<const uint8_t> bytes, TovPickingPlane& pickingPlane) {
    Log("LoadFromFile\n");
    Log("bytes size : " + std::to_string(bytes.size()));
    Reset();
    std::optional<TovDataHandler_V2> loaded;
    TovFileManager::Deserialize_FromWWW(bytes, [&](std::span<const uint8_t> content) {
        loaded = StageRecords::DecodeAs<TovDataHandler_V2>(content);
    });
    LoadGridData_FromGridInfo(*loaded->SavedGridInfo, pickingPlane);
}

void TovDataHandler_V2::Reset() { SavedGridInfo.reset(); }

void TovDataHandler_V2::CopyUnitInfo_ToSaveData(const TovGrid& units, std::optional<TovSavedGridInfo_V2>& saveInfo) {
    saveInfo = CopyLiveUnits<TovUnitInfo_ToSave_V2>(units, [](const TovUnit& unit) {
        TovUnitInfo_ToSave_V2 record;
        record.CopyFromUnitInfo(unit.UnitInfo);
        return record;
    });
}

void TovDataHandler_V2::LoadGridData_FromGridInfo(const TovSavedGridInfo_V2& savedInfo,
                                                  TovPickingPlane& pickingPlane) {
    CreateUnits(savedInfo, pickingPlane, InfoFrom<TovUnitInfo_ToSave_V2>);
}
