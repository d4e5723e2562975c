// bloomlight in the browser: the game on the page's canvas. The page passes
// its query as the command line (index.html?dev&editor is --dev --editor);
// the shipped stages are fetched from StreamingAssets/ beside the page.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "content/AppIcon.h"
#include "content/Content.h"
#include "content/PlayProbe.h"
#include "content/UnitShowcase.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/web/WebFetch.h"
#include "platform/web/WebHost.h"
#include "platform/web/WebStorage.h"
#include "ui/SceneNames.h"

namespace fs = std::filesystem;

namespace {

platform::Engine* g_engine = nullptr;
const platform::WebHost* g_host = nullptr;

void OpenPreferences(platform::Engine& engine, const fs::path& file) {
    std::string error;
    if (engine.prefs().Open(file, &error) != platform::Preferences::LoadResult::Damaged) return;
    // Keep the damaged file aside (it goes with the page's storage at the next save).
    platform::SetFileAside(file);
    engine.log().Error("Preferences could not be read (" + error + "); starting with fresh preferences");
}

}  // namespace

// What the page's tests read (content/PlayProbe.h), as JSON text.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bloomlight_probe_state() {
    static std::string text;
    text = g_engine ? content::ProbeState(*g_engine, g_host ? g_host->frameCount() : 0) : "null";
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* bloomlight_probe_board() {
    static std::string text;
    text = g_engine ? content::ProbeBoard(*g_engine) : "null";
    return text.c_str();
}

int main(int argc, char** argv) {
    // The browser is this build's store platform unless the page says otherwise.
    std::vector<std::string> args{"--platform", PlatformName(ePlatform::Web_Kongregate)};
    args.insert(args.end(), argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "bloomlight: %s\n", parsed.error.c_str());
        return 2;
    }
    LaunchOptions options = *parsed.options;

    static platform::Engine engine;
    g_engine = &engine;
    static platform::WebHost host(engine, options.settings.IsDevBuild || options.echoLog);
    g_host = &host;
    engine.application().dataPath = "/data";  // the preloaded text resources
    engine.application().streamingAssetsPath = "StreamingAssets";  // beside the page
    engine.application().deviceUniqueIdentifier = platform::WebDeviceIdentifier();
    platform::InstallWebFetcher(engine.application());

    const fs::path prefsFile =
        options.prefsFile.empty() ? platform::Preferences::DefaultFolder() / "prefs" : fs::path(options.prefsFile);
    static platform::PreferencesMirror prefsMirror(prefsFile, "bloomlight/prefs");
    prefsMirror.Restore();
    OpenPreferences(engine, prefsFile);

    options.settings.StageIndexMax = BLOOMLIGHT_STAGE_COUNT;
    // No store service on this page: the game keeps the achievements itself,
    // in the preferences, as on the desktop.
    options.settings.LocalAchievements = true;
    content::RegisterContent(engine, options.settings);
    if (!host.Open()) {
        std::fprintf(stderr, "%s\n", host.error().c_str());
        return 1;
    }
    // A game starts with the logo and the title; the editor goes straight in.
    const bool straightIn = options.noIntro || options.settings.ExecuteMode == eExecMode::Editor;
    engine.LoadSceneNow(options.icon       ? content::kAppIconScene
                        : options.showcase ? content::kUnitShowcaseScene
                        : straightIn       ? scenes::kMainScene
                                           : scenes::kLogoScene);
    host.Run([] { prefsMirror.Sync(); });
}
