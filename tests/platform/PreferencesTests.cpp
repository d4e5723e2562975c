#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include <fstream>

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
    ASSERT_TRUE(platform::WriteFileAtomically(target, std::string("old")));
    ASSERT_TRUE(platform::WriteFileAtomically(target, std::string("new contents")));
    auto bytes = platform::ReadFileBytes(target);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "new contents");

    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomically(folder / "no-such-folder" / "x", std::string("x"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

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
