// Colour-blind mode on every shipped stage, as the game loads it: every
// colour the player needs to read (what each source gives, what each target
// wants, every painted cell, every ray) carries its symbol, inside the
// stage's view.
#include <gtest/gtest.h>

#include <string>

#include "content/ColorSymbols.h"
#include "grid/TovBlendingSystem.h"
#include "grid/TovBlendingTile.h"
#include "grid/TovColorRay.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Renderers.h"
#include "rules/TovUnitKindTraits.h"
#include "tests/app/GameFlowFixture.h"
#include "ui/TovPlayerSettings.h"
#include "units/TovUnitColorRay.h"

using namespace gameflow;

namespace {

using C = eUnitColor;
using content::ColorSymbolMark;

// Plays through the stages in the build's data folder with colour-blind mode on and checks the
// symbols against the live board. Each stage is loaded and stepped. Then the colours held by
// units, rays and cells are compared with the marks the engine finds, and each showing mark is
// projected through the main camera. Showing ties a mark to its owner by walking up the parents,
// and OnScreen does the projection. The running totals are checked last, so a run that found
// nothing to check fails.
class ColorSymbolStages : public GameFlow {
protected:
    // The symbols on or under `object` showing `color` (on the unit itself,
    // not at its rays' ends, unless `object` is the ray).
    int Showing(const platform::GameObject& object, C color) {
        int n = 0;
        for (ColorSymbolMark* mark : host.engine().FindObjectsOfType<ColorSymbolMark>()) {
            // A mark that shows nothing reports None, so callers rule out None before asking.
            if (mark->shownColor() != color) continue;
            for (const platform::GameObject* o = &mark->gameObject(); o; o = o->parent()) {
                // The walk stops at a ray that is not `object` itself, so a ray's symbol never
                // counts for its source. A blue source with one blue ray gives 1 for the unit and
                // 1 for the ray; without this stop, the ray's symbol could hide a missing one on
                // the unit.
                if (o != &object && o->GetComponent<TovColorRay>()) break;
                if (o == &object) {
                    ++n;
                    break;
                }
            }
        }
        return n;
    }
    bool OnScreen(const ColorSymbolMark& mark) {
        platform::Camera* camera = platform::Camera::Main(host.engine());
        if (!camera) return false;
        const platform::GameObject* symbol = mark.symbolObject();
        if (!symbol) return false;
        const auto p = camera->WorldToScreenPoint(symbol->transform().position());
        const platform::Screen& screen = host.engine().screen();
        // A point behind the camera can still project inside the screen rectangle, hence the depth
        // test.
        return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= screen.width && p.y <= screen.height;
    }
};

TEST_F(ColorSymbolStages, EveryColourOnEveryShippedStageCarriesItsSymbolInColourBlindMode) {
    const fs::path shipped = fs::path(BLOOMLIGHT_BINARY_DIR) / "data" / "StreamingAssets";
    // Counting stops at the first gap in the numbering: with stages 1, 2 and 4 present, count is
    // 2.
    int count = 0;
    while (fs::exists(shipped / ("Stage_" + std::to_string(count + 1) + ".tvp"))) ++count;
    ASSERT_GT(count, 0) << "no shipped stages in " << shipped;
    host.engine().application().streamingAssetsPath = shipped.string();
    // The mode and the asset path are both set before Start, so every stage loads with symbols
    // already on.
    host.engine().prefs().SetInt(player_settings::kColorBlindKey, 1);
    Start(count);
    for (int n = 1; n <= count; ++n) gm->StageManager->GetStageInfo(n)->IsClear = true;
    int unitsChecked = 0, tilesChecked = 0, raysChecked = 0;
    for (int n = 1; n <= count; ++n) {
        SCOPED_TRACE("stage " + std::to_string(n));
        gm->GoToStage(nullptr, n);
        // The marks are read only after a frame has run on the newly loaded stage.
        host.Step();
        for (const auto& unit : TovUnitManager::Instance->GetUnitList()) {
            if (!unit) continue;
            const TovUnitInfo& info = unit->UnitInfo;
            const bool ownColour = info.UnitType == eUnitType::ColorSpread || info.UnitType == eUnitType::ColorRay ||
                                   info.UnitType == eUnitType::ColorChange || info.UnitType == eUnitType::GrowSpread ||
                                   info.UnitType == eUnitType::Colorable;
            if (ownColour && info.UnitColor != C::None) {
                ++unitsChecked;
                // A unit needs at least one symbol, while rays and cells below must have exactly
                // one, so a duplicate there fails too.
                EXPECT_GE(Showing(unit->gameObject(), info.UnitColor), 1)
                    << UnitTypeName(info.UnitType) << " at " << unit->PosInGrid.x << "," << unit->PosInGrid.y << " wants or gives "
                    << UnitColorName(info.UnitColor) << " without its symbol";
            }
            // Every drawn ray shows its colour near its end.
            if (auto* source = dynamic_cast<TovUnitColorRay*>(unit.get()))
                for (const auto& ray : source->Rays)
                    if (ray && ray->ColorRays && ray->ColorRays->points.size() >= 2 && ray->RayColor != C::None) {
                        ++raysChecked;
                        EXPECT_EQ(Showing(ray->gameObject(), ray->RayColor), 1)
                            << "a " << UnitColorName(ray->RayColor) << " ray without its symbol";
                    }
        }
        // Every painted cell the player can see shows its colour's symbol.
        TovBlendingSystem& layer = *grid->BlendingSystem;
        for (int y = 0; y < layer.SizeY(); ++y)
            for (int x = 0; x < layer.SizeX(); ++x) {
                TovBlendingTile* tile = layer.Tile({x, y});
                // White counts as unpainted here, like None, and needs no symbol.
                if (!tile || tile->Color == C::None || tile->Color == C::White) continue;
                ++tilesChecked;
                EXPECT_EQ(Showing(tile->gameObject(), tile->Color), 1)
                    << "cell " << x << "," << y << " painted " << UnitColorName(tile->Color) << " without its symbol";
            }
        // This covers every showing mark in the engine, whatever its owner. Marks showing None are
        // skipped because they may have no symbol object, which OnScreen reports as false.
        for (ColorSymbolMark* mark : host.engine().FindObjectsOfType<ColorSymbolMark>())
            if (mark->shownColor() != C::None) {
                EXPECT_TRUE(OnScreen(*mark)) << "a symbol outside the stage's view";
            }
    }
    // Totals span all stages: with 10 stages, at least 11 units and 11 cells must have been
    // checked, but a single ray is enough.
    EXPECT_GT(unitsChecked, count);
    EXPECT_GT(tilesChecked, count);
    EXPECT_GT(raysChecked, 0);
}

}  // namespace
