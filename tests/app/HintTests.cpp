// The in-game hint, played in the real main scene on the headless back-end:
// what each ask marks, what takes the marks away, a stage too big to search,
// and following the hints to the clear from the board the player left.
#include <gtest/gtest.h>

#include <algorithm>

#include "input/TovPlayHint.h"
#include "rules/TovMove.h"
#include "rules/TovSolveTask.h"
#include "rules/TovSolver.h"
#include "tests/app/GameFlowFixture.h"
#include "ui/TovUIScreenButton.h"
#include "ui/TovUIScreenLabel.h"

using namespace gameflow;

namespace {

using eMark = TovPlayHint::eMark;

// The fewest moves that clear `board`, from a search of its own.
std::optional<int> Optimum(const TovRulesBoard& board) {
    const TovSolverResult result = rules::Solve(board, {});
    if (result.verdict != TovSolverResult::eVerdict::Solvable || !result.optimal) return std::nullopt;
    return static_cast<int>(result.solution.size());
}

// A blue ray that must be turned onto its target: every move is a turn.
Stage TurnOnly() {
    constexpr auto N = eUnitDirection::None;
    constexpr auto T = eUnitDirection::Top;
    return {{1, 8, eUnitType::ColorRay, eUnitColor::Blue, false, true, T, {T, N, N, N}},
            {6, 8, eUnitType::Colorable, eUnitColor::Blue}};
}

// The same, and a red spread to swap beside the red target.
Stage SwapAndTurn() {
    Stage stage = TurnOnly();
    stage.push_back({0, 0, eUnitType::ColorSpread, eUnitColor::Red, true});
    stage.push_back({5, 4, eUnitType::Disabled, eUnitColor::None, true});
    stage.push_back({5, 5, eUnitType::Colorable, eUnitColor::Red});
    return stage;
}

class Hint : public GameFlow {
protected:
    void StartWith(const Stage& stage) {
        SetStage(1, stage);
        SetSavedStage(1);
        Start(1);
        Ready();
    }
    // Shipped stages as stages 1, 2, ...; the first is loaded.
    void StartShipped(const std::vector<int>& shippedNumbers) {
        int n = 0;
        for (int shipped : shippedNumbers) {
            const fs::path file = fs::path(BLOOMLIGHT_BINARY_DIR) / "data" / "StreamingAssets" /
                                  ("Stage_" + std::to_string(shipped) + ".tvp");
            ASSERT_TRUE(fs::exists(file)) << "the shipped stages are not built";
            fs::copy_file(file, dataDir / "StreamingAssets" / ("Stage_" + std::to_string(++n) + ".tvp"),
                          fs::copy_options::overwrite_existing);
        }
        SetSavedStage(1);
        Start(n);
        Ready();
    }
    // Stage `n` loaded (again) without the curtain.
    void Load(int n) {
        gm->GoToStage(nullptr, n);
        host.Step();
        Ready();
    }
    void Ready() {
        hint = host.engine().FindObjectOfType<TovPlayHint>();
        ASSERT_NE(hint, nullptr);
        ASSERT_EQ(gm->GameState, eGameState::Playing);
        ASSERT_TRUE(gm->OptimumSearch());
        ASSERT_TRUE(gm->OptimumSearch()->WaitFor(30));
        host.Step();
    }
    // One ask, and the frames until its answer is shown (searches are waited for, bounded).
    void Ask() {
        hint->Ask();
        for (int i = 0; i < 3; ++i) {
            if (hint->PendingSearch()) {
                ASSERT_TRUE(hint->PendingSearch()->WaitFor(30));
            }
            host.Step();
        }
    }
    // Plays a move as the player does: tap, tap (and the slide), or one tap.
    void Play(const TovMove& move) {
        Tap(move.A.x, move.A.y);
        if (move.IsSwap()) {
            Tap(move.B.x, move.B.y);
            FinishSwap();
        }
        host.Step();
    }
    bool HasMark(TovPoint2D cell, eMark kind) const {
        const auto marks = hint->Marks();
        return std::any_of(marks.begin(), marks.end(), [&](const auto& m) { return m.cell == cell && m.kind == kind; });
    }
    // Objects wearing a mark's look under the unit in `cell`.
    int MarkLooks() const {
        int n = 0;
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                if (TovUnit* unit = UnitAt(x, y))
                    for (const auto& child : unit->gameObject().children())
                        n += child && (child->name == "HintGlow" || child->name == "HintTurn");
        return n;
    }
    // Checks the two asks on the board in play: the first marks one block
    // of a shortest solution's next move, the second its partner or its
    // turn, and that move leaves one move fewer to the clear.
    void ExpectTwoAsksMarkAShortestNextMove() {
        const TovRulesBoard board = grid->RulesBoard();
        const std::optional<int> optimum = Optimum(board);
        ASSERT_TRUE(optimum);
        ASSERT_GT(*optimum, 0);
        Ask();
        ASSERT_EQ(hint->ShownSteps(), 1);
        const std::optional<TovMove> move = hint->MarkedMove();
        ASSERT_TRUE(move);
        ASSERT_EQ(hint->Marks().size(), 1u);
        EXPECT_TRUE(HasMark(move->A, eMark::Block));
        EXPECT_EQ(MarkLooks(), 1);
        EXPECT_EQ(rules::CheckMove(board, *move), "") << move->ToString();
        TovRulesBoard after = board;
        rules::ApplyMove(after, *move);
        EXPECT_EQ(Optimum(after), *optimum - 1) << move->ToString() << " is not on a shortest way";

        Ask();
        ASSERT_EQ(hint->ShownSteps(), 2);
        ASSERT_TRUE(hint->MarkedMove());
        EXPECT_EQ(*hint->MarkedMove(), *move);
        ASSERT_EQ(hint->Marks().size(), 2u);
        EXPECT_TRUE(HasMark(move->A, eMark::Block));
        EXPECT_TRUE(HasMark(move->IsSwap() ? move->B : move->A, move->IsSwap() ? eMark::Partner : eMark::Turn));
        EXPECT_EQ(MarkLooks(), 2);
        Ask();  // a third ask shows nothing more
        EXPECT_EQ(hint->Marks().size(), 2u);
    }
    // The first legal move that leads away from the clear (or not nearer).
    std::optional<TovMove> Detour() {
        const TovRulesBoard board = grid->RulesBoard();
        const std::optional<int> optimum = Optimum(board);
        if (!optimum) return std::nullopt;
        for (const TovMove& move : rules::LegalMoves(board)) {
            TovRulesBoard after = board;
            rules::ApplyMove(after, move);
            if (Optimum(after) >= *optimum) return move;
        }
        return std::nullopt;
    }

    TovPlayHint* hint = nullptr;
};

}  // namespace

TEST_F(Hint, TwoAsksMarkTheNextMoveOfAShortestSolution) {
    StartWith(SwapAndTurn());
    ExpectTwoAsksMarkAShortestNextMove();
    // Played, the next hint is for the board that follows.
    Play(*hint->MarkedMove());
    ASSERT_EQ(gm->GameState, eGameState::Playing);
    ExpectTwoAsksMarkAShortestNextMove();
}

TEST_F(Hint, TheSecondAskShowsTheTurnOfATurningMove) {
    StartWith(TurnOnly());
    ExpectTwoAsksMarkAShortestNextMove();
    EXPECT_TRUE(HasMark({1, 8}, eMark::Block));
    EXPECT_TRUE(HasMark({1, 8}, eMark::Turn));
}

TEST_F(Hint, AnyChangeOfTheBoardTakesTheMarksAway) {
    struct Case {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"the hinted move", [this] { Play(*hint->MarkedMove()); }},
        {"another move", [this] { Play(TovMove::Swap({0, 0}, {5, 4})); }},
        {"an undo of a move made before the ask", [this] { EXPECT_TRUE(play->UndoLastMove()); }},
        {"a reload", [this] { gm->GoToStage(nullptr, 1); }},
    };
    StartWith(SwapAndTurn());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Load(1);
        Play(TovMove::Turn({1, 8}));  // something to undo
        Ask();
        Ask();
        ASSERT_EQ(hint->Marks().size(), 2u);
        c.make();
        host.Step();
        EXPECT_TRUE(hint->Marks().empty());
        EXPECT_EQ(hint->ShownSteps(), 0);
        EXPECT_EQ(MarkLooks(), 0);
        // A fresh ask starts from the first step again, on the board as it is now.
        if (gm->GameState != eGameState::Playing) continue;
        Ready();
        Ask();
        EXPECT_EQ(hint->ShownSteps(), 1);
        ASSERT_TRUE(hint->MarkedMove());
        TovRulesBoard after = grid->RulesBoard();
        const std::optional<int> optimum = Optimum(after);
        rules::ApplyMove(after, *hint->MarkedMove());
        EXPECT_EQ(Optimum(after), *optimum - 1);
    }
}

TEST_F(Hint, AStageTooBigToSearchOffersNoHint) {
    StartWith(SwapAndTurn());
    // The hint forgets the load's answer, and its own searches stop after the first state.
    hint->LoadSearch = [] { return std::shared_ptr<TovSolveTask>(); };
    hint->SearchOptions.maxStates = 1;
    ASSERT_GE(Optimum(grid->RulesBoard()), 2);  // so the first level of the search overruns the bound
    Ask();
    EXPECT_EQ(hint->Status(), TovPlayHint::eStatus::Unavailable);
    EXPECT_EQ(hint->UnavailableReason(), "too big to search");
    EXPECT_TRUE(hint->Marks().empty());
    Ask();  // asking again starts nothing
    EXPECT_FALSE(hint->PendingSearch());
    EXPECT_TRUE(hint->Marks().empty());

    // The menu's hint button is greyed and deaf, with the reason under it.
    auto* ui = TovUIInGame::Instance;
    ASSERT_TRUE(ui && ui->HintButton && ui->HintReason);
    ui->OpenMenu(true);
    host.Step();
    ASSERT_TRUE(ui->HintButton->Button);
    EXPECT_EQ(ui->HintButton->Button->spriteName, "Hint_Off");
    EXPECT_FALSE(ui->HintButton->Button->interactable);
    EXPECT_TRUE(ui->HintReason->gameObject().activeInHierarchy());
    EXPECT_EQ(ui->HintReason->text(), "too big to search");
}

TEST_F(Hint, TheMenuButtonAsksAndShowsWhenItIsBusy) {
    StartWith(SwapAndTurn());
    auto* ui = TovUIInGame::Instance;
    ASSERT_TRUE(ui && ui->HintButton);
    ui->OpenMenu(true);
    host.Step();
    ASSERT_TRUE(ui->HintButton->gameObject().activeInHierarchy());
    EXPECT_EQ(ui->HintButton->Button->spriteName, "Hint");
    EXPECT_FALSE(ui->HintReason->gameObject().activeInHierarchy());
    ui->OnClickHint();
    host.Step();
    EXPECT_EQ(hint->ShownSteps(), 1);
    ui->OpenMenu(false);
    host.Step();
    EXPECT_FALSE(ui->HintButton->gameObject().activeInHierarchy());
    // The H key asks as well.
    host.TapKey(platform::KeyCode::H);
    host.Step();
    EXPECT_EQ(hint->ShownSteps(), 2);

    // A search of the hint's own running: the button says so.
    Play(*hint->MarkedMove());
    hint->SearchOptions.maxStates = TovSolveTask::kPlayStateLimit;
    hint->Ask();
    ui->OpenMenu(true);
    host.Step();
    if (hint->PendingSearch() && !hint->PendingSearch()->IsDone()) {
        EXPECT_EQ(ui->HintButton->Button->spriteName, "Hint_Busy");
    }
    ASSERT_TRUE(!hint->PendingSearch() || hint->PendingSearch()->WaitFor(30));
    host.Step();
    host.Step();
    EXPECT_EQ(ui->HintButton->Button->spriteName, "Hint");
}

// Asks between quick moves never run two of the hint's searches at once: a
// newer ask waits for the running search, and its own answer still comes.
TEST_F(Hint, AsksBetweenQuickMovesRunOneSearchAtATime) {
    StartShipped({60});
    hint->LoadSearch = [] { return std::shared_ptr<TovSolveTask>(); };  // nothing known: every ask searches
    host.Step();
    std::shared_ptr<TovSolveTask> previous;
    auto watch = [&] {
        const std::shared_ptr<TovSolveTask>& now = hint->PendingSearch();
        if (now && now != previous) {
            EXPECT_TRUE(!previous || previous->IsDone()) << "a second search started while one was running";
            previous = now;
        }
    };
    for (int round = 0; round < 4; ++round) {
        hint->Ask();
        watch();
        const std::vector<TovMove> moves = rules::LegalMoves(grid->RulesBoard());
        ASSERT_FALSE(moves.empty());
        Play(moves[static_cast<size_t>(round) % moves.size()]);  // on before the answer
        watch();
        if (gm->GameState != eGameState::Playing) return;
    }
    hint->Ask();
    watch();
    for (int i = 0; i < 6 && hint->ShownSteps() == 0; ++i) {
        if (hint->PendingSearch()) {
            ASSERT_TRUE(hint->PendingSearch()->WaitFor(30));
        }
        host.Step();
        watch();
    }
    ASSERT_EQ(hint->ShownSteps(), 1) << "the last ask got no answer";
    TovRulesBoard after = grid->RulesBoard();
    const std::optional<int> optimum = Optimum(after);
    ASSERT_TRUE(optimum);
    rules::ApplyMove(after, *hint->MarkedMove());
    EXPECT_EQ(Optimum(after), *optimum - 1);
}

// Following the hints clears a shipped stage in the fewest moves left, from
// its start and after a detour of the player's.
TEST_F(Hint, FollowingTheHintsClearsInTheFewestMovesLeft) {
    struct Case {
        int stage;
        bool detour;
    } cases[] = {{11, false}, {11, true}, {16, false}, {15, true}, {18, true}};
    std::vector<int> shipped;
    for (const Case& c : cases) shipped.push_back(c.stage);
    StartShipped(shipped);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("stage " + std::to_string(c.stage) + (c.detour ? " after a detour" : ""));
        Load(static_cast<int>(i) + 1);
        if (c.detour) {
            const std::optional<TovMove> away = Detour();
            ASSERT_TRUE(away);
            Play(*away);
        }
        const std::optional<int> left = Optimum(grid->RulesBoard());
        ASSERT_TRUE(left);
        int played = 0;
        while (gm->GameState == eGameState::Playing && played <= *left) {
            Ask();
            Ask();
            ASSERT_EQ(hint->ShownSteps(), 2);
            const std::optional<TovMove> move = hint->MarkedMove();
            ASSERT_TRUE(move);
            Play(*move);
            ++played;
            host.StepFrames(2);
        }
        EXPECT_EQ(gm->GameState, eGameState::Clear);
        EXPECT_EQ(played, *left);
    }
}

// A search keeps its own copy of the board and a share of its answer: the
// caller's board may change or go, and the task may be dropped mid-search
// (a stage change, the game ending), without the worker touching freed memory.
TEST(SolveTaskLifetime, TheWorkerOwnsWhatItReadsAndWrites) {
    auto board = std::make_unique<TovRulesBoard>(10, 10);
    TovUnitInfo spread;
    spread.UnitType = eUnitType::ColorSpread;
    spread.UnitColor = eUnitColor::Red;
    spread.IsMovable = true;
    TovUnitInfo target;
    target.UnitType = eUnitType::Colorable;
    target.UnitColor = eUnitColor::Blue;  // nothing paints it blue: the search runs to its bound
    for (int x = 0; x < 8; ++x) board->Set({x, 0}, spread);
    board->Set({9, 9}, target);
    const TovRulesBoard copy = *board;
    TovSolverOptions options;
    options.maxStates = 20'000;
    auto kept = TovSolveTask::Start(*board, options);
    auto dropped = TovSolveTask::Start(*board, options);
    board.reset();
    dropped.reset();
    EXPECT_EQ(kept->Board(), copy);
    ASSERT_TRUE(kept->WaitFor(30));
    ASSERT_TRUE(kept->Result());
    EXPECT_NE(kept->Result()->verdict, TovSolverResult::eVerdict::Solvable);
}
