// Every scene and template name the code uses is registered by the game's
// content, names are used through their constants only, and the start-up
// check names what a registry lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameSettings.h"
#include "content/Content.h"
#include "content/Registrations.h"
#include "platform/Engine.h"

namespace {

namespace fs = std::filesystem;

// An empty result would also come from an empty list of used names, so the test goes on to look up
// a few scenes and templates it expects in that list.
TEST(Registrations, TheGamesContentRegistersEveryNameTheCodeUses) {
    platform::Engine engine;
    content::RegisterContent(engine, GameSettings{});
    EXPECT_EQ(content::MissingRegistrations(engine), std::vector<std::string>{});
    const content::UsedNames names = content::NamesTheCodeUses();
    for (const char* scene : {"TitleScene", "MainScene", "EndingScene"})
        EXPECT_NE(std::find(names.scenes.begin(), names.scenes.end(), scene), names.scenes.end()) << scene;
    for (const char* path : {"PreFab/AudioManager", "PreFab/Units/ColorRay", "PreFab/Tiles/BlendingTile", "PreFab/GridPanel"})
        EXPECT_NE(std::find(names.templates.begin(), names.templates.end(), path), names.templates.end()) << path;
}

// Registers one kind of content at a time on a new engine, so that every name of the other kind
// has to be reported.
TEST(Registrations, TheCheckNamesEveryMissingSceneAndTemplate) {
    const content::UsedNames names = content::NamesTheCodeUses();
    {
        SCOPED_TRACE("templates only");
        platform::Engine engine;
        content::RegisterTemplates(engine);
        const std::vector<std::string> missing = content::MissingRegistrations(engine);
        std::vector<std::string> scenes;
        // A reported line is the kind, a space and the name. "scene " has six characters, so
        // "scene MainScene" is kept as "MainScene"; the order must match too.
        for (const std::string& line : missing)
            if (line.rfind("scene ", 0) == 0) scenes.push_back(line.substr(6));
        EXPECT_EQ(scenes, names.scenes);
    }
    {
        SCOPED_TRACE("scenes only");
        platform::Engine engine;
        content::RegisterScenes(engine, GameSettings{});
        std::vector<std::string> expected;
        for (const std::string& path : names.templates) expected.push_back("template " + path);
        // The full result is compared, so a reported scene or a template out of order fails as
        // well.
        EXPECT_EQ(content::MissingRegistrations(engine), expected);
    }
}

// A quoted name handed to the engine bypasses the constants the check reads.
TEST(Registrations, GameCodeLoadsAndInstantiatesByConstantsOnly) {
    // A call that takes a name, then a quote right after its parenthesis.
    auto namesByLiteral = [](const std::string& line) {
        // "LoadScene(" does not occur inside "LoadSceneNow(", so each needs an entry of its own.
        for (const char* call : {"Instantiate(\"", "LoadScene(\"", "LoadSceneNow(\"", "RegisterScene(\"", "RegisterTemplate(\""})
            if (line.find(call) != std::string::npos) return true;
        return false;
    };
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(BLOOMLIGHT_SOURCE_DIR)) {
        const std::string path = entry.path().string();
        const std::string relative = fs::relative(entry.path(), BLOOMLIGHT_SOURCE_DIR).string();
        // Tests may quote names, as the lists above do. "build" and ".git" have no slash, so a
        // folder such as build-debug is left out too.
        if (!entry.is_regular_file() || relative.rfind("tests/", 0) == 0 || relative.rfind("bench/", 0) == 0 ||
            relative.rfind("build", 0) == 0 || relative.rfind(".git", 0) == 0 || relative.rfind("platform/", 0) == 0)
            continue;
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        ++files;
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            EXPECT_FALSE(namesByLiteral(line)) << relative << ":" << number << ": " << line;
    }
    // If the walk found few sources, the loop would pass with little checked; this floor makes
    // that fail.
    EXPECT_GT(files, 100);
}

}  // namespace
