#include "input/TovPlayHint.h"

#include <algorithm>

#include "grid/TovGrid.h"
#include "input/TovInput_InGame.h"
#include "input/TovUserInput.h"
#include "platform/Engine.h"
#include "rules/TovSolveTask.h"
#include "units/TovUnit.h"

namespace {

// Which cells hold a block. Moves only swap blocks and turn them in place,
// so this is the same on every board of one stage: a different one means
// another stage (or an edited board).
std::vector<bool> Occupancy(const TovRulesBoard& board) {
    std::vector<bool> cells;
    cells.reserve(board.Cells().size() + 2);
    cells.push_back(board.SizeX() > 0);
    cells.push_back(board.SizeY() > 0);
    for (const TovUnitInfo& cell : board.Cells()) cells.push_back(cell.UnitType != eUnitType::None);
    return cells;
}

}  // namespace

TovPlayHint::TovPlayHint() {
    SearchOptions.maxStates = TovSolveTask::kPlayStateLimit;
    SearchOptions.threads = 1;  // a quiet helper beside the game, as the load's search
}

// ---------------------------------------------------------------- the board in play

bool TovPlayHint::InPlay() const { return Grid && UserInput && UserInput->NowInputMode == eInputMode::eInGame; }

TovRulesBoard TovPlayHint::BoardNow() const { return Grid ? Grid->RulesBoard() : TovRulesBoard(); }

size_t TovPlayHint::MoveCountNow() const { return Play ? Play->PlayedMoveCount() : 0; }

// ---------------------------------------------------------------- searches

void TovPlayHint::ForgetStage() {
    ClearMarks();
    m_Wanted = 0;
    m_Search.reset();
    m_HavePlan = false;
    m_Plan.clear();
    m_Unavailable.clear();
    m_LastSearched = {};
}

void TovPlayHint::FollowSearches() {
    if (LoadSearch) {
        std::shared_ptr<TovSolveTask> load = LoadSearch();
        if (load != m_AdoptedLoadSearch) {  // a stage (or the same one again) was loaded
            ForgetStage();
            m_AdoptedLoadSearch = load;
            m_Search = load;
        }
    }
    // A board of another stage (the editor's, played) makes what was known about this one void.
    if ((m_HavePlan || !m_Unavailable.empty()) && Grid && Occupancy(BoardNow()) != m_StageCells) ForgetStage();
    if (m_Search && m_Search->IsDone()) {
        const std::shared_ptr<TovSolveTask> done = std::move(m_Search);
        TakeAnswer(*done);
    }
}

void TovPlayHint::TakeAnswer(const TovSolveTask& task) {
    const std::optional<TovSolverResult> result = task.Result();
    if (!result) return;
    m_StageCells = Occupancy(task.Board());
    std::string note;
    switch (result->verdict) {
        case TovSolverResult::eVerdict::Solvable:
            if (!result->optimal) break;  // only a shortest solution is worth showing
            m_PlanBoard = task.Board();
            m_Plan = result->solution;
            m_HavePlan = true;
            note = std::to_string(m_Plan.size()) + " moves to clear";
            break;
        case TovSolverResult::eVerdict::Unknown:
            m_Unavailable = "too big to search";
            note = "none, the stage is " + m_Unavailable;
            break;
        case TovSolverResult::eVerdict::Unsolvable:
            m_Unavailable = "no solution";
            note = "none, the board has " + m_Unavailable;
            break;
    }
    // Only an answer someone waits for is noted: the load's search ends whenever it ends.
    if (m_Wanted > 0 && !note.empty()) engine().log().Info("Hint : " + note);
    if (!m_Unavailable.empty()) {
        ClearMarks();
        m_Wanted = 0;
    }
}

std::optional<TovMove> TovPlayHint::KnownNextMove(const TovRulesBoard& board) const {
    if (!m_HavePlan) return std::nullopt;
    // Every board along a shortest solution has the rest of it as its own.
    TovRulesBoard along = m_PlanBoard;
    for (size_t k = 0; k <= m_Plan.size(); ++k) {
        if (along == board) return k < m_Plan.size() ? std::optional<TovMove>(m_Plan[k]) : std::nullopt;
        if (k < m_Plan.size()) rules::ApplyMove(along, m_Plan[k]);
    }
    return std::nullopt;
}

void TovPlayHint::StartSearch(const TovRulesBoard& board) {
    engine().log().Info("Hint : searching from the board in play");
    m_LastSearched = board;
    m_Search = TovSolveTask::Start(board, SearchOptions);
}

// ---------------------------------------------------------------- asking and showing

void TovPlayHint::Ask() {
    if (!InPlay()) return;
    FollowSearches();
    if (!m_Unavailable.empty()) return;
    const TovRulesBoard board = BoardNow();
    const size_t moves = MoveCountNow();
    if (m_Wanted > 0 && (board != m_AskedBoard || moves != m_AskedMoveCount)) {
        ClearMarks();
        m_Wanted = 0;
    }
    m_Wanted = std::min(m_Wanted + 1, 2);
    m_AskedBoard = board;
    m_AskedMoveCount = moves;
    if (const std::optional<TovMove> next = KnownNextMove(board)) {
        ShowSteps(*next, m_Wanted);
        return;
    }
    SearchIfUnknown(board);
}

bool TovPlayHint::PlanEndsAt(const TovRulesBoard& board) const {
    if (!m_HavePlan) return false;
    TovRulesBoard end = m_PlanBoard;
    for (const TovMove& move : m_Plan) rules::ApplyMove(end, move);
    return end == board;
}

void TovPlayHint::SearchIfUnknown(const TovRulesBoard& board) {
    if (!m_Unavailable.empty() || KnownNextMove(board) || PlanEndsAt(board)) return;
    // One search at a time: a newer ask waits for the running one (Update starts its own
    // then), so quick asks between moves never pile searches up.
    if (m_Search || board == m_LastSearched) return;
    StartSearch(board);
}

void TovPlayHint::Update() {
    FollowSearches();
    if (m_Wanted == 0) return;
    // Any move, undo or reload since the ask: the hint was for another board.
    const bool gone = std::any_of(m_Marks.begin(), m_Marks.end(), [](const ShownMark& m) { return !m.unit; });
    if (gone || MoveCountNow() != m_AskedMoveCount || BoardNow() != m_AskedBoard) {
        ClearMarks();
        m_Wanted = 0;
        return;
    }
    if (m_Shown >= m_Wanted || !InPlay()) return;
    if (const std::optional<TovMove> next = KnownNextMove(m_AskedBoard))
        ShowSteps(*next, m_Wanted);
    else
        SearchIfUnknown(m_AskedBoard);
}

TovPlayHint::eStatus TovPlayHint::Status() const {
    if (!m_Unavailable.empty()) return eStatus::Unavailable;
    if (m_Search && !m_Search->IsDone()) return eStatus::Searching;
    return eStatus::Ready;
}

void TovPlayHint::ShowSteps(const TovMove& move, int steps) {
    if (m_ShownMove && !(*m_ShownMove == move)) ClearMarks();
    m_ShownMove = move;
    if (m_Shown < 1 && steps >= 1) AddMark(move.A, eMark::Block);
    if (m_Shown < 2 && steps >= 2) {
        if (move.IsSwap())
            AddMark(move.B, eMark::Partner);
        else
            AddMark(move.A, eMark::Turn);
    }
    m_Shown = std::max(m_Shown, steps);
    engine().log().Info("Hint : step " + std::to_string(m_Shown) + " of " + move.ToString());
}

void TovPlayHint::AddMark(TovPoint2D cell, eMark kind) {
    TovUnit* unit = Grid ? Grid->GetMainGridData(cell) : nullptr;
    if (!unit) return;
    ShownMark mark;
    mark.unit = unit;
    mark.kind = kind;
    if (BuildMark) mark.look = BuildMark(*unit, kind);
    m_Marks.push_back(mark);
}

void TovPlayHint::ClearMarks() {
    for (ShownMark& mark : m_Marks)
        if (mark.look) engine().Destroy(mark.look.get());
    m_Marks.clear();
    m_Shown = 0;
    m_ShownMove.reset();
}

std::optional<TovMove> TovPlayHint::MarkedMove() const { return m_Marks.empty() ? std::nullopt : m_ShownMove; }

std::vector<TovPlayHint::Mark> TovPlayHint::Marks() const {
    std::vector<Mark> marks;
    for (const ShownMark& mark : m_Marks)
        if (mark.unit) marks.push_back({mark.unit->PosInGrid, mark.kind});
    return marks;
}
