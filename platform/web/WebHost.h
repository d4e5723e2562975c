#pragma once
// Browser back-end: runs the engine on the page's canvas with emscripten's
// GLFW 3 (a WebGL 2 context), OpenAL (Web Audio) and Dear ImGui's OpenGL 3
// renderer in its ES 3 form. The renderer, key map and sound output are the
// desktop back-end's; what differs lives here:
//
// - The browser owns the loop: Run() hands TickFrame() to the page's
//   animation frames (emscripten_set_main_loop) and does not come back.
// - The canvas fills the page and follows the window's size every frame.
// - A finger works like the mouse: the first finger down is the pointer and
//   its touch the left button (other fingers are ignored).
// - Sound starts with the page's first touch, click or key, as browsers allow.
// - Quitting ends the loop and tells the page (Module.onBloomlightQuit).
//
// May include: platform/, platform/desktop/.
#include <functional>
#include <memory>
#include <string>

#include "platform/RenderFrame.h"

struct GLFWwindow;

namespace platform {

class Engine;
class GlRenderer;

class WebHost {
public:
    // `echoInfo`: informational log lines go to the console too (warnings
    // and errors always do).
    WebHost(Engine& engine, bool echoInfo);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Opens the GL context on the page's canvas and the sound output. False
    // when the browser offers no WebGL 2; error() says why.
    bool Open();
    // One frame: engine tick, scene, GUI. False once the game has quit.
    bool TickFrame();
    // Runs `everyFrame` after each frame (the page's storage is kept in step
    // there), then hands the loop to the browser. Never returns.
    [[noreturn]] void Run(std::function<void()> everyFrame);

    const std::string& error() const { return m_error; }
    long frameCount() const { return m_frames; }

    // The page's touch events (EMSCRIPTEN_EVENT_TOUCH*), in canvas pixels.
    // Touches come here straight from the page: GLFW would turn them into
    // clicks at the last mouse position.
    void HandleTouch(int type, float x, float y, int finger);

private:
    void InstallInput();
    void FollowPageSize();
    void Finish();
    void OnCursor(double x, double y);
    static void Frame(void* host);

    Engine& m_engine;
    GLFWwindow* m_window = nullptr;
    std::unique_ptr<GlRenderer> m_renderer;
    RenderFrame m_frame;
    bool m_guiReady = false;
    int m_logListener = 0;
    int m_width = 0, m_height = 0;  // canvas pixels
    int m_finger = -1;              // the finger acting as the mouse, -1 for none
    long m_frames = 0;
    double m_lastTick = -1;
    bool m_finished = false;
    std::function<void()> m_everyFrame;
    std::string m_error;
};

}  // namespace platform
