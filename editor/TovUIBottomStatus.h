#pragma once
// TovUIBottomStatus: the editor's status bar. Labels: the unit count, a row
// of per-unit figures and a total, showing the text they were laid out
// with; and the solver's verdict on the board being edited.
//
// The verdict follows the board in the background: when the board differs
// from the one the label speaks of, a search of it starts on a worker
// (TovSolveTask, bounded by a state limit) and the label says "searching…";
// frames only look whether the answer has come. One search runs at a time:
// an edit made while one runs supersedes it (its answer is dropped when it
// comes, and the newest board is searched next).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UiLabel.h"
#include "rules/TovRulesBoard.h"
#include "rules/TovSolver.h"

class TovGrid;
class TovSolveTask;

class TovUIBottomStatus : public platform::Component {
public:
    platform::Ref<platform::UiLabel> m_UnitCountData;
    std::vector<platform::Ref<platform::UiLabel>> m_UnitData;
    platform::Ref<platform::UiLabel> m_TotalPrice;

    // The board whose verdict is shown, and the label that shows it.
    platform::Ref<TovGrid> Grid;
    platform::Ref<platform::UiLabel> m_SolverVerdict;
    uint64_t MaxStates;  // the search's state limit

    static constexpr const char* kSearching = "searching\u2026";

    TovUIBottomStatus();
    void Update() override;

    // The verdict as the label shows it.
    const std::string& VerdictText() const { return m_verdict; }
    static std::string VerdictText(const TovSolverResult& result);
    bool IsSearching() const { return m_search != nullptr; }
    // For tests: waits at most `seconds` for the running search's answer
    // (true at once when none runs). The frame never calls it.
    bool WaitForSearch(double seconds) const;

private:
    void ShowVerdict(std::string text);

    std::shared_ptr<TovSolveTask> m_search;
    TovRulesBoard m_searched;             // the board the running search works on
    std::optional<TovRulesBoard> m_shown;  // the board the label speaks of
    std::string m_verdict;
};
