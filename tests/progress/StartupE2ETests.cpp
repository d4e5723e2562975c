// The real game started over damaged progress: the preferences file and the
// save file that cannot be read are reported, kept aside byte for byte, and
// the game runs on with fresh progress.
#ifdef BLOOMLIGHT_GAME_BINARY
#include "tests/e2e/GameRunner.h"
#include "tests/progress/ProgressTestSupport.h"

namespace {

using namespace progress_test;

const std::vector<uint8_t> kDamaged = {'b', 'l', 'o', 'o', 'm', 0, 0xff, '\n'};

class DamagedAtStartUp : public ScratchDirTest {
protected:
    void SetUp() override {
        REQUIRE_TOOL(e2e::HaveXvfb(), "xvfb-run is not installed");
        ScratchDirTest::SetUp();
    }
    void TearDown() override {
        if (e2e::HaveXvfb()) ScratchDirTest::TearDown();
    }
    // Runs the game in the scratch folder (the save folder is looked for
    // under the current directory) and returns what it logged. Its own log
    // file, so that runs in parallel do not mix.
    std::string RunGame(const std::string& args) {
        const fs::path logFile = dir() / "run.log";
        const std::string command = "env ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null XDG_CONFIG_HOME=" +
                                    (dir() / "config").string() + " xvfb-run -a -s '-screen 0 1280x720x24' " +
                                    e2e::GameBinary() + " --prefs " + prefsFile().string() + " --no-intro --frames 5 " + args +
                                    " > " + logFile.string() + " 2>&1";
        const int status = std::system(command.c_str());
        auto bytes = platform::ReadFileBytes(logFile);
        std::string log = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
        return log;
    }
};

TEST_F(DamagedAtStartUp, PreferencesAreKeptAsideAndProgressStartsFresh) {
    fs::create_directories(prefsFile().parent_path());
    ASSERT_TRUE(platform::WriteFileAtomically(prefsFile(), kDamaged));
    const std::string log = RunGame("");
    fs::path aside = prefsFile();
    aside += ".damaged-1";
    EXPECT_NE(log.find("could not be read"), std::string::npos) << log;
    EXPECT_NE(log.find(aside.string()), std::string::npos) << log;
    EXPECT_EQ(platform::ReadFileBytes(aside), kDamaged);
    const auto prefs = PrefsOnDisk(prefsFile());
    EXPECT_EQ(prefs.count("IsStageDataExist"), 1u);
    EXPECT_EQ(prefs.count("Stage_1_IsClear"), 1u);
    EXPECT_EQ(prefs.at("LastStageIndex"), 1);
    for (const auto& [key, value] : prefs)
        if (key.rfind("Stage_", 0) == 0) {
            EXPECT_EQ(value, 0) << key;
        }
}

TEST_F(DamagedAtStartUp, SaveFileIsKeptAsideAndProgressStartsFresh) {
    fs::create_directory("Save");
    ASSERT_TRUE(platform::WriteFileAtomically(saveFile(), kDamaged));
    const std::string log = RunGame("--platform Steam");
    EXPECT_NE(log.find("Failed to deserialize. Reason: "), std::string::npos) << log;
    EXPECT_NE(log.find("The saved progress could not be read"), std::string::npos) << log;
    EXPECT_EQ(platform::ReadFileBytes(fs::path("Save") / "gamedata.tvs.damaged-1"), kDamaged);
    auto saved = SaveOnDisk(saveFile());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->LastStageIndex, 1);
    ASSERT_GE(saved->StageInfoAll.size(), 2u);
    for (size_t i = 1; i < saved->StageInfoAll.size(); ++i) {
        EXPECT_FALSE(saved->StageInfoAll[i]->IsClear) << i;
        EXPECT_EQ(saved->StageInfoAll[i]->Index, static_cast<int>(i));
    }
}

// The damaged file has nowhere to go (every aside name is taken): it is
// never written over, and the game says nothing is saved.
TEST_F(DamagedAtStartUp, PreferencesThatCannotBeMovedAsideAreNeverWrittenOver) {
    fs::create_directories(prefsFile().parent_path());
    ASSERT_TRUE(platform::WriteFileAtomically(prefsFile(), kDamaged));
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = prefsFile();
        aside += ".damaged-" + std::to_string(n);
        fs::create_directory(aside);
    }
    const std::string log = RunGame("");
    EXPECT_NE(log.find("nothing is saved this session"), std::string::npos) << log;
    EXPECT_EQ(platform::ReadFileBytes(prefsFile()), kDamaged);
}

// A file with CR line ends, a mark and a value with a plus sign is kept
// aside, and what it holds carries on.
TEST_F(DamagedAtStartUp, DamagedPreferencesKeepTheirWellFormedLines) {
    fs::create_directories(prefsFile().parent_path());
    const std::string text = "\xEF\xBB\xBF" "bloomlight-prefs 1\r\nIsStageDataExist\t1\r\nStage_1_IsClear\t+1\r\n"
                             "Stage_2_IsClear\t1\r\nStage_3_IsCl";
    const std::vector<uint8_t> damaged(text.begin(), text.end());
    ASSERT_TRUE(platform::WriteFileAtomically(prefsFile(), damaged));
    const std::string log = RunGame("");
    fs::path aside = prefsFile();
    aside += ".damaged-1";
    EXPECT_NE(log.find("kept as " + aside.string() + ", 3 well-formed entries recovered"), std::string::npos) << log;
    EXPECT_EQ(platform::ReadFileBytes(aside), damaged);
    const auto prefs = PrefsOnDisk(prefsFile());
    EXPECT_EQ(prefs.at("Stage_1_IsClear"), 1);
    EXPECT_EQ(prefs.at("Stage_2_IsClear"), 1);
}

// What writes killed half-way left beside the preferences and the save is
// gone after a start; files of other names stay.
TEST_F(DamagedAtStartUp, StaleTemporaryFilesAreRemovedAtStart) {
    fs::create_directories(prefsFile().parent_path());
    fs::create_directory("Save");
    const std::vector<fs::path> stale = {prefsFile().parent_path() / ".prefs.tmp-a1b2C3",
                                         fs::path("Save") / ".gamedata.tvs.tmp-Zz9y8X"};
    const std::vector<fs::path> kept = {prefsFile().parent_path() / ".prefs.tmp-mine", fs::path("Save") / "notes.txt"};
    for (const auto& files : {stale, kept})
        for (const fs::path& file : files) ASSERT_TRUE(platform::WriteFileAtomically(file, std::string("half")));
    RunGame("--platform Steam");
    for (const fs::path& file : stale) EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_TRUE(SaveOnDisk(saveFile()));
}

}  // namespace
#endif
