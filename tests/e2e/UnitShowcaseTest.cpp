// The unit showcase drawn by the real game under Xvfb. The same scene is
// built headless first: its colour layer, blooms and camera say what the
// picture must show where, and the picture is held to that.
#ifdef BLOOMLIGHT_GAME_BINARY
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/UnitAnimations.h"
#include "content/UnitShowcase.h"
#include "grid/TovBlendingSystem.h"
#include "grid/TovColorRay.h"
#include "grid/TovGrid.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/e2e/GameRunner.h"
#include "tests/e2e/PixelColours.h"
#include "units/TovUnitColorRay.h"
#include "units/TovUnitColorable.h"
#include "units/TovUnitManager.h"
#include "units/TovUnitMaterialManager_Texture.h"

namespace {

using platform::Vector3;
using C = eUnitColor;
using e2e::HueDistance;
using e2e::Hsv;
using e2e::Patch;
using e2e::PixelHsv;
using e2e::Shows;
using e2e::ToHsv;


// The pixel is `want` itself, as an unlit tile draws it: close enough in hue
// to tell wheel neighbours apart (Purple and Magenta lie 23 degrees apart).
bool ShowsExactly(const unsigned char* p, const platform::Color& want) {
    const Hsv got = PixelHsv(p), wanted = ToHsv(want.r, want.g, want.b);
    return HueDistance(got.hue, wanted.hue) <= 6 && std::abs(got.saturation - wanted.saturation) <= 0.12f &&
           std::abs(got.value - wanted.value) <= 0.12f;
}

// The showcase as the game builds it, run headless for as long as the real run.
class ShowcaseModel {
public:
    ShowcaseModel() : host(1280, 720) {
        GameSettings settings;
        content::RegisterContent(host.engine(), settings);
        EXPECT_TRUE(host.engine().LoadSceneNow(content::kUnitShowcaseScene));
        host.RunFor(2.0);
        grid = host.engine().FindObjectOfType<TovGrid>();
        camera = platform::Camera::Main(host.engine());
    }

    // Pixel (x, y from the top) of a world point in a 1280 x 720 frame.
    std::pair<int, int> Pixel(Vector3 world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {static_cast<int>(std::lround(s.x)), 720 - 1 - static_cast<int>(std::lround(s.y))};
    }
    float ScreenTop(const platform::GameObject& box) const {  // of a unit-cube piece, pixels from the bottom
        const platform::Matrix4x4 m = box.transform().LocalToWorld();
        float top = -1e9f;
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) top = std::max(top, camera->WorldToScreenPoint(m.MultiplyPoint({x, y, z})).y);
        return top;
    }

    platform::HeadlessHost host;
    TovGrid* grid = nullptr;
    platform::Camera* camera = nullptr;
};

TEST(EndToEnd, UnitShowcaseDrawsPaintedCellsAndBloomedFlowersWhereTheSceneHasThem) {
    REQUIRE_TOOL(e2e::HaveXvfb(), "xvfb-run is not installed");

    ShowcaseModel model;
    ASSERT_NE(model.grid, nullptr);
    ASSERT_NE(model.camera, nullptr);
    ASSERT_NE(TovUnitManager::Instance, nullptr);
    TovBlendingSystem& layer = *model.grid->BlendingSystem;

    // The board holds every kind, rays that turn at mirrors and cross, and blooms.
    std::set<eUnitType> kinds;
    for (const auto& unit : TovUnitManager::Instance->GetUnitList())
        if (unit) kinds.insert(unit->UnitInfo.UnitType);
    for (eUnitType kind : {eUnitType::Disabled, eUnitType::ColorSpread, eUnitType::Colorable, eUnitType::ColorRay,
                           eUnitType::ColorChange, eUnitType::MultipleColorSpread, eUnitType::Reflector,
                           eUnitType::GrowSpread})
        EXPECT_EQ(kinds.count(kind), 1u) << UnitTypeName(kind);
    std::map<std::pair<int, int>, std::set<C>> rayCells;  // cell -> colours of the rays crossing it
    bool turned = false;
    for (TovUnitColorRay* source : model.host.engine().FindObjectsOfType<TovUnitColorRay>())
        for (const auto& ray : source->Rays) {
            if (!ray || ray->RayPosInGrid.size() < 2) continue;
            turned = turned || ray->RayPosInGrid.size() >= 3;
            for (size_t i = 1; i < ray->RayPosInGrid.size(); ++i) {
                TovPoint2D a = ray->RayPosInGrid[i - 1], b = ray->RayPosInGrid[i];
                for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
                    for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
                        rayCells[{x, y}].insert(ray->RayColor);
            }
        }
    EXPECT_TRUE(turned) << "a ray turns at a mirror";
    EXPECT_TRUE(std::any_of(rayCells.begin(), rayCells.end(), [](const auto& cell) { return cell.second.size() >= 2; }))
        << "rays of two colours cross";

    const auto shot = e2e::ArtefactFolder() / "unit-showcase.png";
    std::filesystem::remove(shot);
    ASSERT_EQ(e2e::RunGame("--showcase --frames 120 --screenshot " + shot.string()), 0);
    const e2e::Image image = e2e::LoadPng(shot);
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);

    // Nothing of the board is cut off: its four outer corners are on screen.
    for (Vector3 corner : {Vector3{-0.35f, -0.57f, -0.35f}, Vector3{10.35f, 0, -0.35f}, Vector3{-0.35f, 0, 10.35f},
                           Vector3{10.35f, 0, 10.35f}}) {
        auto [px, py] = model.Pixel(corner);
        EXPECT_TRUE(px >= 0 && px < image.width && py >= 0 && py < image.height) << px << "," << py;
    }

    // Every free cell shows its colour layer: painted cells their display colour,
    // bare cells the pale board. Cells just behind a unit may be hidden by it;
    // a grown sprout covers the cells it blocks.
    auto occupied = [&](int x, int y) { return model.grid->GetUnit({x, y}) != nullptr; };
    auto free = [&](int x, int y) { return !occupied(x, y) && layer.CanPaintColor({x, y}); };
    int paintedChecked = 0, bareChecked = 0;
    std::set<C> coloursSeen;
    std::ostringstream misses;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            if (!free(x, y) || (x > 0 && y > 0 && occupied(x - 1, y - 1))) continue;
            const C color = layer.GetColor({x, y});
            auto [px, py] = model.Pixel({x + 0.5f, 0, y + 0.5f});
            const auto p = Patch(image, px, py);
            if (color == C::None) {
                ++bareChecked;
                if (PixelHsv(p.data()).saturation > 0.2f) misses << " bare (" << x << "," << y << ")";
                continue;
            }
            if (color == C::White) continue;  // a White tile is hidden
            ++paintedChecked;
            coloursSeen.insert(color);
            if (color == C::Transparent) {
                // The rainbow colour: bright bands of several hues across the tile.
                std::vector<Hsv> bands;
                for (float t : {0.22f, 0.5f, 0.78f}) {
                    auto [bx, by] = model.Pixel({x + t, 0, y + t});
                    bands.push_back(PixelHsv(Patch(image, bx, by).data()));
                }
                bool rainbow = HueDistance(bands.front().hue, bands.back().hue) >= 60;
                for (const Hsv& band : bands) rainbow = rainbow && band.value > 0.6f && band.saturation > 0.25f;
                if (!rainbow) misses << " Transparent (" << x << "," << y << ") not in rainbow bands";
                continue;
            }
            if (!ShowsExactly(p.data(), TovUnitMaterialManager_Texture::ConvertEnumToColor(color)))
                misses << " " << UnitColorName(color) << " (" << x << "," << y << ") got " << int(p[0]) << ","
                       << int(p[1]) << "," << int(p[2]);
        }
    EXPECT_GE(paintedChecked, 15);
    EXPECT_GE(coloursSeen.size(), 6u);
    EXPECT_GE(bareChecked, 15);
    EXPECT_EQ(misses.str(), "") << "cells not drawn in their colour";

    // A bloomed flower rises above its block in its petals' colour; a target
    // still waiting shows nothing there.
    int bloomed = 0, waiting = 0;
    for (TovUnitColorable* target : model.host.engine().FindObjectsOfType<TovUnitColorable>()) {
        if (target->m_IsSelected) continue;  // the held block bobs: its outline has no fixed place
        ASSERT_TRUE(target->AniForFlower);
        auto* bloom = target->AniForFlower->GetComponent<content::FlowerBloom>();
        ASSERT_TRUE(bloom && target->ObjectForColorToBePainted);
        if (!bloom->head) {
            // Never bloomed: its flower's pieces are not even made yet, so nothing of it can show.
            EXPECT_FALSE(target->AniForFlower->GetBool("On"));
            EXPECT_FALSE(bloom->Bloom().activeSelf());
            EXPECT_TRUE(bloom->Bloom().children().empty());
            ++waiting;
            continue;
        }
        std::vector<platform::MeshRenderer*> renderers;
        bloom->head->GetComponentsInChildren<platform::MeshRenderer>(renderers);
        ASSERT_FALSE(renderers.empty());
        const platform::Color petal = renderers.front()->sharedMaterial->mainColor;

        // From just above the block's outline up to well over the flower's head.
        const float outline = model.ScreenTop(*target->ObjectForColorToBePainted);
        const int hx = model.Pixel(bloom->head->transform().position()).first;
        const int top = 720 - 1 - static_cast<int>(outline) - 3;
        int matches = 0;
        for (int y = std::max(0, top - 30); y < top; ++y)
            for (int x = std::max(0, hx - 18); x <= std::min(image.width - 1, hx + 18); ++x)
                if (Shows(image.At(x, y), petal)) ++matches;
        const bool on = target->AniForFlower->GetBool("On");
        SCOPED_TRACE(std::string(UnitColorName(target->UnitInfo.UnitColor)) + " target at (" +
                     std::to_string(target->PosInGrid.x) + "," + std::to_string(target->PosInGrid.y) + ")");
        if (on) {
            ++bloomed;
            EXPECT_GE(matches, 80) << "no flower above the block";
        } else {
            ++waiting;
            EXPECT_LT(matches, 5) << "a waiting target shows a flower";
        }
    }
    EXPECT_GE(bloomed, 3);
    EXPECT_GE(waiting, 1);
}

TEST(EndToEnd, ShowcaseFlagIsListedInTheUsage) {
    REQUIRE_TOOL(e2e::HaveXvfb(), "xvfb-run is not installed");
    ASSERT_EQ(e2e::RunGame("--help"), 0);
    std::ifstream in(e2e::LastRunLog());
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("--showcase"), std::string::npos) << text;
}

}  // namespace
#endif
