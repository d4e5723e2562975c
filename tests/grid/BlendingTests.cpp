#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "grid/TovLineUVAni.h"
#include "tests/units/PuzzleBoardFixture.h"

using namespace testboard;
using D = eUnitDirection;
using C = eUnitColor;
using platform::Vector3;

namespace {

class Blending : public PuzzleBoard {
protected:
    TovUnitColorRay* PlaceRay(int x, int y, C color, D direction) {
        return CreateAs<TovUnitColorRay>(x, y, Ray(color, {direction, D::None, D::None, D::None}));
    }
    static std::vector<TovPoint2D> Cells(const TovUnitColorRay* source, int k = 0) {
        return source->Rays[static_cast<size_t>(k)]->RayPosInGrid;
    }
    // Whatever the board went through, it shows what a fresh rebuild of its
    // units makes: every tile, every ray source's lines, every target's
    // bloom and quadrants, and the verdict.
    void ExpectShowsAFreshRebuild() const {
        const TovRulesBoard board = grid->RulesBoard();
        const TovColorLayer layer = rules::Blend(board);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                const TovBlendingTile& tile = TileAt(x, y);
                const TovLayerTile& cell = layer.Tile({x, y});
                EXPECT_EQ(tile.Color, cell.Color) << x << "," << y;
                EXPECT_EQ(tile.IsBlocked, cell.IsBlocked) << x << "," << y;
                EXPECT_EQ(tile.IsColorizeAndBlock, cell.IsColorizeAndBlock) << x << "," << y;
                EXPECT_EQ(tile.ReflectDir, cell.ReflectDir) << x << "," << y;
                for (size_t s = 0; s < 4; ++s) EXPECT_EQ(tile.EffectedColors[s].Color, cell.Slots[s]) << x << "," << y;
            }
        for (const TovRayTrace& trace : layer.Rays) {
            auto* source = dynamic_cast<TovUnitColorRay*>(grid->GetUnit(trace.source));
            ASSERT_NE(source, nullptr) << "ray source at " << trace.source.x << "," << trace.source.y;
            const TovColorRay& line = *source->Rays[static_cast<size_t>(trace.rayIndex)];
            EXPECT_EQ(line.RayPosInGrid, trace.points) << "ray " << trace.rayIndex;
            EXPECT_EQ(line.ColorRays->points.size(), trace.points.size()) << "ray " << trace.rayIndex;
            EXPECT_TRUE(line.IsLineSetUp()) << "ray " << trace.rayIndex;
        }
        auto shown = [](const platform::Ref<platform::GameObject>& piece) {
            return piece->GetComponent<platform::MeshRenderer>()->sharedMaterial;
        };
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                auto* target = dynamic_cast<TovUnitColorable*>(grid->GetUnit({x, y}));
                if (!target) continue;
                SCOPED_TRACE("target at " + CellName({x, y}));
                EXPECT_EQ(target->PrevCompleteState, rules::TargetSatisfied(target->UnitInfo.UnitColor, layer.GetColor({x, y})));
                EXPECT_EQ(shown(target->Blend_Top), materials->GetMaterial_Gradient(layer.GetColor_ByDirection({x, y}, D::Bottom)));
                EXPECT_EQ(shown(target->Blend_Left), materials->GetMaterial_Gradient(layer.GetColor_ByDirection({x, y}, D::Right)));
                EXPECT_EQ(shown(target->Blend_Right), materials->GetMaterial_Gradient(layer.GetColor_ByDirection({x, y}, D::Left)));
                EXPECT_EQ(shown(target->Blend_Bottom), materials->GetMaterial_Gradient(layer.GetColor_ByDirection({x, y}, D::Top)));
                EXPECT_EQ(shown(target->Blend_Result), materials->GetMaterial_GradientMain(layer.GetColor({x, y})));
            }
        EXPECT_EQ(grid->IsCompleteAllUnits, rules::CheckCompletion(board, layer).IsCompleteAllUnits);
    }
    // The cells of the board painted in `color`, in scan order.
    std::vector<TovPoint2D> CellsOf(C color) const {
        std::vector<TovPoint2D> found;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if (ColorAt(x, y) == color) found.emplace_back(x, y);
        return found;
    }
};

using Points = std::vector<TovPoint2D>;

}  // namespace

TEST(MixingRule, FullTableAndNonMixingColours) {
    const C mixable[] = {C::Red, C::Yellow, C::Green, C::Blue, C::Purple};
    const C table[5][5] = {
        {C::Red, C::Orange, C::Yellow, C::Purple, C::Magenta},
        {C::Orange, C::Yellow, C::Lime, C::Green, C::Red},
        {C::Yellow, C::Lime, C::Green, C::Emerald, C::Blue},
        {C::Purple, C::Green, C::Emerald, C::Blue, C::Marine},
        {C::Magenta, C::Red, C::Blue, C::Marine, C::Purple},
    };
    for (int t = 0; t < 5; ++t)
        for (int b = 0; b < 5; ++b)
            EXPECT_EQ(TovBlendingSystem::BlendingColor(mixable[t], mixable[b]), table[t][b])
                << UnitColorName(mixable[t]) << " + " << UnitColorName(mixable[b]);

    struct Case {
        C target, blend, result;
    } others[] = {
        {C::None, C::Orange, C::Orange},      {C::None, C::None, C::None},
        {C::Red, C::None, C::Red},            {C::Orange, C::Red, C::Orange},
        {C::Red, C::Orange, C::Red},          {C::Orange, C::Orange, C::Orange},
        {C::Transparent, C::Blue, C::Transparent}, {C::Blue, C::Transparent, C::Blue},
        {C::White, C::Red, C::White},         {C::Black, C::Yellow, C::Black},
        {C::Gray, C::Green, C::Gray},         {C::Reserved, C::Purple, C::Reserved},
        {C::Lime, C::Magenta, C::Lime},       {static_cast<C>(99), C::Red, static_cast<C>(99)},
    };
    for (const auto& c : others)
        EXPECT_EQ(TovBlendingSystem::BlendingColor(c.target, c.blend), c.result)
            << static_cast<int>(c.target) << " + " << static_cast<int>(c.blend);
}

TEST(MixingRule, ThreeArrivalsDependOnTheirOrder) {
    auto mix = [](std::initializer_list<C> arrivals) {
        C cell = C::None;
        for (C c : arrivals) cell = TovBlendingSystem::BlendingColor(cell, c);
        return cell;
    };
    EXPECT_EQ(mix({C::Red, C::Yellow, C::Blue}), C::Orange);
    EXPECT_EQ(mix({C::Blue, C::Red, C::Yellow}), C::Red);
    EXPECT_EQ(mix({C::Yellow, C::Blue, C::Red}), C::Yellow);  // green, then red: yellow
}

TEST_F(Blending, ThreeSpreadsMixOnOneCellInScanOrder) {
    struct Case {
        C first, second, third, result;  // emitted from (4,3), (3,4), (5,4) in scan order
    } cases[] = {{C::Red, C::Yellow, C::Blue, C::Orange}, {C::Blue, C::Red, C::Yellow, C::Red}};
    for (const auto& c : cases) {
        TovUnit* a = Create(4, 3, Spread(c.first));
        TovUnit* b = Create(3, 4, Spread(c.second));
        TovUnit* d = Create(5, 4, Spread(c.third));
        Rebuild();
        EXPECT_EQ(ColorAt(4, 4), c.result);
        EXPECT_EQ(grid->BlendingSystem->GetColor_ByDirection({4, 4}, D::Top), c.first);
        EXPECT_EQ(grid->BlendingSystem->GetColor_ByDirection({4, 4}, D::Right), c.second);
        EXPECT_EQ(grid->BlendingSystem->GetColor_ByDirection({4, 4}, D::Left), c.third);
        for (TovUnit* u : {a, b, d}) factory->RemoveUnit(u);
    }
}

TEST_F(Blending, SpreadsPaintTheirNeighboursAndTheirOwnTile) {
    struct Case {
        TovPoint2D at;
        Points painted;  // in scan order, without the spread's own cell
    } cases[] = {
        {{0, 0}, {{1, 0}, {0, 1}}},
        {{9, 9}, {{9, 8}, {8, 9}}},
        {{0, 5}, {{0, 4}, {1, 5}, {0, 6}}},
        {{5, 5}, {{5, 4}, {4, 5}, {6, 5}, {5, 6}}},
    };
    for (const auto& c : cases) {
        TovUnit* spread = Create(c.at.x, c.at.y, Spread(C::Purple));
        Rebuild();
        Points expected = c.painted;
        expected.push_back(c.at);
        std::sort(expected.begin(), expected.end(), [](TovPoint2D a, TovPoint2D b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
        EXPECT_EQ(CellsOf(C::Purple), expected) << c.at.x << "," << c.at.y;
        EXPECT_TRUE(TileAt(c.at.x, c.at.y).IsBlocked);
        factory->RemoveUnit(spread);
    }
}

TEST_F(Blending, TwoSpreadsMixBetweenThemAndSlotsKeepTheUnmixedArrivals) {
    Create(2, 2, Spread(C::Red));
    Create(4, 2, Spread(C::Yellow));
    Rebuild();
    EXPECT_EQ(ColorAt(3, 2), C::Orange);
    EXPECT_EQ(grid->BlendingSystem->GetColor_ByDirection({3, 2}, D::Left), C::Yellow);
    EXPECT_EQ(grid->BlendingSystem->GetColor_ByDirection({3, 2}, D::Right), C::Red);
    EXPECT_EQ(grid->BlendingSystem->GetColor_ByDirection({3, 2}, D::Top), C::None);
    EXPECT_EQ(grid->BlendingSystem->GetColor_ByDirection({3, 2}, D::End), C::None);
    EXPECT_EQ(grid->BlendingSystem->GetColor_ByDirection({30, 2}, D::Left), C::None);
    // The spreads' own tiles keep their colours: blocked cells are never mixed.
    EXPECT_EQ(ColorAt(2, 2), C::Red);
    EXPECT_EQ(ColorAt(4, 2), C::Yellow);
    EXPECT_EQ(ColorAt(-1, 2), C::None);
}

TEST_F(Blending, RaysAlongRowsAndColumnsEndAtTheBorder) {
    struct Case {
        TovPoint2D from;
        D direction;
        Points line;
        int paintedCells;
    } cases[] = {
        {{2, 3}, D::Right, {{2, 3}, {9, 3}}, 7},
        {{2, 3}, D::Left, {{2, 3}, {0, 3}}, 2},
        {{4, 0}, D::Top, {{4, 0}, {4, 9}}, 9},
        {{4, 7}, D::Bottom, {{4, 7}, {4, 0}}, 7},
        {{4, 9}, D::Top, {{4, 9}}, 0},  // starts at the border facing out
        {{0, 6}, D::Left, {{0, 6}}, 0},
        {{5, 5}, D::None, {}, 0},       // no direction: not even a point
        {{5, 5}, static_cast<D>(9), {}, 0},
    };
    for (const auto& c : cases) {
        TovUnitColorRay* ray = PlaceRay(c.from.x, c.from.y, C::Blue, c.direction);
        Rebuild();
        EXPECT_EQ(Cells(ray), c.line) << UnitDirectionName(c.direction) << " from " << c.from.x << "," << c.from.y;
        EXPECT_EQ(static_cast<int>(CellsOf(C::Blue).size()), c.paintedCells + 1);  // plus the source's own tile
        factory->RemoveUnit(ray);
    }
}

TEST_F(Blending, RayLinesSitOnCellCentresInTheDisplayColour) {
    TovUnitColorRay* ray = PlaceRay(2, 3, C::Blue, D::Right);
    Rebuild();
    platform::LineRenderer& line = *ray->Rays[0]->ColorRays;
    EXPECT_EQ(line.points, (std::vector<Vector3>{{2.5f, 0.65f, 3.5f}, {9.5f, 0.65f, 3.5f}}));
    EXPECT_EQ(line.startColor, (platform::Color{0, 0.807f, 0.996f, 1}));
    EXPECT_EQ(line.endColor, line.startColor);
    EXPECT_TRUE(ray->Rays[1]->ColorRays->points.empty());  // unused rays draw nothing

    // A block in the way: the next rebuild's line is shorter.
    Create(6, 3, Spread(C::Red));
    Rebuild();
    EXPECT_EQ(line.points, (std::vector<Vector3>{{2.5f, 0.65f, 3.5f}, {6.5f, 0.65f, 3.5f}}));
}

TEST_F(Blending, RaysStopOnSourcesAndSproutsUnpaintedAndOnTargetsPainted) {
    struct Case {
        TovUnitInfo obstacle;
        bool painted;
    } cases[] = {
        {Spread(C::Red), false},
        {Info(eUnitType::ColorChange, C::Red), false},
        {Ray(C::Red, {D::None, D::None, D::None, D::None}), false},
        {Info(eUnitType::MultipleColorSpread, C::Red), false},
        {Sprout(C::Red, 1, false), false},
        {Target(C::Green), true},
    };
    for (const auto& c : cases) {
        TovUnitColorRay* ray = PlaceRay(1, 5, C::Blue, D::Right);
        TovUnit* obstacle = Create(6, 5, c.obstacle);
        Rebuild();
        EXPECT_EQ(Cells(ray), (Points{{1, 5}, {6, 5}})) << UnitTypeName(c.obstacle.UnitType);
        EXPECT_EQ(ColorAt(6, 5) == C::Blue, c.painted) << UnitTypeName(c.obstacle.UnitType);
        EXPECT_NE(ColorAt(8, 5), C::Blue);  // nothing beyond the stop
        factory->RemoveUnit(ray);
        factory->RemoveUnit(obstacle);
    }
}

TEST_F(Blending, MirrorsTurnRaysByTheirDiagonal) {
    struct Case {
        TovPoint2D from;
        D direction;
        D mirror;  // mirror at (5, 5)
        Points line;
    } cases[] = {
        {{5, 1}, D::Top, D::Right, {{5, 1}, {5, 5}, {9, 5}}},
        {{5, 1}, D::Top, D::Left, {{5, 1}, {5, 5}, {0, 5}}},
        {{1, 5}, D::Right, D::Right, {{1, 5}, {5, 5}, {5, 9}}},
        {{1, 5}, D::Right, D::Left, {{1, 5}, {5, 5}, {5, 0}}},
        {{8, 5}, D::Left, D::Right, {{8, 5}, {5, 5}, {5, 0}}},
        {{8, 5}, D::Left, D::Left, {{8, 5}, {5, 5}, {5, 9}}},
        {{5, 8}, D::Bottom, D::Right, {{5, 8}, {5, 5}, {0, 5}}},
        {{5, 8}, D::Bottom, D::Left, {{5, 8}, {5, 5}, {9, 5}}},
        {{5, 1}, D::Top, D::Top, {{5, 1}, {5, 9}}},  // not a mirror setting: straight through
        {{5, 1}, D::Top, D::None, {{5, 1}, {5, 9}}},
    };
    for (const auto& c : cases) {
        TovUnitColorRay* ray = PlaceRay(c.from.x, c.from.y, C::Green, c.direction);
        TovUnit* mirror = Create(5, 5, Mirror(c.mirror));
        Rebuild();
        EXPECT_EQ(Cells(ray), c.line) << UnitDirectionName(c.direction) << " into " << UnitDirectionName(c.mirror);
        EXPECT_EQ(ColorAt(5, 5), C::Green);  // mirror cells are painted
        factory->RemoveUnit(ray);
        factory->RemoveUnit(mirror);
    }
}

TEST_F(Blending, AMirrorOnTheBorderTurningOutwardsEndsTheLineThere) {
    TovUnitColorRay* ray = PlaceRay(9, 1, C::Red, D::Top);
    Create(9, 6, Mirror(D::Right));  // Top turns Right: off the board
    Rebuild();
    EXPECT_EQ(Cells(ray), (Points{{9, 1}, {9, 6}}));
}

TEST_F(Blending, ARayFollowsAtMostTwentySegments) {
    // A staircase of 30 mirrors on a larger board: Right, Top, Right, Top, ...
    grid->InitializeGrid(32);
    TovUnitColorRay* ray = PlaceRay(0, 0, C::Yellow, D::Right);
    std::vector<TovPoint2D> mirrors;
    for (int k = 1; k <= 15; ++k) {
        mirrors.emplace_back(k, k - 1);
        mirrors.emplace_back(k, k);
    }
    for (TovPoint2D m : mirrors) Create(m.x, m.y, Mirror(D::Right));
    Rebuild();
    // The source and the first 19 mirrors start segments; the 20th turn ends the ray.
    Points expected{{0, 0}};
    expected.insert(expected.end(), mirrors.begin(), mirrors.begin() + 19);
    EXPECT_EQ(Cells(ray), expected);
    EXPECT_EQ(ColorAt(mirrors[19].x, mirrors[19].y), C::Yellow);  // painted, not recorded
    EXPECT_EQ(ColorAt(mirrors[20].x, mirrors[20].y), C::None);
    EXPECT_EQ(ColorAt(mirrors[18].x, mirrors[18].y), C::Yellow);
}

TEST_F(Blending, DisabledBlocksLetColourPass) {
    TovUnitColorRay* ray = PlaceRay(0, 2, C::Red, D::Right);
    Create(3, 2, Info(eUnitType::Disabled, C::None));
    Create(5, 1, Spread(C::Blue));  // paints (5, 2) ... unless blocked
    Create(5, 3, Info(eUnitType::Disabled, C::None));
    Create(6, 3, Spread(C::Yellow));  // paints the disabled (5, 3)
    Rebuild();
    EXPECT_EQ(Cells(ray), (Points{{0, 2}, {9, 2}}));
    EXPECT_EQ(ColorAt(3, 2), C::Red);
    EXPECT_EQ(ColorAt(5, 2), C::Purple);  // blue spread first, then the red ray
    EXPECT_EQ(ColorAt(5, 3), C::Yellow);
    EXPECT_FALSE(TileAt(3, 2).IsBlocked);
    EXPECT_FALSE(TileAt(3, 2).IsColorizeAndBlock);
}

TEST_F(Blending, SproutsBlockAndPaintAlongTheirAxisAtEveryStage) {
    struct Case {
        int stage;
        bool vertical;
    } cases[] = {{1, false}, {2, false}, {3, false}, {4, false}, {1, true}, {2, true}, {3, true}, {4, true}};
    for (const auto& c : cases) {
        TovUnit* sprout = Create(5, 5, Sprout(C::Blue, c.stage, c.vertical));
        Rebuild();
        const int d = c.stage;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                // Along the axis a = offset on it, s = offset across it.
                const int a = c.vertical ? y - 5 : x - 5;
                const int s = c.vertical ? x - 5 : y - 5;
                const bool plant = s == 0 && std::abs(a) <= d - 1;
                const bool side = std::abs(s) == 1 && std::abs(a) <= d - 1;
                const bool tip = s == 0 && std::abs(a) == d;
                EXPECT_EQ(TileAt(x, y).IsBlocked, plant) << "stage " << d << " at " << x << "," << y;
                EXPECT_EQ(ColorAt(x, y), side || tip ? C::Blue : C::None)
                    << "stage " << d << (c.vertical ? " vertical" : " horizontal") << " at " << x << "," << y;
            }
        }
        factory->RemoveUnit(sprout);
    }
}

TEST_F(Blending, SproutTipsAndSidesArriveFromTheirOwnDirections) {
    Create(5, 5, Sprout(C::Red, 3, true));
    Rebuild();
    EXPECT_EQ(grid->BlendingSystem->GetColor_ByDirection({5, 8}, D::Top), C::Red);
    EXPECT_EQ(grid->BlendingSystem->GetColor_ByDirection({5, 2}, D::Bottom), C::Red);
    EXPECT_EQ(grid->BlendingSystem->GetColor_ByDirection({4, 7}, D::Left), C::Red);
    EXPECT_EQ(grid->BlendingSystem->GetColor_ByDirection({6, 3}, D::Right), C::Red);
}

TEST_F(Blending, SproutsNearTheBorderAndDamagedStagesStayOnTheBoard) {
    Create(0, 0, Sprout(C::Green, 4, false));
    TovUnit* wild = Create(9, 9, Sprout(C::Green, 1, true));
    wild->UnitInfo.UnitDirection = static_cast<D>(2000000000);  // damaged stage value
    TovUnit* negative = Create(5, 5, Sprout(C::Green, 1, true));
    negative->UnitInfo.UnitDirection = static_cast<D>(-7);
    Rebuild();
    for (int x = 0; x <= 3; ++x) EXPECT_TRUE(TileAt(x, 0).IsBlocked) << x;
    EXPECT_EQ(ColorAt(4, 0), C::Green);  // the tip
    EXPECT_EQ(ColorAt(0, 1), C::Green);
    for (int y = 0; y < 10; ++y) EXPECT_TRUE(TileAt(9, y).IsBlocked) << y;  // the whole column
    EXPECT_TRUE(TileAt(5, 5).IsBlocked);
    EXPECT_EQ(ColorAt(5, 6), C::None);
}

TEST_F(Blending, WhereAPlantCoversAUnitTheLaterUnitInScanOrderDecides) {
    // The plant at (5,5) grows over (5,3)..(5,7). A mirror at (5,7) comes later in scan
    // order and re-opens its cell; a mirror at (5,3) comes earlier and is covered.
    Create(5, 5, Sprout(C::Red, 3, true));
    Create(5, 7, Mirror(D::Right));
    Create(5, 3, Mirror(D::Right));
    Rebuild();
    EXPECT_FALSE(TileAt(5, 7).IsBlocked);
    EXPECT_EQ(TileAt(5, 7).ReflectDir, D::Right);
    EXPECT_TRUE(TileAt(5, 3).IsBlocked);
    EXPECT_EQ(TileAt(5, 3).ReflectDir, D::None);
    // A target earlier in scan order than the plant covering it is blocked and stays unpainted.
    Create(4, 1, Target(C::Red));
    Create(4, 2, Sprout(C::Blue, 2, true));  // covers (4,1)..(4,3), comes after (4,1)
    Rebuild();
    EXPECT_TRUE(TileAt(4, 1).IsBlocked);
    EXPECT_EQ(ColorAt(4, 1), C::None);
}

TEST_F(Blending, RaysOfOneMultiColourSourceMixInRayIndexOrder) {
    TovUnitInfo info = Info(eUnitType::MultipleColorSpread, C::White);
    info.RayDirs = {D::Top, D::Right, D::None, D::None};
    info.MultipleColors = {C::Blue, C::Yellow, C::None, C::None};
    auto* multi = CreateAs<TovUnitMultipleColor>(2, 2, info);
    Create(2, 6, Mirror(D::Right));  // Top -> Right along row 6
    Create(6, 2, Mirror(D::Right));  // Right -> Top along column 6
    Rebuild();
    EXPECT_EQ(ColorAt(6, 6), C::Green);  // blue (ray 0) arrived first, then yellow
    EXPECT_EQ(grid->BlendingSystem->GetColor_ByDirection({6, 6}, D::Right), C::Blue);
    EXPECT_EQ(grid->BlendingSystem->GetColor_ByDirection({6, 6}, D::Top), C::Yellow);
    EXPECT_EQ(multi->Rays[0]->RayColor, C::Blue);
    EXPECT_EQ(multi->Rays[1]->RayColor, C::Yellow);
    EXPECT_EQ(multi->Rays[0]->ColorRays->startColor, TovUnitMaterialManager_Texture::ConvertEnumToColor(C::Blue));
    EXPECT_EQ(ColorAt(2, 2), C::White);  // the source's own tile gets its UnitColor
    EXPECT_FALSE(TileAt(2, 2).RendererForObject->enabled());  // ... and a White tile is hidden
    EXPECT_TRUE(TileAt(3, 3).RendererForObject->enabled());
}

TEST_F(Blending, EveryRebuildStartsFromAClearLayer) {
    TovUnit* spread = Create(3, 3, Spread(C::Green));
    TovUnitColorRay* ray = PlaceRay(0, 0, C::Red, D::Top);
    Rebuild();
    EXPECT_EQ(ColorAt(3, 4), C::Green);
    factory->RemoveUnit(spread);
    factory->RemoveUnit(ray);
    Rebuild();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(ColorAt(x, y), C::None);
            EXPECT_FALSE(TileAt(x, y).IsBlocked);
        }
}

TEST(RayTexture, ScrollsBackwardsAndWrapsAfterApplying) {
    platform::HeadlessHost host;
    platform::GameObject* object = host.engine().CreateObject("Ray");
    auto* line = object->AddComponent<platform::LineRenderer>();
    auto* scroller = object->AddComponent<TovLineUVAni>();
    scroller->MaterialForAni = std::make_shared<platform::Material>();
    scroller->LinesForAni.push_back(line);
    scroller->unitPerSec = 2;
    scroller->offsetX = -0.99f;
    scroller->Step(0.02f);
    // -1.01 applied (times 2), then wrapped to -0.01 for the next step.
    EXPECT_FLOAT_EQ(scroller->MaterialForAni->mainTextureOffset.x, -2.02f);
    EXPECT_FLOAT_EQ(line->textureOffset.x, -2.02f);
    EXPECT_NEAR(scroller->offsetX, -0.01f, 1e-6f);
    host.StepFrames(5);  // fixed steps move it on by themselves
    EXPECT_LT(scroller->offsetX, -0.01f);
}

TEST(BlendingWithoutTiles, ABoardWhoseTilesAreMissingStillRebuildsSafely) {
    platform::HeadlessHost host;
    content::RegisterUnitTemplates(host.engine());  // but no tile template
    host.engine().CreateObject("Managers")->AddComponent<TovUnitManager>();
    TovGrid* grid = content::BuildBoard(host.engine());
    grid->InitializeGrid(10);
    for (auto kind : {eUnitType::ColorRay, eUnitType::GrowSpread, eUnitType::Colorable})
        TovUnitManager::SetUnitColor(C::Red, kind);
    auto* ray = dynamic_cast<TovUnitColorRay*>(
        grid->PickingPlane->CreateUnitToGrid({1, 1}, Ray(C::Red, {D::Right, D::Top, D::None, D::None})));
    ASSERT_NE(ray, nullptr);
    grid->PickingPlane->CreateUnitToGrid({5, 5}, Sprout(C::Red, 3, true));
    grid->PickingPlane->CreateUnitToGrid({3, 3}, Target(C::Red));
    grid->WriteToBlendingSystem();
    grid->CheckAllUnitComplete();
    EXPECT_EQ(grid->BlendingSystem->GetColor({2, 1}), C::None);
    EXPECT_EQ(ray->Rays[0]->RayPosInGrid, (Points{{1, 1}, {9, 1}}));
    EXPECT_FALSE(grid->IsCompleteAllUnits);
}

// A swap is judged on the board after it: a target swapped onto the cell of
// the spread that paints red must not bloom there for a moment (with sound
// and burst) and wilt when the colours catch up.
TEST_F(Blending, ASwapOntoAPaintedCellPlaysNoPrematureBloom) {
    TovUnit* spread = Create(2, 2, Info(eUnitType::ColorSpread, C::Red, D::None, true));
    TovUnit* target = Create(7, 7, Info(eUnitType::Colorable, C::Red, D::None, true));
    ASSERT_TRUE(spread && target);
    Rebuild();
    ASSERT_EQ(ColorAt(2, 2), C::Red);
    ASSERT_EQ(BlockCompleteSounds(), 0);
    // What the play input does when both blocks have arrived.
    grid->SwapUnit(target, spread);
    EXPECT_FALSE(dynamic_cast<TovUnitColorable*>(target)->PrevCompleteState) << "bloomed on the old colours";
    Rebuild();
    EXPECT_EQ(BlockCompleteSounds(), 0);
    EXPECT_FALSE(dynamic_cast<TovUnitColorable*>(target)->PrevCompleteState);
    EXPECT_FALSE(grid->IsCompleteAllUnits);
}

// ... and a swap that does satisfy its target blooms it once, at the swap.
TEST_F(Blending, ASwapThatSatisfiesATargetBloomsItOnce) {
    Create(2, 2, Info(eUnitType::ColorSpread, C::Red, D::None));
    TovUnit* stone = Create(3, 2, Info(eUnitType::Disabled, C::None, D::None, true));
    TovUnit* target = Create(7, 7, Info(eUnitType::Colorable, C::Red, D::None, true));
    Rebuild();
    grid->SwapUnit(target, stone);
    EXPECT_TRUE(dynamic_cast<TovUnitColorable*>(target)->PrevCompleteState);
    EXPECT_TRUE(grid->IsCompleteAllUnits);
    Rebuild();
    EXPECT_EQ(BlockCompleteSounds(), 1);
}

// A rebuild writes only the tiles and lines that differ from what they show;
// whatever changed them in between, afterwards they show the rules' layer.
TEST_F(Blending, ARebuildAfterAnyChangeShowsTheWholeLayerAgain) {
    struct Case {
        const char* what;
        void (*change)(TovGrid& grid, TovUnitManager& factory, TovUnitColorRay& ray, TovUnit& spread);
    };
    const Case cases[] = {
        {"nothing", [](TovGrid&, TovUnitManager&, TovUnitColorRay&, TovUnit&) {}},
        {"one cell painted by hand",
         [](TovGrid& g, TovUnitManager&, TovUnitColorRay&, TovUnit&) {
             g.BlendingSystem->SetColorToBlendSystem({7, 7}, C::Blue, D::Left);
         }},
        {"the tiles reset", [](TovGrid& g, TovUnitManager&, TovUnitColorRay&, TovUnit&) { g.BlendingSystem->Reset(); }},
        {"a ray's lines emptied", [](TovGrid&, TovUnitManager&, TovUnitColorRay& ray, TovUnit&) { ray.ResetRays(); }},
        {"a line drawn elsewhere",
         [](TovGrid&, TovUnitManager&, TovUnitColorRay& ray, TovUnit&) { ray.Rays[0]->ColorRays->points.assign(1, {}); }},
        {"a unit removed", [](TovGrid&, TovUnitManager& f, TovUnitColorRay&, TovUnit& spread) { f.RemoveUnit(&spread); }},
        {"a cell emptied", [](TovGrid& g, TovUnitManager&, TovUnitColorRay&, TovUnit&) { g.SetGrid({5, 2}, nullptr, true); }},
        {"a unit turned", [](TovGrid&, TovUnitManager&, TovUnitColorRay& ray, TovUnit&) { ray.RotateToNextDirection(); }},
        {"a unit recoloured", [](TovGrid&, TovUnitManager&, TovUnitColorRay&, TovUnit& spread) { spread.SetColor(C::Yellow); }},
        {"two units swapped",
         [](TovGrid& g, TovUnitManager&, TovUnitColorRay& ray, TovUnit& spread) { g.SwapUnit(&ray, &spread); }},
        {"the target swapped into the ray",
         [](TovGrid& g, TovUnitManager&, TovUnitColorRay&, TovUnit&) { g.SwapUnit(g.GetUnit({3, 5}), g.GetUnit({5, 2})); }},
        {"the mirror turned", [](TovGrid& g, TovUnitManager&, TovUnitColorRay&, TovUnit&) { g.GetUnit({5, 2})->RotateToNextDirection(); }},
        {"the target recoloured to the rainbow",
         [](TovGrid& g, TovUnitManager&, TovUnitColorRay&, TovUnit&) { g.GetUnit({3, 5})->SetColor(C::Transparent); }},
        {"the target removed",
         [](TovGrid& g, TovUnitManager& f, TovUnitColorRay&, TovUnit&) { f.RemoveUnit(g.GetUnit({3, 5})); }},
        // A colour outside the table (a damaged file) takes the rules' whole rebuild, and back.
        {"a unit given a colour outside the table",
         [](TovGrid&, TovUnitManager&, TovUnitColorRay&, TovUnit& spread) { spread.SetColor(static_cast<C>(40)); }},
        {"a unit given a colour outside the table and a table colour again",
         [](TovGrid& g, TovUnitManager&, TovUnitColorRay&, TovUnit& spread) {
             spread.SetColor(static_cast<C>(40));
             g.WriteToBlendingSystem();
             spread.SetColor(C::Yellow);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        factory->RemoveAllUnit();
        TovUnitColorRay* ray = PlaceRay(1, 2, C::Red, D::Right);
        TovUnit* spread = Create(5, 5, Spread(C::Green));
        Create(5, 2, Mirror(D::Right));
        Create(3, 5, Target(C::Green));
        Rebuild();
        c.change(*grid, *factory, *ray, *spread);
        Rebuild();
        ExpectShowsAFreshRebuild();
    }
}

// A move writes exactly the tiles whose cell it changed (a tile written gets
// its cell back in PosInGrid), and a run of moves, painted cells going bare
// again among them, keeps showing what a fresh rebuild makes.
TEST_F(Blending, AMoveWritesOnlyTheTilesWhoseCellChanged) {
    PlaceRay(1, 2, C::Red, D::Right);
    Create(5, 2, Mirror(D::Right));
    Create(5, 5, Spread(C::Green));
    Create(3, 5, Target(C::Green));
    Create(7, 7, Sprout(C::Blue, 2, true));
    Create(2, 8, Target(C::Transparent));
    Rebuild();
    auto swap = [this](TovPoint2D a, TovPoint2D b) { return [this, a, b] { grid->SwapUnit(grid->GetUnit(a), grid->GetUnit(b)); }; };
    auto turn = [this](TovPoint2D p) {
        return [this, p] {
            grid->GetUnit(p)->RotateToNextDirection();
            Rebuild();
        };
    };
    const struct {
        const char* what;
        std::function<void()> move;
    } moves[] = {
        {"nothing moved", [this] { Rebuild(); }},
        {"the spread and the target swapped", swap({5, 5}, {3, 5})},
        {"and back", swap({5, 5}, {3, 5})},
        {"the mirror turned", turn({5, 2})},
        {"the mirror turned back", turn({5, 2})},
        {"the ray turned", turn({1, 2})},
        {"the ray and the sprout swapped", swap({1, 2}, {7, 7})},
        {"the rainbow target moved into the green", swap({2, 8}, {5, 6})},
        {"the spread moved off the rainbow", swap({5, 5}, {0, 0})},
        {"the ray moved beside the rainbow", swap({7, 7}, {2, 7})},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.what);
        const TovColorLayer before = rules::Blend(grid->RulesBoard());
        uint64_t writesBefore[10][10];
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                TileAt(x, y).PosInGrid = {-1, -1};
                writesBefore[x][y] = grid->BlendingSystem->TileWrites({x, y});
            }
        m.move();
        const TovColorLayer after = rules::Blend(grid->RulesBoard());
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                const bool changed = !(before.Tile({x, y}) == after.Tile({x, y}));
                const bool written = TileAt(x, y).PosInGrid == TovPoint2D(x, y);
                EXPECT_EQ(written, changed) << x << "," << y;
                // The number a target compares says the same.
                EXPECT_EQ(grid->BlendingSystem->TileWrites({x, y}) != writesBefore[x][y], changed) << x << "," << y;
                TileAt(x, y).PosInGrid = {x, y};
            }
        ExpectShowsAFreshRebuild();
    }
}

// A target whose tile no write reached since it last read it skips reading
// and showing it again. Whatever comes between two checks (moves, a cell
// painted by hand, the tiles reset, a target's materials given again, its
// body changed, its colour changed), every target shows what its tile
// shows, and after a rebuild everything shows a fresh rebuild.
TEST_F(Blending, RandomChangesKeepEveryTargetShowingItsOwnTile) {
    std::mt19937 random(20261225);
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const C colours[] = {C::Red, C::Yellow, C::Blue, C::Green, C::Purple, C::Orange, C::Transparent};
    auto colour = [&] { return colours[pick(0, 6)]; };
    auto direction = [&] { return static_cast<D>(pick(1, 4)); };
    auto targets = [this] {
        std::vector<TovUnitColorable*> found;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if (auto* target = dynamic_cast<TovUnitColorable*>(grid->GetUnit({x, y}))) found.push_back(target);
        return found;
    };
    auto units = [this] {
        std::vector<TovUnit*> found;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if (TovUnit* unit = grid->GetUnit({x, y})) found.push_back(unit);
        return found;
    };
    auto expectTargetsShowTheirTiles = [&] {
        const TovBlendingSystem& tiles = *grid->BlendingSystem;
        for (TovUnitColorable* target : targets()) {
            const TovPoint2D p = target->PosInGrid;
            SCOPED_TRACE("target at " + CellName(p));
            const C onCell = tiles.GetColor(p);
            EXPECT_EQ(target->PrevCompleteState, rules::TargetSatisfied(target->UnitInfo.UnitColor, onCell));
            EXPECT_EQ(MaterialOf(target->Blend_Top), materials->GetMaterial_Gradient(tiles.GetColor_ByDirection(p, D::Bottom)));
            EXPECT_EQ(MaterialOf(target->Blend_Left), materials->GetMaterial_Gradient(tiles.GetColor_ByDirection(p, D::Right)));
            EXPECT_EQ(MaterialOf(target->Blend_Right), materials->GetMaterial_Gradient(tiles.GetColor_ByDirection(p, D::Left)));
            EXPECT_EQ(MaterialOf(target->Blend_Bottom), materials->GetMaterial_Gradient(tiles.GetColor_ByDirection(p, D::Top)));
            EXPECT_EQ(MaterialOf(target->Blend_Result), materials->GetMaterial_GradientMain(onCell));
            if (target->UnitInfo.UnitColor != C::Transparent) continue;
            EXPECT_EQ(target->tempNowColor, onCell);
            EXPECT_EQ(MaterialOf(target->ObjectForColorToBePainted), materials->GetMaterial(onCell));
        }
    };
    for (int game = 0; game < 25; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        factory->RemoveAllUnit();
        auto place = [&](const TovUnitInfo& info) {
            for (int tries = 0; tries < 50; ++tries) {
                const int x = pick(0, 9), y = pick(0, 9);
                if (!grid->GetUnit({x, y})) return Create(x, y, info);
            }
            return static_cast<TovUnit*>(nullptr);
        };
        for (int i = pick(2, 5); i > 0; --i) place(Target(colour()));
        for (int i = pick(1, 3); i > 0; --i) place(Spread(colours[pick(0, 5)]));
        for (int i = pick(1, 3); i > 0; --i) place(Ray(colours[pick(0, 5)], {direction(), D::None, D::None, D::None}));
        for (int i = pick(0, 3); i > 0; --i) place(Mirror(pick(0, 1) ? D::Left : D::Right));
        if (pick(0, 1)) place(Sprout(colours[pick(0, 5)], pick(1, 2), pick(0, 1) == 1));
        Rebuild();
        bool tilesFresh = true;  // no hand paint or reset since the last rebuild
        for (int step = 0; step < 16; ++step) {
            const std::vector<TovUnit*> all = units();
            const std::vector<TovUnitColorable*> wanting = targets();
            TovUnit* any = all[static_cast<size_t>(pick(0, static_cast<int>(all.size()) - 1))];
            TovUnitColorable* target =
                wanting.empty() ? nullptr : wanting[static_cast<size_t>(pick(0, static_cast<int>(wanting.size()) - 1))];
            switch (pick(0, 8)) {
                case 0:
                    grid->SwapUnit(any, all[static_cast<size_t>(pick(0, static_cast<int>(all.size()) - 1))]);
                    tilesFresh = true;
                    break;
                case 1: any->RotateToNextDirection(), Rebuild(), tilesFresh = true; break;
                case 2: Rebuild(), tilesFresh = true; break;
                case 3:  // painted by hand, mostly onto a target's own cell
                    grid->BlendingSystem->SetColorToBlendSystem(
                        target && pick(0, 3) ? target->PosInGrid : TovPoint2D{pick(0, 9), pick(0, 9)}, colour(), direction());
                    grid->CheckAllUnitComplete();
                    tilesFresh = false;
                    break;
                case 4: grid->BlendingSystem->Reset(), grid->CheckAllUnitComplete(), tilesFresh = false; break;
                case 5:
                    if (target) target->SetMaterial();
                    grid->CheckAllUnitComplete();
                    break;
                case 6:
                    if (target) target->SetMovable(!target->UnitInfo.IsMovable);
                    grid->CheckAllUnitComplete();
                    break;
                case 7:
                    if (target) target->SetColor(colour());
                    Rebuild();
                    tilesFresh = true;
                    break;
                case 8:  // a second check with nothing in between
                    grid->CheckAllUnitComplete();
                    break;
            }
            SCOPED_TRACE("step " + std::to_string(step));
            expectTargetsShowTheirTiles();
            if (tilesFresh && !HasFailure()) ExpectShowsAFreshRebuild();
            if (HasFailure()) return;
        }
    }
}
