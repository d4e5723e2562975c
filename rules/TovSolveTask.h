#pragma once
// TovSolveTask: one solve of a board on a worker thread of its own, so play
// never waits for it. The frame asks whether it is done and takes the result
// when it is; whoever drops the task early just stops caring, and the worker
// finishes on its own copy of the board (its search is bounded by the
// options' state limit). Where no worker thread can be made the task is done
// at once with the verdict Unknown.
#include <memory>
#include <optional>

#include "rules/TovRulesBoard.h"
#include "rules/TovSolver.h"

class TovSolveTask {
public:
    // The state limit play uses: a few seconds at most on one core.
    static constexpr uint64_t kPlayStateLimit = 1'000'000;

    static std::shared_ptr<TovSolveTask> Start(const TovRulesBoard& board, TovSolverOptions options);

    bool IsDone() const;
    // The search's answer once it is done; nothing before.
    std::optional<TovSolverResult> Result() const;
    // For tests and tools: waits at most `seconds` for the answer.
    bool WaitFor(double seconds) const;
    // The fewest moves that clear the board, when the search found them.
    std::optional<int> OptimalMoves() const;
    // The board being searched, as it was when the task started.
    const TovRulesBoard& Board() const;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};
