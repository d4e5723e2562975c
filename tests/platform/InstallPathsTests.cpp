#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/InstallPaths.h"

namespace fs = std::filesystem;

namespace {

fs::path Fresh(const std::string& name) {
    const fs::path dir = fs::path(BLOOMLIGHT_BINARY_DIR) / "test-output" / "InstallPaths" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Sets an environment variable for one scope (nullopt: unset).
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old) setenv(m_name, m_old->c_str(), 1);
        else unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

}  // namespace

TEST(InstallPaths, FindsTheDataBesideTheProgramOrInTheInstalledLayout) {
    struct Case {
        const char* name;
        bool dataBeside, dataInstalled;
        const char* want;  // relative to the case's root
        bool installed;
    } cases[] = {
        {"build-tree", true, false, "games/data", false},
        {"installed", false, true, "share/games/bloomlight", true},
        {"both", true, true, "games/data", false},  // a build tree wins over an install next to it
        {"neither", false, false, "games/data", false},
    };
    for (const Case& c : cases) {
        const fs::path root = Fresh(c.name);
        fs::create_directories(root / "games");
        if (c.dataBeside) fs::create_directories(root / "games" / "data");
        if (c.dataInstalled) fs::create_directories(root / "share" / "games" / "bloomlight");
        const platform::InstallPaths found = platform::LocateInstall(root / "games");
        EXPECT_EQ(found.data.lexically_normal(), (root / c.want).lexically_normal()) << c.name;
        EXPECT_EQ(found.installed, c.installed) << c.name;
    }
}

TEST(InstallPaths, KeepsThePlayersFilesUnderTheXdgDataFolder) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg-data");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(platform::UserDataFolder(), fs::path("/tmp/xdg-data/bloomlight"));
    }
    for (std::optional<std::string> unusable : {std::optional<std::string>{}, std::optional<std::string>{""},
                                                std::optional<std::string>{"relative/dir"}}) {
        ScopedEnv xdg("XDG_DATA_HOME", unusable);
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(platform::UserDataFolder(), fs::path("/home/player/.local/share/bloomlight"));
    }
}
