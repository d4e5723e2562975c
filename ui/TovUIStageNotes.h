#pragma once
// TovUIStageNotes: the cards that speak to the player over the board.
//
// The explanation card: the first stage that shows the player a new kind of
// block (or the first turnable block) says in one line what it does; the
// first tap anywhere puts it away, and the preferences remember it was seen
// ("ExplanationSeen_" + lesson name, e.g. "ExplanationSeen_ColorRay"). The
// menu's help shows the explanations of every kind on the board again, one
// per tap.
//
// The problem card: a stage that cannot be read, a missing stage folder or a
// stage with no flowers to bloom is said so on screen, with what to do,
// instead of an empty board without a word. It stays until the next stage
// starts.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "ui/TovUIScreenLabel.h"
#include "units/UnitTypes.h"

class TovUnit;

class TovUIStageNotes : public platform::Component {
public:
    // What one explanation teaches.
    struct Lesson {
        const char* name;     // the preference key's last part
        const char* title;    // the card's small caption
        const char* text;     // the one line
    };
    // A problem card's two parts.
    struct Problem {
        std::string title;
        std::string text;
    };

    static constexpr const char* kSeenKeyPrefix = "ExplanationSeen_";

    platform::Ref<TovUIScreenLabel> ExplanationCard;
    platform::Ref<TovUIScreenLabel> ProblemCard;

    void Update() override;

    // Every lesson, in teaching order.
    static const std::vector<Lesson>& Lessons();
    // The lessons the blocks teach, in teaching order.
    static std::vector<const Lesson*> LessonsFor(const std::vector<const TovUnit*>& units);
    // What the problem card says when stage `stageIndex` could not be loaded
    // from `streamingAssets` (a folder on the desktop; fetched elsewhere).
    static Problem LoadProblem(int stageIndex, const std::string& streamingAssets, bool isFetched);
    static Problem NothingToSolve(int stageIndex);

    // A stage starts loading: both cards go.
    void OnStageStart();
    // The stage is on the board: says when there is nothing to solve, or
    // explains the first kind the player meets for the first time.
    void OnStageLoaded(int stageIndex);
    void OnStageLoadFailed(int stageIndex);
    // The stage is cleared: the explanation makes room for the invitation.
    void OnStageCleared();
    // The menu's help: the explanations of the kinds on the board, one per tap.
    void ShowHelp();

    bool IsExplanationShown() const;
    bool IsProblemShown() const;
    // The lesson on the card now, or null.
    const Lesson* ShownLesson() const { return m_queue.empty() ? nullptr : m_queue.front(); }

private:
    std::vector<const TovUnit*> UnitsOnBoard() const;
    bool IsSeen(const Lesson& lesson) const;
    void MarkSeen(const Lesson& lesson);
    void ShowQueueFront();
    void ShowProblem(const Problem& problem);

    std::vector<const Lesson*> m_queue;  // the front is on the card
    size_t m_queueLength = 0;            // as it began, for "2 OF 5" in the caption
    bool m_justShown = false;            // the tap that showed it does not put it away
};
