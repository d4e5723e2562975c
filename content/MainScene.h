#pragma once
// The main scene: the board, the camera, the game flow and the editor,
// created in the order their start-up relies on (the bootstrap first).
#include "app/GameSettings.h"

namespace platform { class Engine; }

namespace content {
void BuildMainScene(platform::Engine& engine, const GameSettings& settings);
}  // namespace content
