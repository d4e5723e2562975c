// `bloomlight --stage FILE`: an author plays one stage file straight away,
// with the player's own switches (colour-blind mode here); the player's
// preferences stay as they were, and a file the game cannot
// play is refused with a message naming it, before any window opens.
#ifdef BLOOMLIGHT_GAME_BINARY
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Files.h"
#include "platform/Preferences.h"
#include "tests/app/GameFlowFixture.h"
#include "tests/e2e/GameRunner.h"
#include "tests/e2e/PixelColours.h"
#include "ui/TovPlayerSettings.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PlayOneStageFile : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        // Each test its own folder: ctest may run them side by side.
        scratch = e2e::ArtefactFolder() / "play-one-stage-file" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        // A player's progress that must come through untouched, and a switch the stage is played with.
        prefs = scratch / "prefs";
        ASSERT_TRUE(platform::WriteFileAtomically(
            prefs, platform::Preferences::Serialize({{"IsStageDataExist", 1},
                                                     {"Stage_1_IsClear", 0},
                                                     {"LastStageIndex", 7},
                                                     {player_settings::kColorBlindKey, 1}})));
        prefsBefore = ReadText(prefs);
    }
    int Run(const fs::path& stage, const std::string& extra = "") {
        const std::string command = "env ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null XDG_CONFIG_HOME=" +
                                    (scratch / "config").string() + " xvfb-run -a -s '-screen 0 1280x720x24' " +
                                    e2e::GameBinary() + " --log --frames 20 --prefs " + prefs.string() + " --stage '" +
                                    stage.string() + "' " + extra + " > " + (scratch / "run.log").string() + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string RunLog() const { return ReadText(scratch / "run.log"); }

    fs::path scratch, prefs;
    std::string prefsBefore;
};

TEST_F(PlayOneStageFile, PlaysTheFileAtOnceAndLeavesTheProgressAlone) {
    const fs::path stage = scratch / "my stage.tvp";
    gameflow::WriteStage(stage, gameflow::stages::Playground());
    const fs::path shot = scratch / "played.png";
    ASSERT_EQ(Run(stage, "--screenshot " + shot.string()), 0) << RunLog();
    const std::string log = RunLog();
    EXPECT_NE(log.find("Stage_1.tvp"), std::string::npos) << "the stage is loaded as the only stage:\n" << log;
    EXPECT_EQ(log.find("LogoScene"), std::string::npos) << "no intro before an author's stage";
    EXPECT_EQ(ReadText(prefs), prefsBefore);
    const e2e::Image picture = e2e::LoadPng(shot);
    ASSERT_GT(picture.width, 0);
    // The player's colour-blind mode holds for the author's stage too: its painted cells carry symbols.
    long ink = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) ink += e2e::IsSymbolInk(picture, x, y);
    EXPECT_GT(ink, 1000) << "no colour symbols drawn";
    // The private copy is gone with the game: every folder the log loaded a
    // Stage_1.tvp from, other than the author's own, no longer exists.
    const std::string loaded = "/Stage_1.tvp";
    int copies = 0;
    for (size_t at = log.find(loaded); at != std::string::npos; at = log.find(loaded, at + 1)) {
        const size_t start = log.find_last_of(" \n\t'\"", at) + 1;
        const fs::path folder = log.substr(start, at - start);
        if (folder.empty() || folder == scratch) continue;
        ++copies;
        EXPECT_FALSE(fs::exists(folder)) << folder << " outlived the game";
    }
    EXPECT_GT(copies, 0) << "the log names no private copy:\n" << log;
}

TEST_F(PlayOneStageFile, RefusesAFileItCannotPlayWithItsNameAndReason) {
    const fs::path damaged = scratch / "damaged.tvp";
    std::ofstream(damaged, std::ios::binary) << "not a stage at all";
    struct Case {
        const char* name;
        fs::path file;
    } cases[] = {{"damaged", damaged}, {"missing", scratch / "no such stage.tvp"}, {"a folder", scratch}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(Run(c.file), 0);
        const std::string log = RunLog();
        EXPECT_NE(log.find("bloomlight: cannot play " + c.file.string() + ": "), std::string::npos) << log;
        EXPECT_EQ(ReadText(prefs), prefsBefore);
    }
}

}  // namespace
#endif
