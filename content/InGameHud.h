#pragma once
// The in-game HUD's look: the stage badge in the top-left corner (the open
// menu's undo and hint beside it), the menu button in the top-right corner with the
// open menu's round buttons fanned out round it (sound, music, reload, exit;
// the world map, the achievements and the colour-blind mode along the top),
// the build number in the bottom-left corner and the two stage arrows in the bottom corners.
// Everything keeps to the screen's edges so the board stays clear. The
// pieces are objects under the menu's own object and are wired to its
// handlers.
class TovUIInGame;

#include "platform/UiLayout.h"

namespace content {
void BuildInGameHud(TovUIInGame& ui);
// The one-line card at the bottom of the screen, over the board: the clear's
// invitation and the stage's first-time explanation take turns in it, and
// the board is framed above it.
platform::UiLayout BottomCardLayout();
}  // namespace content
