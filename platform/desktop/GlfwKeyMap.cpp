#include "platform/desktop/GlfwKeyMap.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstring>

namespace platform {

namespace {

KeyCode KeyByPosition(int key)
{
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return KeyCode(int(KeyCode::A) + (key - GLFW_KEY_A));
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return KeyCode(int(KeyCode::Alpha0) + (key - GLFW_KEY_0));
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return KeyCode(int(KeyCode::F1) + (key - GLFW_KEY_F1));
    switch (key) {
    case GLFW_KEY_ESCAPE: return KeyCode::Escape;
    case GLFW_KEY_HOME: return KeyCode::Home;
    case GLFW_KEY_MENU: return KeyCode::Menu;
    case GLFW_KEY_ENTER: return KeyCode::Return;
    case GLFW_KEY_KP_ENTER: return KeyCode::Return;
    case GLFW_KEY_BACKSPACE: return KeyCode::Backspace;
    case GLFW_KEY_DELETE: return KeyCode::Delete;
    case GLFW_KEY_TAB: return KeyCode::Tab;
    case GLFW_KEY_SPACE: return KeyCode::Space;
    case GLFW_KEY_INSERT: return KeyCode::Insert;
    case GLFW_KEY_END: return KeyCode::End;
    case GLFW_KEY_PAGE_UP: return KeyCode::PageUp;
    case GLFW_KEY_PAGE_DOWN: return KeyCode::PageDown;
    case GLFW_KEY_LEFT_SHIFT: return KeyCode::LeftShift;
    case GLFW_KEY_RIGHT_SHIFT: return KeyCode::RightShift;
    case GLFW_KEY_LEFT_CONTROL: return KeyCode::LeftControl;
    case GLFW_KEY_RIGHT_CONTROL: return KeyCode::RightControl;
    case GLFW_KEY_LEFT_ALT: return KeyCode::LeftAlt;
    case GLFW_KEY_RIGHT_ALT: return KeyCode::RightAlt;
    case GLFW_KEY_LEFT_SUPER: return KeyCode::LeftCommand;
    case GLFW_KEY_RIGHT_SUPER: return KeyCode::RightCommand;
    case GLFW_KEY_UP: return KeyCode::UpArrow;
    case GLFW_KEY_DOWN: return KeyCode::DownArrow;
    case GLFW_KEY_LEFT: return KeyCode::LeftArrow;
    case GLFW_KEY_RIGHT: return KeyCode::RightArrow;
    case GLFW_KEY_MINUS: return KeyCode::Minus;
    case GLFW_KEY_EQUAL: return KeyCode::Equals;
    case GLFW_KEY_KP_ADD: return KeyCode::KeypadPlus;
    case GLFW_KEY_KP_SUBTRACT: return KeyCode::KeypadMinus;
    case GLFW_KEY_COMMA: return KeyCode::Comma;
    case GLFW_KEY_PERIOD: return KeyCode::Period;
    case GLFW_KEY_SLASH: return KeyCode::Slash;
    case GLFW_KEY_GRAVE_ACCENT: return KeyCode::BackQuote;
    default: return KeyCode::None;
    }
}

}  // namespace

KeyCode KeyFromGlfw(int key, const char* keyName)
{
    const KeyCode code = KeyByPosition(key);
    // Layouts with a key of its own for '+' (GLFW has no code for it).
    if (code == KeyCode::None && keyName && std::strcmp(keyName, "+") == 0) return KeyCode::Plus;
    return code;
}

}  // namespace platform
