// The player's settings across a real restart of the game: the window opens
// at the size it was left with unless the command line asks for another.
#ifdef BLOOMLIGHT_GAME_BINARY
#include <filesystem>
#include <map>
#include <string>

#include "platform/Files.h"
#include "platform/Preferences.h"
#include "tests/e2e/GameRunner.h"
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

}  // namespace
#endif
