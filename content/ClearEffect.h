#pragma once
// The clear effect's look: a wide glowing surface far behind the board (a
// child of the camera, so every stage's view sees it whole) and the three
// candidate glows a clear chooses from.
class TovScreenEffect;
namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace content {
// An object "ScreenEffect" holding the effect, its surface under `cameraObject`.
TovScreenEffect* BuildClearEffect(platform::Engine& engine, platform::GameObject* cameraObject);
}  // namespace content
