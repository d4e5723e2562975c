#pragma once
// GlfwKeyMap: GLFW key codes to the engine's KeyCode. Keys the game has no
// name for map to KeyCode::None and are ignored.
#include "platform/Input.h"

namespace platform {

// `keyName` is what the keyboard layout prints on the key (glfwGetKeyName),
// or nullptr; it lets a layout's own '+' key count as Plus.
KeyCode KeyFromGlfw(int glfwKey, const char* keyName);

}  // namespace platform
