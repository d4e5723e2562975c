#pragma once
// Templates of the board: the cursor marker and the colour-layer tile.
namespace platform { class Engine; }

namespace content {
void RegisterGridPanelTemplate(platform::Engine& engine);
void RegisterBlendingTileTemplate(platform::Engine& engine);
}  // namespace content
