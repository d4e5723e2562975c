#pragma once
// Application: run-time platform, paths, frame-rate settings, quitting,
// opening addresses, the device identifier and random integers.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace platform {

class FileFetchRequest;

// Where the program runs, as opposed to the store a build is made for.
enum class RuntimePlatform {
    WindowsPlayer, WindowsEditor, OSXPlayer, OSXEditor, LinuxPlayer, LinuxEditor,
    Android, IPhonePlayer, WebGLPlayer
};
const char* RuntimePlatformName(RuntimePlatform platform);
// The platform this binary was compiled for.
RuntimePlatform NativeRuntimePlatform();
// Whether work may go to other threads: not in the browser build, which has
// no threads (a task handed to one would wait forever); it runs there when
// its result is first asked for, on the main thread.
bool WorkerThreadsAvailable();

// The pointer's look over the window: the plain arrow, or the hand that
// says "this can be touched".
enum class CursorShape { Arrow, Hand };

struct Screen {
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
};

class Application {
public:
    RuntimePlatform runtimePlatform = NativeRuntimePlatform();
    std::string streamingAssetsPath = "data/StreamingAssets";
    std::string dataPath = "data";
    std::string deviceUniqueIdentifier = "headless-device";
    int targetFrameRate = -1;  // -1: the back-end's default
    int vSyncCount = 0;
    bool quitRequested = false;

    void Quit() { quitRequested = true; }
    // Hands the address to the system browser through the installed opener
    // (headless: only recorded).
    void OpenURL(const std::string& address);
    std::function<void(const std::string&)> urlOpener;
    std::vector<std::string> openedUrls;
    // Back-ends whose data lies behind a network install this to fetch
    // files (see FileFetch.h); unset, files are read from the disk.
    std::function<void(std::shared_ptr<FileFetchRequest>)> fileFetcher;

    // Shows `shape` as the pointer through the setter the back-end installs
    // (headless: only kept). Asking for the shape already shown does nothing.
    void SetCursorShape(CursorShape shape);
    CursorShape cursorShape() const { return m_cursorShape; }
    std::function<void(CursorShape)> cursorSetter;

    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the
    // range is empty.
    int RandomRange(int minInclusive, int maxExclusive);
    float RandomValue();  // [0, 1]
    void SeedRandom(uint32_t seed) { m_random.seed(seed); }

private:
    std::mt19937 m_random{20261223u};
    CursorShape m_cursorShape = CursorShape::Arrow;
};

}  // namespace platform
