#include <gtest/gtest.h>

#include "content/Board.h"
#include "content/BoardTemplates.h"
#include "grid/TovGrid.h"
#include "platform/headless/HeadlessHost.h"
#include "units/TovUnit.h"

using platform::Vector3;

namespace {

// A target stand-in: checkable, with a chosen answer, counting the questions.
class FakeTarget : public TovUnit {
public:
    bool answer = true;
    int asked = 0;
    bool IsCheckable() override { return true; }
    bool CheckState(TovGrid&) override {
        ++asked;
        return answer;
    }
};

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        content::RegisterGridPanelTemplate(host.engine());
        content::RegisterBlendingTileTemplate(host.engine());
        grid = content::BuildBoard(host.engine());
        grid->InitializeGrid(10);
    }
    template <class T = TovUnit>
    T* Unit(eUnitType type = eUnitType::ColorSpread) {
        auto* unit = host.engine().CreateObject("unit", &grid->gameObject())->AddComponent<T>();
        unit->UnitInfo.UnitType = type;
        return unit;
    }
    template <class T = TovUnit>
    T* Place(int x, int y, eUnitType type = eUnitType::ColorSpread) {
        T* unit = Unit<T>(type);
        EXPECT_TRUE(grid->SetUnitToGrid({x, y}, unit));
        return unit;
    }

    platform::HeadlessHost host;
    TovGrid* grid = nullptr;
};

}  // namespace

TEST_F(GridTest, InitializeBuildsTheBoardTilesAndMarker) {
    EXPECT_EQ(grid->GridSizeX, 10);
    EXPECT_EQ(grid->GridSizeY, 10);
    ASSERT_TRUE(grid->GridMarker);
    EXPECT_EQ(grid->GridMarker->gameObject().parent(), grid->Anchor_GridMarker.get());
    auto* tile = grid->BlendingSystem->Tile({9, 9});
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->PosInGrid, TovPoint2D(9, 9));
    EXPECT_EQ(tile->transform().localPosition, (Vector3{9.5f, 0, 9.5f}));
    EXPECT_TRUE(host.LogContains("Initialize_GridData\nDimension 0 : 10 / Dimension 1 : 10"));
    // The plane covers the board: centred on (5, y, 5) at a tenth of its size per cell.
    EXPECT_EQ(grid->PickingPlane->transform().localPosition.x, 5.0f);
    EXPECT_EQ(grid->PickingPlane->transform().localScale, (Vector3{1, 1, 1}));
}

TEST_F(GridTest, QueriesAnswerNothingOutsideTheBoard) {
    Place(0, 0, eUnitType::Reflector)->UnitInfo.UnitColor = eUnitColor::Blue;
    for (TovPoint2D outside : {TovPoint2D(-1, 0), TovPoint2D(0, -1), TovPoint2D(10, 0), TovPoint2D(0, 10)}) {
        EXPECT_FALSE(grid->CheckMainGridRange(outside));
        EXPECT_EQ(grid->GetUnit(outside), nullptr);
        EXPECT_EQ(grid->GetUnitType(outside), eUnitType::None);
        EXPECT_FALSE(grid->SetGrid(outside, Unit(), true));
    }
    EXPECT_EQ(grid->GetUnitType({0, 0}), eUnitType::Reflector);
    EXPECT_EQ(grid->GetUnitColor({0, 0}), eUnitColor::Blue);
    EXPECT_TRUE(grid->Check_Left({1, 0}));
    EXPECT_TRUE(grid->Check_Bottom({0, 1}));
    EXPECT_FALSE(grid->Check_Right({0, 0}));
    EXPECT_FALSE(grid->Check_Top({0, 0}));
}

TEST_F(GridTest, OccupiedCellsRefuseUnlessForcedAndDestroyedUnitsCountAsEmpty) {
    TovUnit* first = Place(4, 4);
    TovUnit* second = Unit();
    second->PosInGrid = {7, 7};
    EXPECT_FALSE(grid->SetUnitToGrid({4, 4}, second));
    EXPECT_EQ(grid->GetUnit({4, 4}), first);
    EXPECT_EQ(second->PosInGrid, TovPoint2D(7, 7));
    EXPECT_FALSE(grid->SetGrid({4, 4}, second, false));
    EXPECT_TRUE(grid->SetGrid({4, 4}, second, true));
    EXPECT_EQ(grid->GetUnit({4, 4}), second);
    EXPECT_EQ(second->PosInGrid, TovPoint2D(4, 4));

    host.engine().Destroy(&second->gameObject());
    EXPECT_EQ(grid->GetUnit({4, 4}), nullptr);
    EXPECT_FALSE(grid->CheckUnit({4, 4}));
    EXPECT_TRUE(grid->SetGrid({4, 4}, first, false));
}

TEST_F(GridTest, CompletionNeedsATargetAndAsksEveryTarget) {
    grid->CheckAllUnitComplete();
    EXPECT_FALSE(grid->IsColorableExist);
    EXPECT_FALSE(grid->IsCompleteAllUnits);

    Place(2, 2);  // a source alone never completes a stage
    grid->CheckAllUnitComplete();
    EXPECT_FALSE(grid->IsColorableExist);
    EXPECT_FALSE(grid->IsCompleteAllUnits);

    auto* unhappy = Place<FakeTarget>(1, 0, eUnitType::Colorable);
    auto* happy = Place<FakeTarget>(5, 5, eUnitType::Colorable);
    unhappy->answer = false;
    grid->CheckAllUnitComplete();
    EXPECT_TRUE(grid->IsColorableExist);
    EXPECT_FALSE(grid->IsCompleteAllUnits);
    EXPECT_EQ(unhappy->asked, 1);
    EXPECT_EQ(happy->asked, 1);  // asked after the first failure too

    unhappy->answer = true;
    grid->CheckAllUnitComplete();
    EXPECT_TRUE(grid->IsCompleteAllUnits);

    host.engine().Destroy(&unhappy->gameObject());
    happy->answer = false;
    grid->CheckAllUnitComplete();
    EXPECT_FALSE(grid->IsCompleteAllUnits);
    EXPECT_EQ(happy->asked, 3);
    grid->ResetGame();
    EXPECT_FALSE(grid->IsColorableExist);
}

TEST_F(GridTest, SwapExchangesCellsPositionsAndPlaces) {
    TovUnit* a = Place(2, 3);
    TovUnit* b = Place(5, 3);
    grid->SwapUnit(a, b);
    EXPECT_EQ(grid->GetUnit({2, 3}), b);
    EXPECT_EQ(grid->GetUnit({5, 3}), a);
    EXPECT_EQ(a->PosInGrid, TovPoint2D(5, 3));
    EXPECT_EQ(b->PosInGrid, TovPoint2D(2, 3));
    EXPECT_EQ(a->transform().localPosition, (Vector3{5.5f, 0, 3.5f}));
    EXPECT_EQ(b->transform().localPosition, (Vector3{2.5f, 0, 3.5f}));

    // A destroyed partner leaves the board as it was.
    host.engine().Destroy(&b->gameObject());
    grid->SwapUnit(a, b);
    EXPECT_EQ(grid->GetUnit({5, 3}), a);
    grid->SwapUnit(a, nullptr);
    EXPECT_EQ(a->PosInGrid, TovPoint2D(5, 3));
}

TEST_F(GridTest, ShiftsMoveReferencesOnlyAndKeepTheVacatedEdge) {
    struct Case {
        const char* name;
        void (*shift)(TovGrid&);
        TovPoint2D from, to, lostAt;  // `from` is the vacated edge; the unit at `lostAt` falls off
    } cases[] = {
        {"right", [](TovGrid& g) { g.ShiftAllUnitToRight(); }, {0, 4}, {1, 4}, {9, 4}},
        {"up", [](TovGrid& g) { g.ShiftAllUnitToUp(); }, {4, 0}, {4, 1}, {4, 9}},
        {"left", [](TovGrid& g) { g.ShiftAllUnitToLeft(); }, {9, 4}, {8, 4}, {0, 4}},
        {"down", [](TovGrid& g) { g.ShiftAllUnitToDown(); }, {4, 9}, {4, 8}, {4, 0}},
    };
    for (const auto& c : cases) {
        grid->InitializeGrid(10);
        TovUnit* mover = Place(c.from.x, c.from.y);
        TovUnit* lost = Place(c.lostAt.x, c.lostAt.y);
        c.shift(*grid);
        EXPECT_EQ(grid->GetUnit(c.to), mover) << c.name;
        EXPECT_EQ(grid->GetUnit(c.from), mover) << c.name;  // now referenced twice
        EXPECT_EQ(mover->PosInGrid, c.from) << c.name;
        int references = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) references += grid->GetUnit({x, y}) == lost;
        EXPECT_EQ(references, 0) << c.name;
    }
}

TEST_F(GridTest, MarkerMovesInsideTheBoardAndReportsCellsOutside) {
    EXPECT_TRUE(grid->SetMainMarker({3, 7}));
    EXPECT_EQ(grid->GridMarker->transform().localPosition, (Vector3{3.5f, 0.31f, 7.5f}));
    host.ClearLog();
    EXPECT_FALSE(grid->SetMainMarker({-1, 0}));
    ASSERT_FALSE(host.logLines().empty());
    EXPECT_EQ(host.logLines().back(), "Range out x / y : -1/0");
    EXPECT_EQ(grid->GridMarker->transform().localPosition, (Vector3{3.5f, 0.31f, 7.5f}));
}

TEST_F(GridTest, PickingPlaneShowsAndHidesWithItsMarker) {
    grid->ShowPickingPlane(false);
    EXPECT_FALSE(grid->IsPickingPlaneShow);
    EXPECT_FALSE(grid->GridMarker->gameObject().activeSelf());
    grid->TogglePickingPlaneShow();
    EXPECT_TRUE(grid->IsPickingPlaneShow);
    EXPECT_TRUE(grid->GridMarker->gameObject().activeSelf());
}

TEST_F(GridTest, GhostsOfDestroyedUnitsAreSkipped) {
    TovUnit* movable = Place(1, 1);
    movable->UnitInfo.IsMovable = true;
    movable->GhostForMove = host.engine().CreateObject("ghost", &movable->gameObject());
    TovUnit* gone = Place(2, 2);
    host.engine().Destroy(&gone->gameObject());
    grid->ShowDisableBlocks(true);
    EXPECT_TRUE(movable->GhostForMove.IfMade()->activeSelf());
    grid->ShowDisableBlocks(false);
    EXPECT_FALSE(movable->GhostForMove.IfMade()->activeSelf());
}
