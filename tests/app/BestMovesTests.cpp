/*
 * Checks the fewest-moves feature at three levels: the text of the clear card, the background
 * solver on a hand-built board, and a played stage. The played tests wait for the solver first,
 * then clear the stage by one swap and compare the saved mark with the card. The mark lives in the
 * preferences under a key per stage.
 */
#include <gtest/gtest.h>

#include "progress/TovBestMoves.h"
#include "rules/TovSolveTask.h"
#include "tests/app/GameFlowFixture.h"
#include "ui/TovUIScreenLabel.h"

using namespace gameflow;

namespace {

class BestMoves : public GameFlow {
protected:
    // Stage 1 is one swap from clear; the search is waited for (bounded).
    void StartKnowingTheOptimum() {
        StartOneSwapStage();
        WaitForOptimum();
        ASSERT_EQ(gm->OptimalMovesNow(), 1);
    }
    // The swap brings the red spread from (0,0) to (5,4), beside the red target at (5,5).
    // FinishSwap returns once input is free again; the clear is judged in a fixed step after that,
    // hence the extra Step.
    void SwapToClear() {
        Tap(0, 0);
        Tap(5, 4);
        FinishSwap();
        host.Step();
        ASSERT_EQ(gm->GameState, eGameState::Clear);
    }
    std::string ClearCardText() const {
        auto* ui = TovUIInGame::Instance;
        return ui && ui->ClearCard ? ui->ClearCard->text() : std::string();
    }
};

}  // namespace

TEST(BestMovesText, TheClearCardSaysTheMovesAndTheOptimum) {
    struct Case {
        int moves;
        std::optional<int> best;
        const char* text;
    } cases[] = {{7, 5, "7 moves / best 5"}, {5, 5, "5 moves / the best"}, {1, 1, "1 move / the best"},
                 {7, std::nullopt, "7 moves"}};
    for (const auto& c : cases) EXPECT_EQ(TovUIInGame::ClearResultText(c.moves, c.best), c.text);
}

TEST(SolveTask, AnswersOffTheCallerWithTheOptimumOrNothing) {
    TovRulesBoard board(6, 6);
    TovUnitInfo spread;
    spread.UnitType = eUnitType::ColorSpread;
    spread.UnitColor = eUnitColor::Red;
    spread.IsMovable = true;
    TovUnitInfo plain;
    plain.UnitType = eUnitType::Disabled;
    plain.IsMovable = true;
    TovUnitInfo target;
    target.UnitType = eUnitType::Colorable;
    target.UnitColor = eUnitColor::Red;
    board.Set({0, 0}, spread);
    board.Set({5, 4}, plain);
    board.Set({5, 5}, target);

    // The board is changed below only after this search is done.
    auto solved = TovSolveTask::Start(board, {});
    ASSERT_TRUE(solved->WaitFor(30));
    EXPECT_TRUE(solved->IsDone());
    EXPECT_EQ(solved->OptimalMoves(), 1);
    ASSERT_TRUE(solved->Result());
    EXPECT_EQ(solved->Result()->solution.size(), 1u);

    // Without the spread nothing can paint the target: no optimum.
    board.Set({0, 0}, TovUnitInfo{});
    // WaitFor must succeed here too: a search that finds no solution still finishes, and answers
    // nullopt instead of a number.
    auto hopeless = TovSolveTask::Start(board, {});
    ASSERT_TRUE(hopeless->WaitFor(30));
    EXPECT_EQ(hopeless->OptimalMoves(), std::nullopt);
}

TEST_F(BestMoves, AClearInTheFewestMovesIsMarkedAndShown) {
    StartKnowingTheOptimum();
    EXPECT_FALSE(best_moves::IsClearedInBest(host.engine().prefs(), 1));
    SwapToClear();
    EXPECT_TRUE(best_moves::IsClearedInBest(host.engine().prefs(), 1));
    EXPECT_TRUE(host.engine().prefs().HasKey("BestMovesClear_1"));
    EXPECT_EQ(ClearCardText(), "1 move / the best");
    // Clearing stage 1 leaves the mark of stage 2 alone.
    EXPECT_FALSE(best_moves::IsClearedInBest(host.engine().prefs(), 2));
}

TEST_F(BestMoves, MovesBeyondTheOptimumAreShownAndNotMarked) {
    StartKnowingTheOptimum();
    // The swap adds one to these 3, so the clear counts 4 moves against a best of 1.
    gm->MovesToClear = 3;  // moves made and taken back before still count
    SwapToClear();
    EXPECT_FALSE(best_moves::IsClearedInBest(host.engine().prefs(), 1));
    EXPECT_FALSE(host.engine().prefs().HasKey("BestMovesClear_1"));
    EXPECT_EQ(ClearCardText(), "4 moves / best 1");
}
