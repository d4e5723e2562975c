#pragma once
// Wires the in-game view's framing: the camera keeps every block on the grid
// inside the window and out from under the HUD's widgets (the widgets the
// in-game menu lists in KeepBoardClearOf).
#include <vector>

#include "camera/BoardFraming.h"

class TovCamera;
class TovGrid;
class TovUIInGame;

namespace content {

// How tall a block stands, flower and all, in cells.
inline constexpr float kBlockBoxHeight = 1.3f;
// Half its width: a block's base reaches a little past its cell.
inline constexpr float kBlockBoxHalfWidth = 0.6f;

// The world boxes of the grid's blocks: each occupied cell's square, as tall as a block.
std::vector<framing::WorldBox> BlockBoxes(const TovGrid& grid);

void ConnectBoardFraming(TovCamera& camera, TovGrid& grid, TovUIInGame& ui);

}  // namespace content
