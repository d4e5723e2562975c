#include <gtest/gtest.h>

#include "tests/units/PuzzleBoardFixture.h"

using namespace testboard;
using C = eUnitColor;
using platform::Vector3;

namespace {

class PickingPlane : public PuzzleBoard {
protected:
    TovPickingPlane& plane() { return *grid->PickingPlane; }
    int LiveUnits() const { return factory->m_UnitCountInfo.GetUnitCountAll(); }
};

}  // namespace

TEST_F(PickingPlane, WorldPointsMapToCellsByTruncationTowardZero) {
    struct Case {
        Vector3 world;
        TovPoint2D cell;
        bool onBoard;
    } cases[] = {
        {{3.7f, 0.2f, 9.99f}, {3, 9}, true},  {{-0.5f, 0, 0.5f}, {0, 0}, true},
        {{-1.5f, 0, 0}, {-1, 0}, false},       {{10.2f, 0, 4}, {10, 4}, false},
        {{0, 0, 0}, {0, 0}, true},             {{9.999f, 5, 9.999f}, {9, 9}, true},
        {{4, 0, -0.99f}, {4, 0}, true},        {{4, 0, -1.0f}, {4, -1}, false},
        {{1e30f, 0, 2}, {INT32_MAX, 2}, false}, {{std::nanf(""), 0, 2}, {INT32_MIN, 2}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plane().GetMainGridPos(c.world), c.cell) << c.world.x << "," << c.world.z;
        plane().CreateUnit_Editor(c.world, Spread(C::Red));
        EXPECT_EQ(grid->CheckUnit(c.cell), c.onBoard);
    }
    EXPECT_EQ(LiveUnits(), 4);  // (0, 0) was picked twice; the second replaced the first
    EXPECT_EQ(plane().GetUnitPosInGridPos({0, 0}), (Vector3{0.5f, 0, 0.5f}));
    EXPECT_EQ(plane().GetUnitPosInGridPos({9, 9}), (Vector3{9.5f, 0, 9.5f}));
}

TEST_F(PickingPlane, TheDebugPanelFollowsThePickedCellOnTheBoardOnly) {
    EXPECT_EQ(plane().SetMainDebugPanel({6.2f, 0, 1.9f}), TovPoint2D(6, 1));
    EXPECT_EQ(grid->GridMarker->transform().localPosition, (Vector3{6.5f, 0.31f, 1.5f}));
    EXPECT_EQ(plane().SetMainDebugPanel({-3, 0, 1}), TovPoint2D(-3, 1));
    EXPECT_TRUE(host.LogContains("Range out x / y : -3/1"));
    EXPECT_EQ(grid->GridMarker->transform().localPosition, (Vector3{6.5f, 0.31f, 1.5f}));
}

TEST_F(PickingPlane, CreationPlacesTheUnitUnderTheGridAtItsCellCentre) {
    TovUnit* unit = Create(7, 2, Spread(C::Green));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->gameObject().parent(), &grid->gameObject());
    EXPECT_EQ(unit->transform().localPosition, (Vector3{7.5f, 0, 2.5f}));
    EXPECT_EQ(unit->PosInGrid, TovPoint2D(7, 2));
    EXPECT_EQ(grid->GetUnit({7, 2}), unit);
}

TEST_F(PickingPlane, UnforcedCreationIntoAnOccupiedCellChangesNothing) {
    TovUnit* first = Create(3, 3, Spread(C::Red));
    const int serial = factory->m_UnitUniqueIndexCount;
    EXPECT_EQ(plane().CreateUnitToGrid({3, 3}, Target(C::Red)), nullptr);
    EXPECT_EQ(plane().CreateUnit_MainGrid_Force({3, 3}, Target(C::Red), false), nullptr);
    plane().CreateUnit_GridPos({3, 3}, Target(C::Red));
    EXPECT_EQ(grid->GetUnit({3, 3}), first);
    EXPECT_EQ(factory->m_UnitUniqueIndexCount, serial);
    EXPECT_EQ(factory->GetUnitList().size(), 1u);
    EXPECT_EQ(factory->GetUnitCount(eUnitType::Colorable), 0);
}

TEST_F(PickingPlane, ForcedCreationReplacesTheOccupant) {
    TovUnit* first = Create(3, 3, Spread(C::Red));
    plane().CreateUnit_Internal({3, 3}, Target(C::Red));
    EXPECT_FALSE(first->IsAlive());
    EXPECT_EQ(grid->GetUnitType({3, 3}), eUnitType::Colorable);
    EXPECT_EQ(factory->GetUnitList().size(), 1u);
    EXPECT_EQ(factory->GetUnitCount(eUnitType::ColorSpread), 0);
    // Outside the board nothing is removed or created, forced or not.
    EXPECT_EQ(plane().CreateUnit_MainGrid_Force({10, 3}, Spread(C::Red), true), nullptr);
    EXPECT_EQ(plane().CreateUnit_MainGrid_Force({-1, -1}, Spread(C::Red), true), nullptr);
    EXPECT_EQ(LiveUnits(), 1);
}

TEST_F(PickingPlane, BlockPlacementIsClippedToTheBoard) {
    struct Case {
        Vector3 picked;
        int sizeX, sizeY;
        std::vector<TovPoint2D> filled;
    } cases[] = {
        {{8.5f, 0, 8.5f}, 3, 2, {{8, 8}, {9, 8}, {8, 9}, {9, 9}}},
        {{-1.5f, 0, 0.5f}, 3, 1, {{0, 0}, {1, 0}}},  // starts off the board at x = -1
        {{4.5f, 0, 4.5f}, 0, 5, {}},
        {{4.5f, 0, 4.5f}, -2, -2, {}},
        {{5.5f, 0, 9.5f}, 1, 1000000000, {{5, 9}}},  // a huge block must not stall
        {{-5.5f, 0, -5.5f}, 7, 7, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},  // cells -5 .. 1
    };
    for (const auto& c : cases) {
        factory->RemoveAllUnit();
        plane().CreateUnit_Editor(c.picked, Spread(C::Blue), c.sizeX, c.sizeY);
        EXPECT_EQ(LiveUnits(), static_cast<int>(c.filled.size())) << c.picked.x << " " << c.sizeX << "x" << c.sizeY;
        for (TovPoint2D cell : c.filled) EXPECT_TRUE(grid->CheckUnit(cell)) << cell.x << "," << cell.y;
    }
    // Each unit of a block owns its own description.
    factory->RemoveAllUnit();
    plane().CreateUnit_Editor({1.5f, 0, 1.5f}, Ray(C::Red, {eUnitDirection::Left}), 2, 1);
    grid->GetUnit({1, 1})->UnitInfo.RayDirs[0] = eUnitDirection::Top;
    EXPECT_EQ(grid->GetUnit({2, 1})->UnitInfo.RayDirs[0], eUnitDirection::Left);
}

TEST_F(PickingPlane, WithoutAFactoryNothingIsCreated) {
    host.engine().Destroy(&factory->gameObject());
    EXPECT_EQ(plane().CreateUnitToGrid({1, 1}, Spread(C::Red)), nullptr);
    EXPECT_TRUE(host.LogContains("TovUnitManager is missing: no unit can be created"));
    EXPECT_FALSE(grid->CheckUnit({1, 1}));
}
