// The player's settings across a real restart of the game: the window opens
// at the size it was left with unless the command line asks for another, and
// colour-blind mode, once chosen, draws its symbols from the first frame.
#ifdef BLOOMLIGHT_GAME_BINARY
#include <filesystem>
#include <map>
#include <string>

#include "platform/Files.h"
#include "platform/Preferences.h"
#include "tests/e2e/GameRunner.h"
#include "tests/e2e/PixelColours.h"
#include "ui/TovPlayerSettings.h"

namespace {

namespace fs = std::filesystem;

TEST(RememberedSettings, TheWindowOpensAtTheRememberedSizeUnlessTheCommandLineSaysOtherwise) {
    if (!e2e::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path scratch = e2e::ArtefactFolder() / "remembered-settings";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const std::map<std::string, int> prefs{{player_settings::kWindowWidthKey, 800},
                                           {player_settings::kWindowHeightKey, 600},
                                           {player_settings::kMusicOnKey, 0}};
    struct Case {
        const char* name;
        std::string extraArgs;
        int width, height;
    } cases[] = {
        {"remembered", "", 800, 600},
        {"command-line", "--window 1024x640", 1024, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path prefsFile = scratch / (std::string(c.name) + ".prefs");
        ASSERT_TRUE(platform::WriteFileAtomically(prefsFile, platform::Preferences::Serialize(prefs)));
        const fs::path shot = scratch / (std::string(c.name) + ".png");
        ASSERT_EQ(e2e::RunGame("--no-intro --frames 5 --prefs " + prefsFile.string() + " --screenshot " + shot.string() +
                               " " + c.extraArgs),
                  0);
        const e2e::Image image = e2e::LoadPng(shot);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        // The game never resized its window, so it stores nothing over the player's size.
        platform::Preferences after;
        ASSERT_EQ(after.Open(prefsFile), platform::Preferences::LoadResult::Loaded);
        EXPECT_EQ(after.GetInt(player_settings::kWindowWidthKey), 800);
        EXPECT_EQ(after.GetInt(player_settings::kWindowHeightKey), 600);
        EXPECT_EQ(after.GetInt(player_settings::kMusicOnKey, -1), 0);
    }
}

// Stage 12 holds four colours on tiles, sources and targets. The game is
// started on preferences that say colour-blind mode is on (as the menu's
// switch leaves them), at two window sizes. (That the mode off draws no
// symbol, and that the switch stores the choice, the headless tests show.)
TEST(RememberedSettings, ColourBlindModeDrawsItsSymbolsFromTheFirstFrameOfTheNextRun) {
    if (!e2e::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path folder = e2e::ArtefactFolder();
    struct Case {
        const char* name;
        const char* window;
    } cases[] = {
        {"on-1280x720", "1280x720"},
        {"on-800x600", "800x600"},
    };
    std::map<std::string, long> inkPixels;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path prefsFile = folder / (std::string(c.name) + ".prefs");
        const std::map<std::string, int> prefs{{"IsStageDataExist", 1},
                                               {"LastStageIndex", 12},
                                               {player_settings::kColorBlindKey, 1}};
        ASSERT_TRUE(platform::WriteFileAtomically(prefsFile, platform::Preferences::Serialize(prefs)));
        const fs::path shot = folder / (std::string("stage12-colourblind-") + c.name + ".png");
        fs::remove(shot);
        ASSERT_EQ(e2e::RunGame("--no-intro --frames 15 --window " + std::string(c.window) + " --prefs " +
                               prefsFile.string() + " --screenshot " + shot.string()),
                  0);
        const e2e::Image image = e2e::LoadPng(shot);
        ASSERT_GT(image.width, 0);
        // Kept to look at: the picture and the same in grey.
        EXPECT_TRUE(e2e::SavePng(e2e::Greyscale(image), folder / (std::string("stage12-colourblind-") + c.name + "-grey.png")));
        long ink = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) ink += e2e::IsSymbolInk(image, x, y);
        inkPixels[c.name] = ink;
        platform::Preferences after;
        ASSERT_EQ(after.Open(prefsFile), platform::Preferences::LoadResult::Loaded);
        EXPECT_EQ(after.GetInt(player_settings::kColorBlindKey, -1), 1) << "the choice stays stored";
    }
    // Sixteen symbols (eight tiles, four sources, four targets) of some 40
    // pixels across at the larger size, 25 at the smaller: ink enough for
    // them all (a board without symbols shows a couple of hundred such pixels).
    for (const auto& [name, count] : inkPixels) RecordProperty("ink_" + name, std::to_string(count));
    EXPECT_GT(inkPixels["on-1280x720"], 16 * 200);
    EXPECT_GT(inkPixels["on-800x600"], 16 * 100);
}

}  // namespace
#endif
