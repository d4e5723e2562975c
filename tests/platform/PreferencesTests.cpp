#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "platform/Files.h"
#include "platform/Preferences.h"

namespace fs = std::filesystem;
using platform::Preferences;

namespace {
fs::path FreshFolder(const std::string& name) {
    fs::path folder = fs::temp_directory_path() / ("bloomlight-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}
}  // namespace

TEST(Preferences, FlushedValuesReadBackAndLeaveNoTemporaryFiles) {
    const fs::path folder = FreshFolder("prefs");
    Preferences prefs;
    EXPECT_EQ(prefs.Open(folder / "sub" / "prefs"), Preferences::LoadResult::Missing);
    prefs.SetInt("Stage_1_IsClear", 1);
    prefs.SetInt("LastStageIndex", -7);
    ASSERT_TRUE(prefs.Flush());

    Preferences again;
    EXPECT_EQ(again.Open(folder / "sub" / "prefs"), Preferences::LoadResult::Loaded);
    EXPECT_TRUE(again.HasKey("Stage_1_IsClear"));
    EXPECT_EQ(again.GetInt("LastStageIndex"), -7);
    EXPECT_EQ(again.GetInt("Missing", 42), 42);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "sub"), fs::directory_iterator()), 1);
    fs::remove_all(folder);
}

// A flush with nothing new leaves the file alone (it is not even replaced);
// one with a change, or a file gone or damaged since, writes it whole.
TEST(Preferences, AFlushWritesOnlyWhenTheFileWouldChange) {
    const fs::path folder = FreshFolder("prefs-unchanged");
    const fs::path file = folder / "prefs";
    Preferences prefs;
    prefs.Open(file);
    prefs.SetInt("LastStageIndex", 3);
    ASSERT_TRUE(prefs.Flush());
    const auto inode = [&] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? static_cast<long>(st.st_ino) : -1L;
    };
    const long written = inode();

    prefs.SetInt("LastStageIndex", 3);  // the same value again
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(inode(), written);

    prefs.SetInt("LastStageIndex", 4);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_NE(inode(), written);

    for (const char* damage : {"", "LastStageIndex = four\n"}) {
        SCOPED_TRACE(damage[0] ? "damaged" : "gone");
        if (damage[0]) std::ofstream(file) << damage;
        else fs::remove(file);
        ASSERT_TRUE(prefs.Flush());
        Preferences reread;
        EXPECT_EQ(reread.Open(file), Preferences::LoadResult::Loaded);
        EXPECT_EQ(reread.GetInt("LastStageIndex"), 4);
    }
}

TEST(Preferences, DamagedFilesAreReportedAndLeftUntouched) {
    const fs::path folder = FreshFolder("prefs-bad");
    const std::vector<std::string> damaged = {
        "", "not prefs\n", "bloomlight-prefs 1\nkey-without-value\n", "bloomlight-prefs 1\nk\t12x\n",
        "bloomlight-prefs 1\nk\t99999999999\n",
    };
    for (const auto& text : damaged) {
        const fs::path file = folder / "prefs";
        { std::ofstream(file, std::ios::binary) << text; }
        Preferences prefs;
        std::string error;
        EXPECT_EQ(prefs.Open(file, &error), Preferences::LoadResult::Damaged) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(prefs.values().empty());
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);  // not rewritten
    }
    fs::remove_all(folder);
}

TEST(Files, AtomicWriteReplacesWholeAndFailsCleanly) {
    const fs::path folder = FreshFolder("files");
    const fs::path target = folder / "save.bin";
    const uint64_t writesBefore = platform::CompletedAtomicWrites();
    ASSERT_TRUE(platform::WriteFileAtomically(target, std::string("old")));
    ASSERT_TRUE(platform::WriteFileAtomically(target, std::string("new")));  // same size, likely the same second
    EXPECT_EQ(platform::CompletedAtomicWrites(), writesBefore + 2);
    ASSERT_TRUE(platform::WriteFileAtomically(target, std::string("new contents")));
    auto bytes = platform::ReadFileBytes(target);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "new contents");

    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomically(folder / "no-such-folder" / "x", std::string("x"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_EQ(platform::CompletedAtomicWrites(), writesBefore + 3);  // a failed write is not counted

    // Reading what is not a readable file answers nothing, with a reason.
    for (const fs::path& unreadable : {folder, folder / "missing.bin"}) {
        error.clear();
        EXPECT_FALSE(platform::ReadFileBytes(unreadable, &error)) << unreadable;
        EXPECT_FALSE(error.empty()) << unreadable;
    }

    auto aside = platform::SetFileAside(target);
    ASSERT_TRUE(aside);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::exists(*aside));
    fs::remove_all(folder);
}

namespace {
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

// A damaged file is still refused whole (the caller keeps it aside), but
// every entry it holds intact is recovered.
TEST(Preferences, DamagedFilesGiveBackEveryWellFormedLine) {
    const fs::path folder = FreshFolder("prefs-recover");
    using Values = std::map<std::string, int>;
    const struct {
        const char* what;
        std::string text;
        Values recovered;
    } cases[] = {
        {"CRLF line ends", "bloomlight-prefs 1\r\nStage_1_IsClear\t1\r\nLastStageIndex\t4\r\n",
         {{"Stage_1_IsClear", 1}, {"LastStageIndex", 4}}},
        {"byte-order mark", "\xEF\xBB\xBF" "bloomlight-prefs 1\nStage_2_IsClear\t1\n", {{"Stage_2_IsClear", 1}}},
        {"last line cut short", "bloomlight-prefs 1\nStage_1_IsClear\t1\nLastStageIndex\t1", {{"Stage_1_IsClear", 1}}},
        {"last line cut in its key", "bloomlight-prefs 1\nStage_1_IsClear\t1\nStage_2_IsCl", {{"Stage_1_IsClear", 1}}},
        {"a plus sign", "bloomlight-prefs 1\nStage_1_IsClear\t+1\nStage_2_IsClear\t1\n",
         {{"Stage_1_IsClear", 1}, {"Stage_2_IsClear", 1}}},
        {"one bad line among good ones", "bloomlight-prefs 1\nA\t1\nB\t1x\nC\t-3\nD\t99999999999\nE\t 7 \n",
         {{"A", 1}, {"C", -3}, {"E", 7}}},
        {"no header", "Stage_3_IsClear\t1\n", {{"Stage_3_IsClear", 1}}},
    };
    for (const auto& c : cases) {
        const fs::path file = folder / "prefs";
        { std::ofstream(file, std::ios::binary) << c.text; }
        Preferences prefs;
        std::string error;
        EXPECT_EQ(prefs.Open(file, &error), Preferences::LoadResult::Damaged) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(prefs.values(), c.recovered) << c.what;
        EXPECT_EQ(ReadText(file), c.text) << c.what;  // left as it is for the caller
    }
    fs::remove_all(folder);
}

TEST(Preferences, AStoreThatRefusesWritesLeavesTheFileAlone) {
    const fs::path folder = FreshFolder("prefs-refuse");
    const fs::path file = folder / "prefs";
    { std::ofstream(file, std::ios::binary) << "damaged\n"; }
    Preferences prefs;
    EXPECT_EQ(prefs.Open(file), Preferences::LoadResult::Damaged);
    prefs.RefuseWrites("kept as it is");
    prefs.SetInt("Stage_1_IsClear", 1);
    std::string error;
    EXPECT_FALSE(prefs.Flush(&error));
    EXPECT_EQ(error, "kept as it is");
    EXPECT_EQ(ReadText(file), "damaged\n");
    fs::remove_all(folder);
}

// Two running games on one file: each flush merges what the other wrote.
TEST(Preferences, TwoStoresOnOneFileKeepEachOthersChanges) {
    const fs::path folder = FreshFolder("prefs-two");
    const fs::path file = folder / "prefs";
    auto clearedStays = [](const std::string& key, int mine, int theirs) {
        return key.find("_IsClear") != std::string::npos ? std::max(mine, theirs) : mine;
    };
    Preferences first, second;
    first.Open(file);
    first.SetInt("Stage_1_IsClear", 0);
    first.SetInt("Stage_2_IsClear", 0);
    first.SetInt("LastStageIndex", 1);
    ASSERT_TRUE(first.Flush());
    ASSERT_EQ(second.Open(file), Preferences::LoadResult::Loaded);
    first.SetMergeRule(clearedStays);
    second.SetMergeRule(clearedStays);

    first.SetInt("Stage_1_IsClear", 1);
    ASSERT_TRUE(first.Flush());
    second.SetInt("Stage_2_IsClear", 1);  // second still thinks stage 1 is not cleared
    second.SetInt("LastStageIndex", 2);
    second.SetInt("Music", 0);
    ASSERT_TRUE(second.Flush());
    first.SetInt("LastStageIndex", 3);  // both changed it: the newer write wins
    first.SetInt("Stage_2_IsClear", 0);  // both changed it: cleared stays cleared
    ASSERT_TRUE(first.Flush());

    Preferences after;
    ASSERT_EQ(after.Open(file), Preferences::LoadResult::Loaded);
    EXPECT_EQ(after.values(), (std::map<std::string, int>{
                                  {"LastStageIndex", 3}, {"Music", 0}, {"Stage_1_IsClear", 1}, {"Stage_2_IsClear", 1}}));

    // A store's own later change of a key it wrote before is no conflict.
    Preferences alone;
    alone.Open(file);
    alone.SetMergeRule(clearedStays);
    alone.SetInt("Stage_1_IsClear", 0);
    ASSERT_TRUE(alone.Flush());
    ASSERT_EQ(after.Open(file), Preferences::LoadResult::Loaded);
    EXPECT_EQ(after.GetInt("Stage_1_IsClear"), 0);
    fs::remove_all(folder);
}

TEST(Preferences, OpeningRemovesOnlyStaleTemporaryFilesOfItsFile) {
    const fs::path folder = FreshFolder("prefs-litter");
    const std::vector<std::string> stale = {".prefs.tmp-a1B2c3", ".prefs.tmp-XXXXXX"};
    const std::vector<std::string> kept = {".prefs.tmp-abc", ".other.tmp-a1B2c3", "prefs.tmp-a1B2c3",
                                           ".prefs.tmp-a1B2c3d", "prefs.damaged-1"};
    for (const auto& names : {stale, kept})
        for (const auto& name : names) std::ofstream(folder / name) << "x";
    Preferences prefs;
    EXPECT_EQ(prefs.Open(folder / "prefs"), Preferences::LoadResult::Missing);
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
    fs::remove_all(folder);
}

// The XDG rules: only an absolute XDG_CONFIG_HOME counts; without HOME the
// caller is told where the preferences are kept.
TEST(Preferences, TheDefaultFolderFollowsTheXdgRules) {
    struct SavedVariable {
        const char* name;
        std::optional<std::string> value;
        explicit SavedVariable(const char* n) : name(n) {
            if (const char* v = std::getenv(n)) value = v;
        }
        ~SavedVariable() {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
    } xdg("XDG_CONFIG_HOME"), home("HOME");

    std::string fallback;
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(Preferences::DefaultFolder(&fallback), fs::path("/somewhere/config/bloomlight"));
    ::setenv("HOME", "/home/player", 1);
    for (const char* ignored : {"relative/config", "", "./config"}) {
        ::setenv("XDG_CONFIG_HOME", ignored, 1);
        EXPECT_EQ(Preferences::DefaultFolder(&fallback), fs::path("/home/player/.config/bloomlight")) << ignored;
    }
    EXPECT_TRUE(fallback.empty());
    ::unsetenv("XDG_CONFIG_HOME");
    for (bool set : {false, true}) {
        if (set)
            ::setenv("HOME", "not/absolute", 1);
        else
            ::unsetenv("HOME");
        fallback.clear();
        const fs::path folder = Preferences::DefaultFolder(&fallback);
        EXPECT_TRUE(folder.is_absolute()) << folder;
        EXPECT_NE(fallback.find(folder.string()), std::string::npos) << fallback;
    }
}

// Readers asked every frame keep an answer while the version stays: every
// change moves it, and no two stores share one.
TEST(Preferences, EveryChangeMovesTheVersionAndNoTwoStoresShareOne) {
    const fs::path folder = FreshFolder("prefs-version");
    Preferences prefs, other;
    EXPECT_NE(prefs.version(), other.version());
    const std::function<void(Preferences&)> changes[] = {
        [](Preferences& p) { p.SetInt("ColorBlind", 1); },
        [](Preferences& p) { p.DeleteKey("ColorBlind"); },
        [](Preferences& p) { p.DeleteAll(); },
        [&](Preferences& p) { p.Open(folder / "prefs"); },
    };
    for (const auto& change : changes) {
        const uint64_t before = prefs.version();
        change(prefs);
        EXPECT_NE(prefs.version(), before);
        EXPECT_NE(prefs.version(), other.version());
    }
    const uint64_t settled = prefs.version();
    EXPECT_EQ(prefs.GetInt("ColorBlind", 0), 0);
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(prefs.version(), settled);  // reading and writing the file change no value
}
