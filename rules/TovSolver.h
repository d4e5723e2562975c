#pragma once
// The solver: the fewest moves that clear a board, over the moves the play
// rules allow, on the rules core alone.
//
// It is made fast by what a board's moves cannot change: swaps only permute
// the movable blocks over the cells they stand on, and a turn only steps a
// fixed block along its own short cycle of looks. No move touches another's
// block, so moves commute and a board's distance is the swaps its
// arrangement needs plus the turns its turnable blocks need. The search walks
// the arrangements breadth first (one byte per movable cell, packed in one
// arena and found again by hashing; blocks the rules cannot tell apart share
// one kind, so two swaps that give the same board are one arrangement), and
// for each total n = 0, 1, 2, ... judges every arrangement s swaps away with
// every turn vector of n - s turns, with a judge that computes only what the
// completion test reads (TovClearJudge). Subtrees where a target is left
// unsatisfied by everything that can still reach it are cut; that never cuts
// a clear, so the first total with a clear is the optimum, proven. The
// arrangements of a level are shared out to worker threads; which clear is
// reported does not depend on their number.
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
    uint64_t states = 0;            // boards judged, whole or in part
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
