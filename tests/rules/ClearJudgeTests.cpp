// The solver's fast judge against the rules' own rebuild: on random boards
// of every size and kind (odd colour and direction values too), and after
// looks are moved between units the way swaps and turns move them, every
// tile's colour and the completion answer must be what Blend and IsComplete
// give for the same board.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <sstream>

#include "rules/Rules.h"
#include "rules/TovClearJudge.h"

namespace {

int Pick(std::mt19937& random, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

TovUnitInfo RandomUnit(std::mt19937& random) {
    static const eUnitColor kUsual[] = {eUnitColor::Red,    eUnitColor::Yellow, eUnitColor::Green, eUnitColor::Blue,
                                        eUnitColor::Purple, eUnitColor::Orange, eUnitColor::Transparent};
    TovUnitInfo info;
    info.UnitType = static_cast<eUnitType>(Pick(random, 1, 11));
    // Mostly colours that mix, sometimes any value of the table, rarely one past it.
    const int roll = Pick(random, 0, 40);
    info.UnitColor = roll == 0 ? static_cast<eUnitColor>(Pick(random, 16, 40))
                     : roll < 10 ? static_cast<eUnitColor>(Pick(random, 0, 15))
                                 : kUsual[Pick(random, 0, 6)];
    info.UnitDirection = static_cast<eUnitDirection>(Pick(random, 0, 5) ? Pick(random, 1, 4) : Pick(random, -2, 14));
    info.IsMovable = Pick(random, 0, 1);
    info.IsRotatable = Pick(random, 0, 1);
    for (auto& d : info.RayDirs) d = static_cast<eUnitDirection>(Pick(random, 0, 2) ? Pick(random, 0, 4) : Pick(random, 0, 7));
    for (auto& c : info.MultipleColors) c = kUsual[Pick(random, 0, 6)];
    return info;
}

TovRulesBoard RandomBoard(std::mt19937& random) {
    TovRulesBoard board(Pick(random, 1, 12), Pick(random, 1, 12));
    const int units = Pick(random, 1, board.SizeX() * board.SizeY());
    for (int i = 0; i < units; ++i)
        board.Set({Pick(random, 0, board.SizeX() - 1), Pick(random, 0, board.SizeY() - 1)}, RandomUnit(random));
    return board;
}

// Where the judge and the rebuild part; empty when they agree everywhere.
std::string Differences(TovClearJudge& judge, const TovRulesBoard& board) {
    const bool judged = judge.Clears();
    const TovColorLayer layer = rules::Blend(board, false);
    std::ostringstream why;
    for (int32_t y = 0; y < board.SizeY(); ++y)
        for (int32_t x = 0; x < board.SizeX(); ++x)
            if (judge.ColorAt({x, y}) != layer.GetColor({x, y}))
                why << " colour at " << x << "," << y << ": judge " << static_cast<int>(judge.ColorAt({x, y}))
                    << ", rebuild " << static_cast<int>(layer.GetColor({x, y})) << ";";
    if (judged != rules::IsComplete(board, layer)) why << " completion differs";
    return why.str();
}

std::vector<TovPoint2D> UnitCells(const TovRulesBoard& board) {
    std::vector<TovPoint2D> cells;
    for (int32_t y = 0; y < board.SizeY(); ++y)
        for (int32_t x = 0; x < board.SizeX(); ++x)
            if (!board.IsEmpty({x, y})) cells.push_back({x, y});
    return cells;
}

}  // namespace

TEST(ClearJudge, MatchesTheRebuildOnRandomBoards) {
    std::mt19937 random(1225);
    for (int round = 0; round < 3000; ++round) {
        const TovRulesBoard board = RandomBoard(random);
        TovClearJudge judge(board);
        ASSERT_EQ(Differences(judge, board), "") << "board " << round;
    }
}

TEST(ClearJudge, MatchesTheRebuildAfterLooksMove) {
    std::mt19937 random(2512);
    for (int round = 0; round < 300; ++round) {
        TovRulesBoard board = RandomBoard(random);
        TovClearJudge judge(board);
        const std::vector<TovPoint2D> cells = UnitCells(board);
        // Looks kept for the judge's whole use, as the solver keeps its kinds and cycles.
        std::deque<TovClearJudge::Look> looks;
        for (int step = 0; step < 6; ++step) {
            const TovPoint2D a = cells[static_cast<size_t>(Pick(random, 0, static_cast<int>(cells.size()) - 1))];
            const TovPoint2D b = cells[static_cast<size_t>(Pick(random, 0, static_cast<int>(cells.size()) - 1))];
            if (Pick(random, 0, 1)) {
                std::swap(board.Cell(a), board.Cell(b));  // a swap
            } else {
                rules::TurnUnit(board.Cell(a));  // a turn
            }
            for (TovPoint2D p : {a, b}) {
                looks.push_back(judge.Compile(board.Cell(p)));
                judge.Place(judge.UnitAt(p), &looks.back());
            }
            ASSERT_EQ(Differences(judge, board), "") << "board " << round << ", step " << step;
        }
    }
}

TEST(ClearJudge, UnitsAreNumberedInScanOrder) {
    TovRulesBoard board(4, 3);
    TovUnitInfo block;
    block.UnitType = eUnitType::Disabled;
    for (TovPoint2D p : {TovPoint2D{3, 0}, TovPoint2D{0, 1}, TovPoint2D{2, 2}}) board.Set(p, block);
    const TovClearJudge judge(board);
    EXPECT_EQ(judge.UnitAt({3, 0}), 0);
    EXPECT_EQ(judge.UnitAt({0, 1}), 1);
    EXPECT_EQ(judge.UnitAt({2, 2}), 2);
    EXPECT_EQ(judge.UnitAt({1, 1}), -1);
    EXPECT_EQ(judge.UnitAt({9, 9}), -1);
}
