// A picture of the virtual screen is one whole frame. An X client puts
// full-screen frames, each one flat grey, as fast as the server takes them
// (one shared-memory image per frame, as the game's software GL does), while
// the test takes pictures: no picture may hold rows of two frames. Reading
// Xvfb's screen file mixed them in about one picture in twelve.
#ifdef BLOOMLIGHT_GAME_BINARY
#include <atomic>
#include <set>
#include <thread>

#include "tests/e2e/PlayStageOneDisplay.h"

// Xlib's macros (None, Status, Bool...) come after everything else.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// Puts frames of grey levels 1, 2, ... 250, 1, ... over the whole screen
// until told to stop. `ready` turns true once the first frame is in.
class FlatFramePutter {
public:
    bool Start(const std::string& display) {
        m_display = XOpenDisplay(display.c_str());
        if (!m_display || !XShmQueryExtension(m_display)) return false;
        const int screen = DefaultScreen(m_display);
        m_window = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), 0, 0, kWidth, kHeight, 0, 0, 0);
        XMapWindow(m_display, m_window);
        m_image = XShmCreateImage(m_display, DefaultVisual(m_display, screen), unsigned(DefaultDepth(m_display, screen)),
                                  ZPixmap, nullptr, &m_shm, kWidth, kHeight);
        if (!m_image) return false;
        m_shm.shmid = shmget(IPC_PRIVATE, size_t(m_image->bytes_per_line) * kHeight, IPC_CREAT | 0600);
        if (m_shm.shmid < 0) return false;
        m_shm.shmaddr = m_image->data = static_cast<char*>(shmat(m_shm.shmid, nullptr, 0));
        m_shm.readOnly = False;
        const bool attached = m_shm.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(m_display, &m_shm);
        XSync(m_display, False);
        shmctl(m_shm.shmid, IPC_RMID, nullptr);  // gone once both sides let go
        if (!attached) return false;
        m_thread = std::thread([this] { Run(); });
        return true;
    }
    ~FlatFramePutter() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (!m_display) return;
        if (m_image) {
            XShmDetach(m_display, &m_shm);
            XDestroyImage(m_image);  // its data is the segment, detached below
            shmdt(m_shm.shmaddr);
        }
        XCloseDisplay(m_display);
    }
    std::atomic<bool> ready{false};

private:
    void Run() {
        GC gc = XCreateGC(m_display, m_window, 0, nullptr);
        for (int k = 0; !m_stop; ++k) {
            std::memset(m_image->data, 1 + k % 250, size_t(m_image->bytes_per_line) * kHeight);
            XShmPutImage(m_display, m_window, gc, m_image, 0, 0, 0, 0, kWidth, kHeight, False);
            XSync(m_display, False);  // the segment is free again once the server has copied it
            ready = true;
        }
        XFreeGC(m_display, gc);
    }

    Display* m_display = nullptr;
    Window m_window = 0;
    XImage* m_image = nullptr;
    XShmSegmentInfo m_shm{};
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

}  // namespace

TEST(VirtualScreenPictures, EveryPictureIsOneWholeFrameWhileFramesArriveFasterThanPicturesAreTaken) {
    REQUIRE_TOOL(e2e::HaveXvfbAndXDoTool(), "Xvfb or xdotool is not installed");
    const std::filesystem::path folder = e2e::ArtefactFolder();
    e2e::VirtualScreen screen;
    std::string why;
    ASSERT_TRUE(screen.Start(folder, kWidth, kHeight, &why)) << why;
    FlatFramePutter putter;
    ASSERT_TRUE(putter.Start(screen.display())) << "no shared-memory images on " << screen.display();
    const auto start = e2e::Clock::now();
    while (!putter.ready && e2e::SecondsSince(start) < 10) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(putter.ready) << "no frame was put";

    std::set<int> levelsSeen;
    int mixed = 0;
    for (int picture = 0; picture < 100; ++picture) {
        const std::optional<e2e::Image> image = screen.Capture();
        ASSERT_TRUE(image) << "no picture of " << screen.display();
        ASSERT_EQ(image->width, kWidth);
        std::set<int> levels;
        for (int y = 0; y < image->height; y += 4) levels.insert(image->At(kWidth / 2, y)[0]);
        levelsSeen.insert(levels.begin(), levels.end());
        mixed += levels.size() > 1;
    }
    EXPECT_EQ(mixed, 0) << "pictures holding rows of two frames, of 100";
    EXPECT_GT(levelsSeen.size(), 1u) << "the frames did not change while the pictures were taken";
}
#endif
