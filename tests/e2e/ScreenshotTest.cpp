// The real game in a window under Xvfb: the board is drawn where the camera
// maths puts it, and the development build's log strip runs along the bottom.
#ifdef BLOOMLIGHT_GAME_BINARY
#include <cmath>
#include <fstream>

#include "platform/CameraMath.h"
#include "tests/e2e/GameRunner.h"

namespace {

using platform::Vector3;

float Brightness(const unsigned char* p) { return (p[0] + p[1] + p[2]) / (3.f * 255.f); }

// How much the pixels of a rectangle (y from the top) differ from their mean: text is busy.
float Busyness(const e2e::Image& image, int x0, int y0, int x1, int y1) {
    double sum = 0, sumSq = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double b = Brightness(image.At(x, y));
            sum += b;
            sumSq += b * b;
            ++n;
        }
    const double mean = sum / n;
    return static_cast<float>(std::sqrt(std::max(0.0, sumSq / n - mean * mean)));
}

// Screen position (x, y from the top) of a world point under the in-game view.
std::pair<int, int> InGamePixel(Vector3 world, int width, int height) {
    platform::CameraProjection projection;
    projection.orthographic = true;
    projection.orthographicSize = 5;
    const Vector3 screen = platform::WorldToScreenPoint(world, {1, 6, 1}, platform::Quaternion::Euler(45, 45, 0),
                                                        projection, static_cast<float>(width),
                                                        static_cast<float>(height));
    return {static_cast<int>(std::lround(screen.x)), height - 1 - static_cast<int>(std::lround(screen.y))};
}

}  // namespace

TEST(EndToEnd, DevBuildDrawsTheBoardAndTheLogStrip) {
    REQUIRE_TOOL(e2e::HaveXvfb(), "xvfb-run is not installed");
    const auto shot = e2e::ArtefactFolder() / "foundation-dev.png";
    std::filesystem::remove(shot);
    ASSERT_EQ(e2e::RunGame("--no-intro --dev --frames 120 --screenshot " + shot.string()), 0);
    const e2e::Image image = e2e::LoadPng(shot);
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);

    // The board's cells are light; just past the board's corners lies the dark background.
    int lightCells = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            auto [px, py] = InGamePixel({x + 0.5f, 0, y + 0.5f}, image.width, image.height);
            ASSERT_TRUE(px >= 0 && px < image.width && py >= 0 && py < image.height) << x << "," << y;
            if (py < image.height - 140 && Brightness(image.At(px, py)) > 0.55f) ++lightCells;
        }
    EXPECT_GE(lightCells, 60);  // cells behind the log strip are not counted
    auto [lx, ly] = InGamePixel({-1.5f, 0, 5}, image.width, image.height);
    auto [rx, ry] = InGamePixel({5, 0, -1.5f}, image.width, image.height);
    EXPECT_LT(Brightness(image.At(lx, ly)), 0.5f);
    EXPECT_LT(Brightness(image.At(rx, ry)), 0.5f);

    // The log strip holds text in development builds.
    EXPECT_GT(Busyness(image, 0, image.height - 140, 700, image.height), 0.05f);
}

TEST(EndToEnd, ReleaseBuildShowsNoLogAndBadFlagsExitWithUsage) {
    REQUIRE_TOOL(e2e::HaveXvfb(), "xvfb-run is not installed");
    const auto shot = e2e::ArtefactFolder() / "foundation-release.png";
    ASSERT_EQ(e2e::RunGame("--no-intro --frames 30 --screenshot " + shot.string()), 0);
    const e2e::Image image = e2e::LoadPng(shot);
    ASSERT_EQ(image.width, 1280);
    // Bottom-left corner: below and left of the board only background, no
    // text (the first stage's explanation card starts further right).
    EXPECT_LT(Busyness(image, 0, image.height - 60, 200, image.height), 0.05f);

    EXPECT_EQ(e2e::RunGame("--no-such-flag"), 2);
    EXPECT_EQ(e2e::RunGame("--help"), 0);
}

TEST(EndToEnd, NoDisplayIsAClearErrorWithStatusOne) {
    const std::string log = (e2e::ArtefactFolder() / "no-display.log").string();
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 " + e2e::GameBinary() +
                                " --frames 1 > " + log + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("cannot open a window"), std::string::npos) << text;
}
#endif
