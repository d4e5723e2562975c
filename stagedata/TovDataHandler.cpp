#include "stagedata/TovDataHandler.h"

#include "stagedata/HandlerSupport.h"
#include "stagedata/StageRecords.h"
#include "stagedata/TovFileManager.h"

using namespace stagedata_detail;

void TovDataHandler::SaveToFile(const std::string& filePath, const TovGrid& units) {
    LogSaveStart(units);
    CopyUnitInfo_ToSaveData(units, SavedGridInfo);
    Log("SaveToFile : " + filePath + "\n");
    TovFileManager::Serialize_SaveFile(filePath, TovStageObject(*this));
    Reset();
}

void TovDataHandler::LoadFromFile(const std::string& filePath, TovPickingPlane& pickingPlane) {
    Log("LoadFromFile\n");
    Reset();
    std::optional<TovDataHandler> loaded;
    TovFileManager::Deserialize_LoadFile(filePath, [&](std::span<const uint8_t> bytes) {
        loaded = StageRecords::DecodeAs<TovDataHandler>(bytes);
    });
    LoadGridData_FromGridInfo(*loaded->SavedGridInfo, pickingPlane);
}

void TovDataHandler::LoadFromWWW(std::span<const uint8_t> bytes, TovPickingPlane& pickingPlane) {
    Log("LoadFromFile\n");
    Reset();
    std::optional<TovDataHandler> loaded;
    TovFileManager::Deserialize_FromWWW(bytes, [&](std::span<const uint8_t> content) {
        loaded = StageRecords::DecodeAs<TovDataHandler>(content);
    });
    LoadGridData_FromGridInfo(*loaded->SavedGridInfo, pickingPlane);
}

void TovDataHandler::Reset() { SavedGridInfo.reset(); }

void TovDataHandler::CopyUnitInfo_ToSaveData(const TovGrid& units, std::optional<TovSavedGridInfo_V1>& saveInfo) {
    saveInfo = CopyLiveUnits<TovUnitInfo_ToSave>(units, [](const TovUnit& unit) {
        TovUnitInfo_ToSave record;
        record.CopyFromUnitInfo(unit.UnitInfo);
        return record;
    });
}

void TovDataHandler::LoadGridData_FromGridInfo(const TovSavedGridInfo_V1& savedInfo, TovPickingPlane& pickingPlane) {
    CreateUnits(savedInfo, pickingPlane, InfoFrom<TovUnitInfo_ToSave>);
}

void TovDataHandler::CopyUnitDataToUnitInfo(const TovGrid& units, TovStageBoard<TovUnitInfo>& unitInfo) {
    unitInfo = CopyLiveUnits<TovUnitInfo>(units, [](const TovUnit& unit) {
        TovUnitInfo copy;
        copy.CopyFrom(unit.UnitInfo);
        return copy;
    });
}
