#include "stagedata/TovDataManager.h"

#include "stagedata/HandlerSupport.h"
#include "stagedata/StageRecords.h"
#include "stagedata/TovFileManager.h"

using namespace stagedata_detail;

void TovDataManager::SaveToFile(const std::string& filePath, const TovGrid& units) {
    LogSaveStart(units);
    CopyUnitInfo_ToSaveData(units, GridInfo);
    Log("SaveToFile : " + filePath + "\n");
    TovFileManager::Serialize_SaveFile(filePath, TovStageObject(*this));
    Reset();
}

void TovDataManager::LoadFromFile(const std::string& filePath, TovPickingPlane& pickingPlane) {
    Log("LoadFromFile\n");
    Reset();
    std::optional<TovDataManager> loaded;
    TovFileManager::Deserialize_LoadFile(filePath, [&](std::span<const uint8_t> bytes) {
        loaded = StageRecords::DecodeAs<TovDataManager>(bytes);
    });
    LoadGridData_FromGridInfo(*loaded->GridInfo, pickingPlane);
}

void TovDataManager::LoadFromWWW(std::span<const uint8_t> bytes, TovPickingPlane& pickingPlane) {
    Log("LoadFromFile\n");
    Reset();
    std::optional<TovDataManager> loaded;
    TovFileManager::Deserialize_FromWWW(bytes, [&](std::span<const uint8_t> content) {
        loaded = StageRecords::DecodeAs<TovDataManager>(content);
    });
    LoadGridData_FromGridInfo(*loaded->GridInfo, pickingPlane);
}

void TovDataManager::Reset() { GridInfo.reset(); }

void TovDataManager::CopyUnitInfo_ToSaveData(const TovGrid& units, std::optional<TovGridInfo_V0>& saveInfo) {
    // Only the five scalar members come from the unit; blend and rays keep a
    // new description's defaults.
    saveInfo = CopyLiveUnits<TovUnitInfo>(units, [](const TovUnit& unit) {
        TovUnitInfo stored;
        stored.UnitType = unit.UnitInfo.UnitType;
        stored.UnitColor = unit.UnitInfo.UnitColor;
        stored.UnitDirection = unit.UnitInfo.UnitDirection;
        stored.IsMovable = unit.UnitInfo.IsMovable;
        stored.IsRotatable = unit.UnitInfo.IsRotatable;
        return stored;
    });
}

void TovDataManager::LoadGridData_FromGridInfo(const TovGridInfo_V0& savedInfo, TovPickingPlane& pickingPlane) {
    CreateUnits(savedInfo, pickingPlane, [](const TovUnitInfo& stored) { return stored; });
}
