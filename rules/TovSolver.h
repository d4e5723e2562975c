#pragma once
// The solver: the fewest moves that clear a board, by breadth-first search
// over the moves the play rules allow, on the rules core alone.
//
// It is made fast by what a board's moves cannot change: swaps only permute
// the movable blocks over the cells they stand on, and a turn only steps a
// fixed block along its own short cycle of looks. So a state is one byte per
// movable cell (which kind of block stands there) and one per turnable block
// (where on its cycle it is), kept packed in one arena and found again by
// hashing. Blocks the rules cannot tell apart share one kind, so swapping two
// of them is no move at all and two swaps that give the same board are one
// state. Breadth-first order makes the first clear found a shortest one.
// Each level's successors are made and judged on worker threads; which
// clear is reported does not depend on their number.
#include <cstdint>
#include <optional>
#include <vector>

#include "rules/TovMove.h"
#include "rules/TovRulesBoard.h"

struct TovSolverOptions {
    uint64_t maxStates = 5'000'000;  // stop (answer unknown) when more states than this were seen
    int threads = 1;
};

struct TovSolverResult {
    enum class eVerdict { Solvable, Unsolvable, Unknown };
    eVerdict verdict = eVerdict::Unknown;
    // True when the search proved no shorter solution exists (a solution was found).
    bool optimal = false;
    std::vector<TovMove> solution;  // when solvable: clears the board when played in order
    uint64_t states = 0;            // distinct states seen
    double seconds = 0;
};

namespace rules {

TovSolverResult Solve(const TovRulesBoard& board, const TovSolverOptions& options = {});

// What the rules see of a unit: its description with the parts that change
// no colour and no move left out (a spread's direction, a stone's colour, the
// blend type). Units with equal looks are interchangeable on the board.
TovUnitInfo RulesLook(const TovUnitInfo& info);
// The same on a board whose longer side is `boardReach` cells.
TovUnitInfo RulesLook(const TovUnitInfo& info, int boardReach);

}  // namespace rules
