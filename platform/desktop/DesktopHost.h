#pragma once
// Desktop back-end: runs the engine in a GLFW window with OpenGL 3.3 core
// (libepoxy), OpenAL Soft sound and Dear ImGui drawn by its OpenGL 3 renderer.
// GL, GLFW, OpenAL and ImGui back-end headers are included only in this
// folder; game code sees none of them.
// May include: platform/.
//
// The engine feeds ImGui's io from its own Input, so the host never installs
// ImGui's GLFW back-end: it turns GLFW events into Input events and draws
// the GUI's draw data after each frame.
//
// TickFrame() runs exactly one frame, so a browser's frame callback can drive
// it in a web build; Run() is the desktop loop around it.
//
// Depends on platform/ (Engine, RenderFrame, Input, FramePacer) and the
// classes beside it: GlRenderer, OpenAlOutput, GlfwKeyMap.
#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "platform/FramePacer.h"
#include "platform/FrameSignature.h"
#include "platform/RenderFrame.h"

struct GLFWwindow;
struct GLFWcursor;

namespace platform {

class Engine;
class GlRenderer;
class AudioOutput;

struct HostOptions {
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    long frames = 0;             // stop after this many frames (0: until the window closes)
    std::string screenshotPath;  // PNG of the last frame, written before exit
    std::string title = "Bloomlight";
};

class DesktopHost {
public:
    explicit DesktopHost(Engine& engine);
    ~DesktopHost();
    // Warnings and errors always reach stderr; informational lines only
    // when asked (developer builds), so a normal run keeps the console quiet.
    void SetEchoInfo(bool echo) { m_echoInfo = echo; }
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Opens the window, the GL context and the sound device. False when there
    // is no window to be had; error() then says why. No sound device is not
    // an error: the engine's silent output stays, with one warning.
    bool Open(const HostOptions& options);
    // Opens the sound device now rather than at the end of Open (the game
    // decides early whether to make its sounds); true when there is one.
    bool OpenSound();
    // Starts opening the sound device on a worker, so the device's answer
    // (milliseconds, more when there is none) comes while the window opens.
    // `decided` runs on that worker with the answer; OpenSound() waits for it.
    void StartOpeningSound(std::function<void(bool hasDevice)> decided = {});
    bool hasSoundDevice() const { return m_hasSoundDevice; }
    // One frame: events, engine tick, scene, GUI, swap. False once the window
    // closes, the game quits, the frame limit is reached or the screenshot
    // could not be written.
    bool TickFrame();
    // Open, then frames until TickFrame says stop, paced to the engine's
    // frame rate when vertical sync is off. Returns the exit status: 0, or
    // 1 with error() set.
    int Run(const HostOptions& options);
    void Close();

    const std::string& error() const { return m_error; }
    // Frames run, and of those the ones drawn: a frame that would show what
    // the screen already shows is skipped (the last of a --frames run never is).
    long frameCount() const { return m_frames; }
    long framesDrawn() const { return m_framesDrawn; }

    // Async-signal-safe: asks every host to end after the frame in progress,
    // as if its window had been closed (for SIGTERM, SIGINT, SIGHUP).
    static void RequestTermination();
    // Seconds from the start of Open() until the first frame was shown.
    double firstFrameSeconds() const { return m_firstFrameSeconds; }
    bool isOpen() const { return m_window != nullptr; }

private:
    void ChooseAntialiasing();
    bool Fail(const std::string& message);
    double Now() const;
    void InstallCallbacks();
    void InstallCursorSetter();
    void SyncWindowState();
    void SetFullScreen(bool fullScreen);
    void RenderGui();
    bool FrameChanged(int pixelsW, int pixelsH);
    bool FinishFrame(bool drawn);

    // GLFW event handlers (static trampolines find the host via the window).
    void OnKey(int key, int scancode, int action);
    void OnChar(unsigned int codepoint);
    void OnMouseButton(int button, int action);
    void OnCursor(double x, double y);
    void OnScroll(double dx, double dy);
    void OnFocus(bool focused);

    Engine& m_engine;
    HostOptions m_options;
    GLFWwindow* m_window = nullptr;
    GLFWcursor* m_handCursor = nullptr;  // made when first shown
    std::unique_ptr<GlRenderer> m_renderer;
    RenderFrame m_frame;
    FramePacer m_pacer;
    bool m_guiReady = false;
    bool m_glfwReady = false;
    bool m_fullScreen = false;
    bool m_installedUrlOpener = false;
    bool m_soundTried = false;
    bool m_hasSoundDevice = false;
    // Written by the opening worker, read once its future is ready.
    std::unique_ptr<AudioOutput> m_openedSound;
    std::string m_soundError;
    std::future<void> m_soundOpening;
    int m_windowedX = 0, m_windowedY = 0, m_windowedW = 0, m_windowedH = 0;
    int m_swapInterval = -1;
    int m_logListener = 0;
    bool m_echoInfo = false;
    long m_frames = 0;
    long m_framesDrawn = 0;
    FrameSignature m_signature;
    static volatile std::sig_atomic_t s_terminationRequested;
    int m_refreshRate = 0;  // of the primary monitor, Hz; 0 when unknown
    double m_lastTick = -1;
    double m_firstFrameSeconds = 0;
    std::chrono::steady_clock::time_point m_openedAt;
    std::string m_error;
};

}  // namespace platform
