// The editor's undo history: whole-board snapshots recorded at each release
// in create mode and each turn command, restored by undo and redo.
#include "editor/TovUndoMulti.h"
#include "tests/editor/EditorFixture.h"

using namespace editortest;

namespace {

// Fixture for the history tests. The position is the index of the entry the board was last
// recorded to or restored from, so after two recorded steps it is 1.
class Undo : public Editor {
protected:
    int NowPos() const { return bar->m_UndoMultiSystem->m_NowPos; }
    // Copies the unit data in the order of the occupied cells. Copies are needed because a restore
    // rebuilds the units, and pointers to the old ones would no longer be valid.
    std::vector<TovUnitInfo> Infos() const {
        std::vector<TovUnitInfo> infos;
        for (TovPoint2D cell : OccupiedCells()) infos.push_back(At(cell.x, cell.y)->UnitInfo);
        return infos;
    }
};

}  // namespace

// The entries hold the board after each step and none holds the empty board, so the first
// placement cannot be undone: with A in entry 0 and A and B in entry 1, one undo is possible.
TEST_F(Undo, StepsBackAndForwardThroughPlacementsWithinTheHistorysLimits) {
    ClickCell({1, 1});  // A: entry 0
    ClickCell({2, 2});  // B: entry 1
    ASSERT_EQ(HistoryCount(), 2u);
    EXPECT_EQ(NowPos(), 1);

    bar->Undo();
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{1, 1}}));
    EXPECT_EQ(NowPos(), 0);
    EXPECT_TRUE(host.LogContains("TovUndoMulti.RestoreNowDataFromHistory()\nm_NowPos : 0"));
    EXPECT_TRUE(host.LogContains("mainGrid ------------------------------\n"));

    // Past the oldest entry: only the message; the board and the callback are untouched.
    const int indexBefore = At(1, 1)->UniqueIndex;
    bar->Undo();
    EXPECT_TRUE(host.LogContains("Can't execute undo!\nBackward history is empty."));
    ASSERT_NE(At(1, 1), nullptr);
    // A restore gives units new indices, so an unchanged index shows that the refused undo did not
    // rebuild the board.
    EXPECT_EQ(At(1, 1)->UniqueIndex, indexBefore);
    EXPECT_EQ(NowPos(), 0);

    bar->Redo();
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{1, 1}, {2, 2}}));
    EXPECT_EQ(NowPos(), 1);
    // The log is searched as a whole, so it is cleared to make sure the message below comes from
    // this redo.
    host.ClearLog();
    bar->Redo();
    EXPECT_TRUE(host.LogContains("Can't execute redo!\nForward history is empty."));
    EXPECT_EQ(OccupiedCells().size(), 2u);
}

// After the undo the position is 0, so the next placement first removes entry 1, which held A and
// B, and then records A and C in its place. The count is 2 again and there is nothing left to
// redo.
TEST_F(Undo, ANewStepAfterAnUndoDropsTheRedoPart) {
    ClickCell({1, 1});
    ClickCell({2, 2});
    bar->Undo();
    host.ClearLog();
    ClickCell({3, 3});  // C: entry 1 holds A and C
    EXPECT_TRUE(host.LogContains("Clean"));
    EXPECT_TRUE(host.LogContains("RemoveAt1"));
    EXPECT_EQ(HistoryCount(), 2u);
    EXPECT_EQ(NowPos(), 1);
    bar->Redo();
    EXPECT_TRUE(host.LogContains("Can't execute redo!\nForward history is empty."));
    // Going back and forward once reloads entry 1, which proves what was recorded there and not
    // just what was on the board.
    bar->Undo();
    bar->Redo();
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{1, 1}, {3, 3}}));
}

TEST_F(Undo, RestoresEveryUnitExactlyAcrossDeleteAndTurnAndRebuildsTheColourLayer) {
    TovUnit* ray = Put({2, 5, eUnitType::ColorRay, eUnitColor::Blue, false, true, eUnitDirection::Right});
    ray->UnitInfo.RayDirs = {eUnitDirection::Right, eUnitDirection::None, eUnitDirection::None, eUnitDirection::None};
    TovUnit* multi = Put({6, 1, eUnitType::MultipleColorSpread, eUnitColor::None, true, false});
    multi->UnitInfo.MultipleColors = {eUnitColor::Red, eUnitColor::Yellow, eUnitColor::Blue, eUnitColor::Green};
    multi->UnitInfo.BlendType = eBlendType::OilPaints;
    Put({7, 5, eUnitType::Reflector, eUnitColor::None, false, true, eUnitDirection::Left});
    Put({4, 8, eUnitType::Colorable, eUnitColor::Purple, true, false});
    grid->ResetGridSystem();
    // Units placed through Put are not recorded, so the starting board is added by hand, after the
    // data is filled in and the grid reset.
    bar->AddStatusToHistory();  // entry 0: the board as built
    const std::vector<TovUnitInfo> before = Infos();
    const std::vector<eUnitColor> colours = LayerColours();

    // Turn the mirror (a recorded step), then delete the ray (not recorded).
    input->SetInputMode(eInputMode::eSelectUnit);
    select->SelectObject(At(7, 5));
    bar->RotateSelectedObject();
    ASSERT_EQ(HistoryCount(), 2u);
    const std::vector<TovUnitInfo> turned = Infos();
    // The turned mirror is still selected at this point and would be deleted along with the ray.
    select->UnSelectAll();
    select->SelectObject(At(2, 5));
    bar->DeleteSelectedObject();
    ASSERT_EQ(At(2, 5), nullptr);

    TovUnitManager::SetUnitColor(eUnitColor::Red, eUnitType::ColorRay);  // the palette moved on
    // Goes from entry 1 to entry 0, so this one undo reverses both the turn and the unrecorded
    // delete.
    bar->Undo();
    EXPECT_EQ(Infos(), before) << "kinds, colours, directions, flags, rays and blend all come back";
    EXPECT_EQ(LayerColours(), colours) << "the colour layer is rebuilt";
    // Rebuilding the ray sets the palette for its kind, which is why it reads blue again and not
    // the red chosen just before.
    EXPECT_EQ(TovUnitManager::GetUnitSelectedColor(eUnitType::ColorRay), eUnitColor::Blue);
    bar->Redo();
    EXPECT_EQ(Infos(), turned) << "redo brings back the board as turned: the later delete was never recorded";
    EXPECT_EQ(LiveUnits(), turned.size());
}

// The click at pixel (3,3) paints nothing, yet its release adds an entry equal to the one before.
// Undo then steps between two equal boards and still rebuilds the units.
TEST_F(Undo, AReleaseWithoutPaintingRecordsTheSameBoardAgain) {
    ClickCell({4, 4});
    host.Click(3, 3);  // off the board
    ASSERT_EQ(HistoryCount(), 2u);
    const int index = At(4, 4)->UniqueIndex;
    bar->Undo();
    ASSERT_NE(At(4, 4), nullptr);
    EXPECT_NE(At(4, 4)->UniqueIndex, index) << "rebuilt, unchanged";
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{4, 4}}));
}

TEST_F(Undo, UndoingAfterALoadBringsBackTheLastRecordedBoard) {
    ClickCell({0, 0});
    Put({5, 5});  // stands in for a loaded stage: recorded nowhere
    ClickCell({9, 9});
    TovUnitManager::Instance->RemoveAllUnit();
    Put({3, 3});
    // The second click left the position at entry 1, so undo restores entry 0, which holds (0,0)
    // alone. The unit at (3,3) was never recorded, so this undo drops it for good.
    bar->Undo();
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{0, 0}}));
}

TEST_F(Undo, CtrlZAndCtrlYStepThroughTheHistory) {
    ClickCell({1, 1});
    ClickCell({2, 2});
    // Control stays down across both taps, since Z and Y are tested here as shortcuts with it
    // held.
    host.PressKey(platform::KeyCode::LeftControl);
    host.TapKey(platform::KeyCode::Z);
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{1, 1}}));
    host.TapKey(platform::KeyCode::Y);
    host.ReleaseKey(platform::KeyCode::LeftControl);
    host.Step();
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{1, 1}, {2, 2}}));
    EXPECT_EQ(HistoryCount(), 2u) << "undo and redo record nothing";
}

// Needs no editor: an entry is pushed straight into the list. With one entry, 0 is the sole valid
// position, and the positions on either side return a message instead of reading outside the list.
TEST(UndoHistory, OffersItsEntriesForInspection) {
    TovUndoMulti history;
    EXPECT_EQ(history.GetDataInHistory(0), "Pos is out of range : 0");
    history.m_History.emplace_back();
    EXPECT_EQ(history.GetDataInHistory(0), "TovGridDataAllMulti");
    EXPECT_EQ(history.GetDataInHistory(-1), "Pos is out of range : -1");
    EXPECT_EQ(history.GetDataInHistory(1), "Pos is out of range : 1");
    EXPECT_TRUE(history.IsNowPosLast());
}

TEST_F(Undo, TheSelectionBoxesGoWithTheUnitsAnUndoRemoves) {
    ClickCell({1, 1});
    ClickCell({2, 2});
    // The two placements are made before the switch because releases are recorded in create mode.
    // Selecting afterwards adds no entry, so the undo below goes from entry 1 to entry 0.
    input->SetInputMode(eInputMode::eSelectUnit);
    select->SelectObject(At(1, 1));
    select->SelectObject(At(2, 2));
    select->RefreshSelectedGizmos();
    ASSERT_EQ(select->m_NowSelectedGizmos.size(), 2u);
    bar->Undo();
    EXPECT_TRUE(select->m_NowSelectedGizmos.empty());
    // The unit at (1,1) is on the restored board too, but as a new object, so the whole selection
    // is dropped and not just the unit that went away.
    EXPECT_TRUE(select->m_NowSelectedObjects.empty());
    // An undo that cannot run leaves the selection alone.
    select->SelectObject(At(1, 1));
    bar->Undo();
    // The position is already 0, so the undo is refused, and that must be decided before the
    // selection is cleared.
    EXPECT_EQ(select->m_NowSelectedObjects.size(), 1u);
}
