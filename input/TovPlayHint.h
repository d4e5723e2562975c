#pragma once
// TovPlayHint: the in-game hint. A first ask marks the block of the next
// move of a shortest solution from the board as it stands; a second ask
// also marks the block it swaps with, or shows the turn. Any change to the
// board (a move, an undo, a reload, another stage) takes the marks away.
//
// The solving never holds a frame up: it runs as a TovSolveTask. The search
// the game starts at every stage load is taken over when it is for the board
// in play; after that the hint keeps the solution it knows and follows it
// while the player plays its moves, and searches again from the board as it
// stands only when asked after the player went another way (one search at a
// time: an ask during a search waits for it to end). A stage whose
// search ran out of states offers no hint until another stage is loaded.
//
// The marks' looks are the scene's (BuildMark); this class only decides
// which blocks carry which mark.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "rules/TovMove.h"
#include "rules/TovRulesBoard.h"
#include "rules/TovSolver.h"

class TovGrid;
class TovInput_InGame;
class TovSolveTask;
class TovUnit;
class TovUserInput;

class TovPlayHint : public platform::Component {
public:
    enum class eStatus { Ready, Searching, Unavailable };
    // Block: the block to tap first. Partner: the block it swaps with.
    // Turn: the first block is turned, not swapped.
    enum class eMark { Block, Partner, Turn };

    platform::Ref<TovGrid> Grid;
    platform::Ref<TovUserInput> UserInput;
    platform::Ref<TovInput_InGame> Play;
    // The search the game started at the stage's load (empty before one).
    std::function<std::shared_ptr<TovSolveTask>()> LoadSearch;
    // Makes the look of one mark as a child of the unit's object.
    std::function<platform::GameObject*(TovUnit&, eMark)> BuildMark;
    // The bounds of a search started here: the same as the load's.
    TovSolverOptions SearchOptions;

    TovPlayHint();

    void Update() override;

    // A press of the hint button (or its key): one more step of the hint,
    // at once when the next move is known, else when the search has it.
    void Ask();

    eStatus Status() const;
    // Why no hint is offered ("too big to search", "no solution"); empty otherwise.
    const std::string& UnavailableReason() const { return m_Unavailable; }
    // How many steps of the hint are shown now: 0 none, 1 the block, 2 both.
    int ShownSteps() const { return m_Shown; }
    // The move whose blocks are marked, while any is.
    std::optional<TovMove> MarkedMove() const;
    // The marks on the board now, with the cell each stands on.
    struct Mark {
        TovPoint2D cell;
        eMark kind;
    };
    std::vector<Mark> Marks() const;
    // The search whose answer the hint waits for, if any (tests wait on it).
    const std::shared_ptr<TovSolveTask>& PendingSearch() const { return m_Search; }

private:
    struct ShownMark {
        platform::Ref<TovUnit> unit;
        platform::Ref<platform::GameObject> look;
        eMark kind;
    };

    bool InPlay() const;
    TovRulesBoard BoardNow() const;
    size_t MoveCountNow() const;
    // Takes over the load's search when a new stage came, and the answer of a finished search.
    void FollowSearches();
    void TakeAnswer(const TovSolveTask& task);
    // The next move of the known solution from `board`, when `board` lies on its way.
    std::optional<TovMove> KnownNextMove(const TovRulesBoard& board) const;
    void StartSearch(const TovRulesBoard& board);
    // Whether the known solution ends at `board` (it is clear already).
    bool PlanEndsAt(const TovRulesBoard& board) const;
    // Starts a search from `board` unless its next move is known or a search is running.
    void SearchIfUnknown(const TovRulesBoard& board);
    void ShowSteps(const TovMove& move, int steps);
    void AddMark(TovPoint2D cell, eMark kind);
    void ClearMarks();
    void ForgetStage();

    std::shared_ptr<TovSolveTask> m_AdoptedLoadSearch;  // the load search last taken over
    std::shared_ptr<TovSolveTask> m_Search;            // the search whose answer is awaited
    TovRulesBoard m_LastSearched;                      // the board of the last search started here
    // A shortest solution from m_PlanBoard, once known.
    TovRulesBoard m_PlanBoard;
    std::vector<TovMove> m_Plan;
    bool m_HavePlan = false;
    std::string m_Unavailable;
    int m_Wanted = 0;  // hint steps asked for since the board last changed
    int m_Shown = 0;
    std::optional<TovMove> m_ShownMove;
    // The board the hint asked for is about, and the moves made until then.
    TovRulesBoard m_AskedBoard;
    size_t m_AskedMoveCount = 0;
    std::vector<bool> m_StageCells;  // which cells hold blocks on the stage of the last answer
    std::vector<ShownMark> m_Marks;
};
