#include "progress/TovDataHandler_Save.h"

#include <span>
#include <string>

#include "platform/Log.h"
#include "stagedata/SaveRecords.h"
#include "stagedata/TovFileManager.h"

namespace {
// Drops the handler's copy of the records however the save ends.
struct ResetOnExit {
    TovDataHandler_Save& handler;
    ~ResetOnExit() { handler.Reset(); }
};
}  // namespace

void TovDataHandler_Save::SaveToFile(const std::filesystem::path& filePath, int lastStageIndex,
                                     const TovStageInfoArray& stageInfo) {
    m_log.Info("SaveToFile\n");
    m_log.Info("stageInfo : " + std::to_string(stageInfo.size()) + "\n");
    LastStageIndex = lastStageIndex;
    CopyUnitInfo_ToSaveData(stageInfo);
    ResetOnExit reset{*this};
    m_log.Info("filePath : " + filePath.string() + "\n");
    // Written whole and atomically: a crash or a full disk leaves the previous save intact.
    TovFileManager::Serialize_SaveFile(filePath.string(),
                                       [&] { return SaveRecords::Encode(LastStageIndex, StageInfoAll); });
}

void TovDataHandler_Save::LoadFromFile(const std::filesystem::path& filePath, int& lastStageIndex,
                                       TovStageInfoArray& stageInfo) {
    m_log.Info("LoadFromFile\n");
    Reset();
    SaveRecords::Contents loaded;
    // A save of a game with more stages does not fit the records: refused
    // before anything is handed over.
    TovFileManager::Deserialize_LoadFile(filePath.string(), [&](std::span<const uint8_t> bytes) {
        loaded = SaveRecords::Decode(bytes, stageInfo.size());
    }, kMaxSaveFileBytes);
    LoadGridData_FromGridInfo(loaded.LastStageIndex, loaded.StageInfoAll, lastStageIndex, stageInfo);
}

void TovDataHandler_Save::CopyUnitInfo_ToSaveData(const TovStageInfoArray& stageInfo) { StageInfoAll = stageInfo; }

void TovDataHandler_Save::LoadGridData_FromGridInfo(int loadedLastStageIndex, const TovStageInfoArray& loadedStageInfo,
                                                    int& lastStageIndex, TovStageInfoArray& stageInfo) {
    m_log.Info("LoadGridData_FromGridInfo\n");
    lastStageIndex = loadedLastStageIndex;
    // A shorter save fills only its own positions; an element the file leaves
    // null keeps the record that is there, so the array never holds a hole.
    for (size_t i = 0; i < loadedStageInfo.size() && i < stageInfo.size(); ++i)
        if (loadedStageInfo[i]) stageInfo[i] = loadedStageInfo[i];
}

void TovDataHandler_Save::Reset() {
    for (auto& record : StageInfoAll) record.reset();
    StageInfoAll.clear();
    StageInfoAll.shrink_to_fit();
}
