#pragma once
// TovSaver_SteamCloud: the complete progress (flags, times, moves, resume
// stage) in the save file "gamedata.tvs" in the folder "Save" under the
// process's current directory, rewritten whole on every change.
#include <filesystem>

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

private:
    // Logs whether the folder exists and creates it when it does not.
    void CheckSaveFolder();

    platform::Log& m_log;
};
