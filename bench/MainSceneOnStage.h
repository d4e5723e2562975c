#pragma once
// The benchmarks' main scene: the game's own scene in game mode on the
// headless back-end, over the stages the build wrote, with one stage loaded
// and settled (past the fade-in; the camera and the first colour rebuild
// have run).
#include <filesystem>
#include <string>
#include <system_error>

#include "app/GameSettings.h"
#include "app/TovProcess.h"
#include "content/Content.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessHost.h"

namespace bench {

inline const std::filesystem::path& BuiltStagesFolder() {
    static const std::filesystem::path folder = std::filesystem::path(BLOOMLIGHT_BINARY_DIR) / "data" / "StreamingAssets";
    return folder;
}

// Stage_1.tvp, Stage_2.tvp, ... in the build's stage folder, without gaps.
inline int CountBuiltStages() {
    int count = 0;
    std::error_code ec;
    while (std::filesystem::exists(BuiltStagesFolder() / ("Stage_" + std::to_string(count + 1) + ".tvp"), ec)) ++count;
    return count;
}

// Opens the main scene on `host` with stage `index` of `stages` and lets it
// settle; false when the scene does not start.
inline bool StartMainSceneOnStage(platform::HeadlessHost& host, int index, int stages) {
    auto& engine = host.engine();
    engine.application().streamingAssetsPath = BuiltStagesFolder().string();
    engine.application().runtimePlatform = platform::RuntimePlatform::LinuxPlayer;
    engine.prefs().SetInt("IsStageDataExist", 1);
    engine.prefs().SetInt("LastStageIndex", index);
    GameSettings settings;
    settings.ExecuteMode = eExecMode::Game;
    settings.Platform = ePlatform::NonSteamPC;
    settings.StageIndexMax = stages;
    content::RegisterContent(engine, settings);
    if (!engine.LoadSceneNow("MainScene") || !TovProcess::Instance) return false;
    host.StepFrames(120);
    return true;
}

}  // namespace bench
