// A normal run of the real game writes nothing to the console but real
// warnings; a development build echoes the log there too.
#ifdef BLOOMLIGHT_GAME_BINARY
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/GameRunner.h"

namespace {

namespace fs = std::filesystem;

// Runs the game in its own folder (its own config and output) and returns what it printed.
std::string ConsoleOf(const std::string& name, const std::string& args) {
    const fs::path folder = fs::path(BLOOMLIGHT_BINARY_DIR) / "test-output" / "QuietConsole" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path out = folder / "console.txt";
    const std::string command = "env ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null XDG_CONFIG_HOME=" +
                                (folder / "config").string() + " xvfb-run -a -s '-screen 0 800x600x24' " +
                                e2e::GameBinary() + " --window 800x600 " + args + " > " + out.string() + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(out);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(EndToEnd, ANormalRunKeepsTheConsoleQuietAndADevelopmentBuildEchoesTheLog) {
    REQUIRE_TOOL(e2e::HaveXvfb(), "xvfb-run is not installed");
    struct Case {
        const char* name;
        const char* args;
        bool echoes;
    } cases[] = {{"play", "--no-intro --frames 20", false},
                 {"intro", "--frames 20", false},
                 {"dev", "--no-intro --dev --frames 20", true},
                 {"log", "--no-intro --log --frames 20", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string console = ConsoleOf(c.name, c.args);
        for (const char* line : {"GameManager - ResetGame", "--- CI Scene ---", "Floor.InitializeGrid()"}) {
            if (!c.echoes) {
                EXPECT_EQ(console.find(line), std::string::npos) << console;
            }
        }
        if (c.echoes) {
            EXPECT_NE(console.find("GameManager - ResetGame"), std::string::npos) << console;
        }
    }
}

}  // namespace
#endif
