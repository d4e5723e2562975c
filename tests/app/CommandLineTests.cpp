/*
 * Checks how the launch arguments become options: each flag read, the defaults without flags, and
 * refusals. A parse gives either options or an error text, so the tests assert that options exist
 * before reading them.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

// The values differ from the defaults wherever a default is tested below, such as 800x600 against
// 1280x720, so a flag that is ignored shows up.
TEST(CommandLine, ReadsEveryFlag) {
    auto result = ParseCommandLine({"--editor", "--dev", "--platform", "Steam", "--data", "/tmp/d", "--prefs", "p.txt",
                                    "--window", "800x600", "--fullscreen", "--frames", "120", "--screenshot", "s.png", "--log"});
    ASSERT_TRUE(result.options) << result.error;
    const LaunchOptions& o = *result.options;
    EXPECT_EQ(o.settings.ExecuteMode, eExecMode::Editor);
    EXPECT_TRUE(o.settings.IsDevBuild);
    EXPECT_EQ(o.settings.Platform, ePlatform::Steam);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.prefsFile, "p.txt");
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    EXPECT_TRUE(o.fullScreen);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenshotPath, "s.png");
    EXPECT_TRUE(o.echoLog);
}

TEST(CommandLine, DefaultsToAReleaseGameInAWindow) {
    auto result = ParseCommandLine({});
    ASSERT_TRUE(result.options);
    EXPECT_EQ(result.options->settings.ExecuteMode, eExecMode::Game);
    EXPECT_FALSE(result.options->settings.IsDevBuild);
    EXPECT_FALSE(result.options->echoLog);  // a quiet console
    EXPECT_EQ(result.options->settings.Platform, ePlatform::NonSteamPC);
    EXPECT_EQ(result.options->windowWidth, 1280);
    EXPECT_EQ(result.options->windowHeight, 720);
    EXPECT_FALSE(result.options->windowSizeGiven) << "the remembered size may apply";
    EXPECT_TRUE(result.options->stageFile.empty());
}

TEST(CommandLine, AStageFileAndAGivenWindowSizeAreNoted) {
    auto result = ParseCommandLine({"--stage", "my stage.tvp", "--window", "800x600"});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_EQ(result.options->stageFile, "my stage.tvp");
    // The flag tells a size the user asked for from the default one, which a remembered size may
    // replace.
    EXPECT_TRUE(result.options->windowSizeGiven);
    EXPECT_EQ(result.options->settings.ExecuteMode, eExecMode::Game);
    EXPECT_NE(UsageText().find("--stage FILE"), std::string::npos);
}

TEST(CommandLine, RejectsBadArgumentsWithAReason) {
    // The cases cover an unknown flag, a missing or empty value, an unknown platform and numbers
    // out of form: "800" lacks a height, "0x600" has zero width, "800x600x2" has a part too many.
    // The last one joins two flags, each valid alone, that exclude each other.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--platform"}, {"--platform", "Amiga"}, {"--window", "800"}, {"--window", "0x600"},
        {"--window", "800x600x2"}, {"--frames", "-3"}, {"--frames", "ten"}, {"--frames"}, {"--screenshot"},
        {"--data", ""}, {"--stage"}, {"--stage", ""}, {"--editor", "--stage", "s.tvp"},
    };
    for (const auto& args : bad) {
        auto result = ParseCommandLine(args);
        // A refusal must leave no options behind, not even those read before the bad argument.
        EXPECT_FALSE(result.options) << args[0];
        EXPECT_FALSE(result.error.empty()) << args[0];
    }
    EXPECT_NE(UsageText().find("--screenshot"), std::string::npos);
}
