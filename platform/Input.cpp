#include "platform/Input.h"

#include <algorithm>

namespace platform {

bool Input::anyKeyDown() const {
    return std::any_of(m_keyDown.begin(), m_keyDown.end(), [](bool b) { return b; }) ||
           std::any_of(m_buttonDown.begin(), m_buttonDown.end(), [](bool b) { return b; });
}

float Input::GetAxis(const std::string& name) const {
    auto axis = [this](KeyCode negative, KeyCode positive) {
        return (GetKey(positive) ? 1.f : 0.f) - (GetKey(negative) ? 1.f : 0.f);
    };
    if (name == "Horizontal") return axis(KeyCode::LeftArrow, KeyCode::RightArrow);
    if (name == "Vertical") return axis(KeyCode::DownArrow, KeyCode::UpArrow);
    return 0.f;
}

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return {};
    return m_touches[static_cast<size_t>(index)];
}

void Input::PressKey(KeyCode key) {
    if (key == KeyCode::None || key == KeyCode::Count) return;
    // Every key down now takes part in this press (Ctrl in Ctrl+Z), whenever it is let go.
    for (int k = 0; k < kKeys; ++k)
        if (m_keyState[k]) m_keyHeldAtAPress[k] = true;
    m_keyState[Index(key)] = true;
    m_keyPressEvent[Index(key)] = true;
}

void Input::ReleaseKey(KeyCode key) {
    if (key == KeyCode::None || key == KeyCode::Count) return;
    m_keyState[Index(key)] = false;
    m_keyReleaseEvent[Index(key)] = true;
}

void Input::ShowCarriedMove() {
    if (m_hasMoveForNextFrame) m_mouse = m_moveForNextFrame;
    m_hasMoveForNextFrame = false;
}

void Input::MoveMouse(float x, float y) {
    if (m_buttonEventPending) {
        m_moveAfterButton = {x, y};
        m_hasMoveAfterButton = true;
        return;
    }
    m_mouse = {x, y};
    m_hasMoveForNextFrame = false;  // a newer position
}

void Input::PressMouseButton(int button) {
    if (!ValidButton(button)) return;
    ShowCarriedMove();  // the pointer is where it went after the last frame's click
    m_buttonEventPending = true;
    m_buttonState[button] = true;
    m_buttonPressEvent[button] = true;
}

void Input::ReleaseMouseButton(int button) {
    if (!ValidButton(button)) return;
    ShowCarriedMove();  // the pointer is where it went after the last frame's click
    m_buttonEventPending = true;
    m_buttonState[button] = false;
    m_buttonReleaseEvent[button] = true;
}

void Input::ReleaseAll() {
    for (int k = 0; k < kKeys; ++k)
        if (m_keyState[k]) ReleaseKey(static_cast<KeyCode>(k));
    for (int b = 0; b < kButtons; ++b)
        if (m_buttonState[b]) ReleaseMouseButton(b);
}

void Input::NewFrame() {
    ShowCarriedMove();
    for (int k = 0; k < kKeys; ++k) {
        m_keyDown[k] = m_keyPressEvent[k];
        m_keyUp[k] = m_keyReleaseEvent[k];
        // A key pressed and let go within one frame is held for that frame.
        m_keyHeld[k] = m_keyState[k] || m_keyPressEvent[k] || m_keyHeldAtAPress[k];
    }
    for (int b = 0; b < kButtons; ++b) {
        m_buttonDown[b] = m_buttonPressEvent[b];
        m_buttonUp[b] = m_buttonReleaseEvent[b];
        m_buttonHeld[b] = m_buttonState[b] || m_buttonPressEvent[b];
    }
    m_keyPressEvent.fill(false);
    m_keyReleaseEvent.fill(false);
    m_keyHeldAtAPress.fill(false);
    m_buttonPressEvent.fill(false);
    m_buttonReleaseEvent.fill(false);
    // Where the pointer went after this frame's click shows from the next frame on.
    m_buttonEventPending = false;
    m_hasMoveForNextFrame = m_hasMoveAfterButton;
    m_moveForNextFrame = m_moveAfterButton;
    m_hasMoveAfterButton = false;
    m_scrollThisFrame = m_scrollPending;
    m_scrollPending = {};
    m_textThisFrame = std::move(m_textPending);
    m_textPending.clear();
}

}  // namespace platform
