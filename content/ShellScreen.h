#pragma once
// The look the logo, title and ending scenes share: a full-screen card of
// the game's night colour with a large heading and a quiet line of hint
// text under it. Each scene builds one under its own object.
#include <string>

namespace platform { class GameObject; }

namespace content {
void BuildShellScreen(platform::GameObject& parent, const std::string& heading, const std::string& hint);
}  // namespace content
