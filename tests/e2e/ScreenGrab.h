#pragma once
// Whole pictures of an X display's screen, taken by the X server itself.
//
// The server carries out one request at a time, and a frame of the game
// arrives as one request (Mesa's software GL puts each swap with a single
// shared-memory image), so a picture it hands back holds exactly the frames
// put before it. Reading Xvfb's screen file instead races the server's copy
// of a frame into it: a read that loses the race keeps the old frame's top
// rows and the new frame's bottom rows.
#include <optional>
#include <string>

#include "tests/e2e/GameRunner.h"

namespace e2e {

// The screen of `display` (":N") as it is now; nothing when the display
// cannot be reached or gives no picture.
std::optional<Image> GrabScreen(const std::string& display);

}  // namespace e2e
