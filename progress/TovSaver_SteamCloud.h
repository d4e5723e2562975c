#pragma once
// TovSaver_SteamCloud: the complete progress (flags, times, moves, resume
// stage) in the save file "gamedata.tvs" in the folder "Save" under the
// process's current directory, rewritten whole on every change.
//
// Several running games may share the file. Each write holds the folder's
// lock while it reads the file, merges and replaces it: what another game
// wrote since this one last read or wrote the file stays, unless this game
// changed the same record too; then a cleared stage stays cleared, the best
// and worst times and moves combine, and the latest clear and the resume
// stage are this game's, the newer ones.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "progress/TovDataHandler_Save.h"
#include "progress/TovISaver.h"

class TovSaver_SteamCloud : public TovISaver {
public:
    explicit TovSaver_SteamCloud(platform::Log& log) : DataHandler_Save(log), m_log(log) {}

    TovStageInfoArray* StageInfoAll = nullptr;  // the stage manager's array
    TovDataHandler_Save DataHandler_Save;
    std::filesystem::path savePath = std::filesystem::path(".") / "Save";
    std::filesystem::path CompleteFilePath;  // savePath / "gamedata.tvs", set by Initialize

    void Initialize(TovStageInfoArray& stageInfoAll) override;
    bool IsDataExist() override;
    void MakeDataFirstTime() override;
    void SaveAllData(int lastStageIndex) override;
    void SaveLastStageIndex(int index) override;
    void LoadStageInfoAll(int& lastStageIndex) override;
    void SaveStageInfo(int stageIndex, bool isClear, int lastStageIndex) override;
    std::optional<std::filesystem::path> SetDataAside() override;

    // The progress as values, for merging.
    struct Snapshot {
        std::optional<int32_t> last;
        std::vector<std::optional<TovStageInfo>> records;
    };

private:
    // Logs whether the folder exists and creates it when it does not.
    void CheckSaveFolder();
    // What the file holds now; `m_lastWritten` when it is missing or unreadable.
    Snapshot ReadOnDisk() const;

    // This game's progress and the file's as of the last read or write.
    Snapshot m_lastMine, m_lastWritten;

    platform::Log& m_log;
};
