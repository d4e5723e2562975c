/*
 * Keeps the solver's verdict in step with the edited board without holding up a frame. Every
 * Update takes the grid's present board, first collects a finished search, then starts another if
 * the board still needs one. m_searched remembers which board a running search was given, and
 * m_shown prevents a settled board from being searched again.
 */
#include "editor/TovUIBottomStatus.h"

#include <algorithm>

#include "grid/TovGrid.h"
#include "platform/Engine.h"
#include "rules/TovSolveTask.h"
#include "rules/TovUnitKindTraits.h"

namespace {

bool HasTargets(const TovRulesBoard& board) {
    return std::any_of(board.Cells().begin(), board.Cells().end(), [](const TovUnitInfo& cell) {
        return KindTraits(cell.UnitType).isTarget;
    });
}

}  // namespace

TovUIBottomStatus::TovUIBottomStatus() : MaxStates(TovSolveTask::kPlayStateLimit) {}

std::string TovUIBottomStatus::VerdictText(const TovSolverResult& result) {
    // A solution not proven optimal is worded as one that exists: 5 moves give "solvable in 5
    // moves" when optimal, otherwise "solvable, a solution in 5 moves".
    switch (result.verdict) {
        case TovSolverResult::eVerdict::Solvable: {
            const size_t moves = result.solution.size();
            if (moves == 0) return "complete already";
            const std::string count = std::to_string(moves) + (moves == 1 ? " move" : " moves");
            return result.optimal ? "solvable in " + count : "solvable, a solution in " + count;
        }
        case TovSolverResult::eVerdict::Unsolvable: return "no solution";
        case TovSolverResult::eVerdict::Unknown: break;
    }
    return "no answer within the search limit";
}

void TovUIBottomStatus::ShowVerdict(std::string text) {
    m_verdict = std::move(text);
    if (m_SolverVerdict) m_SolverVerdict->text = m_verdict;
}

void TovUIBottomStatus::Update() {
    if (!Grid) return;
    const TovRulesBoard board = Grid->RulesBoard();
    // Collecting comes before the checks below, so when an outdated answer is dropped, the newest
    // board can be searched in this same frame.
    if (m_search && m_search->IsDone()) {
        // An answer for a board that has changed since is dropped.
        if (m_searched == board) {
            ShowVerdict(VerdictText(*m_search->Result()));
            engine().log().Info("Solver : " + m_verdict);
            m_shown = board;
        }
        m_search.reset();
    }
    if (m_shown && *m_shown == board) return;
    if (m_search) {
        if (m_verdict != kSearching) ShowVerdict(kSearching);
        return;  // the newest board is searched when the running search ends
    }
    // A board without targets is settled without a search; recording it in m_shown stops later
    // frames from repeating this.
    if (!HasTargets(board)) {
        ShowVerdict("no targets to bloom yet");
        m_shown = board;
        return;
    }
    TovSolverOptions options;
    options.maxStates = MaxStates;
    m_searched = board;
    m_search = TovSolveTask::Start(board, options);
    ShowVerdict(kSearching);
}

bool TovUIBottomStatus::WaitForSearch(double seconds) const { return !m_search || m_search->WaitFor(seconds); }
