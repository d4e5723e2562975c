// Colour-blind mode drawn by the real game under Xvfb, on the unit showcase
// (every kind, the wheel's colours, the rainbow colour): seen in grey, every
// painted cell still carries its symbol, dark ink in a white halo. The same
// scene is built headless first to say which cell holds which colour where.
#ifdef BLOOMLIGHT_GAME_BINARY
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "content/Content.h"
#include "content/UnitShowcase.h"
#include "grid/TovBlendingSystem.h"
#include "grid/TovGrid.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/e2e/GameRunner.h"
#include "tests/e2e/PixelColours.h"
#include "ui/TovPlayerSettings.h"

namespace {

using platform::Vector3;
using C = eUnitColor;

TEST(EndToEnd, InColourBlindModeEveryPaintedCellOfTheShowcaseShowsItsSymbolInGrey) {
    REQUIRE_TOOL(e2e::HaveXvfb(), "xvfb-run is not installed");

    platform::HeadlessHost host(1280, 720);
    host.engine().prefs().SetInt(player_settings::kColorBlindKey, 1);
    content::RegisterContent(host.engine(), GameSettings{});
    ASSERT_TRUE(host.engine().LoadSceneNow(content::kUnitShowcaseScene));
    host.RunFor(0.5);
    auto* grid = host.engine().FindObjectOfType<TovGrid>();
    platform::Camera* camera = platform::Camera::Main(host.engine());
    ASSERT_TRUE(grid && camera);
    auto pixel = [&](Vector3 world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return std::pair{static_cast<int>(std::lround(s.x)), 720 - 1 - static_cast<int>(std::lround(s.y))};
    };

    const auto folder = e2e::ArtefactFolder();
    const auto prefsFile = folder / "colourblind.prefs";
    ASSERT_TRUE(platform::WriteFileAtomically(prefsFile,
                                              platform::Preferences::Serialize({{player_settings::kColorBlindKey, 1}})));
    const auto shot = folder / "showcase-colourblind.png";
    std::filesystem::remove(shot);
    ASSERT_EQ(e2e::RunGame("--showcase --frames 30 --prefs " + prefsFile.string() + " --screenshot " + shot.string()), 0);
    const e2e::Image image = e2e::LoadPng(shot);
    ASSERT_EQ(image.width, 1280);
    const e2e::Image grey = e2e::Greyscale(image);
    EXPECT_TRUE(e2e::SavePng(grey, folder / "showcase-colourblind-grey.png"));

    // Every painted cell in plain view (no unit on it or just in front of
    // it) shows, in the middle half of the cell, both ink and halo.
    TovBlendingSystem& layer = *grid->BlendingSystem;
    auto occupied = [&](int x, int y) { return grid->GetUnit({x, y}) != nullptr; };
    std::set<C> coloursChecked;
    std::ostringstream misses;
    bool rainbowKept = false;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const C color = layer.GetColor({x, y});
            if (color == C::None || color == C::White || occupied(x, y) || !layer.CanPaintColor({x, y})) continue;
            if (x > 0 && y > 0 && occupied(x - 1, y - 1)) continue;
            int x0 = image.width, y0 = image.height, x1 = 0, y1 = 0;
            for (float dx : {0.3f, 0.7f})
                for (float dz : {0.3f, 0.7f}) {
                    const auto [px, py] = pixel({x + dx, 0, y + dz});
                    x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
                }
            int ink = 0, halo = 0;
            for (int py = std::max(y0, 0); py <= std::min(y1, image.height - 1); ++py)
                for (int px = std::max(x0, 0); px <= std::min(x1, image.width - 1); ++px) {
                    const float luma = e2e::Luma(grey.At(px, py));
                    ink += luma < 0.2f;
                    halo += luma > 0.88f;
                }
            coloursChecked.insert(color);
            if (ink < 20 || halo < 20)
                misses << " " << UnitColorName(color) << " (" << x << "," << y << ") ink " << ink << " halo " << halo;
            if (color == C::Transparent && !rainbowKept) {
                // Kept to look at: a rainbow tile and its neighbours, in colour.
                const auto [cx, cy] = pixel({x + 0.5f, 0, y + 0.5f});
                rainbowKept = e2e::SavePng(e2e::Crop(image, cx - 90, cy - 60, 180, 120), folder / "rainbow-tile.png");
            }
        }
    EXPECT_EQ(misses.str(), "") << "painted cells without a legible symbol in grey";
    EXPECT_GE(coloursChecked.size(), 8u) << "the showcase paints most of the wheel";
    EXPECT_TRUE(coloursChecked.count(C::Transparent)) << "the showcase paints a rainbow cell";
    EXPECT_TRUE(rainbowKept);
}

}  // namespace
#endif
