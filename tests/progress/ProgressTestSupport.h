#pragma once
// Helpers for the progress tests: a scratch current directory (the save file
// lives under it), one launch of the progress as the main scene makes it,
// and readers of what actually reached the disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TovProcess.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "platform/headless/HeadlessHost.h"
#include "progress/TovStageManager.h"
#include "stagedata/SaveRecords.h"

namespace progress_test {

namespace fs = std::filesystem;

// Runs a test in a fresh current directory and puts everything back after:
// the directory, the platform the bootstrap recorded and the resume stage.
class ScratchDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bloomlight-progress-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_previousDir = fs::current_path();
        fs::current_path(m_dir);
        m_previousPlatform = TovProcess::GetPlatform;
        // Initialize must overwrite whatever a previous scene left here.
        TovStageManager::LastStageIndex = 99;
    }
    void TearDown() override {
        fs::current_path(m_previousDir);
        TovProcess::GetPlatform = m_previousPlatform;
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    const fs::path& dir() const { return m_dir; }
    fs::path prefsFile() const { return m_dir / "config" / "bloomlight" / "prefs"; }
    static fs::path saveFile() { return fs::path(".") / "Save" / "gamedata.tvs"; }

private:
    fs::path m_dir, m_previousDir;
    ePlatform m_previousPlatform = ePlatform::NonSteamPC;
};

struct LogEntry {
    platform::LogType type;
    std::string text;
};

// One start of the game's progress: an engine with its preferences file, the
// game manager's object with the stage manager, initialised for `stages`.
class Launch {
public:
    Launch(ePlatform platformValue, const fs::path& prefsFile, int stages) {
        TovProcess::GetPlatform = platformValue;
        host.engine().log().AddListener([this](const std::string& message, const std::string&, platform::LogType type) {
            log.push_back({type, message});
        });
        prefsLoad = host.engine().prefs().Open(prefsFile);
        manager = host.engine().CreateObject("GameManager")->AddComponent<TovStageManager>();
        manager->Initialize(stages);
    }

    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& entry : log)
            if (entry.type == platform::LogType::Error) errors.push_back(entry.text);
        return errors;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& entry : log) lines.push_back(entry.text);
        return lines;
    }
    void ClearLog() { log.clear(); }

    platform::HeadlessHost host;
    std::vector<LogEntry> log;
    platform::Preferences::LoadResult prefsLoad{};
    TovStageManager* manager = nullptr;
};

// The preferences as they are on disk (not as the store holds them).
inline std::map<std::string, int> PrefsOnDisk(const fs::path& file) {
    auto bytes = platform::ReadFileBytes(file);
    if (!bytes) return {};
    std::string error;
    auto values = platform::Preferences::Parse(std::string(bytes->begin(), bytes->end()), &error);
    EXPECT_TRUE(values.has_value()) << error;
    return values.value_or(std::map<std::string, int>{});
}

// The save file as it is on disk; nothing when it is missing or unreadable.
inline std::optional<SaveRecords::Contents> SaveOnDisk(const fs::path& file, size_t maxRecords = 10000) {
    auto bytes = platform::ReadFileBytes(file);
    if (!bytes) return std::nullopt;
    try {
        return SaveRecords::Decode(*bytes, maxRecords);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A record as text, floats by their bits, so comparisons are exact.
inline std::string Describe(const TovStageInfo* record) {
    if (!record) return "null";
    char text[160];
    std::snprintf(text, sizeof text, "%d %s %08x %08x %08x %d %d %d", record->Index,
                  record->IsClear ? "True" : "False", std::bit_cast<uint32_t>(record->TimesToClearMin),
                  std::bit_cast<uint32_t>(record->TimesToClearMax), std::bit_cast<uint32_t>(record->TimesToClearAve),
                  record->MovesToClearMin, record->MovesToClearMax, record->MovesToClearAve);
    return text;
}

inline std::string Describe(const TovStageInfo& record) { return Describe(&record); }

// The whole progress as text: resume stage, then one line per element.
inline std::string Describe(int lastStageIndex, const TovStageInfoArray& records) {
    std::string text = "last " + std::to_string(lastStageIndex) + "\n";
    for (size_t i = 0; i < records.size(); ++i) text += std::to_string(i) + ": " + Describe(records[i].get()) + "\n";
    return text;
}

// Fresh progress for a game of `stages`: element 0 a default record, every
// stage uncleared under its own number.
inline TovStageInfoArray FreshRecords(int stages) {
    TovStageInfoArray records;
    for (int i = 0; i <= stages; ++i) {
        records.push_back(std::make_shared<TovStageInfo>());
        if (i > 0) records.back()->Index = i;
    }
    return records;
}

inline TovStageInfo Cleared(int index, float tMin, float tMax, float tLast, int mMin, int mMax, int mLast) {
    TovStageInfo record;
    record.Index = index;
    record.IsClear = true;
    record.TimesToClearMin = tMin;
    record.TimesToClearMax = tMax;
    record.TimesToClearAve = tLast;
    record.MovesToClearMin = mMin;
    record.MovesToClearMax = mMax;
    record.MovesToClearAve = mLast;
    return record;
}

}  // namespace progress_test
