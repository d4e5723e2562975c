#pragma once
// A board that shows every unit kind at work, for looking at the units and
// for the end-to-end screenshot: ray sources whose rays cross, mirrors on all
// three bases, spreads short, tall and rainbow, a colour changer, a sprout,
// stones the rays pass over, targets in bloom and one still waiting, a held
// block hovering and the ghosts of the blocks it could swap with.
//
// The scene "UnitShowcase" (`bloomlight --showcase`) has its own camera
// (the in-game iso angles, framed to the whole board), the unit factory, the
// material tables and the board; it needs the unit templates and the board
// templates registered.
#include <string>

#include "platform/Math.h"

class TovGrid;
namespace platform { class Engine; }

namespace content {

inline constexpr const char* kUnitShowcaseScene = "UnitShowcase";

// The showcase camera: the in-game iso angles, framed so the whole board
// and the tall pieces on its far corner fit a 16:9 view.
inline constexpr platform::Vector3 kShowcaseCameraPosition{-1.22f, 8.53f, -1.22f};
inline constexpr float kShowcaseCameraPitch = 45, kShowcaseCameraYaw = 45;
inline constexpr float kShowcaseCameraSize = 5.8f;

// Places the showcase units on an initialised 10 x 10 board, rebuilds the
// colours and runs the completion check.
void PlaceUnitShowcase(TovGrid& grid);
// Builds the whole scene (call from a scene builder).
void BuildUnitShowcaseScene(platform::Engine& engine);
void RegisterUnitShowcaseScene(platform::Engine& engine);

}  // namespace content
