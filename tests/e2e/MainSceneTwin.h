#pragma once
// The headless twin of a game run: the main scene in game mode on the built
// stages, at the window's size, so a test can work out where the real game
// draws what before it taps there.
#include <algorithm>
#include <filesystem>
#include <string>

#include "app/GameSettings.h"
#include "app/TovGameManager.h"
#include "app/TovProcess.h"
#include "content/Content.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessHost.h"

namespace e2e {

// Opens the main scene on `host` over the stages the build wrote, as the
// game opens it, and steps it once. Returns the number of stages found, 0
// when the scene does not open.
inline int OpenMainSceneOnBuiltStages(platform::HeadlessHost& host) {
    namespace fs = std::filesystem;
    auto& app = host.engine().application();
    app.streamingAssetsPath = (fs::path(BLOOMLIGHT_BINARY_DIR) / "data" / "StreamingAssets").string();
    app.runtimePlatform = platform::RuntimePlatform::LinuxPlayer;
    int stages = 0;
    while (fs::exists(fs::path(app.streamingAssetsPath) / ("Stage_" + std::to_string(stages + 1) + ".tvp"))) ++stages;
    GameSettings settings;
    settings.ExecuteMode = eExecMode::Game;
    settings.StageIndexMax = std::max(1, stages);
    content::RegisterContent(host.engine(), settings);
    if (!host.engine().LoadSceneNow("MainScene")) return 0;
    host.Step();
    return stages;
}

// The game manager of the scene opened above, or null when it did not open.
inline TovGameManager* TwinGameManager() {
    return TovProcess::Instance ? TovProcess::Instance->GameManager.get() : nullptr;
}

}  // namespace e2e
