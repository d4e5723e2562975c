#pragma once
// The desktop game's command line: build settings and window options.
#include <optional>
#include <string>
#include <vector>

#include "app/GameSettings.h"

struct LaunchOptions {
    GameSettings settings;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool windowSizeGiven = false;  // --window given: it wins over the size the player left the game with
    bool fullScreen = false;
    long frames = 0;  // 0: run until the window closes
    std::string screenshotPath;
    std::string dataDir;    // empty: "data" beside the executable
    std::string prefsFile;  // empty: the user's configuration folder
    std::string stageFile;  // play this one stage file, progress in memory only
    bool showHelp = false;
    bool showcase = false;  // start the unit showcase scene instead of the game
    bool echoLog = false;   // the log's informational lines on stderr too (always in a development build)
    bool noIntro = false;   // start in play, without the logo and the title
    bool icon = false;      // draw the program's icon instead of the game
};

struct ParseResult {
    std::optional<LaunchOptions> options;  // nothing when the arguments are wrong
    std::string error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
