#pragma once
// The build's settings, held by the main scene's builder and handed to its
// components. The desktop game takes them from the command line.
#include <string>

#include "app/BuildPlatform.h"

struct GameSettings {
    eExecMode ExecuteMode = eExecMode::Game;
    bool IsDevBuild = false;
    ePlatform Platform = ePlatform::NonSteamPC;
    std::string BuildNumberManual = "Bloomlight 0.1";
    int StageIndexMax = 1;      // the number of shipped stage files
    float FactorToTablet = 1.2f;
    int GridSize = 10;
    // The desktop's own achievements (kept in the preferences, with a notice
    // and a list) as the social-gaming service; otherwise none is bound.
    bool LocalAchievements = false;
};
