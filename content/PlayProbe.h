#pragma once
// What tests outside the program read of a game in play, as JSON: the
// browser test asks the page for these (the web build exports them), taps
// the blocks where they say and compares the page's pixels with the colours.
#include <string>

namespace platform { class Engine; }

namespace content {

// {"frames":N,"stage":N,"playing":bool,"units":N}; stage 0 before play starts.
std::string ProbeState(platform::Engine& engine, long frames);
// {"blocks":[{"x","y","at":[px,py]}],"cells":[{"x","y","at","colour","paintable","rgb"}],
//  "targets":N,"bloomed":N}: where each block can be tapped and what colour
// each free cell should show, in pixels from the top-left; "null" outside play.
std::string ProbeBoard(platform::Engine& engine);

}  // namespace content
