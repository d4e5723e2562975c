#include "progress/TovSaver_SteamCloud.h"

#include <system_error>

#include "platform/Files.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

void TovSaver_SteamCloud::CheckSaveFolder() {
    std::error_code ec;
    if (fs::is_directory(savePath, ec)) {
        m_log.Info("Last path found :\n" + savePath.string());
        return;
    }
    m_log.Info("Last path is not found or don't exist:\n" + savePath.string());
    // A folder that cannot be made shows up as a failed write or read next.
    fs::create_directories(savePath, ec);
}

void TovSaver_SteamCloud::Initialize(TovStageInfoArray& stageInfoAll) {
    StageInfoAll = &stageInfoAll;
    CompleteFilePath = savePath / "gamedata.tvs";
}

bool TovSaver_SteamCloud::IsDataExist() {
    std::error_code ec;
    if (!fs::is_directory(savePath, ec)) {
        m_log.Info("Last path doesn't exist :\n" + savePath.string());
        return false;
    }
    m_log.Info("Last path found :\n" + savePath.string());
    if (fs::exists(CompleteFilePath, ec)) return true;
    m_log.Info("Save file doesn't exist :\n" + savePath.string());
    return false;
}

void TovSaver_SteamCloud::MakeDataFirstTime() {
    std::error_code ec;
    if (!fs::is_directory(savePath, ec)) fs::create_directories(savePath, ec);
}

void TovSaver_SteamCloud::SaveAllData(int lastStageIndex) {
    CheckSaveFolder();
    DataHandler_Save.SaveToFile(CompleteFilePath, lastStageIndex, *StageInfoAll);
}

// The whole file is rewritten.
void TovSaver_SteamCloud::SaveLastStageIndex(int index) { SaveAllData(index); }

void TovSaver_SteamCloud::LoadStageInfoAll(int& lastStageIndex) {
    CheckSaveFolder();
    DataHandler_Save.LoadFromFile(CompleteFilePath, lastStageIndex, *StageInfoAll);
}

// The file always carries the complete current records, times and moves included.
void TovSaver_SteamCloud::SaveStageInfo(int stageIndex, bool isClear, int lastStageIndex) {
    if (stageIndex >= 0 && static_cast<size_t>(stageIndex) < StageInfoAll->size() && (*StageInfoAll)[stageIndex])
        (*StageInfoAll)[stageIndex]->IsClear = isClear;
    else
        m_log.Error("Wrong stage number : " + std::to_string(stageIndex));
    SaveAllData(lastStageIndex);
}

std::optional<fs::path> TovSaver_SteamCloud::SetDataAside() {
    std::error_code ec;
    if (!fs::exists(CompleteFilePath, ec)) return std::nullopt;
    auto aside = platform::SetFileAside(CompleteFilePath);
    if (!aside) throw TovSaveError("the save file " + CompleteFilePath.string() + " could not be moved aside");
    return aside;
}
