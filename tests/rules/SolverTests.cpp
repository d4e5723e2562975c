// The solver on boards small enough to check by hand, and on every shipped
// stage: its optimum, what it answers when there is no solution or it runs
// out of states, identical blocks counted once, and that every solution it
// returns clears the board on its last move and not before.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "bench/PlainSearch.h"
#include "rules/Rules.h"
#include "rules/TovSolver.h"
#include "tests/stages/StageSource.h"

namespace {

using D = eUnitDirection;
using C = eUnitColor;
using K = eUnitType;
using Verdict = TovSolverResult::eVerdict;

// Checks rules::Solve against three sources: optima worked out by hand, a separate plain search
// over random boards, and the move lists recorded for the shipped stages. Boards come from a list
// of Placed units through BoardOf, from SmallRandomPuzzle, or from the stage files. A verdict and
// a length do not prove a solution, so Replay plays the moves on its own copy of the board through
// rules::CheckMove and rules::ApplyMove, and returns an empty string when they hold. Clears gives
// the judgement Replay relies on, taken from the rules and not from the solver's verdict.
struct Placed {
    int x, y;
    K kind;
    C color;
    D direction = D::None;
    bool movable = false;
    bool rotatable = false;
    std::array<D, 4> rays{D::None, D::None, D::None, D::None};
};

// Coordinates must lie in 0 to 9. Fields that Placed lacks, such as MultipleColors, keep the
// defaults of TovUnitInfo, so this helper cannot describe a spread of several colours.
TovRulesBoard BoardOf(const std::vector<Placed>& units) {
    TovRulesBoard board(10, 10);
    for (const Placed& p : units) {
        TovUnitInfo info;
        info.UnitType = p.kind;
        info.UnitColor = p.color;
        info.UnitDirection = p.direction;
        info.IsMovable = p.movable;
        info.IsRotatable = p.rotatable;
        info.RayDirs = p.rays;
        board.Set({p.x, p.y}, info);
    }
    return board;
}

// The colours are blended afresh from the board on each call, so the answer fits the board as it
// stands after the latest move.
bool Clears(const TovRulesBoard& board) {
    return rules::CheckCompletion(board, rules::Blend(board, false)).IsCompleteAllUnits;
}

// Plays `moves` by the play rules: each allowed, the board clear after the last only.
std::string Replay(TovRulesBoard board, const std::vector<TovMove>& moves) {
    // With an empty list the loop is skipped and only the final check counts, so no moves is right
    // only for a board that is clear already.
    for (size_t i = 0; i < moves.size(); ++i) {
        // Looking before each move catches needless moves at the end: if three moves are given and
        // the second clears the board, i is 2 here and the text names move 3.
        if (Clears(board)) return "clear before move " + std::to_string(i + 1);
        // Each move is checked on the board left by the moves before it, so the check has to come
        // before ApplyMove and cannot be done for the whole list up front.
        const std::string refused = rules::CheckMove(board, moves[i]);
        if (!refused.empty()) return moves[i].ToString() + ": " + refused;
        rules::ApplyMove(board, moves[i]);
    }
    return Clears(board) ? "" : "not clear after the solution";
}

}  // namespace

// In the first case, swapping (5,5) with (1,0) puts the red target beside the red spread at (0,0).
// That is one move, and zero is not enough because the target starts out of reach.
TEST(Solver, SmallBoardsWithKnownOptima) {
    struct Case {
        const char* name;
        std::vector<Placed> units;
        // A swap counts as one move and so does each single turn, which is why the ray that goes
        // from Left round to Bottom costs 3.
        size_t optimum;
    } cases[] = {
        {"a target swapped next to its spread",
         {{0, 0, K::ColorSpread, C::Red}, {1, 0, K::Disabled, C::None, D::None, true}, {5, 5, K::Colorable, C::Red, D::None, true}},
         1},
        {"a colour changer turned twice, blue to yellow to red",
         {{3, 3, K::ColorChange, C::Blue, D::None, false, true}, {4, 3, K::Colorable, C::Red}},
         2},
        {"a mirror turned once sends the ray up to the target",
         {{0, 0, K::ColorRay, C::Red, D::None, false, false, {D::Right, D::None, D::None, D::None}},
          {5, 0, K::Reflector, C::None, D::Left, false, true},
          {5, 5, K::Colorable, C::Red}},
         1},
        {"a ray turned three times to point down at the target",
         {{4, 5, K::ColorRay, C::Blue, D::None, false, true, {D::Left, D::None, D::None, D::None}},
          {4, 2, K::Colorable, C::Blue}},
         // Left -> Top -> Right -> Bottom.
         3},
        {"a sprout grown to stage 3 reaches the target two cells off its tip",
         {{5, 5, K::GrowSpread, C::Green, D::Left, false, true, {D::None, D::None, D::None, D::None}},
          {8, 5, K::Colorable, C::Green}},
         // The tip of a horizontal sprout of stage d is d cells away: 3, so stage 1 -> 3.
         2},
        {"two targets, one spread: a swap for each",
         {{4, 4, K::ColorSpread, C::Yellow},
          {9, 9, K::Colorable, C::Yellow, D::None, true},
          {0, 9, K::Colorable, C::Yellow, D::None, true},
          {3, 4, K::Disabled, C::None, D::None, true},
          {5, 4, K::Disabled, C::None, D::None, true}},
         2},
        {"mixing: red and yellow make orange between them",
         {{2, 2, K::ColorSpread, C::Red}, {4, 2, K::ColorSpread, C::Yellow},
          {3, 2, K::Disabled, C::None, D::None, true}, {8, 8, K::Colorable, C::Orange, D::None, true}},
         1},
    };
    for (const auto& c : cases) {
        const TovRulesBoard board = BoardOf(c.units);
        const TovSolverResult r = rules::Solve(board);
        ASSERT_EQ(r.verdict, Verdict::Solvable) << c.name;
        EXPECT_TRUE(r.optimal) << c.name;
        // Length and replay are both needed: a list that is legal but too long fails here, and one
        // that is too short or breaks a rule fails in Replay.
        EXPECT_EQ(r.solution.size(), c.optimum) << c.name << ": " << rules::FormatMoves(r.solution);
        EXPECT_EQ(Replay(board, r.solution), "") << c.name << ": " << rules::FormatMoves(r.solution);
    }
}

// The last two cases fix a rule of completion: a board without a target does not count as clear.
// Otherwise they would be solvable in zero moves.
TEST(Solver, BoardsWithoutASolution) {
    struct Case {
        const char* name;
        std::vector<Placed> units;
    } cases[] = {
        {"nothing can move", {{0, 0, K::ColorSpread, C::Blue}, {1, 0, K::Colorable, C::Red}}},
        {"moves, but never red", {{0, 0, K::ColorSpread, C::Blue}, {1, 0, K::Disabled, C::None, D::None, true},
                                  {5, 5, K::Colorable, C::Red, D::None, true}}},
        {"no target at all", {{0, 0, K::ColorSpread, C::Blue, D::None, true}, {3, 3, K::ColorSpread, C::Red, D::None, true}}},
        {"an empty board", {}},
    };
    for (const auto& c : cases) {
        const TovSolverResult r = rules::Solve(BoardOf(c.units));
        // Unsolvable, unlike Unknown, says that the search ran through every state it could reach,
        // so these boards must be small enough to exhaust.
        EXPECT_EQ(r.verdict, Verdict::Unsolvable) << c.name;
        EXPECT_FALSE(r.optimal) << c.name;
        EXPECT_TRUE(r.solution.empty()) << c.name;
    }
}

TEST(Solver, ABoardClearAsItIsNeedsNoMove) {
    const TovSolverResult r = rules::Solve(BoardOf({{0, 0, K::ColorSpread, C::Red}, {1, 0, K::Colorable, C::Red}}));
    EXPECT_EQ(r.verdict, Verdict::Solvable);
    EXPECT_TRUE(r.optimal);
    EXPECT_TRUE(r.solution.empty());
    // The starting board is itself counted as a state, and the search stops there.
    EXPECT_EQ(r.states, 1u);
}

TEST(Solver, IdenticalBlocksAreOneStateAndTheLimitAnswersUnknown) {
    // Four identical movable stones and one movable target that nothing paints:
    // the target can stand on any of the five cells, so five states, not 5! = 120.
    std::vector<Placed> units{{9, 9, K::Colorable, C::Red, D::None, true}};
    // The stones take (0,0) to (3,0); with the target's (9,9) that makes the five cells the blocks
    // can trade among themselves.
    for (int x = 0; x < 4; ++x) units.push_back({x, 0, K::Disabled, C::None, D::None, true});
    const TovSolverResult all = rules::Solve(BoardOf(units));
    EXPECT_EQ(all.verdict, Verdict::Unsolvable);
    // No colour source stands on the board, so no state can end the search early and the count is
    // the whole state space, start included.
    EXPECT_EQ(all.states, 5u);

    TovSolverOptions small;
    // Two is below the five states counted above, so the search is cut off before it can rule a
    // solution out and must not answer Unsolvable.
    small.maxStates = 2;
    const TovSolverResult cut = rules::Solve(BoardOf(units), small);
    EXPECT_EQ(cut.verdict, Verdict::Unknown);
    EXPECT_FALSE(cut.optimal);
    EXPECT_TRUE(cut.solution.empty());
}

TEST(Solver, TheAnswerDoesNotDependOnTheThreadCount) {
    // Enough states for several workers: six movable blocks of four kinds and two mirrors.
    const TovRulesBoard board = BoardOf({
        {0, 0, K::ColorRay, C::Red, D::None, false, false, {D::Right, D::Top, D::None, D::None}},
        {4, 0, K::Reflector, C::None, D::Left, false, true},
        {0, 6, K::Reflector, C::None, D::Left, false, true},
        {2, 2, K::ColorSpread, C::Blue, D::None, true},
        {6, 6, K::ColorSpread, C::Yellow, D::None, true},
        {7, 7, K::Disabled, C::None, D::None, true},
        {8, 1, K::Disabled, C::None, D::None, true},
        {5, 8, K::Colorable, C::Purple, D::None, true},
        {9, 9, K::Colorable, C::Green, D::None, true},
    });
    // Only `four` sets a thread count; `one` keeps the default of TovSolverOptions. The two stones
    // are identical, so the six blocks have 6!/2 = 360 arrangements, multiplied by the turns of
    // the two mirrors.
    TovSolverOptions one, four;
    four.threads = 4;
    const TovSolverResult a = rules::Solve(board, one), b = rules::Solve(board, four);
    ASSERT_EQ(a.verdict, b.verdict);
    // The moves themselves are compared, not just their number: several solutions can share the
    // shortest length, and the choice among them must not depend on which worker finishes first.
    EXPECT_EQ(rules::FormatMoves(a.solution), rules::FormatMoves(b.solution));
    EXPECT_EQ(a.states, b.states);
    // The test does not fix which verdict this board gets, only that both runs agree, so a replay
    // makes sense only when there is a solution.
    if (a.verdict == Verdict::Solvable) {
        EXPECT_EQ(Replay(board, a.solution), "");
    }
}

// A small random puzzle: a few fixed sources (some turnable) and mirrors,
// and up to six movable blocks, so a plain search over whole boards stays
// small. Every other one is built cleared (each movable target beside a
// spread of its colour) and then scrambled by a few allowed moves, so many
// can be solved in several moves; the rest are left as dealt.
TovRulesBoard SmallRandomPuzzle(std::mt19937& random, bool scrambled) {
    // Both bounds are included, so an index into an array of six is drawn with pick(0, 5). The
    // standard fixes the numbers mt19937 gives but not how the distribution maps them, so another
    // standard library may deal other boards from the same seed.
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    static const C kColours[] = {C::Red, C::Yellow, C::Blue, C::Green, C::Purple, C::Orange};
    static const K kFixed[] = {K::ColorSpread, K::ColorRay, K::ColorChange, K::Reflector, K::MultipleColorSpread, K::GrowSpread};
    static const K kMovable[] = {K::Colorable, K::Disabled, K::ColorSpread, K::ColorRay};
    TovRulesBoard board(6, 6);
    // Fills the fields for direction, rays and several colours whatever the kind is, so one helper
    // serves every kind in the two lists above.
    auto unit = [&](K kind, bool movable) {
        TovUnitInfo info;
        info.UnitType = kind;
        info.UnitColor = kColours[pick(0, 5)];
        info.UnitDirection = static_cast<D>(pick(1, 4));
        info.IsMovable = movable;
        // A movable block is never turnable here, and a fixed one is about half the time. For a
        // movable block the && stops before pick, so no random number is used up.
        info.IsRotatable = !movable && pick(0, 1) == 0;
        // A movable block draws its first ray from 1 to 4, while a fixed one may also draw 0. The
        // second ray is drawn separately and may equal the first.
        info.RayDirs[0] = static_cast<D>(pick(movable ? 1 : 0, 4));
        info.RayDirs[1] = static_cast<D>(pick(0, 4));
        info.MultipleColors = {kColours[pick(0, 5)], kColours[pick(0, 5)], C::None, C::None};
        return info;
    };
    // The braces matter: they make x be drawn before y, an order that ordinary call arguments
    // would not promise.
    auto somewhere = [&] { return TovPoint2D{pick(0, 5), pick(0, 5)}; };
    // pick runs once, when i is set, so the count does not change during the loop. Two draws may
    // hit the same cell, so 1 to 3 is the most that can stand, not the exact number.
    for (int i = pick(1, 3); i > 0; --i) board.Set(somewhere(), unit(kFixed[pick(0, 5)], false));
    if (!scrambled) {
        for (int i = pick(1, 5); i > 0; --i) board.Set(somewhere(), unit(kMovable[pick(0, 3)], true));
        return board;
    }
    for (int i = pick(1, 2); i > 0; --i) {
        const TovPoint2D at = somewhere();
        TovUnitInfo spread = unit(K::ColorSpread, pick(0, 1) == 0);
        TovUnitInfo target = unit(K::Colorable, true);
        // unit draws a colour for each block separately, so the target has to take over the
        // spread's colour or it would seldom match.
        target.UnitColor = spread.UnitColor;
        board.Set(at, spread);
        // The target goes to the left of the spread, except in column 0, where it goes to the
        // right: a spread at (4,3) gets it at (3,3), one at (0,3) at (1,3). Either way it stays on
        // the board.
        board.Set(at.x > 0 ? at.Left() : at.Right(), target);
    }
    for (int i = pick(0, 2); i > 0; --i) board.Set(somewhere(), unit(K::Disabled, true));
    // Undoing one turn can take three more, so the shortest solution may be longer than the number
    // of scrambling moves.
    for (int i = pick(2, 6); i > 0; --i) {
        const std::vector<TovMove> moves = rules::LegalMoves(board);
        // Without this an empty list would lead to pick(0, -1), and a distribution must not have
        // its lower bound above its upper one.
        if (moves.empty()) break;
        rules::ApplyMove(board, moves[static_cast<size_t>(pick(0, static_cast<int>(moves.size()) - 1))]);
    }
    return board;
}

TEST(Solver, AgreesWithAPlainSearchOnRandomPuzzles) {
    // The fixed seed repeats the same rounds on every run. All rounds share this generator, so
    // reaching a failing round means dealing the ones before it too.
    std::mt19937 random(1312);
    int solvable = 0, deepest = 0;
    for (int round = 0; round < 400; ++round) {
        const TovRulesBoard board = SmallRandomPuzzle(random, round % 2 == 0);
        const bench::PlainResult plain = bench::PlainSearch(board, 200'000);
        const TovSolverResult r = rules::Solve(board);
        // Unknown would say nothing to compare with the plain search, so it counts as a failure
        // and not as a board to skip.
        ASSERT_NE(r.verdict, Verdict::Unknown) << "round " << round;
        ASSERT_EQ(r.verdict == Verdict::Solvable, plain.solved) << "round " << round;
        if (!plain.solved) continue;
        ++solvable;
        deepest = std::max(deepest, static_cast<int>(plain.moves));
        EXPECT_TRUE(r.optimal) << "round " << round;
        // Only the lengths are compared, because two searches may rightly find different solutions
        // of the same length. Replay then vouches for the solver's own.
        EXPECT_EQ(r.solution.size(), plain.moves) << "round " << round << ": " << rules::FormatMoves(r.solution);
        EXPECT_EQ(Replay(board, r.solution), "") << "round " << round << ": " << rules::FormatMoves(r.solution);
    }
    // The generator makes both kinds of board, or the comparison says little.
    EXPECT_GT(solvable, 40);
    // With the bound above, 41 to 359 of the 400 boards must be solvable, which leaves at least 41
    // that are not.
    EXPECT_LT(solvable, 360);
    EXPECT_GE(deepest, 4) << "no solution long enough to mix swaps and turns";
}

// One test per shipped stage, so each has its own time limit.
class ShippedStageOptimum : public ::testing::TestWithParam<int> {};

// Read from the folder when the tests are registered, so a stage added there gets its own test
// without a change here.
std::vector<int> ShippedStages() {
    return stagesource::ShippedStageNumbers(std::filesystem::path(BLOOMLIGHT_SOURCE_DIR) / "data" / "stages" / "src");
}

TEST_P(ShippedStageOptimum, TheSolverProvesTheRecordedSolutionOptimal) {
    const std::filesystem::path dir = std::filesystem::path(BLOOMLIGHT_SOURCE_DIR) / "data" / "stages" / "src";
    const std::string name = "Stage_" + std::to_string(GetParam());
    std::string error;
    const auto stage = stagesource::ReadStage(dir / (name + ".json"), error);
    // These checks must stop the test at once, since the next lines read through `stage`, `text`
    // and `recorded`.
    ASSERT_TRUE(stage) << name << ": " << error;
    TovRulesBoard board(10, 10);
    for (const auto& cell : stage->cells) board.Set({cell.x, cell.y}, cell.info);
    const auto text = stagesource::ReadText(dir / (name + ".moves"));
    ASSERT_TRUE(text) << name;
    const auto recorded = rules::ParseMoves(*text, error);
    ASSERT_TRUE(recorded) << name << ": " << error;
    std::vector<TovMove> moves;
    // The parsed entries wrap the move, while Replay and the length check take plain moves.
    for (const auto& written : *recorded) moves.push_back(written.move);

    TovSolverOptions options;
    options.threads = 2;
    const TovSolverResult r = rules::Solve(board, options);
    ASSERT_EQ(r.verdict, Verdict::Solvable) << name;
    EXPECT_TRUE(r.optimal) << name;
    EXPECT_GT(r.solution.size(), 0u) << name << " is clear as it loads";
    // The recorded solution is an optimal one.
    EXPECT_EQ(moves.size(), r.solution.size()) << name << ": the solver's " << rules::FormatMoves(r.solution);
    // Equal length alone would let a recorded list pass that breaks a rule or leaves the board
    // unclear, so it is replayed as well.
    EXPECT_EQ(Replay(board, moves), "") << name << " (recorded)";
    EXPECT_EQ(Replay(board, r.solution), "") << name << " (solver)";
}

// The name generator gives tests such as Stage_7 in place of a running index, so a failure names
// its stage and a filter can pick it.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedStageOptimum, ::testing::ValuesIn(ShippedStages()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Stage_" + std::to_string(info.param); });
