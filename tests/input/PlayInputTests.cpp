/*
 * Plays taps, keys and touches on the playground stage and checks what they do to the board, the
 * move count, the sounds, the log and the input mode. A tap on a movable block holds it, and a
 * second tap either starts a swap or puts it down. A swap keeps input in eBlocked until FinishSwap
 * has let the slide end, and only then do the cells change and the move count; a turn takes effect
 * within its tap. Undo restores the board newest move first but leaves MovesToClear as it is, so
 * repeated cases compare against a value read beforehand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editor/TovInput_Select.h"
#include "platform/UiRoot.h"
#include "platform/UiSprite.h"
#include "tests/app/GameFlowFixture.h"

using namespace gameflow;
using Mode = TovInput_InGame::eInGameSelectMode;
using S = TovSoundPlayer;

namespace {

class PlayInput : public GameFlow {
protected:
    // The base fixture is set up first, then the stage is put in place and started. A failed
    // ASSERT in SetUp keeps the test body from running, so the tests can rely on play being open
    // for input.
    void SetUp() override {
        GameFlow::SetUp();
        SetStage(1, stages::Playground());
        Start(1);
        ASSERT_EQ(gm->GameState, eGameState::Playing);
        ASSERT_EQ(input->NowInputMode, eInputMode::eInGame);
    }
    // A snapshot of the blended colours of all 100 cells, row by row, so that cell 6,6 is entry
    // 66. Two snapshots compare as a whole, which catches a change anywhere on the board.
    std::vector<eUnitColor> Colours() const {
        std::vector<eUnitColor> colours;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) colours.push_back(grid->BlendingSystem->GetColor({x, y}));
        return colours;
    }
    // IfMade is asked before the ghost is used, so a unit without one is passed over.
    int Ghosts() const {
        int shown = 0;
        for (const auto& unit : TovUnitManager::Instance->GetUnitList())
            if (unit && unit->GhostForMove.IfMade() && unit->GhostForMove.IfMade()->activeSelf()) ++shown;
        return shown;
    }
};

}  // namespace

TEST_F(PlayInput, ModeSwitchBlocksAndSteps) {
    input->Block(true);
    EXPECT_EQ(input->NowInputMode, eInputMode::eBlocked);
    input->Block(false);
    EXPECT_EQ(input->NowInputMode, eInputMode::eInGame);
    // Leaving a block doesn't store the mode just left: PrevInputMode goes to eCreateUnit.
    EXPECT_EQ(input->PrevInputMode, eInputMode::eCreateUnit);
    // Blocks do not nest: the second one remembers the block itself.
    input->Block(true);
    input->Block(true);
    // The first block stored eInGame as the previous mode, the second overwrote it with eBlocked,
    // and the release returns to that.
    input->Block(false);
    EXPECT_EQ(input->NowInputMode, eInputMode::eBlocked);

    // The nested blocks left input stuck, so the mode is set by hand to give the cycle a known
    // start.
    input->NowInputMode = eInputMode::eInGame;
    const eInputMode cycle[] = {eInputMode::eCreateUnit, eInputMode::eSelectUnit, eInputMode::eBlocked,
                                eInputMode::eInGame};
    for (eInputMode expected : cycle) {
        input->ChangeInputMode();
        EXPECT_EQ(input->NowInputMode, expected);
    }
}

TEST_F(PlayInput, SelectionCommandsOnlyInTheSelectionMode) {
    TovInput_Select& select = *input->InputSelect;
    // The cut flag serves as the probe: a copy clears it, so a flag still set shows that the
    // command was ignored in the wrong mode.
    select.m_IsCut = true;
    input->NowInputMode = eInputMode::eCreateUnit;
    input->CopySelectedObject();
    EXPECT_TRUE(select.m_IsCut);
    input->NowInputMode = eInputMode::eSelectUnit;
    input->CopySelectedObject();
    EXPECT_FALSE(select.m_IsCut);
    input->CutSelectedObject();
    EXPECT_TRUE(select.m_IsCut);
}

TEST_F(PlayInput, TapOnAMovableBlockPicksItUp) {
    TovUnit* blue = UnitAt(2, 2);
    Tap(2, 2);
    EXPECT_EQ(play->SelectMode, Mode::FirstSelected);
    EXPECT_EQ(play->FirstSelectedUnit.get(), blue);
    EXPECT_TRUE(blue->m_IsSelected);
    EXPECT_EQ(Ghosts(), 4);  // every movable block shows where it could go
    EXPECT_EQ(Played(&S::PickUp), 1);
    EXPECT_EQ(gm->MovesToClear, 0);
    EXPECT_TRUE(host.LogContains("Hit Object : "));
    EXPECT_TRUE(host.LogContains("SelectedUnit : " + blue->gameObject().name + "\nUniqueIndex : " +
                                 std::to_string(blue->UniqueIndex)));
}

TEST_F(PlayInput, ABlockBothMovableAndRotatableIsPickedNeverTurned) {
    TovUnit* green = UnitAt(6, 2);
    const eUnitDirection before = green->UnitInfo.UnitDirection;
    Tap(6, 2);
    EXPECT_EQ(play->SelectMode, Mode::FirstSelected);
    EXPECT_EQ(play->FirstSelectedUnit.get(), green);
    EXPECT_EQ(green->UnitInfo.UnitDirection, before);
    EXPECT_EQ(gm->MovesToClear, 0);
    EXPECT_EQ(Played(&S::PickUp), 1);
}

TEST_F(PlayInput, TappingAFixedRotatableMirrorTurnsItAndRecoloursAtOnce) {
    TovUnit* mirror = UnitAt(6, 6);
    const auto coloursBefore = Colours();
    Tap(6, 6);
    EXPECT_EQ(mirror->UnitInfo.UnitDirection, eUnitDirection::Right);
    EXPECT_EQ(gm->MovesToClear, 1);
    EXPECT_EQ(Played(&S::ReflectorRotation), 1);
    EXPECT_EQ(play->SelectMode, Mode::StandBy);
    EXPECT_NE(Colours(), coloursBefore);  // the ray now leaves the mirror the other way
    // The second turn brings the mirror and every colour back to the start, yet it counts as a
    // move of its own.
    Tap(6, 6);
    EXPECT_EQ(mirror->UnitInfo.UnitDirection, eUnitDirection::Left);
    EXPECT_EQ(gm->MovesToClear, 2);
    EXPECT_EQ(Colours(), coloursBefore);
}

TEST_F(PlayInput, AFixedColourChangerThatCannotTurnOnlyRebuilds) {
    const eUnitColor before = UnitAt(4, 8)->UnitInfo.UnitColor;
    Tap(4, 8);
    EXPECT_EQ(UnitAt(4, 8)->UnitInfo.UnitColor, before);
    EXPECT_EQ(gm->MovesToClear, 0);
    EXPECT_EQ(play->SelectMode, Mode::StandBy);
    // The music is among the played sounds, so it is taken off the total. What is left, the sounds
    // of the tap itself, must be none.
    EXPECT_EQ(host.audio().played().size() - static_cast<size_t>(Played(&S::BGM)), 0u);
}

TEST_F(PlayInput, WithABlockHeldEveryOtherTapPutsItDown) {
    struct Case {
        const char* name;
        int x, y;
    } cases[] = {
        {"the held block again", 2, 2}, {"empty floor", 4, 4},       {"a fixed rotatable mirror", 6, 6},
        {"a target", 9, 0},             {"a fixed plain block", 8, 8}, {"a fixed colour changer", 4, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew in each round, like the sound count below, since sounds add up over the whole
        // test while every round begins with the same block at 2,2.
        TovUnit* blue = UnitAt(2, 2);
        const auto mirrorDirection = UnitAt(6, 6)->UnitInfo.UnitDirection;
        const int cantMove = Played(&S::CantMove);
        Tap(2, 2);
        ASSERT_EQ(play->SelectMode, Mode::FirstSelected);
        // The second tap is used up by putting the block down. It does not also act on what it
        // hit, so the mirror keeps its direction and no move is counted.
        Tap(c.x, c.y);
        EXPECT_EQ(play->SelectMode, Mode::StandBy);
        EXPECT_FALSE(blue->m_IsSelected);
        EXPECT_EQ(Ghosts(), 0);
        EXPECT_EQ(Played(&S::CantMove), cantMove + 1);
        EXPECT_EQ(gm->MovesToClear, 0);
        EXPECT_EQ(UnitAt(2, 2), blue);
        EXPECT_EQ(UnitAt(6, 6)->UnitInfo.UnitDirection, mirrorDirection);
        EXPECT_EQ(input->NowInputMode, eInputMode::eInGame);
    }
}

TEST_F(PlayInput, TapsOnNothingSelectableCloseTheMenu) {
    struct Case {
        const char* name;
        int x, y;
    } cases[] = {
        {"empty floor", 4, 4}, {"a movable plain block", 8, 4}, {"a fixed plain block", 8, 8}, {"a target", 9, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TovUIInGame::Instance->OpenMenu(true);
        // Taken after the menu was opened, so that only the click and the log line of closing it
        // are counted.
        const int clicks = Played(&S::MenuClick);
        const int cancels = CountLog("OnClickMenuCancel");
        Tap(c.x, c.y);
        EXPECT_EQ(TovUIInGame::Instance->MenuMode, TovUIInGame::eMenuMode::Closed);
        EXPECT_EQ(Played(&S::MenuClick), clicks + 1);
        EXPECT_EQ(CountLog("OnClickMenuCancel"), cancels + 1);
        EXPECT_EQ(play->SelectMode, Mode::StandBy);
        EXPECT_EQ(Played(&S::PickUp), 0);
    }
}

TEST_F(PlayInput, ASwapBlocksInputUntilBothBlocksArriveAndCountsOneMove) {
    TovUnit* blue = UnitAt(2, 2);
    TovUnit* yellow = UnitAt(2, 6);
    TovUnit* mirror = UnitAt(6, 6);
    Tap(2, 2);
    Tap(2, 6);
    EXPECT_EQ(input->NowInputMode, eInputMode::eBlocked);
    EXPECT_EQ(input->PrevInputMode, eInputMode::eInGame);
    EXPECT_EQ(play->SecondSelectedUnit.get(), yellow);
    EXPECT_EQ(Played(&S::SetDown), 1);
    // Mid-slide: a tap on the mirror is not handled, and no move is counted yet.
    Tap(6, 6);
    EXPECT_EQ(mirror->UnitInfo.UnitDirection, eUnitDirection::Left);
    EXPECT_EQ(gm->MovesToClear, 0);
    // The grid still has the blue block in its old cell while it slides. The cells are exchanged
    // when the slide is over.
    EXPECT_EQ(UnitAt(2, 2), blue);
    FinishSwap();
    EXPECT_EQ(input->NowInputMode, eInputMode::eInGame);
    EXPECT_EQ(input->PrevInputMode, eInputMode::eCreateUnit);
    EXPECT_EQ(gm->MovesToClear, 1);
    EXPECT_EQ(UnitAt(2, 2), yellow);
    EXPECT_EQ(UnitAt(2, 6), blue);
    EXPECT_EQ(blue->transform().localPosition, grid->PickingPlane->GetUnitPosInGridPos({2, 6}));
    EXPECT_EQ(yellow->transform().localPosition, grid->PickingPlane->GetUnitPosInGridPos({2, 2}));
    EXPECT_EQ(play->SelectMode, Mode::StandBy);
    EXPECT_EQ(Ghosts(), 0);
    // Input is back: the mirror turns now.
    Tap(6, 6);
    EXPECT_EQ(mirror->UnitInfo.UnitDirection, eUnitDirection::Right);
    EXPECT_EQ(gm->MovesToClear, 2);
}

TEST_F(PlayInput, AMovablePlainBlockCanBeTheSecondOfASwap) {
    TovUnit* blue = UnitAt(2, 2);
    TovUnit* plain = UnitAt(8, 4);
    Tap(2, 2);
    // The plain block can't start a swap, as a tap on it with nothing held picks up nothing. It
    // can only be the partner.
    Tap(8, 4);
    FinishSwap();
    EXPECT_EQ(UnitAt(8, 4), blue);
    EXPECT_EQ(UnitAt(2, 2), plain);
    EXPECT_EQ(gm->MovesToClear, 1);
}

TEST_F(PlayInput, NoHandlerRunsWhileThePointerIsOverTheInterface) {
    auto panel = host.engine().ui().Create<platform::UiSprite>("TestPanel");
    // Stretched covers the whole screen, so the tap on 2,2 lands on the panel as well. The frame
    // stepped next comes before the tap and lets the panel take its place.
    panel->layout = platform::UiLayout::Stretched();
    host.Step();
    Tap(2, 2);
    EXPECT_EQ(play->SelectMode, Mode::StandBy);
    EXPECT_EQ(Played(&S::PickUp), 0);
    EXPECT_FALSE(host.LogContains("Hit Object : "));
    host.engine().ui().Destroy(panel);
}

TEST_F(PlayInput, AFingerOverTheInterfaceIsUIPicking) {
    // A small panel in the corner; the mouse stays over the board, the finger lifts over the panel.
    auto panel = host.engine().ui().Create<platform::UiSprite>("TestPanel");
    panel->layout = platform::UiLayout::Anchored(platform::UiAnchor::BottomLeft, {0, 0}, {100, 100});
    auto point = TovInput_InGame::FindTapPoint_Debug(host.engine(), *grid, {2, 2});
    ASSERT_TRUE(point);
    host.Step();
    // The finger at 20,20 lies inside the 100 by 100 panel while the click goes to the block at
    // 2,2. One pointer over the interface is enough to keep the block from being picked.
    host.engine().input().SetTouches({platform::Touch{0, {20, 20}, platform::TouchPhase::Ended}});
    host.Click(point->x, point->y);
    EXPECT_TRUE(host.LogContains("UI Picking!"));
    EXPECT_EQ(play->SelectMode, Mode::StandBy);
    EXPECT_EQ(Played(&S::PickUp), 0);
    host.engine().input().SetTouches({});
    host.engine().ui().Destroy(panel);
}

// ---------------------------------------------------------------- undo

TEST_F(PlayInput, UndoTakesMovesBackNewestFirstWithTheirColoursAndKeepsTheCount) {
    TovUnit* blue = UnitAt(2, 2);
    TovUnit* yellow = UnitAt(2, 6);
    TovUnit* mirror = UnitAt(6, 6);
    const auto coloursAtStart = Colours();
    Tap(2, 2);
    Tap(2, 6);
    FinishSwap();
    // Taken between the two moves, to show that the first undo goes back to this state and not all
    // the way to the start.
    const auto coloursAfterSwap = Colours();
    Tap(6, 6);
    ASSERT_EQ(gm->MovesToClear, 2);
    ASSERT_EQ(play->PlayedMoveCount(), 2u);

    // The turn goes first: the mirror faces as before, the colours are the swap's.
    EXPECT_TRUE(play->UndoLastMove());
    EXPECT_EQ(mirror->UnitInfo.UnitDirection, eUnitDirection::Left);
    EXPECT_EQ(Colours(), coloursAfterSwap);
    // Then the swap: both blocks back in their cells and places, at once.
    EXPECT_TRUE(play->UndoLastMove());
    EXPECT_EQ(UnitAt(2, 2), blue);
    EXPECT_EQ(UnitAt(2, 6), yellow);
    EXPECT_EQ(blue->transform().localPosition, grid->PickingPlane->GetUnitPosInGridPos({2, 2}));
    EXPECT_EQ(Colours(), coloursAtStart);
    EXPECT_EQ(input->NowInputMode, eInputMode::eInGame);
    // Nothing left to take back; the count still holds every move made.
    EXPECT_FALSE(play->UndoLastMove());
    EXPECT_EQ(gm->MovesToClear, 2);
    EXPECT_TRUE(host.LogContains("Undo : turn 6,6"));
    EXPECT_TRUE(host.LogContains("Undo : swap 2,2 2,6"));
}

TEST_F(PlayInput, CtrlZAndTheMenuButtonBothUndo) {
    TovUnit* mirror = UnitAt(6, 6);
    struct Case {
        const char* name;
        std::function<void()> undo;
    } cases[] = {
        {"Ctrl+Z",
         [&] {
             // Control is held down across the tap of Z and released afterwards. The last frame
             // lets the released key register before the next case.
             host.PressKey(platform::KeyCode::LeftControl);
             host.TapKey(platform::KeyCode::Z);
             host.ReleaseKey(platform::KeyCode::LeftControl);
             host.Step();
         }},
        {"the menu's undo button",
         [&] {
             TovUIInGame::Instance->OpenMenu(true);
             ASSERT_TRUE(TovUIInGame::Instance->UndoButton);
             EXPECT_TRUE(TovUIInGame::Instance->UndoButton->activeSelf());
             TovUIInGame::Instance->OnClickUndo();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int moves = gm->MovesToClear;
        Tap(6, 6);
        ASSERT_EQ(mirror->UnitInfo.UnitDirection, eUnitDirection::Right);
        c.undo();
        EXPECT_EQ(mirror->UnitInfo.UnitDirection, eUnitDirection::Left);
        // Each case makes one move and takes it back, so the history is empty again while the
        // count has grown by one.
        EXPECT_FALSE(play->CanUndo());
        EXPECT_EQ(gm->MovesToClear, moves + 1);
    }
    // Z alone is no undo.
    Tap(6, 6);
    host.TapKey(platform::KeyCode::Z);
    host.Step();
    EXPECT_EQ(mirror->UnitInfo.UnitDirection, eUnitDirection::Right);
}

TEST_F(PlayInput, NoUndoWhileASwapSlidesAndAHeldBlockIsPutDownFirst) {
    Tap(6, 6);
    Tap(2, 2);
    Tap(2, 6);
    ASSERT_EQ(input->NowInputMode, eInputMode::eBlocked);
    // The turn is already in the history, but undo is refused as long as the slide runs, and the
    // mirror keeps its new direction.
    EXPECT_FALSE(play->UndoLastMove());
    EXPECT_EQ(UnitAt(6, 6)->UnitInfo.UnitDirection, eUnitDirection::Right);
    FinishSwap();
    Tap(6, 2);  // the green block is held
    ASSERT_EQ(play->SelectMode, Mode::FirstSelected);
    // One call does both: it puts the green block down and takes back the swap. Putting down a
    // held block is not a recorded move and uses up no undo.
    EXPECT_TRUE(play->UndoLastMove());  // the swap
    EXPECT_EQ(play->SelectMode, Mode::StandBy);
    EXPECT_FALSE(UnitAt(6, 2)->m_IsSelected);
    EXPECT_EQ(Ghosts(), 0);
    EXPECT_TRUE(play->UndoLastMove());  // the turn
    EXPECT_EQ(UnitAt(6, 6)->UnitInfo.UnitDirection, eUnitDirection::Left);
}

TEST_F(PlayInput, ANewStageStartsWithNothingToUndo) {
    Tap(6, 6);
    ASSERT_TRUE(play->CanUndo());
    // The same stage is loaded again, so it is the start of a stage that empties the history, not
    // a change of number.
    gm->GoToStage(nullptr, 1);
    host.Step();
    EXPECT_FALSE(play->CanUndo());
    EXPECT_FALSE(play->UndoLastMove());
}
