// bloomlight in the browser: the game on the page's canvas. The page passes
// its query as the command line (index.html?dev&editor is --dev --editor);
// the shipped stages are fetched from StreamingAssets/ beside the page.
#include <emscripten.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/TovGameManager.h"
#include "app/TovProcess.h"
#include "content/AppIcon.h"
#include "content/Content.h"
#include "content/UnitShowcase.h"
#include "grid/TovBlendingSystem.h"
#include "grid/TovGrid.h"
#include "input/TovInput_InGame.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/web/WebFetch.h"
#include "platform/web/WebHost.h"
#include "platform/web/WebStorage.h"
#include "units/TovUnitColorable.h"
#include "ui/SceneNames.h"
#include "units/TovUnitMaterialManager_Texture.h"

namespace fs = std::filesystem;

namespace {

platform::Engine* g_engine = nullptr;
const platform::WebHost* g_host = nullptr;

void OpenPreferences(platform::Engine& engine, const fs::path& file) {
    std::string error;
    if (engine.prefs().Open(file, &error) != platform::Preferences::LoadResult::Damaged) return;
    auto aside = platform::SetFileAside(file);
    engine.log().Error("Preferences could not be read (" + error + "); starting with fresh preferences");
}

TovGameManager* GameManager() {
    return TovProcess::Instance && TovProcess::Instance->GameManager ? TovProcess::Instance->GameManager.get() : nullptr;
}

// A pixel of the page (from its top-left) for a screen point of the engine.
std::string PagePoint(platform::Vector2 screen) {
    std::ostringstream out;
    out << "[" << screen.x << "," << g_engine->screen().height - screen.y << "]";
    return out.str();
}

}  // namespace

// What the page's tests read: how far the game is. JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bloomlight_probe_state() {
    static std::string text;
    std::ostringstream out;
    TovGameManager* gm = GameManager();
    out << "{\"frames\":" << (g_host ? g_host->frameCount() : 0) << ",\"stage\":" << (gm ? gm->StageIndexNow : 0)
        << ",\"playing\":" << (gm && gm->GameState == eGameState::Playing ? "true" : "false")
        << ",\"units\":" << (gm && gm->Grid ? [&] {
               int n = 0;
               for (int y = 0; y < gm->Grid->GridSizeY; ++y)
                   for (int x = 0; x < gm->Grid->GridSizeX; ++x) n += gm->Grid->GetUnit({x, y}) != nullptr;
               return n;
           }() : 0)
        << "}";
    text = out.str();
    return text.c_str();
}

// Where the board's blocks are on the page and what colour each free cell
// should show, for tests that tap and look: JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bloomlight_probe_board() {
    static std::string text;
    TovGameManager* gm = GameManager();
    platform::Camera* camera = g_engine ? platform::Camera::Main(*g_engine) : nullptr;
    if (!gm || !gm->Grid || !gm->Grid->BlendingSystem || !camera) return "null";
    TovGrid& grid = *gm->Grid;
    const TovBlendingSystem& layer = *grid.BlendingSystem;
    std::ostringstream blocks, cells;
    const char* blockComma = "";
    const char* cellComma = "";
    for (int y = 0; y < grid.GridSizeY; ++y)
        for (int x = 0; x < grid.GridSizeX; ++x) {
            const TovPoint2D cell{x, y};
            if (grid.GetUnit(cell)) {
                if (auto tap = TovInput_InGame::FindTapPoint_Debug(*g_engine, grid, cell)) {
                    blocks << blockComma << "{\"x\":" << x << ",\"y\":" << y << ",\"at\":" << PagePoint(*tap) << "}";
                    blockComma = ",";
                }
                continue;
            }
            const eUnitColor colour = layer.GetColor(cell);
            const platform::Color shown = TovUnitMaterialManager_Texture::ConvertEnumToColor(colour);
            const platform::Vector3 s = camera->WorldToScreenPoint({x + 0.5f, 0, y + 0.5f});
            cells << cellComma << "{\"x\":" << x << ",\"y\":" << y << ",\"at\":" << PagePoint({s.x, s.y})
                  << ",\"colour\":\"" << UnitColorName(colour) << "\",\"paintable\":"
                  << (layer.CanPaintColor(cell) ? "true" : "false") << ",\"rgb\":[" << shown.r << "," << shown.g
                  << "," << shown.b << "]}";
            cellComma = ",";
        }
    int targets = 0, bloomed = 0;
    for (TovUnitColorable* target : g_engine->FindObjectsOfType<TovUnitColorable>()) {
        if (!target->AniForFlower) continue;
        ++targets;
        bloomed += target->AniForFlower->GetBool("On");
    }
    std::ostringstream out;
    out << "{\"blocks\":[" << blocks.str() << "],\"cells\":[" << cells.str() << "],\"targets\":" << targets
        << ",\"bloomed\":" << bloomed << "}";
    text = out.str();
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
    static platform::WebHost host(engine, options.settings.IsDevBuild);
    g_host = &host;
    engine.application().dataPath = "";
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
