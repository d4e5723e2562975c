#include "platform/desktop/DesktopHost.h"

#include <csignal>

#include <epoxy/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "platform/Antialiasing.h"
#include "platform/Engine.h"
#include "platform/GuiContext.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/GlfwKeyMap.h"
#include "platform/desktop/OpenAlOutput.h"
#include "platform/desktop/Utf8.h"

extern char** environ;

namespace platform {
namespace {

constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;
constexpr double kCountedFrameSeconds = 1.0 / 60;

// GLFW reports errors through one process-wide callback; the latest text is
// kept so a failed call can say what went wrong.
std::string& LastGlfwError()
{
    static std::string text;
    return text;
}

void StoreGlfwError(int /*code*/, const char* description)
{
    LastGlfwError() = description ? description : "unknown GLFW error";
}

DesktopHost* HostOf(GLFWwindow* window) { return static_cast<DesktopHost*>(glfwGetWindowUserPointer(window)); }

const char* LogPrefix(LogType type)
{
    switch (type) {
    case LogType::Warning: return "warning: ";
    case LogType::Error: return "error: ";
    default: return "";
    }
}

// Hands an address to the desktop's opener without a shell, so nothing in
// the address is ever interpreted as a command.
void OpenWithDesktop(const std::string& address, Log& log)
{
    if (address.empty() || address[0] == '-') {
        log.Warning("Not opening the address '" + address + "'.");
        return;
    }
    char program[] = "xdg-open";
    std::string arg = address;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        log.Warning("Cannot open '" + address + "': xdg-open is not available.");
        return;
    }
    // Reap it in the background so no zombie is left.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace

volatile std::sig_atomic_t DesktopHost::s_terminationRequested = 0;

void DesktopHost::RequestTermination() { s_terminationRequested = 1; }

DesktopHost::DesktopHost(Engine& engine) : m_engine(engine)
{
    m_logListener = engine.log().AddListener([this](const std::string& message, const std::string&, LogType type) {
        if (type == LogType::Log && !m_echoInfo) return;
        std::fprintf(stderr, "%s%s\n", LogPrefix(type), message.c_str());
    });
}

DesktopHost::~DesktopHost()
{
    if (m_soundOpening.valid()) m_soundOpening.wait();
    Close();
    m_engine.log().RemoveListener(m_logListener);
}

bool DesktopHost::Fail(const std::string& message)
{
    m_error = message;
    return false;
}

// Smooth edges where the GPU draws them cheaply (platform/Antialiasing.h).
void DesktopHost::ChooseAntialiasing()
{
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const std::string renderer = name ? name : "";
    m_renderer->UseAntialiasing(ChooseAntialiasSamples(renderer, std::getenv(kAntialiasOverrideVariable), maxSamples));
    m_engine.log().Info("Renderer " + renderer + ": " +
                        (m_renderer->antialiasSamples() ? std::to_string(m_renderer->antialiasSamples()) + "x multisampling"
                                                        : std::string("no multisampling")));
}

double DesktopHost::Now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_openedAt).count();
}

bool DesktopHost::Open(const HostOptions& options)
{
    if (m_window) return true;
    m_options = options;
    m_openedAt = std::chrono::steady_clock::now();
    m_error.clear();

    glfwSetErrorCallback(StoreGlfwError);
    LastGlfwError().clear();
    if (!glfwInit()) return Fail("bloomlight: cannot open a window: " + LastGlfwError());
    m_glfwReady = true;

    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);

    const int width = std::clamp(options.width, kMinWindowSide, kMaxWindowSide);
    const int height = std::clamp(options.height, kMinWindowSide, kMaxWindowSide);
    m_window = glfwCreateWindow(width, height, options.title.c_str(), nullptr, nullptr);
    if (GLFWmonitor* primary = glfwGetPrimaryMonitor())
        if (const GLFWvidmode* mode = glfwGetVideoMode(primary)) m_refreshRate = mode->refreshRate;
    if (!m_window) {
        Close();
        return Fail("bloomlight: cannot open a window: " + LastGlfwError());
    }
    glfwMakeContextCurrent(m_window);
    if (epoxy_gl_version() < 33) {
        const int version = epoxy_gl_version();
        Close();
        return Fail("bloomlight: the graphics driver offers OpenGL " + std::to_string(version / 10) + "." +
                    std::to_string(version % 10) + "; OpenGL 3.3 is needed");
    }

    m_renderer = std::make_unique<GlRenderer>(&m_engine.log());
    std::string why;
    if (!m_renderer->Initialize(&why)) {
        Close();
        return Fail("bloomlight: the graphics driver cannot run the renderer: " + why);
    }
    ChooseAntialiasing();
    m_engine.gui().MakeCurrent();
    m_guiReady = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!m_guiReady) m_engine.log().Warning("The GUI cannot be drawn: its OpenGL renderer did not start.");

    glfwSetWindowUserPointer(m_window, this);
    InstallCallbacks();
    glfwGetWindowPos(m_window, &m_windowedX, &m_windowedY);
    m_windowedW = width;
    m_windowedH = height;
    if (options.fullScreen) SetFullScreen(true);
    m_engine.screen().fullScreen = m_fullScreen;
    double cursorX = 0, cursorY = 0;
    glfwGetCursorPos(m_window, &cursorX, &cursorY);
    OnCursor(cursorX, cursorY);
    SyncWindowState();

    // Addresses go to the desktop's opener, unless the program brought its own.
    if (!m_engine.application().urlOpener) {
        Log& log = m_engine.log();
        m_engine.application().urlOpener = [&log](const std::string& address) { OpenWithDesktop(address, log); };
        m_installedUrlOpener = true;
    }
    InstallCursorSetter();
    OpenSound();
    m_frames = 0;
    m_framesDrawn = 0;
    m_signature.Forget();
    m_lastTick = -1;
    return true;
}

void DesktopHost::StartOpeningSound(std::function<void(bool hasDevice)> decided)
{
    if (m_soundTried || m_soundOpening.valid()) return;
    Log* log = &m_engine.log();  // kept by the output for later warnings; opening logs nothing
    m_soundOpening = std::async(std::launch::async, [this, log, decided = std::move(decided)] {
        m_openedSound = OpenAlOutput::Open(log, &m_soundError);
        if (decided) decided(m_openedSound != nullptr);
    });
}

bool DesktopHost::OpenSound()
{
    if (m_soundTried) return m_hasSoundDevice;
    if (!m_soundOpening.valid()) StartOpeningSound();
    m_soundOpening.get();
    m_soundTried = true;
    if (m_openedSound) {
        m_engine.SetAudioOutput(std::move(m_openedSound));
        m_hasSoundDevice = true;
    } else {
        m_engine.log().Warning("Sound is off: " + m_soundError + ".");
    }
    return m_hasSoundDevice;
}

void DesktopHost::Close()
{
    if (m_window) {
        glfwMakeContextCurrent(m_window);
        if (m_guiReady) {
            m_engine.gui().MakeCurrent();
            ImGui_ImplOpenGL3_Shutdown();
        }
        m_guiReady = false;
        m_renderer.reset();
        if (m_installedUrlOpener) m_engine.application().urlOpener = nullptr;
        m_installedUrlOpener = false;
        m_engine.application().cursorSetter = nullptr;
        if (m_handCursor) glfwDestroyCursor(m_handCursor);
        m_handCursor = nullptr;
        glfwDestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_glfwReady) {
        glfwTerminate();
        m_glfwReady = false;
    }
}

void DesktopHost::InstallCursorSetter()
{
    Application& app = m_engine.application();
    app.cursorSetter = [this](CursorShape shape) {
        if (!m_window) return;
        // Made on first use; a display without a hand keeps the arrow.
        if (shape == CursorShape::Hand && !m_handCursor) m_handCursor = glfwCreateStandardCursor(GLFW_HAND_CURSOR);
        glfwSetCursor(m_window, shape == CursorShape::Hand ? m_handCursor : nullptr);
    };
    // A shape asked for before the window opened shows now.
    if (app.cursorShape() != CursorShape::Arrow) app.cursorSetter(app.cursorShape());
}

void DesktopHost::InstallCallbacks()
{
    glfwSetKeyCallback(m_window, [](GLFWwindow* w, int key, int scancode, int action, int) {
        HostOf(w)->OnKey(key, scancode, action);
    });
    glfwSetCharCallback(m_window, [](GLFWwindow* w, unsigned int c) { HostOf(w)->OnChar(c); });
    glfwSetMouseButtonCallback(m_window, [](GLFWwindow* w, int button, int action, int) {
        HostOf(w)->OnMouseButton(button, action);
    });
    glfwSetCursorPosCallback(m_window, [](GLFWwindow* w, double x, double y) { HostOf(w)->OnCursor(x, y); });
    glfwSetScrollCallback(m_window, [](GLFWwindow* w, double dx, double dy) { HostOf(w)->OnScroll(dx, dy); });
    glfwSetWindowFocusCallback(m_window, [](GLFWwindow* w, int focused) { HostOf(w)->OnFocus(focused != 0); });
    // The window was uncovered or its contents lost: draw the next frame whatever it shows.
    glfwSetWindowRefreshCallback(m_window, [](GLFWwindow* w) { HostOf(w)->m_signature.Forget(); });
}

void DesktopHost::OnKey(int key, int scancode, int action)
{
    if (action == GLFW_REPEAT) return;  // held keys stay held; the GUI repeats on its own
    const KeyCode code = KeyFromGlfw(key, key == GLFW_KEY_UNKNOWN ? nullptr : glfwGetKeyName(key, scancode));
    if (code == KeyCode::None) return;
    if (action == GLFW_PRESS) m_engine.input().PressKey(code);
    else if (action == GLFW_RELEASE) m_engine.input().ReleaseKey(code);
}

void DesktopHost::OnChar(unsigned int codepoint) { m_engine.input().TypeText(EncodeUtf8(codepoint)); }

void DesktopHost::OnMouseButton(int button, int action)
{
    // GLFW and the engine both number left 0, right 1, middle 2.
    if (button < 0 || button > 2) return;
    if (action == GLFW_PRESS) m_engine.input().PressMouseButton(button);
    else if (action == GLFW_RELEASE) m_engine.input().ReleaseMouseButton(button);
}

void DesktopHost::OnCursor(double x, double y)
{
    // GLFW gives window coordinates from the top-left; the engine wants
    // framebuffer pixels from the bottom-left (they differ on HiDPI screens).
    int windowW = 0, windowH = 0, pixelsW = 0, pixelsH = 0;
    glfwGetWindowSize(m_window, &windowW, &windowH);
    glfwGetFramebufferSize(m_window, &pixelsW, &pixelsH);
    if (windowW <= 0 || windowH <= 0) return;
    const double sx = double(pixelsW) / windowW, sy = double(pixelsH) / windowH;
    m_engine.input().MoveMouse(float(x * sx), float(pixelsH - y * sy));
}

void DesktopHost::OnScroll(double dx, double dy) { m_engine.input().Scroll(float(dx), float(dy)); }

void DesktopHost::OnFocus(bool focused)
{
    // Keys released while another window has focus never reach us.
    if (!focused) m_engine.input().ReleaseAll();
}

void DesktopHost::SetFullScreen(bool fullScreen)
{
    if (fullScreen == m_fullScreen) return;
    if (fullScreen) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (!mode) {
            m_engine.log().Warning("Full screen is not available on this display.");
            return;
        }
        glfwGetWindowPos(m_window, &m_windowedX, &m_windowedY);
        glfwGetWindowSize(m_window, &m_windowedW, &m_windowedH);
        glfwSetWindowMonitor(m_window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(m_window, nullptr, m_windowedX, m_windowedY, m_windowedW, m_windowedH, 0);
    }
    m_fullScreen = fullScreen;
    m_swapInterval = -1;  // some drivers forget the swap interval on a mode change
}

void DesktopHost::SyncWindowState()
{
    Screen& screen = m_engine.screen();
    if (screen.fullScreen != m_fullScreen) SetFullScreen(screen.fullScreen);
    screen.fullScreen = m_fullScreen;
    int pixelsW = 0, pixelsH = 0;
    glfwGetFramebufferSize(m_window, &pixelsW, &pixelsH);
    // A minimised window has no pixels; the game keeps its last size.
    if (pixelsW > 0 && pixelsH > 0) {
        screen.width = pixelsW;
        screen.height = pixelsH;
    }
    const int interval = std::clamp(m_engine.application().vSyncCount, 0, 4);
    if (interval != m_swapInterval) {
        glfwSwapInterval(interval);
        m_swapInterval = interval;
    }
}

bool DesktopHost::TickFrame()
{
    if (!m_window) return false;
    glfwMakeContextCurrent(m_window);
    glfwPollEvents();
    SyncWindowState();

    const double now = Now();
    // A counted run (tests, screenshots) steps the game by whole display
    // frames, so the same run always ends on the same picture.
    const double delta = m_lastTick < 0 ? 0.0 : m_options.frames > 0 ? kCountedFrameSeconds : now - m_lastTick;
    m_lastTick = now;
    if (m_guiReady) {
        m_engine.gui().MakeCurrent();
        ImGui_ImplOpenGL3_NewFrame();  // uploads the font atlas on the first frame
    }
    m_engine.Tick(delta);

    CollectRenderFrame(m_engine, m_frame);
    int pixelsW = 0, pixelsH = 0;
    glfwGetFramebufferSize(m_window, &pixelsW, &pixelsH);
    ++m_frames;
    // A frame that shows what the screen already shows is neither drawn nor
    // swapped; the last frame of a counted run is, for its screenshot.
    const bool lastCounted = m_options.frames > 0 && m_frames >= m_options.frames;
    if (FrameChanged(pixelsW, pixelsH) || lastCounted) {
        m_renderer->Draw(m_frame, pixelsW, pixelsH);
        if (!getenv("BL_NOGUI")) RenderGui();
        ++m_framesDrawn;
        return FinishFrame(true);
    }
    return FinishFrame(false);
}

bool DesktopHost::FrameChanged(int pixelsW, int pixelsH)
{
    m_signature.Begin(m_frame, pixelsW, pixelsH);
    if (m_guiReady) {
        m_engine.gui().MakeCurrent();
        if (const ImDrawData* data = ImGui::GetDrawData(); data && data->Valid) {
            m_signature.Add(data->DisplayPos);
            m_signature.Add(data->DisplaySize);
            m_signature.Add(data->FramebufferScale);
            for (int n = 0; n < data->CmdListsCount; ++n) {
                const ImDrawList* list = data->CmdLists[n];
                m_signature.Add(list->VtxBuffer.Size);
                m_signature.AddBytes(list->VtxBuffer.Data, sizeof(ImDrawVert) * size_t(list->VtxBuffer.Size));
                m_signature.Add(list->IdxBuffer.Size);
                m_signature.AddBytes(list->IdxBuffer.Data, sizeof(ImDrawIdx) * size_t(list->IdxBuffer.Size));
                for (const ImDrawCmd& command : list->CmdBuffer) {
                    m_signature.Add(command.ClipRect);
                    m_signature.Add(command.GetTexID());
                    m_signature.Add(command.VtxOffset);
                    m_signature.Add(command.IdxOffset);
                    m_signature.Add(command.ElemCount);
                    m_signature.Add(command.UserCallback);
                }
            }
        }
    }
    return m_signature.FinishChanged();
}

void DesktopHost::RenderGui()
{
    if (!m_guiReady) return;
    m_engine.gui().MakeCurrent();
    ImDrawData* data = ImGui::GetDrawData();
    if (data && data->Valid) ImGui_ImplOpenGL3_RenderDrawData(data);
}

bool DesktopHost::FinishFrame(bool drawn)
{
    const bool limitReached = m_options.frames > 0 && m_frames >= m_options.frames;
    if (s_terminationRequested) m_engine.application().Quit();
    bool keepGoing = !glfwWindowShouldClose(m_window) && !m_engine.application().quitRequested && !limitReached;
    if (drawn && !keepGoing && !m_options.screenshotPath.empty()) {
        // Read before the swap: the back buffer holds exactly this frame.
        int pixelsW = 0, pixelsH = 0;
        glfwGetFramebufferSize(m_window, &pixelsW, &pixelsH);
        std::string why;
        if (!GlRenderer::SavePng(m_options.screenshotPath, pixelsW, pixelsH, &why)) m_error = "bloomlight: " + why;
    }
    if (!drawn) return keepGoing;
    glfwSwapBuffers(m_window);
    if (m_framesDrawn == 1) m_firstFrameSeconds = Now();
    return keepGoing;
}

int DesktopHost::Run(const HostOptions& options)
{
    if (!Open(options)) return 1;
    while (TickFrame()) {
        const Application& app = m_engine.application();
        const double wait = m_pacer.WaitSeconds(Now(), app.targetFrameRate, app.vSyncCount, m_refreshRate);
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    Close();
    return m_error.empty() ? 0 : 1;
}

}  // namespace platform
