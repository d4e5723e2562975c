#include "platform/web/WebHost.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Antialiasing.h"
#include "platform/Engine.h"
#include "platform/GuiContext.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/GlfwKeyMap.h"
#include "platform/desktop/OpenAlOutput.h"
#include "platform/desktop/Utf8.h"

namespace platform {
namespace {

constexpr const char* kCanvas = "#canvas";

WebHost* HostOf(GLFWwindow* window) { return static_cast<WebHost*>(glfwGetWindowUserPointer(window)); }

// Browsers keep a page's audio suspended until the player touches, clicks
// or types; every such gesture resumes whatever audio the page has made.
// (The JavaScript inside EM_ASM must keep its commas inside parentheses.)
void ResumeAudioOnGestures()
{
    EM_ASM({
        var resume = function() {
            if (typeof AL === "undefined" || !AL.contexts) return;
            for (var id in AL.contexts) {
                var context = AL.contexts[id];
                if (context && context.audioCtx && context.audioCtx.state === "suspended") context.audioCtx.resume();
            }
        };
        document.addEventListener("touchend", resume, true);
        document.addEventListener("pointerup", resume, true);
        document.addEventListener("mousedown", resume, true);
        document.addEventListener("keydown", resume, true);
    });
}

// The GPU behind the page's WebGL, when the browser names it (to GL_RENDERER
// every browser says only "WebKit WebGL"); empty otherwise.
std::string UnmaskedRendererName()
{
    char* text = reinterpret_cast<char*>(EM_ASM_INT({
        var name = "";
        try {
            var gl = typeof GLctx !== "undefined" ? GLctx : null;
            var info = gl ? gl.getExtension("WEBGL_debug_renderer_info") : null;
            if (info) name = String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL) || "");
        } catch (e) {}
        return name ? allocateUTF8(name) : 0;
    }));
    if (!text) return {};
    std::string name(text);
    std::free(text);
    return name;
}

// GLFW turns touches into presses at the last mouse position; this host
// reads touches itself, so GLFW's own touch listeners come off the canvas.
void RemoveGlfwTouchListeners()
{
    EM_ASM({
        if (typeof GLFW === "undefined") return;
        var canvas = Module["canvas"];
        canvas.removeEventListener("touchmove", GLFW.onMousemove, true);
        canvas.removeEventListener("touchstart", GLFW.onMouseButtonDown, true);
        canvas.removeEventListener("touchcancel", GLFW.onMouseButtonUp, true);
        canvas.removeEventListener("touchend", GLFW.onMouseButtonUp, true);
    });
}

EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* event, void* user)
{
    auto* host = static_cast<WebHost*>(user);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        host->HandleTouch(type, float(touch.targetX), float(touch.targetY), int(touch.identifier));
    }
    return EM_TRUE;  // no page scrolling or zooming, and no mouse events made up from the touch
}

}  // namespace

WebHost::WebHost(Engine& engine, bool echoInfo) : m_engine(engine)
{
    // The browser's C library starts with a mask that takes every permission
    // away from new files, so a saved file could not be read back.
    umask(022);
    m_logListener = engine.log().AddListener([echoInfo](const std::string& message, const std::string&, LogType type) {
        if (type == LogType::Warning || type == LogType::Error) std::fprintf(stderr, "%s\n", message.c_str());
        else if (echoInfo) std::printf("%s\n", message.c_str());
    });
}

WebHost::~WebHost() { m_engine.log().RemoveListener(m_logListener); }

bool WebHost::Open()
{
    if (!glfwInit()) {
        m_error = "bloomlight: the page cannot start its graphics";
        return false;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    // The context's own antialias flag stays off: the renderer multisamples
    // the board itself where the GPU affords it (platform/Antialiasing.h).
    glfwWindowHint(GLFW_SAMPLES, 0);
    FollowPageSize();
    m_window = glfwCreateWindow(std::max(m_width, 64), std::max(m_height, 64), "Bloomlight", nullptr, nullptr);
    if (!m_window) {
        m_error = "bloomlight: this browser offers no WebGL 2";
        return false;
    }
    glfwMakeContextCurrent(m_window);
    m_width = m_height = 0;
    FollowPageSize();

    m_renderer = std::make_unique<GlRenderer>(&m_engine.log());
    std::string why;
    if (!m_renderer->Initialize(&why)) {
        m_error = "bloomlight: WebGL cannot run the renderer: " + why;
        return false;
    }
    std::string renderer = UnmaskedRendererName();
    if (renderer.empty())
        if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) renderer = name;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    m_renderer->UseAntialiasing(ChooseAntialiasSamples(renderer, nullptr, maxSamples));
    m_engine.log().Info("Renderer " + renderer + ": " +
                        (m_renderer->antialiasSamples() ? std::to_string(m_renderer->antialiasSamples()) + "x multisampling"
                                                        : std::string("no multisampling")));
    m_engine.gui().MakeCurrent();
    m_guiReady = ImGui_ImplOpenGL3_Init("#version 300 es");
    if (!m_guiReady) m_engine.log().Warning("The GUI cannot be drawn: its WebGL renderer did not start.");

    glfwSetWindowUserPointer(m_window, this);
    InstallInput();
    // The page's own pointer styles stand in for GLFW's cursors.
    m_engine.application().cursorSetter = [](CursorShape shape) {
        EM_ASM({ Module["canvas"].style.cursor = $0 ? "pointer" : ""; }, shape == CursorShape::Hand ? 1 : 0);
    };

    if (auto output = OpenAlOutput::Open(&m_engine.log(), &why)) m_engine.SetAudioOutput(std::move(output));
    else m_engine.log().Warning("Sound is off: " + why + ".");
    ResumeAudioOnGestures();
    return true;
}

void WebHost::InstallInput()
{
    glfwSetKeyCallback(m_window, [](GLFWwindow* w, int key, int, int action, int) {
        if (action == GLFW_REPEAT) return;
        const KeyCode code = KeyFromGlfw(key, nullptr);  // the browser's GLFW names no keys
        if (code == KeyCode::None) return;
        Engine& engine = HostOf(w)->m_engine;
        if (action == GLFW_PRESS) engine.input().PressKey(code);
        else if (action == GLFW_RELEASE) engine.input().ReleaseKey(code);
    });
    glfwSetCharCallback(m_window, [](GLFWwindow* w, unsigned int c) { HostOf(w)->m_engine.input().TypeText(EncodeUtf8(c)); });
    glfwSetMouseButtonCallback(m_window, [](GLFWwindow* w, int button, int action, int) {
        if (button < 0 || button > 2) return;
        WebHost* host = HostOf(w);
        double x = 0, y = 0;
        glfwGetCursorPos(w, &x, &y);  // a click without a move before it still lands where it is
        host->OnCursor(x, y);
        if (action == GLFW_PRESS) host->m_engine.input().PressMouseButton(button);
        else if (action == GLFW_RELEASE) host->m_engine.input().ReleaseMouseButton(button);
    });
    glfwSetCursorPosCallback(m_window, [](GLFWwindow* w, double x, double y) { HostOf(w)->OnCursor(x, y); });
    glfwSetScrollCallback(m_window, [](GLFWwindow* w, double dx, double dy) {
        // The page reports pixels, down positive; the engine counts notches, up positive.
        auto notch = [](double d) { return d > 0 ? -1.f : d < 0 ? 1.f : 0.f; };
        HostOf(w)->m_engine.input().Scroll(notch(dx), notch(dy));
    });
    RemoveGlfwTouchListeners();
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, TouchCallback);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, TouchCallback);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, TouchCallback);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, TouchCallback);
}

void WebHost::OnCursor(double x, double y)
{
    // Canvas pixels from the top-left; the engine counts from the bottom-left.
    m_engine.input().MoveMouse(float(x), float(m_height - y));
}

void WebHost::HandleTouch(int type, float x, float y, int finger)
{
    Input& input = m_engine.input();
    switch (type) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
        if (m_finger >= 0) return;
        m_finger = finger;
        OnCursor(x, y);
        input.PressMouseButton(0);
        break;
    case EMSCRIPTEN_EVENT_TOUCHMOVE:
        if (finger == m_finger) OnCursor(x, y);
        break;
    default:  // end or cancel
        if (finger != m_finger) return;
        OnCursor(x, y);
        input.ReleaseMouseButton(0);
        m_finger = -1;
        break;
    }
}

void WebHost::FollowPageSize()
{
    // One canvas pixel per CSS pixel: sharp enough, and cheap on dense screens.
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const int width = std::max(1, int(std::lround(cssW))), height = std::max(1, int(std::lround(cssH)));
    if (width != m_width || height != m_height) {
        emscripten_set_canvas_element_size(kCanvas, width, height);
        m_width = width;
        m_height = height;
    }
    m_engine.screen().width = m_width;
    m_engine.screen().height = m_height;
}

bool WebHost::TickFrame()
{
    if (!m_window || m_finished) return false;
    FollowPageSize();
    const double now = emscripten_get_now() / 1000.0;
    const double delta = m_lastTick < 0 ? 0.0 : std::min(now - m_lastTick, 0.25);  // a hidden tab pauses time
    m_lastTick = now;
    if (m_guiReady) {
        m_engine.gui().MakeCurrent();
        ImGui_ImplOpenGL3_NewFrame();
    }
    m_engine.Tick(delta);
    CollectRenderFrame(m_engine, m_frame);
    m_renderer->Draw(m_frame, m_width, m_height);
    if (m_guiReady) {
        m_engine.gui().MakeCurrent();
        ImDrawData* data = ImGui::GetDrawData();
        if (data && data->Valid) ImGui_ImplOpenGL3_RenderDrawData(data);
    }
    if (++m_frames == 1) {
        EM_ASM({
            Module["bloomlightFirstFrameMs"] = performance.now();
            if (Module["onBloomlightFirstFrame"]) Module["onBloomlightFirstFrame"]();
        });
    }
    return !m_engine.application().quitRequested;
}

void WebHost::Frame(void* self)
{
    auto* host = static_cast<WebHost*>(self);
    const bool keepGoing = host->TickFrame();
    if (host->m_everyFrame) host->m_everyFrame();
    if (!keepGoing) host->Finish();
}

void WebHost::Finish()
{
    if (m_finished) return;
    m_finished = true;
    emscripten_cancel_main_loop();
    m_engine.SetAudioOutput(nullptr);
    EM_ASM({
        if (Module["onBloomlightQuit"]) Module["onBloomlightQuit"]();
    });
}

void WebHost::Run(std::function<void()> everyFrame)
{
    m_everyFrame = std::move(everyFrame);
    // 0: the browser's own frame rate (requestAnimationFrame); true: main()
    // ends here and everything it made stays alive for the frames.
    emscripten_set_main_loop_arg(&WebHost::Frame, this, 0, true);
    __builtin_unreachable();
}

}  // namespace platform
