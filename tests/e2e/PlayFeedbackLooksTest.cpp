// The play feedback as a player sees it in the real game window: the real
// game plays a small stage in a private Xvfb screen, xdotool points, taps
// and swaps where a headless twin of the same stage says the blocks are, and
// the pictures show the hover light, the red frame of a refused tap, a swap
// in mid-air and a mirror with its bend mark. Each size keeps its pictures in
// the test's artefact folder (hovered.png, refused.png, mid-swap.png,
// mirror.png) for a person to look at.
#ifdef BLOOMLIGHT_GAME_BINARY
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Camera.h"
#include "tests/app/GameFlowFixture.h"
#include "tests/e2e/PixelColours.h"
#include "tests/e2e/PlayStageOneDisplay.h"
#include "units/TovUnitMaterialManager_Texture.h"

namespace {

namespace fs = std::filesystem;
using platform::Vector3;

struct WindowSize {
    int width, height;
};

std::string SizeName(const WindowSize& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Two movable spreads to swap, a target to tap in vain, a turnable mirror
// that bends a green ray.
gameflow::Stage LooksStage() {
    constexpr auto R = eUnitDirection::Right, N = eUnitDirection::None;
    return {{2, 3, eUnitType::ColorSpread, eUnitColor::Blue, true},
            {6, 3, eUnitType::ColorSpread, eUnitColor::Yellow, true},
            {4, 8, eUnitType::Colorable, eUnitColor::Purple},
            {7, 6, eUnitType::Reflector, eUnitColor::None, false, true, eUnitDirection::Left},
            {1, 6, eUnitType::ColorRay, eUnitColor::Green, false, false, N, {R, N, N, N}}};
}

platform::Color Rgb(float r, float g, float b) { return {r, g, b, 1}; }

// Pixels of a box (x, y from the top-left) that show `want` now and did not
// before (nor later, when a later picture is given).
int NewPixels(const e2e::Image& now, const e2e::Image& before, int cx, int cy, int half, const platform::Color& want,
              const e2e::Image* later = nullptr) {
    int n = 0;
    for (int y = std::max(0, cy - half); y < std::min(now.height, cy + half); ++y)
        for (int x = std::max(0, cx - half); x < std::min(now.width, cx + half); ++x)
            n += e2e::Shows(now.At(x, y), want, 14) && !e2e::Shows(before.At(x, y), want, 14) &&
                 !(later && e2e::Shows(later->At(x, y), want, 14));
    return n;
}

int CountPixels(const e2e::Image& image, int cx, int cy, int half, const platform::Color& want) {
    int n = 0;
    for (int y = std::max(0, cy - half); y < std::min(image.height, cy + half); ++y)
        for (int x = std::max(0, cx - half); x < std::min(image.width, cx + half); ++x)
            n += e2e::Shows(image.At(x, y), want, 14);
    return n;
}

int DifferentPixels(const e2e::Image& a, const e2e::Image& b) {
    if (a.width != b.width || a.height != b.height) return 0;
    int n = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
        n += std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) + std::abs(a.rgb[i + 2] - b.rgb[i + 2]) > 60;
    return n;
}

class PlayFeedbackLooks : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        REQUIRE_TOOL(e2e::HaveXvfbAndXDoTool(), "Xvfb or xdotool is not installed");
        size = GetParam();
        scratch = fs::path(BLOOMLIGHT_BINARY_DIR) / "test-output" / "PlayFeedbackLooks" / SizeName(size);
        fs::remove_all(scratch);
        fs::create_directories(scratch / "assets");
        artefacts = e2e::ArtefactFolder();
        gameflow::WriteStage(scratch / "assets" / "Stage_1.tvp", LooksStage());
    }

    // The same stage on the headless back-end at the window's size: where to point.
    struct Twin {
        explicit Twin(const fs::path& assets, WindowSize size) : host(size.width, size.height), height(size.height) {
            host.engine().application().streamingAssetsPath = assets.string();
            host.engine().application().runtimePlatform = platform::RuntimePlatform::LinuxPlayer;
            GameSettings settings;
            settings.ExecuteMode = eExecMode::Game;
            settings.Platform = ePlatform::NonSteamPC;
            settings.StageIndexMax = 1;
            content::RegisterContent(host.engine(), settings);
            EXPECT_TRUE(host.engine().LoadSceneNow("MainScene"));
            host.Step();
            gm = TovProcess::Instance ? TovProcess::Instance->GameManager.get() : nullptr;
        }
        // The window pixel (from the top-left) whose tap reaches the cell's block.
        std::optional<std::pair<int, int>> TapPixel(TovPoint2D cell) {
            auto p = TovInput_InGame::FindTapPoint_Debug(host.engine(), *gm->Grid, cell);
            if (!p) return std::nullopt;
            return std::make_pair(int(std::lround(p->x)), height - int(std::lround(p->y)));
        }
        std::pair<int, int> Pixel(Vector3 world) {
            const Vector3 s = platform::Camera::Main(host.engine())->WorldToScreenPoint(world);
            return {int(std::lround(s.x)), height - int(std::lround(s.y))};
        }
        platform::HeadlessHost host;
        int height;
        TovGameManager* gm = nullptr;
    };

    template <typename Pred>
    std::optional<e2e::Image> WaitForPicture(double seconds, Pred good, bool* met) {
        return e2e::WaitForPicture(screen, game, seconds, good, met);
    }
    bool X(const std::vector<std::string>& args) { return screen.XDoTool(args, scratch / "xdotool.log"); }
    void Keep(const e2e::Image& image, const char* name) { e2e::SavePng(image, artefacts / name); }

    WindowSize size{};
    fs::path scratch, artefacts;
    e2e::VirtualScreen screen;  // outlives the game that draws on it
    e2e::ChildProcess game;
};

TEST_P(PlayFeedbackLooks, HoverRefusalSwapArcAndMirrorShowInTheWindow) {
    for (const char* name : {"board.png", "hovered.png", "refused.png", "mid-swap.png", "mirror.png"})
        fs::remove(artefacts / name);
    Twin twin(scratch / "assets", size);
    ASSERT_NE(twin.gm, nullptr);
    const auto a = twin.TapPixel({2, 3}), b = twin.TapPixel({6, 3}), target = twin.TapPixel({4, 8}),
               mirror = twin.TapPixel({7, 6});
    ASSERT_TRUE(a && b && target && mirror) << "a block the camera cannot reach";
    // Over the swap's middle, where the held block passes (high, a little to its right).
    const Vector3 middleAbove{4.5f, 1.1f, 3.3f};
    const auto [midX, midY] = twin.Pixel(middleAbove);

    std::string why;
    ASSERT_TRUE(screen.Start(scratch, size.width, size.height, &why)) << why;
    ASSERT_TRUE(game.Start({e2e::GameBinary(), "--stage", (scratch / "assets" / "Stage_1.tvp").string(), "--window",
                            SizeName(size)},
                           {"DISPLAY=" + screen.display(), "XDG_CONFIG_HOME=" + (scratch / "config").string(),
                            "ALSOFT_DRIVERS=null", "ASAN_OPTIONS=detect_leaks=0"},
                           scratch / "game.log"));
    const platform::Color blue = TovUnitMaterialManager_Texture::ConvertEnumToColor(eUnitColor::Blue);
    const platform::Color yellow = TovUnitMaterialManager_Texture::ConvertEnumToColor(eUnitColor::Yellow);
    const int cell = std::max(12, size.height / 18);  // about a cell on screen
    auto shows = [&](const e2e::Image& im, std::pair<int, int> p, const platform::Color& c) {
        return CountPixels(im, p.first, p.second, cell / 3, c) > cell * cell / 9;
    };
    bool met = false;
    // The board is up once the blue block shows through the fade, and the fade has ended.
    auto board = WaitForPicture(30, [&](const e2e::Image& im) { return shows(im, *a, blue); }, &met);
    if (board) Keep(*board, "board.png");
    ASSERT_TRUE(met && board) << "the board never showed";
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    board = screen.Capture();
    ASSERT_TRUE(board);
    Keep(*board, "board.png");

    // Pointing at a movable block lights a gold frame round it.
    const platform::Color gold = Rgb(1.0f, 0.84f, 0.28f);
    ASSERT_TRUE(X({"mousemove", std::to_string(a->first), std::to_string(a->second)}));
    auto hovered = WaitForPicture(
        5, [&](const e2e::Image& im) { return NewPixels(im, *board, a->first, a->second, cell, gold) > 20; }, &met);
    ASSERT_TRUE(hovered);
    Keep(*hovered, "hovered.png");
    EXPECT_TRUE(met) << "no light round the hovered block";

    // Pointing at the fixed target lights nothing there; tapping it shakes it over a red frame.
    ASSERT_TRUE(X({"mousemove", std::to_string(target->first), std::to_string(target->second), "sleep", "0.4"}));
    const auto atTarget = screen.Capture();
    ASSERT_TRUE(atTarget);
    EXPECT_LE(NewPixels(*atTarget, *board, target->first, target->second, cell, gold), 3) << "a fixed block lit";
    // The red frame shows for a third of a second: on a machine loaded enough
    // that a picture takes longer than that, a look can miss it, so the tap
    // is repeated (each one shakes the block again) up to three times.
    const platform::Color red = Rgb(0.93f, 0.16f, 0.2f);
    std::optional<e2e::Image> refused;
    met = false;
    for (int tap = 0; tap < 3 && !met; ++tap) {
        ASSERT_TRUE(X({"mousedown", "1", "sleep", "0.05", "mouseup", "1"}));
        refused = WaitForPicture(
            3, [&](const e2e::Image& im) { return NewPixels(im, *board, target->first, target->second, cell, red) > 15; },
            &met);
    }
    ASSERT_TRUE(refused);
    Keep(*refused, "refused.png");
    EXPECT_TRUE(met) << "no red answer to the refused tap";

    // The swap: every picture while it runs; the one with the most blue high over the middle is kept.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ASSERT_TRUE(screen.Tap(a->first, a->second, scratch / "xdotool.log"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto held = screen.Capture();
    ASSERT_TRUE(held);
    ASSERT_TRUE(screen.Tap(b->first, b->second, scratch / "xdotool.log"));
    std::vector<e2e::Image> during;
    const auto swapStart = e2e::Clock::now();
    while (e2e::SecondsSince(swapStart) < 1.2 && game.Running()) {
        if (auto image = screen.Capture()) during.push_back(std::move(*image));
        std::this_thread::sleep_for(std::chrono::milliseconds(6));
    }
    ASSERT_FALSE(during.empty());
    const e2e::Image& after = during.back();
    EXPECT_TRUE(shows(after, *b, blue)) << "the blue block did not arrive";
    EXPECT_TRUE(shows(after, *a, yellow)) << "the yellow block did not arrive";
    size_t best = 0;
    int bestLift = -1, inMotion = 0;
    for (size_t i = 0; i < during.size(); ++i) {
        const int lift = NewPixels(during[i], *held, midX, midY, cell, blue, &after);
        if (lift > bestLift) bestLift = lift, best = i;
        inMotion += DifferentPixels(during[i], *held) > 50 && DifferentPixels(during[i], after) > 50;
    }
    Keep(during[best], "mid-swap.png");
    EXPECT_GT(inMotion, 0) << "the swap jumped instead of travelling";

    // The mirror, close up: its bend mark and the ray it turns.
    const int half = std::max(cell * 3, 60);
    Keep(e2e::Crop(after, mirror->first - half, mirror->second - half, 2 * half, 2 * half), "mirror.png");
    game.Stop();
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlayFeedbackLooks, ::testing::Values(WindowSize{1280, 720}, WindowSize{800, 600}),
                         [](const auto& info) { return SizeName(info.param); });

}  // namespace
#endif
