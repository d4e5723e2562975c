// The status bar's solver verdict on the board being edited: worked out in
// the background after each edit, shown when the answer comes, and never
// the answer for a board the author has changed since.
#include "editor/TovEditorManager.h"
#include "editor/TovUIBottomStatus.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

// Fixture for the verdict tests. The search runs in the background, but its answer reaches the
// label during a frame, so waiting for a search is not enough: a frame must be stepped afterwards.
class StatusVerdict : public Editor {
protected:
    void SetUp() override {
        Editor::SetUp();
        status = host.engine().FindObjectOfType<TovUIBottomStatus>();
        // A failed assert in the set-up keeps the test body from running, so the tests can use the
        // status bar and its label without checking them.
        ASSERT_NE(status, nullptr);
        ASSERT_TRUE(status->m_SolverVerdict) << "the status bar shows the verdict in a label";
    }
    // Steps frames until the label speaks of the board as it is, waiting for
    // each search's answer up to a bound (the frames themselves never wait).
    ::testing::AssertionResult Settle() {
        // A round steps a frame, which takes up a finished answer or starts a search, and then
        // waits for the running one. More than one round can be needed, because the first answer
        // may belong to a board that has since changed.
        for (int round = 0; round < 5; ++round) {
            host.Step();
            if (!status->IsSearching()) return ::testing::AssertionSuccess();
            if (!status->WaitForSearch(10)) return ::testing::AssertionFailure() << "no answer within 10 s";
        }
        // The last wait may have brought an answer that no frame has read yet, so one more frame
        // is stepped before giving up.
        host.Step();
        if (!status->IsSearching()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "still searching after five answers";
    }
    std::string Label() const { return status->m_SolverVerdict->text; }

    TovUIBottomStatus* status = nullptr;
};

// The order of the units matters: when the first one is the Colorable target, the test also
// compares the label with a direct run of the solver.
struct VerdictCase {
    const char* name;
    std::vector<Placed> units;
    const char* verdict;
};

TEST_F(StatusVerdict, NamesTheFewestMovesNoSolutionOrACompleteBoard) {
    const Placed target{5, 5, eUnitType::Colorable, eUnitColor::Red};
    // Moves are swaps of two movable units. In the second case, swapping the red spread at (0,0)
    // with the blue at (5,4) still leaves a blue at (4,5) beside the target, so another swap, with
    // the unit at (9,9), is needed. In the third, one swap brings red in and takes blue out
    // together.
    const VerdictCase cases[] = {
        {"one swap brings the spread beside the target",
         {target, {0, 0, eUnitType::ColorSpread, eUnitColor::Red, true}, {5, 4, eUnitType::Disabled, eUnitColor::None, true}},
         "solvable in 1 move"},
        {"two swaps: the red spread in beside the target, a blue one out of the way",
         {target,
          {0, 0, eUnitType::ColorSpread, eUnitColor::Red, true},
          {9, 9, eUnitType::Disabled, eUnitColor::None, true},
          {5, 4, eUnitType::ColorSpread, eUnitColor::Blue, true},
          {4, 5, eUnitType::ColorSpread, eUnitColor::Blue, true}},
         "solvable in 2 moves"},
        {"swapping the red spread with a blue one beside the target",
         {{4, 4, eUnitType::Colorable, eUnitColor::Red},
          {1, 1, eUnitType::ColorSpread, eUnitColor::Red, true},
          {4, 3, eUnitType::ColorSpread, eUnitColor::Blue, true}},
         "solvable in 1 move"},
        {"only a blue spread beside a red target", {target, {5, 4, eUnitType::ColorSpread, eUnitColor::Blue}}, "no solution"},
        {"the red spread already paints the target", {target, {5, 4, eUnitType::ColorSpread, eUnitColor::Red}},
         "complete already"},
        {"nothing to bloom", {{5, 4, eUnitType::ColorSpread, eUnitColor::Red}}, "no targets to bloom yet"},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.name);
        TovUnitManager::Instance->RemoveAllUnit();
        for (const Placed& p : c.units) ASSERT_NE(Put(p), nullptr);
        // Called after the units are placed and before the frame, so the status bar first sees the
        // finished board and not the one left by the previous case.
        grid->ResetGridSystem();
        host.Step();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Label(), c.verdict);
        // The last case has no target and lists its spread first, so it is left out here: its text
        // tells of the missing target and not of a solver result.
        if (!c.units.empty() && c.units[0].type == eUnitType::Colorable) {
            EXPECT_EQ(Label(), TovUIBottomStatus::VerdictText(rules::Solve(grid->RulesBoard())))
                << "the label says what the solver says of the board";
        }
        // The text worked out on request must match what the label already shows.
        EXPECT_EQ(status->VerdictText(), Label());
    }
}

// The first board holds a fixed blue spread far from a red target. Placing a red one at (4,5)
// completes the board while the first search is still unread.
TEST_F(StatusVerdict, AnEditWhileSearchingSupersedesTheOlderSearch) {
    Put({5, 5, eUnitType::Colorable, eUnitColor::Red});
    Put({0, 0, eUnitType::ColorSpread, eUnitColor::Blue});
    host.Step();
    ASSERT_TRUE(status->IsSearching());
    EXPECT_EQ(Label(), TovUIBottomStatus::kSearching);
    // A red spread beside the target, put there before the first answer is read.
    Put({4, 5, eUnitType::ColorSpread, eUnitColor::Red});
    // Makes sure the older answer is ready before the next frame. Without the wait, the label
    // could still say it is searching merely because no answer had come, and the check would prove
    // nothing.
    ASSERT_TRUE(status->WaitForSearch(10));
    host.Step();
    EXPECT_EQ(Label(), TovUIBottomStatus::kSearching) << "the older board's answer is not shown";
    EXPECT_TRUE(status->IsSearching()) << "the newer board is searched at once";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Label(), "complete already");
    // Undoing back to a board already judged needs no new search to be right.
    TovUnitManager::Instance->RemoveUnit(At(4, 5));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Label(), "no solution");
}

TEST_F(StatusVerdict, ASearchCutShortByItsLimitSaysSo) {
    // Set before the first unit is placed, so the search for this board already starts under the
    // limit.
    status->MaxStates = 1;
    Put({5, 5, eUnitType::Colorable, eUnitColor::Red});
    Put({0, 0, eUnitType::ColorSpread, eUnitColor::Red, true});
    Put({9, 9, eUnitType::Disabled, eUnitColor::None, true});
    Put({3, 3, eUnitType::Disabled, eUnitColor::None, true});
    host.Step();
    ASSERT_TRUE(Settle());
    // A search that stops early must not claim "no solution", since it has not looked at every
    // arrangement.
    EXPECT_EQ(Label(), "no answer within the search limit");
}

// Checks the wording from hand-made results, with no editor or search. The number of moves is the
// length of the solution, so three blank steps are enough.
TEST(StatusVerdictText, SaysWhatTheSearchFound) {
    TovSolverResult found;
    found.verdict = TovSolverResult::eVerdict::Solvable;
    found.optimal = true;
    found.solution.resize(3);
    // The same three moves without the proof that fewer are impossible, so the text must not
    // present 3 as the smallest number.
    TovSolverResult unproven = found;
    unproven.optimal = false;
    TovSolverResult none;
    none.verdict = TovSolverResult::eVerdict::Unsolvable;
    // A default result has neither verdict, and that must read as no answer rather than as no
    // solution.
    const TovSolverResult unknown;
    // Solvable with an empty solution means that no move is needed, which gets its own text
    // instead of "0 moves".
    TovSolverResult complete;
    complete.verdict = TovSolverResult::eVerdict::Solvable;
    complete.optimal = true;
    const std::pair<TovSolverResult, const char*> cases[] = {{found, "solvable in 3 moves"},
                                                             {unproven, "solvable, a solution in 3 moves"},
                                                             {none, "no solution"},
                                                             {unknown, "no answer within the search limit"},
                                                             {complete, "complete already"}};
    for (const auto& [result, text] : cases) EXPECT_EQ(TovUIBottomStatus::VerdictText(result), text);
}

}  // namespace
}  // namespace editortest
