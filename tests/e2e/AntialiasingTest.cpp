// Multisampling in the real game under Xvfb: Mesa's software renderer gets
// none of its own accord, and forced on it draws the same picture with
// smoothed edges (the multisampled target resolves onto the screen).
#ifdef BLOOMLIGHT_GAME_BINARY
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/GameRunner.h"

namespace {

std::string LastLog() {
    std::ifstream in(e2e::LastRunLog());
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(EndToEnd, ForcedMultisamplingSmoothsEdgesOfTheSamePictureAndSoftwareRenderingGoesWithout) {
    REQUIRE_TOOL(e2e::HaveXvfb(), "xvfb-run is not installed");
    const auto folder = e2e::ArtefactFolder();
    const auto plain = folder / "showcase-as-chosen.png", smooth = folder / "showcase-msaa4.png";
    ASSERT_EQ(e2e::RunGame("--showcase --log --frames 5 --screenshot " + plain.string()), 0);
    const std::string chosen = LastLog();
    ASSERT_EQ(e2e::RunGame("--showcase --log --frames 5 --screenshot " + smooth.string(), "BLOOMLIGHT_MSAA=4"), 0);
    const std::string forced = LastLog();
    EXPECT_NE(forced.find("4x multisampling"), std::string::npos) << forced;
    // The machines the tests run on draw with Mesa's llvmpipe: no multisampling there.
    if (chosen.find("Renderer llvmpipe") != std::string::npos) {
        EXPECT_NE(chosen.find("no multisampling"), std::string::npos) << chosen;
    }

    const e2e::Image a = e2e::LoadPng(plain), b = e2e::LoadPng(smooth);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    ASSERT_GT(a.width, 0);
    long differing = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        int largest = 0;
        for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])));
        differing += largest > 24;
    }
    const long pixels = static_cast<long>(a.width) * a.height;
    EXPECT_GT(differing, 200) << "edges look the same with and without multisampling";
    EXPECT_LT(differing, pixels / 10) << "multisampling changed more than the edges";
}

}  // namespace
#endif
