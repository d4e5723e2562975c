#include "progress/TovSaver_SteamCloud.h"

#include <algorithm>
#include <system_error>

#include "platform/Files.h"
#include "platform/Log.h"
#include "stagedata/SaveRecords.h"

namespace fs = std::filesystem;

namespace {

using Snapshot = TovSaver_SteamCloud::Snapshot;

Snapshot Copy(int32_t last, const TovStageInfoArray& records) {
    Snapshot copy{last, {}};
    for (const auto& record : records) copy.records.push_back(record ? std::optional(*record) : std::nullopt);
    return copy;
}

template <class T>
std::optional<T> At(const std::vector<std::optional<T>>& values, size_t i) {
    return i < values.size() ? values[i] : std::nullopt;
}

// Both games changed the record: combined as the record rule combines clears.
TovStageInfo Combine(const TovStageInfo& mine, const TovStageInfo& theirs) {
    const TovStageInfo none;
    TovStageInfo combined = mine;
    combined.IsClear = mine.IsClear || theirs.IsClear;
    combined.TimesToClearMin = std::min(mine.TimesToClearMin, theirs.TimesToClearMin);
    combined.TimesToClearMax = std::max(mine.TimesToClearMax, theirs.TimesToClearMax);
    combined.MovesToClearMin = std::min(mine.MovesToClearMin, theirs.MovesToClearMin);
    combined.MovesToClearMax = std::max(mine.MovesToClearMax, theirs.MovesToClearMax);
    if (mine.TimesToClearAve == none.TimesToClearAve) combined.TimesToClearAve = theirs.TimesToClearAve;
    if (mine.MovesToClearAve == none.MovesToClearAve) combined.MovesToClearAve = theirs.MovesToClearAve;
    return combined;
}

// Three-way: what the file holds unless this game changed the value since it
// last read or wrote the file; then this game's unless the file changed too;
// then `both`.
template <class T, class Both>
std::optional<T> Merge(const std::optional<T>& mine, const std::optional<T>& lastMine, const std::optional<T>& theirs,
                       const std::optional<T>& lastWritten, Both both) {
    if (mine == lastMine && theirs) return theirs;
    if (theirs == lastWritten || !theirs || !mine) return mine ? mine : theirs;
    return both(*mine, *theirs);
}

}  // namespace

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
    m_lastMine = m_lastWritten = {};
    // What a save killed half-way left behind; under the lock, so no running save is touched.
    std::error_code ec;
    if (fs::is_directory(savePath, ec))
        if (auto lock = platform::FolderLock::Acquire(savePath)) platform::RemoveStaleTemporaryFiles(CompleteFilePath);
}

Snapshot TovSaver_SteamCloud::ReadOnDisk() const {
    const auto bytes = platform::ReadFileBytes(CompleteFilePath, nullptr, kMaxSaveFileBytes);
    if (!bytes) return m_lastWritten;
    try {
        const SaveRecords::Contents contents = SaveRecords::Decode(*bytes, StageInfoAll->size());
        return Copy(contents.LastStageIndex, contents.StageInfoAll);
    } catch (const std::exception&) {  // damaged meanwhile: this game writes what it holds
        return m_lastWritten;
    }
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
    std::string error;
    const auto lock = platform::FolderLock::Acquire(savePath, &error);
    if (!lock) throw TovSaveError("the save file could not be written: " + error);
    const Snapshot mine = Copy(lastStageIndex, *StageInfoAll);
    const Snapshot theirs = ReadOnDisk();
    Snapshot merged;
    merged.last = Merge(mine.last, m_lastMine.last, theirs.last, m_lastWritten.last, [](int32_t m, int32_t) { return m; });
    TovStageInfoArray records;
    for (size_t i = 0; i < mine.records.size(); ++i) {
        auto record = Merge(mine.records[i], At(m_lastMine.records, i), At(theirs.records, i),
                            At(m_lastWritten.records, i), Combine);
        if (!record) record = mine.records[i];  // never a hole where this game has a record
        merged.records.push_back(record);
        records.push_back(record ? std::make_shared<TovStageInfo>(*record) : nullptr);
    }
    DataHandler_Save.SaveToFile(CompleteFilePath, merged.last.value_or(lastStageIndex), records);
    m_lastWritten = std::move(merged);
    m_lastMine = mine;
}

// The whole file is rewritten.
void TovSaver_SteamCloud::SaveLastStageIndex(int index) { SaveAllData(index); }

void TovSaver_SteamCloud::LoadStageInfoAll(int& lastStageIndex) {
    CheckSaveFolder();
    DataHandler_Save.LoadFromFile(CompleteFilePath, lastStageIndex, *StageInfoAll);
    m_lastMine = m_lastWritten = Copy(lastStageIndex, *StageInfoAll);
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
