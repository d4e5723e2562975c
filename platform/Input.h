#pragma once
// Input: keyboard, mouse and touch state for the current frame.
//
// Back-ends feed raw events between frames (Press/Release/MoveMouse/...);
// the engine calls NewFrame() at the start of each frame, which turns the
// events into this frame's "went down" / "went up" sets. A press and release
// inside one frame still counts as a press that frame, and a key that was down
// when another went down counts as held that frame even if it was let go
// before the frame began (Ctrl let go quickly after Z on a slow frame is
// still Ctrl+Z). A pointer move that follows a button's press or release
// before the frame is kept for the next frame, so a quick click is seen where
// it was made, not where the pointer went on to.
#include <array>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace platform {

enum class KeyCode {
    None,
    Escape, Home, Menu, Return, Backspace, Delete, Tab, Space, Insert, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Plus, KeypadPlus, KeypadMinus, Comma, Period, Slash, BackQuote,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;  // pixels, origin bottom-left
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // --- queries (game side) ---
    bool GetKey(KeyCode key) const { return m_keyHeld[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return m_keyDown[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return m_keyUp[Index(key)]; }
    bool anyKeyDown() const;

    bool GetMouseButton(int button) const { return ValidButton(button) && m_buttonHeld[button]; }
    bool GetMouseButtonDown(int button) const { return ValidButton(button) && m_buttonDown[button]; }
    bool GetMouseButtonUp(int button) const { return ValidButton(button) && m_buttonUp[button]; }
    Vector3 mousePosition() const { return {m_mouse.x, m_mouse.y, 0}; }  // pixels, origin bottom-left
    Vector2 mouseScrollDelta() const { return m_scrollThisFrame; }

    // "Horizontal": the left/right arrows; "Vertical": the down/up arrows.
    // Values are -1, 0 or 1; any other name reads 0. (The letter keys are the
    // camera's own flight keys, so they do not feed the axes too.)
    float GetAxis(const std::string& name) const;

    int touchCount() const { return static_cast<int>(m_touches.size()); }
    Touch GetTouch(int index) const;
    // Characters typed this frame.
    const std::string& inputString() const { return m_textThisFrame; }

    // --- events (back-end side) ---
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);
    void MoveMouse(float x, float y);
    void Scroll(float dx, float dy) { m_scrollPending.x += dx; m_scrollPending.y += dy; }
    void TypeText(const std::string& utf8) { m_textPending += utf8; }
    void SetTouches(std::vector<Touch> touches) { m_touches = std::move(touches); }
    // Lets go of everything (window lost focus).
    void ReleaseAll();

    // Called by the engine at the start of every frame.
    void NewFrame();

private:
    static constexpr int kKeys = static_cast<int>(KeyCode::Count);
    static constexpr int kButtons = 3;
    static int Index(KeyCode key) { return static_cast<int>(key); }
    static bool ValidButton(int b) { return b >= 0 && b < kButtons; }
    void ShowCarriedMove();

    std::array<bool, kKeys> m_keyHeld{}, m_keyDown{}, m_keyUp{};
    std::array<bool, kKeys> m_keyState{}, m_keyPressEvent{}, m_keyReleaseEvent{};
    // Down when another key's press arrived since the last frame.
    std::array<bool, kKeys> m_keyHeldAtAPress{};
    std::array<bool, kButtons> m_buttonHeld{}, m_buttonDown{}, m_buttonUp{};
    std::array<bool, kButtons> m_buttonState{}, m_buttonPressEvent{}, m_buttonReleaseEvent{};
    Vector2 m_mouse;
    // A move after this frame's button event, and the one shown next frame.
    bool m_buttonEventPending = false, m_hasMoveAfterButton = false, m_hasMoveForNextFrame = false;
    Vector2 m_moveAfterButton, m_moveForNextFrame;
    Vector2 m_scrollPending, m_scrollThisFrame;
    std::string m_textPending, m_textThisFrame;
    std::vector<Touch> m_touches;
};

}  // namespace platform
