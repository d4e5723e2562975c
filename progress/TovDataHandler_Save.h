#pragma once
// TovDataHandler_Save: the record of the progress save file — the resume
// stage and every stage record, element 0 included — and its reading and
// writing. The file is one NRBF object graph (see stagedata/SaveRecords.h),
// written whole and atomically (a temporary file beside it, flushed, then
// renamed), so an interrupted save leaves the previous file intact.
#include <cstdint>
#include <filesystem>

#include "progress/TovStageInfo.h"

namespace platform { class Log; }

class TovDataHandler_Save {
public:
    explicit TovDataHandler_Save(platform::Log& log) : m_log(log) {}

    int32_t LastStageIndex = 1;
    TovStageInfoArray StageInfoAll;  // held only while a save is being written

    // Both go through TovFileManager and let its errors propagate: a file
    // that cannot be opened or written (TovFileError), content that is
    // damaged or foreign (nrbf::FormatError, after "Failed to deserialize.
    // Reason: "), records that cannot be encoded (nrbf::WriteError).
    void SaveToFile(const std::filesystem::path& filePath, int lastStageIndex, const TovStageInfoArray& stageInfo);
    // Reads the whole file before touching `stageInfo`: a file that fails
    // leaves the caller's records and resume stage as they were. A file with
    // more records than `stageInfo` has elements is refused.
    void LoadFromFile(const std::filesystem::path& filePath, int& lastStageIndex, TovStageInfoArray& stageInfo);

    // Own array ← a new array holding the same record objects.
    void CopyUnitInfo_ToSaveData(const TovStageInfoArray& stageInfo);
    // Puts the loaded records into the caller's array, position by position
    // (the array keeps its identity; its elements are replaced).
    void LoadGridData_FromGridInfo(int loadedLastStageIndex, const TovStageInfoArray& loadedStageInfo,
                                   int& lastStageIndex, TovStageInfoArray& stageInfo);
    void Reset();

private:
    platform::Log& m_log;
};
