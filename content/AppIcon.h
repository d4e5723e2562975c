#pragma once
// The program's icon, drawn by the game itself: one target block in bloom,
// fed by a spread of its colour, seen from the in-game angle and framed
// close on a square view. `bloomlight --icon --window 256x256 --screenshot
// FILE` writes it (the Debian package's icons are made so, at each size).
//
// The scene "AppIcon" needs the unit and board templates registered.
namespace platform { class Engine; }

namespace content {

inline constexpr const char* kAppIconScene = "AppIcon";

void RegisterAppIconScene(platform::Engine& engine);

}  // namespace content
