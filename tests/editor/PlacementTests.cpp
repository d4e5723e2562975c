// Painting units onto the board in the editor's create mode, through the
// picking plane's ray casts from real pointer positions.
#include <set>

#include "platform/UiRoot.h"
#include "platform/UiSprite.h"

#include "tests/editor/EditorFixture.h"

using namespace editortest;

TEST_F(Editor, AClickPaintsTheKindToCreateOnTheCellUnderThePointerInTheFactorysColour) {
    // The factory keeps one colour per kind, and that is what a new unit gets, not the colour in
    // the creation info.
    TovUnitManager::SetUnitColor(eUnitColor::Blue, eUnitType::ColorSpread);
    TovInput_Create::NowCreateUnitInfo.UnitColor = eUnitColor::Yellow;  // never used for new units
    ClickCell({3, 7});
    TovUnit* unit = At(3, 7);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->UnitInfo.UnitType, eUnitType::ColorSpread);
    EXPECT_EQ(unit->UnitInfo.UnitColor, eUnitColor::Blue);
    EXPECT_EQ(unit->PosInGrid, (TovPoint2D{3, 7}));
    EXPECT_EQ(OccupiedCells().size(), 1u);
    // The colour layer was rebuilt: the spread paints its neighbour.
    EXPECT_EQ(grid->BlendingSystem->GetColor({4, 7}), eUnitColor::Blue);
    // The selection side tracks the same cell, so the cursor stands where the unit was painted.
    EXPECT_EQ(select->m_CursorPos, (TovPoint2D{3, 7}));
}

TEST_F(Editor, ForcedPlacementOverAnOccupiedCellReplacesItsUnit) {
    // A different kind from the one about to be painted, so the kind as well as the index tells
    // the new unit from the old.
    TovUnit* old = Put({5, 5, eUnitType::Reflector, eUnitColor::Green, false, true, eUnitDirection::Left});
    ASSERT_NE(old, nullptr);
    // Copied now, because the old unit must not be read once it has been replaced.
    const int oldIndex = old->UniqueIndex;
    ClickCell({5, 5});
    TovUnit* now = At(5, 5);
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now->UniqueIndex, oldIndex);
    EXPECT_EQ(now->UnitInfo.UnitType, eUnitType::ColorSpread);
    EXPECT_EQ(LiveUnits(), 1u) << "the replaced unit must be gone from the factory";
    EXPECT_EQ(TovUnitManager::Instance->GetUnitCount(eUnitType::Reflector), 0);
}

TEST_F(Editor, HoldingStillRepaintsEveryFrameAndRecordsOneStepAtRelease) {
    const Vector2 p = CellPixel({2, 2});
    Press(p);
    // The press has already painted one unit. Three held frames add three more, which makes the
    // four indices expected below, each unit replacing the one before.
    std::set<int> indices{At(2, 2)->UniqueIndex};
    for (int i = 0; i < 3; ++i) {
        MoveTo(p);
        indices.insert(At(2, 2)->UniqueIndex);
    }
    // Painting alone records nothing; the undo step is taken when the button is released.
    EXPECT_EQ(HistoryCount(), 0u);
    Release(p);
    EXPECT_EQ(indices.size(), 4u) << "each held frame makes a new unit";
    EXPECT_EQ(LiveUnits(), 1u);
    EXPECT_EQ(HistoryCount(), 1u);
}

TEST_F(Editor, DraggingPaintsTheCellUnderThePointerInEachFrame) {
    Press(CellPixel({1, 4}));
    MoveTo(CellPixel({2, 4}));
    MoveTo(CellPixel({4, 4}));  // (3, 4) is crossed between two frames
    Release(CellPixel({4, 4}));
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{1, 4}, {2, 4}, {4, 4}}));
    // The whole drag is one step, so a single undo covers every cell it painted.
    EXPECT_EQ(HistoryCount(), 1u);
}

TEST_F(Editor, BlockPlacementGrowsTowardPlusXAndYAndIsClippedAtTheBoardsEdge) {
    struct Case {
        TovPoint2D cell;
        int sizeX, sizeY;
        std::vector<TovPoint2D> filled;  // y outer, x inner
    };
    // The board is 10 by 10, so a block from (8, 0) of size 3x2 keeps x = 8 and 9 and loses x =
    // 10. From (0, 9) a height of 4 leaves only row 9. The size of a million must still give just
    // the 4 x 4 = 16 cells from (6, 6) to (9, 9).
    const Case cases[] = {
        {{8, 0}, 3, 2, {{8, 0}, {9, 0}, {8, 1}, {9, 1}}},
        {{8, 8}, 3, 2, {{8, 8}, {9, 8}, {8, 9}, {9, 9}}},
        {{0, 9}, 2, 4, {{0, 9}, {1, 9}}},
        {{4, 4}, 1, 3, {{4, 4}, {4, 5}, {4, 6}}},
        {{6, 6}, 1000000, 1000000, {{6, 6}, {7, 6}, {8, 6}, {9, 6}, {6, 7}, {7, 7}, {8, 7}, {9, 7},
                                    {6, 8}, {7, 8}, {8, 8}, {9, 8}, {6, 9}, {7, 9}, {8, 9}, {9, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell.x) + "," + std::to_string(c.cell.y) + " size " + std::to_string(c.sizeX) +
                     "x" + std::to_string(c.sizeY));
        // Units left by the case before would be counted in this one.
        TovUnitManager::Instance->RemoveAllUnit();
        // Typed into the command bar's size fields: placement takes them on the press.
        bar->m_CreateSizeX->text = std::to_string(c.sizeX);
        bar->m_CreateSizeY->text = std::to_string(c.sizeY);
        ClickCell(c.cell);
        EXPECT_EQ(OccupiedCells(), c.filled);
        EXPECT_EQ(LiveUnits(), c.filled.size()) << "no unit may be left behind for a refused cell";
    }
}

TEST_F(Editor, AReleaseRecordsAStepEvenWhenNothingWasPainted) {
    // In create mode the release itself records the step, whether or not a cell was hit.
    host.Click(3, 3);  // a corner of the screen, off the board
    EXPECT_TRUE(OccupiedCells().empty());
    EXPECT_EQ(HistoryCount(), 1u);
}

TEST_F(Editor, NoPlacementOutsideTheCreateMode) {
    input->SetInputMode(eInputMode::eSelectUnit);
    ClickCell({1, 1});
    // Blocking is tried as well as select mode. In neither may the release record a step, unlike
    // the empty click in create mode.
    input->Block(true);
    ClickCell({2, 2});
    EXPECT_TRUE(OccupiedCells().empty());
    EXPECT_EQ(HistoryCount(), 0u);
}

TEST_F(Editor, ChosenKindsFaceTheirRememberedDirection) {
    TovUnitInfo reflector;
    reflector.UnitType = eUnitType::Reflector;
    reflector.UnitDirection = eUnitDirection::Left;
    reflector.IsRotatable = true;
    // Nothing remembered: the palette entry's direction.
    create->SelectUnit(reflector);
    // The saved directions are cleared before each test, so there is nothing yet to override the
    // entry's Left.
    EXPECT_EQ(TovInput_Create::NowCreateUnitInfo.UnitDirection, eUnitDirection::Left);
    EXPECT_TRUE(TovInput_Create::NowCreateUnitInfo.IsRotatable);

    // Turning a reflector in select mode remembers the way it now faces...
    TovUnit* placed = Put({6, 3, eUnitType::Reflector, eUnitColor::None, false, true, eUnitDirection::Left});
    input->SetInputMode(eInputMode::eSelectUnit);
    ASSERT_TRUE(select->SelectObject(placed));
    // Turning the unit also saves its new direction for its kind, which is what the next choice of
    // a reflector reads.
    bar->RotateSelectedObject();
    const eUnitDirection turned = placed->UnitInfo.UnitDirection;
    EXPECT_NE(turned, eUnitDirection::Left);
    EXPECT_EQ(TovInput_Create::GetDirection(eUnitType::Reflector), turned);
    // ...and only for its own kind.
    EXPECT_EQ(TovInput_Create::GetDirection(eUnitType::ColorRay), eUnitDirection::None);

    // So the next reflector faces that way, whatever the entry says; choosing switches to create mode.
    create->SelectUnit(reflector);
    EXPECT_EQ(TovInput_Create::NowCreateUnitInfo.UnitDirection, turned);
    EXPECT_EQ(input->NowInputMode, eInputMode::eCreateUnit);
    input->SaveDirection(eUnitType::Reflector, eUnitDirection::Bottom);
    // The saved direction is read when a kind is chosen, so the reflector has to be chosen again
    // for Bottom to take effect.
    create->SelectUnit(reflector);
    ClickCell({0, 0});
    ASSERT_NE(At(0, 0), nullptr);
    EXPECT_EQ(At(0, 0)->UnitInfo.UnitType, eUnitType::Reflector);
    EXPECT_EQ(At(0, 0)->UnitInfo.UnitDirection, eUnitDirection::Bottom);
}

TEST_F(Editor, ChoosingAKindKeepsTheRayChoicesAndStartUpKeepsWhatWasChosenBefore) {
    // Set by hand, as the ray toggles would. The entry chosen below has no ray directions of its
    // own and must not wipe these.
    TovInput_Create::NowCreateUnitInfo.RayDirs = {eUnitDirection::Top, eUnitDirection::None, eUnitDirection::None,
                                                  eUnitDirection::Bottom};
    TovInput_Create::NowCreateUnitInfo.IsMovable = true;
    TovUnitInfo ray;
    ray.UnitType = eUnitType::ColorRay;
    create->SelectUnit(ray);
    EXPECT_EQ(TovInput_Create::NowCreateUnitInfo.RayDirs[3], eUnitDirection::Bottom);
    EXPECT_FALSE(TovInput_Create::NowCreateUnitInfo.IsMovable);  // the entry's flags
    // A second placement component (a scene reload) resets the kind only.
    create->Awake();
    // The ray chosen above gives way to the default kind, while the ray directions stay.
    EXPECT_EQ(TovInput_Create::NowCreateUnitInfo.UnitType, eUnitType::ColorSpread);
    EXPECT_EQ(TovInput_Create::NowCreateUnitInfo.RayDirs[0], eUnitDirection::Top);
}

TEST_F(Editor, AClickOverTheInterfaceNeitherPaintsNorRecords) {
    auto panel = host.engine().ui().Create<platform::UiSprite>("TestPanel");
    // Stretched over the whole screen, so whichever pixel the cell lies at is covered.
    panel->layout = platform::UiLayout::Stretched();
    // A frame has to pass for the panel to be laid out before the click is tested against it, and
    // another after it is destroyed.
    host.Step();
    ClickCell({5, 5});
    EXPECT_TRUE(OccupiedCells().empty());
    EXPECT_EQ(HistoryCount(), 0u);
    host.engine().ui().Destroy(panel);
    host.Step();
    // The same click paints once the panel is gone, which shows that the panel was what stopped
    // the first one.
    ClickCell({5, 5});
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{5, 5}}));
}
