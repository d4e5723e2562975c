#pragma once
// Registers every template and scene of the game with an engine.
#include "app/GameSettings.h"

namespace platform { class Engine; }

namespace content {

// Templates at their resource paths ("PreFab/GridPanel", "PreFab/Tiles/BlendingTile", ...).
void RegisterTemplates(platform::Engine& engine);
// Scenes by name; the main scene is built with `settings`.
void RegisterScenes(platform::Engine& engine, const GameSettings& settings);
// Both of the above.
void RegisterContent(platform::Engine& engine, const GameSettings& settings);

}  // namespace content
