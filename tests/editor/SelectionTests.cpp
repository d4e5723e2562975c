// Selecting in the editor's select mode: clicks and drags from real pointer
// positions, the drag rectangle, selection boxes, the clipboard and turning.
#include <algorithm>
#include <string>

#include "tests/editor/EditorFixture.h"

using namespace editortest;
using Drag = TovInput_Select::eMouseDraggingMode;

namespace {

// Fixture for the select-mode tests. The list of selected units and the list of boxes are separate
// state on the select component, so the two helpers read each one on its own and the tests check
// that they agree.
class Selection : public Editor {
protected:
    // The base set-up runs first because the mode is switched through input, which the base
    // fixture provides.
    void SetUp() override {
        Editor::SetUp();
        input->SetInputMode(eInputMode::eSelectUnit);
    }
    // Returns cells in the order the units were selected and skips null entries, so a test that
    // expects several cells has to sort them or know the order.
    std::vector<TovPoint2D> SelectedCells() const {
        std::vector<TovPoint2D> cells;
        for (const auto& unit : select->m_NowSelectedObjects)
            if (unit) cells.push_back(unit->PosInGrid);
        return cells;
    }
    // Counts the entries that hold a box, not the length of the list, so an empty slot does not
    // pass for a box.
    size_t Boxes() const {
        return std::count_if(select->m_NowSelectedGizmos.begin(), select->m_NowSelectedGizmos.end(),
                             [](const auto& box) { return static_cast<bool>(box); });
    }
};

}  // namespace

// Walks the drag mode from None through Pressin to None again, with Dragging in between only if
// the pointer moved far enough. A move of exactly 1 pixel is still a click, while 1.5 pixels is a
// drag.
TEST_F(Selection, APressBecomesADragOnlyWhenThePointerMovesMoreThanOnePixel) {
    TovUnit* unit = Put({4, 4});
    const Vector2 centre = UnitCentrePixel(*unit);
    struct Case {
        float move;
        bool drag;
    };
    // The cases share one unit and nothing is unselected between them. The 1.5 pixel case
    // therefore starts with the unit selected by the click before it, and its empty result also
    // shows that a drag that catches nothing clears the old selection.
    for (const Case c : {Case{0, false}, Case{1.0f, false}, Case{1.5f, true}}) {
        SCOPED_TRACE("moved " + std::to_string(c.move));
        // Pressed just left of the centre, released just right of it on the same row.
        const Vector2 down{centre.x - c.move / 2, centre.y}, up{centre.x + c.move / 2, centre.y};
        Press(down);
        EXPECT_EQ(select->m_DraggingMode, Drag::Pressin);
        MoveTo(up);
        EXPECT_EQ(select->m_DraggingMode, c.drag ? Drag::Dragging : Drag::Pressin);
        Release(up);
        EXPECT_EQ(select->m_DraggingMode, Drag::None);
        // A click picks the unit under the pointer; a drag of zero height holds no centre.
        const std::vector<TovPoint2D> expected = c.drag ? std::vector<TovPoint2D>{} : std::vector<TovPoint2D>{{4, 4}};
        EXPECT_EQ(SelectedCells(), expected);
        EXPECT_EQ(unit->m_IsSelected, !c.drag);
        EXPECT_EQ(Boxes(), c.drag ? 0u : 1u);
    }
}

// The drag runs from cell (1,1) to cell (4,4), which takes in the centres of three units and
// leaves the one at (7,7) outside.
TEST_F(Selection, ADragSelectsTheUnitsWhoseCentresLieInTheRectangle) {
    for (TovPoint2D cell : {TovPoint2D{2, 2}, {3, 2}, {2, 3}, {7, 7}}) Put({cell.x, cell.y});
    const Vector2 a = CellPixel({1, 1}), b = CellPixel({4, 4}, 0.6f);
    Press(a);
    // Moving in two stages shows that the rectangle spans from the press to the latest pointer
    // position, not just the last movement.
    MoveTo({(a.x + b.x) / 2, (a.y + b.y) / 2});
    MoveTo(b);
    EXPECT_EQ(select->m_DraggingMode, Drag::Dragging);
    // The expected rectangle is built with min and abs because its origin must be the lower corner
    // and its size positive, whichever corner the drag began at.
    EXPECT_FLOAT_EQ(select->m_SelectionBox.x, std::min(a.x, b.x));
    EXPECT_FLOAT_EQ(select->m_SelectionBox.y, std::min(a.y, b.y));
    EXPECT_FLOAT_EQ(select->m_SelectionBox.width, std::abs(a.x - b.x));
    EXPECT_FLOAT_EQ(select->m_SelectionBox.height, std::abs(a.y - b.y));
    Release(b);
    std::vector<TovPoint2D> cells = SelectedCells();
    // Sorted by row and then column, because the order in which a drag adds units is not part of
    // what is promised here.
    std::sort(cells.begin(), cells.end(), [](auto p, auto q) { return std::pair(p.y, p.x) < std::pair(q.y, q.x); });
    EXPECT_EQ(cells, (std::vector<TovPoint2D>{{2, 2}, {3, 2}, {2, 3}}));
    EXPECT_EQ(Boxes(), 3u);
    EXPECT_TRUE(At(2, 2)->m_IsSelected);
    EXPECT_FALSE(At(7, 7)->m_IsSelected);
}

// A centre counts when x <= centre < x + width, and likewise for y, so two rectangles that share
// an edge cannot both take the same unit. Pixel y grows upwards here: the "top" box starts 20
// below the centre and is 20 high, which puts the centre exactly on its upper edge.
TEST_F(Selection, TheRectangleIsHalfOpenOnItsRightAndTopEdges) {
    TovUnit* unit = Put({5, 5});
    const Vector2 p = UnitCentrePixel(*unit);
    struct Case {
        const char* edge;
        platform::Rect box;
        bool selected;
    };
    const Case cases[] = {
        {"left", {p.x, p.y - 10, 20, 20}, true},
        {"bottom", {p.x - 10, p.y, 20, 20}, true},
        {"right", {p.x - 20, p.y - 10, 20, 20}, false},
        {"top", {p.x - 10, p.y - 20, 20, 20}, false},
        {"inside", {p.x - 10, p.y - 10, 20, 20}, true},
        {"empty", {p.x, p.y, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        // Each case starts from an empty selection. The rectangle is then written directly and
        // AreaSelect called by hand, so exact edge positions can be tested without going through
        // pointer moves.
        select->UnSelectAll();
        select->m_SelectionBox = c.box;
        select->AreaSelect();
        EXPECT_EQ(select->m_NowSelectedObjects.size(), c.selected ? 1u : 0u);
    }
}

// SelectObject adds to the selection and returns false for a unit already in it, whereas a click
// replaces the whole selection. After the two direct calls both units are selected, and the click
// on (6,6) leaves one.
TEST_F(Selection, AUnitIsSelectedOnceAndAClickReplacesTheSelection) {
    TovUnit* a = Put({1, 1});
    TovUnit* b = Put({6, 6});
    EXPECT_TRUE(select->SelectObject(a));
    EXPECT_FALSE(select->SelectObject(a));
    EXPECT_TRUE(host.LogContains("AddToSelectedObjects - Already exist\n unit.m_UniqueIndex : " +
                                 std::to_string(a->UniqueIndex)));
    EXPECT_TRUE(select->SelectObject(b));
    EXPECT_EQ(select->m_NowSelectedObjects.size(), 2u);

    // Clicking a unit already selected leaves it alone in the selection.
    ClickUnit({6, 6});
    EXPECT_EQ(SelectedCells(), (std::vector<TovPoint2D>{{6, 6}}));
    EXPECT_TRUE(host.LogContains("Hit Object : "));
    EXPECT_TRUE(host.LogContains("SelectedObject : "));
    // A click on the bare floor empties it.
    ClickCell({3, 8});
    EXPECT_TRUE(SelectedCells().empty());
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(Selection, TheCursorCellFollowsThePointerAndTheMarkerWithIt) {
    Hover({7, 2});
    EXPECT_EQ(select->m_CursorPos, (TovPoint2D{7, 2}));
    // Compares addresses: the select component must pick against the grid's own plane, not another
    // one like it.
    EXPECT_EQ(select->m_PickingPlane.get(), grid->PickingPlane.get());
    ASSERT_TRUE(grid->GridMarker);
    const Vector3 marker = grid->GridMarker->transform().position();
    // A cell is one world unit wide and the marker stands at its middle, so cell (7,2) gives x = 7
    // + 0.5 and z = 2 + 0.5. The grid's y runs along world z.
    EXPECT_NEAR(marker.x, 7.5f, 0.01f);
    EXPECT_NEAR(marker.z, 2.5f, 0.01f);
    MoveTo({2, 2});  // off the board: the cursor cell stays
    EXPECT_EQ(select->m_CursorPos, (TovPoint2D{7, 2}));
}

TEST_F(Selection, DeleteRemovesTheSelectedUnitsAndTheirBoxes) {
    Put({1, 1});
    Put({2, 1});
    Put({8, 8});
    select->SelectObject(At(1, 1));
    select->SelectObject(At(2, 1));
    // Units selected by direct calls get their boxes through this refresh, so it has to come
    // before the boxes are counted.
    select->RefreshSelectedGizmos();
    EXPECT_EQ(Boxes(), 2u);
    bar->DeleteSelectedObject();
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{8, 8}}));
    EXPECT_TRUE(select->m_NowSelectedObjects.empty());
    EXPECT_EQ(Boxes(), 0u);
    // Since no snapshot is taken, an undo after a delete goes back to an earlier recorded board
    // and not simply to the moment before the delete.
    EXPECT_EQ(HistoryCount(), 0u) << "delete records no step";
}

// The units are read through the same pointers before and after the command, so the test depends
// on turning them in place. A turn that rebuilt them would leave these pointers dangling.
TEST_F(Selection, TurningTurnsEverySelectedUnitKeepsTheSelectionAndRecordsAStep) {
    TovUnit* mirror = Put({3, 3, eUnitType::Reflector, eUnitColor::None, false, true, eUnitDirection::Left});
    TovUnit* ray = Put({5, 3, eUnitType::ColorRay, eUnitColor::Red, false, true, eUnitDirection::Right});
    select->SelectObject(mirror);
    select->SelectObject(ray);
    const eUnitDirection mirrorBefore = mirror->UnitInfo.UnitDirection, rayBefore = ray->UnitInfo.UnitDirection;
    bar->RotateSelectedObject();
    EXPECT_NE(mirror->UnitInfo.UnitDirection, mirrorBefore);
    EXPECT_NE(ray->UnitInfo.UnitDirection, rayBefore);
    EXPECT_EQ(select->m_NowSelectedObjects.size(), 2u);
    EXPECT_TRUE(host.LogContains("RotateSelectedObject!\n"));
    // One command makes one history entry, however many units it turns.
    EXPECT_EQ(HistoryCount(), 1u);
    // Outside select mode the command turns nothing but still records.
    input->SetInputMode(eInputMode::eCreateUnit);
    // Read again after the first turn, so that the comparison below catches a second turn and not
    // the first one.
    const eUnitDirection now = mirror->UnitInfo.UnitDirection;
    bar->RotateSelectedObject();
    EXPECT_EQ(mirror->UnitInfo.UnitDirection, now);
    EXPECT_EQ(HistoryCount(), 2u);
}

// With nothing selected the clipboard still exists, at its smallest size. The logged count of 4 is
// the 2 x 2 slots, while CellCount stays 0 because none of them holds a unit.
TEST_F(Selection, CopyingNothingMakesATwoByTwoClipboardOfEmptyCells) {
    select->CopySelectedUnitsInfoToClipBoard();
    ASSERT_TRUE(select->m_SelectedMainGridInfo);
    EXPECT_EQ(select->m_SelectedMainGridInfo->SizeX(), 2);
    EXPECT_EQ(select->m_SelectedMainGridInfo->SizeY(), 2);
    EXPECT_EQ(select->m_SelectedMainGridInfo->CellCount(), 0u);
    EXPECT_TRUE(host.LogContains("_sizeX : 2/ _sizeY : 2\n"));
    EXPECT_TRUE(host.LogContains("Selected MainGrid count : 4"));
}

// The clipboard's examples: what stands on the board, what is selected and
// copied or cut, where it is pasted (twice for some), and what stands after.
TEST_F(Selection, PasteExamples) {
    // One paste. The selection matters as well as the target cell, because a paste needs something
    // selected and, after a cut, removes what is selected at that moment.
    struct Step {
        std::vector<TovPoint2D> select;  // selected before this paste (empty: keep the selection)
        TovPoint2D pasteAt;
    };
    struct Case {
        const char* name;
        std::vector<Placed> board;
        std::vector<TovPoint2D> copied;
        bool cut;
        std::vector<Step> pastes;
        std::vector<TovPoint2D> after;  // occupied cells, y outer, x inner
    };
    // The lowest x and y among the copied cells land on the paste cell and the rest keep their
    // distance. Copying (2,3) and (4,5) to (7,7) shifts by (5,4), giving (7,7) and (9,9). In the
    // cut example the shift is (1,0): (3,3) is still occupied when the paste reaches it, so it is
    // skipped, (4,3) is filled, and then both cut units are removed.
    const Case cases[] = {
        {"cut 2x1, paste one cell right: the overlap is skipped, both cut units go",
         {{2, 3}, {3, 3}}, {{2, 3}, {3, 3}}, true, {{{}, {3, 3}}}, {{4, 3}}},
        {"copy (2,3) and (4,5), paste at (7,7): lands on (7,7) and (9,9)",
         {{2, 3}, {4, 5}}, {{2, 3}, {4, 5}}, false, {{{}, {7, 7}}}, {{2, 3}, {4, 5}, {7, 7}, {9, 9}}},
        {"paste over the edge: cells off the board are skipped",
         {{0, 0}, {1, 0}, {0, 1}}, {{0, 0}, {1, 0}, {0, 1}}, false, {{{}, {9, 9}}}, {{0, 0}, {1, 0}, {0, 1}, {9, 9}}},
        {"paste onto occupied cells keeps their units",
         {{0, 0}, {1, 0}, {6, 6}}, {{0, 0}, {1, 0}}, false, {{{}, {5, 6}}}, {{0, 0}, {1, 0}, {5, 6}, {6, 6}}},
        {"after a cut and a paste, a second paste removes the units selected then",
         {{0, 0}, {5, 5}, {6, 5}}, {{0, 0}}, true, {{{}, {2, 2}}, {{{5, 5}, {6, 5}}, {8, 8}}}, {{2, 2}, {8, 8}}},
        {"the same copy pasted twice", {{1, 1}}, {{1, 1}}, false, {{{}, {3, 3}}, {{{1, 1}}, {4, 3}}},
         {{1, 1}, {3, 3}, {4, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run on one board, so the selection is dropped and then the units removed
        // before the next board is laid out.
        select->UnSelectAll();
        TovUnitManager::Instance->RemoveAllUnit();
        for (const Placed& p : c.board) ASSERT_NE(Put(p), nullptr);
        for (TovPoint2D cell : c.copied) select->SelectObject(At(cell.x, cell.y));
        // A cut leaves its units standing until the paste, which is why the first example finds
        // its own source in the way.
        if (c.cut) input->CutSelectedObject();
        else input->CopySelectedObject();
        for (const Step& step : c.pastes) {
            if (!step.select.empty()) {
                select->UnSelectAll();
                for (TovPoint2D cell : step.select) select->SelectObject(At(cell.x, cell.y));
            }
            // The paste takes its target from the cursor cell, so the hover must come first. The
            // assert stops the test if the pointer did not land on the intended cell.
            Hover(step.pasteAt);
            ASSERT_EQ(select->m_CursorPos, step.pasteAt);
            bar->PasteSelectedObject();
        }
        EXPECT_EQ(OccupiedCells(), c.after);
        // Compared with the occupied cells, this catches a unit that still lives but stands in no
        // cell.
        EXPECT_EQ(LiveUnits(), c.after.size());
    }
    EXPECT_EQ(HistoryCount(), 0u) << "cut, copy and paste record no step";
}

TEST_F(Selection, TheClipboardKeepsKindColourAndDirectionOnly) {
    TovUnit* source = Put({1, 1, eUnitType::ColorRay, eUnitColor::Blue, true, true, eUnitDirection::Top});
    source->UnitInfo.RayDirs = {eUnitDirection::Top, eUnitDirection::None, eUnitDirection::None, eUnitDirection::None};
    // With the palette on green, a blue pasted unit can have got its colour from nowhere but the
    // clipboard.
    TovUnitManager::SetUnitColor(eUnitColor::Green, eUnitType::ColorRay);  // the palette moved on
    select->SelectObject(source);
    input->CopySelectedObject();
    Hover({6, 6});
    input->PasteSelectedObject();
    TovUnit* pasted = At(6, 6);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->UnitInfo.UnitType, eUnitType::ColorRay);
    EXPECT_EQ(pasted->UnitInfo.UnitColor, eUnitColor::Blue);
    EXPECT_EQ(pasted->UnitInfo.UnitDirection, eUnitDirection::Top);
    // Both flags are true on the source and its first ray direction is Top, so these three checks
    // show values that the clipboard drops and the pasted unit holds at false or None.
    EXPECT_FALSE(pasted->UnitInfo.IsMovable);
    EXPECT_FALSE(pasted->UnitInfo.IsRotatable);
    EXPECT_EQ(pasted->UnitInfo.RayDirs[0], eUnitDirection::None);
    // The paste set the kind's colour to create.
    EXPECT_EQ(TovUnitManager::GetUnitSelectedColor(eUnitType::ColorRay), eUnitColor::Blue);
}

TEST_F(Selection, PasteNeedsASelectionAClipboardAndThePlane) {
    Put({1, 1});
    Hover({5, 5});
    input->PasteSelectedObject();  // no clipboard yet
    select->SelectObject(At(1, 1));
    input->PasteSelectedObject();  // still none
    input->CopySelectedObject();
    select->UnSelectAll();
    input->PasteSelectedObject();  // nothing selected
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{1, 1}}));
    // All three attempts log the target cell, so that message comes before the checks that refuse
    // the paste. The zero count below shows that none of them went on to create units.
    EXPECT_EQ(LogCount("posToPaste : 5/5"), 3);
    EXPECT_EQ(LogCount("CreateUnitsFromGridInfo"), 0);
    // In create mode the switch forwards nothing.
    select->SelectObject(At(1, 1));
    input->SetInputMode(eInputMode::eCreateUnit);
    // Selected again after the mode switch, so that both a selection and a clipboard are present
    // and the mode alone stops the paste.
    select->SelectObject(At(1, 1));
    input->PasteSelectedObject();
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{1, 1}}));
}

TEST_F(Selection, KeyboardShortcutsCopyAndPasteInSelectMode) {
    Put({1, 1});
    select->SelectObject(At(1, 1));
    // The key is held for one frame and let go before the next, because the copy happens on the
    // release and not on the press.
    host.engine().input().PressKey(platform::KeyCode::C);
    host.Step();
    host.engine().input().ReleaseKey(platform::KeyCode::C);
    host.Step();  // C released: copy
    Hover({4, 4});
    select->SelectObject(At(1, 1));  // the hover kept the selection; make sure
    host.TapKey(platform::KeyCode::V);
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{1, 1}, {4, 4}}));
}

// Uses a bare host with a lone component instead of the editor fixture, so there is no template
// for the box. The call must log the problem and add no entry to the list, not even an empty one.
TEST(SelectionBoxes, AMissingTemplateIsLoggedAndTheSelectionStillWorks) {
    platform::HeadlessHost host;
    auto* object = host.engine().CreateObject("Select");
    auto* select = object->AddComponent<TovInput_Select>();
    select->CreateSelectedBox({1, 0.4f, 1});
    EXPECT_TRUE(host.LogContains("PreFab is null!\nMayBe wrong prefab path"));
    EXPECT_TRUE(select->m_NowSelectedGizmos.empty());
}
