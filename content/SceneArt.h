#pragma once
// The title and ending scenes' pictures: a small garden of blooming flowers
// on the board, seen through the scene camera's close iso view, under the
// scene's texts; and the scene's black curtain. Each scene builds its own
// with these.
#include <string>
#include <vector>

#include "units/TovUnitInfo.h"

class TovCamera;
class TovFadeOut;
namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace content {

struct GardenBlock {
    int x, y;
    eUnitType type;
    eUnitColor color;
    UnitDirections rays{eUnitDirection::None, eUnitDirection::None, eUnitDirection::None, eUnitDirection::None};
};

// The camera, the unit factory and the board, with `garden` placed on it when the scene starts.
TovCamera* BuildGardenScene(platform::Engine& engine, std::vector<GardenBlock> garden);
// The full-screen curtain, black from the start (the scene fades it in).
TovFadeOut* BuildSceneCurtain(platform::Engine& engine, platform::GameObject& parent);

}  // namespace content
