#include "progress/TovDataHandler_Save.h"

#include <exception>
#include <string>

#include "platform/Files.h"
#include "platform/Log.h"
#include "progress/TovISaver.h"
#include "stagedata/SaveRecords.h"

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

    std::vector<uint8_t> bytes;
    try {
        bytes = SaveRecords::Encode(LastStageIndex, StageInfoAll);
    } catch (const std::exception& e) {
        m_log.Error(std::string("Failed to serialize. Reason: ") + e.what());
        throw TovSaveError(e.what());
    }
    // Atomic: a crash or a full disk leaves the previous save whole.
    std::string error;
    if (!platform::WriteFileAtomically(filePath, bytes, &error))
        throw TovSaveError("the save file " + filePath.string() + " could not be written: " + error);
}

void TovDataHandler_Save::LoadFromFile(const std::filesystem::path& filePath, int& lastStageIndex,
                                       TovStageInfoArray& stageInfo) {
    m_log.Info("LoadFromFile\n");
    Reset();
    std::string error;
    auto bytes = platform::ReadFileBytes(filePath, &error);
    if (!bytes) throw TovSaveError("the save file " + filePath.string() + " could not be opened: " + error);

    SaveRecords::Contents loaded;
    try {
        // A save of a game with more stages does not fit the records.
        loaded = SaveRecords::Decode(*bytes, stageInfo.size());
    } catch (const std::exception& e) {
        m_log.Error(std::string("Failed to deserialize. Reason: ") + e.what());
        throw TovSaveError(e.what());
    }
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
