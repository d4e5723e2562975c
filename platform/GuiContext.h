#pragma once
// GuiContext: one Dear ImGui context per engine, fed from platform::Input.
//
// The engine calls BeginFrame before its GUI pass (OnGUI of every component,
// then UiRoot::Draw) and EndFrame after it. BeginFrame makes this context the
// current one, so several engines (tests) can live side by side as long as
// their frames do not overlap. The headless back-end never draws the result;
// the desktop back-end calls MakeCurrent() and renders ImGui's draw data
// after EndFrame.
#include <memory>

#include "platform/Input.h"
#include "platform/Math.h"

namespace platform {

class GuiContext {
public:
    GuiContext();
    ~GuiContext();
    GuiContext(const GuiContext&) = delete;
    GuiContext& operator=(const GuiContext&) = delete;

    // Feeds this frame's mouse, wheel, keys and typed text to the GUI and
    // opens its pass. A size below 1 (a minimised window) counts as 1; a
    // non-positive or non-finite frame time counts as 1/60 s.
    void BeginFrame(const Input& input, int screenWidth, int screenHeight, double deltaSeconds);
    // Closes the pass (closing any area, window or row left open, with an
    // assert) and finalises the frame's draw data.
    void EndFrame();
    bool InFrame() const;

    // Whether the pointer is over a control of the last GUI pass (buttons,
    // boxes, text fields, scroll views, windows; labels and images do not
    // count). Without an argument, at the pointer position of the latest
    // frame; with one, at a screen point in pixels, origin bottom-left.
    bool IsPointerOverGui() const;
    bool IsPointerOverGui(Vector2 screenPoint) const;
    // A text field (immediate-mode or toolkit) has keyboard focus.
    bool WantsTextInput() const;

    // Puts the tint, enabled flag and skin back to their defaults; the engine
    // calls it before each component's OnGUI so one component's settings do
    // not leak into the next.
    void ResetComponentState();

    // Makes this ImGui context current (for a renderer back-end).
    void MakeCurrent();

    struct Impl;
    Impl& impl() { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
