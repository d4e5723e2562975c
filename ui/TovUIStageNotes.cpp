/*
 * Decides what the explanation and problem cards say and when they come and go. A loaded stage or
 * a call for help fills a queue of lessons from the units on the board; ShowQueueFront puts the
 * front one on the card, and Update waits for a tap, marks that lesson seen and moves on. Showing
 * a problem empties the queue and hides the explanation. The queue holds pointers into the static
 * table of Lessons(), so that table must not change while the game runs.
 */
#include "ui/TovUIStageNotes.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "units/TovUnit.h"
#include "units/TovUnitManager.h"

namespace {

// The lesson a turnable block teaches, whatever its kind.
constexpr const char* kTurnableLesson = "Turnable";

bool Has(const std::vector<const TovUnit*>& units, eUnitType kind) {
    return std::any_of(units.begin(), units.end(), [&](const TovUnit* u) { return u->UnitInfo.UnitType == kind; });
}

// A block the player turns with a tap: fixed, with arrows.
bool HasTurnable(const std::vector<const TovUnit*>& units) {
    return std::any_of(units.begin(), units.end(),
                       [](const TovUnit* u) { return u->UnitInfo.IsRotatable && !u->UnitInfo.IsMovable; });
}

// Which kind of block teaches each lesson (the turnable lesson excepted).
eUnitType KindOf(const std::string& lesson) {
    // The name must equal the kind's UnitTypeName exactly. A name that matches no kind gives None.
    for (int k = 0; k < static_cast<int>(eUnitType::CountMax); ++k)
        if (lesson == UnitTypeName(static_cast<eUnitType>(k))) return static_cast<eUnitType>(k);
    return eUnitType::None;
}

void Show(const platform::Ref<TovUIScreenLabel>& card, bool isShow) {
    if (card) card->gameObject().SetActive(isShow);
}

}  // namespace

// The order of the rows is the teaching order: it decides which unseen lesson a stage brings first
// and how the help runs through them. The table is built on the first call and kept, so pointers
// to its rows stay valid.
const std::vector<TovUIStageNotes::Lesson>& TovUIStageNotes::Lessons() {
    // Names are the kinds' own (and the turnable lesson's), so the keys read
    // "ExplanationSeen_ColorRay".
    static const std::vector<Lesson> lessons = {
        {"Colorable", "HOW TO PLAY", "Tap two blocks to swap them. Give every flower its own colour."},
        {"ColorSpread", "PAINT BLOCK", "A paint block colours the four cells beside it."},
        {"ColorRay", "LIGHT BLOCK", "A light block shines its colour the way its arrows point."},
        {"Reflector", "MIRROR", "A mirror turns a ray of light round a corner."},
        {kTurnableLesson, "TURNING", "Tap a fixed block with arrows to turn it."},
        {"ColorChange", "COLOUR CHANGER", "Tap a colour changer to change the colour it paints."},
        {"MultipleColorSpread", "MULTI-COLOUR BLOCK", "It shines a ray of a different colour each way."},
        {"GrowSpread", "SPROUT", "A sprout grows along its arrows and paints the cells beside it."},
        {"Disabled", "STONE", "A stone fills its cell, but colour passes over it."},
    };
    return lessons;
}

std::vector<const TovUIStageNotes::Lesson*> TovUIStageNotes::LessonsFor(const std::vector<const TovUnit*>& units) {
    std::vector<const Lesson*> taught;
    // Walks the table and not the units, so each lesson comes at most once however many blocks
    // teach it. A fixed, rotatable ColorRay unit brings two lessons: ColorRay, then Turnable.
    for (const Lesson& lesson : Lessons()) {
        const std::string name = lesson.name;
        if (name == kTurnableLesson ? HasTurnable(units) : Has(units, KindOf(name))) taught.push_back(&lesson);
    }
    return taught;
}

// Finds the cause by ruling out others: first the folder, then the file, and if both are there the
// file itself must be unreadable. Fetched stages skip the disk checks.
TovUIStageNotes::Problem TovUIStageNotes::LoadProblem(int stageIndex, const std::string& streamingAssets,
                                                      bool isFetched) {
    const std::string stage = "STAGE " + std::to_string(stageIndex);
    if (isFetched)
        return {stage + " COULD NOT BE LOADED",
                "Its file could not be fetched or read. Reload the page, or pick another stage from the menu."};
    namespace fs = std::filesystem;
    // With an error code these checks return false on failure instead of throwing, so a path that
    // cannot be examined is reported as missing.
    std::error_code ec;
    const fs::path folder(streamingAssets);
    if (!fs::is_directory(folder, ec))
        return {"THE GAME'S STAGES ARE MISSING",
                "There is no stage folder " + folder.string() +
                    ". Reinstall the game, or start it with --data and the folder that holds StreamingAssets."};
    // The number is not padded: stage 7 is looked for as Stage_7.tvp.
    const fs::path file = folder / ("Stage_" + std::to_string(stageIndex) + ".tvp");
    if (!fs::exists(file, ec))
        return {stage + " IS MISSING",
                "Its file " + file.filename().string() + " is not in the stage folder. Reinstall the game, or pick "
                "another stage from the menu."};
    return {stage + " COULD NOT BE READ",
            "Its file is damaged. Reinstall the game, or pick another stage from the menu."};
}

TovUIStageNotes::Problem TovUIStageNotes::NothingToSolve(int stageIndex) {
    return {"NOTHING TO SOLVE ON STAGE " + std::to_string(stageIndex),
            "This stage has no flowers to bloom. Pick another stage from the menu."};
}

// ---------------------------------------------------------------- the stage's course

void TovUIStageNotes::OnStageStart() {
    // Lessons dropped here are not marked seen, so one the player never tapped away can come up
    // again on a later stage.
    m_queue.clear();
    m_queueLength = 0;
    Show(ExplanationCard, false);
    Show(ProblemCard, false);
}

void TovUIStageNotes::OnStageLoaded(int stageIndex) {
    const std::vector<const TovUnit*> units = UnitsOnBoard();
    // A board without units ends here too, since Has finds nothing in an empty list.
    if (!Has(units, eUnitType::Colorable)) {
        ShowProblem(NothingToSolve(stageIndex));
        return;
    }
    m_queue.clear();
    m_queueLength = 0;
    // With three unseen kinds on the board, only the first in teaching order is queued and the
    // others wait for a later load. With none unseen the queue stays empty and ShowQueueFront
    // hides the card.
    for (const Lesson* lesson : LessonsFor(units))
        if (!IsSeen(*lesson)) {
            m_queue.push_back(lesson);  // one new thing at a time
            break;
        }
    ShowQueueFront();
}

void TovUIStageNotes::OnStageLoadFailed(int stageIndex) {
    const platform::RuntimePlatform runtime = engine().application().runtimePlatform;
    // These three platforms get the message about fetching; the rest go through the disk checks in
    // LoadProblem.
    const bool fetched = runtime == platform::RuntimePlatform::Android ||
                         runtime == platform::RuntimePlatform::IPhonePlayer ||
                         runtime == platform::RuntimePlatform::WebGLPlayer;
    ShowProblem(LoadProblem(stageIndex, engine().application().streamingAssetsPath, fetched));
}

void TovUIStageNotes::OnStageCleared() {
    m_queue.clear();
    m_queueLength = 0;
    Show(ExplanationCard, false);
}

void TovUIStageNotes::ShowHelp() {
    if (IsProblemShown()) return;  // nothing on the board to explain
    // Takes lessons already seen as well, unlike OnStageLoaded. If the blocks teach nothing, the
    // queue is empty and no card appears.
    m_queue = LessonsFor(UnitsOnBoard());
    m_queueLength = m_queue.size();
    ShowQueueFront();
}

bool TovUIStageNotes::IsExplanationShown() const { return ExplanationCard && ExplanationCard->gameObject().activeSelf(); }

bool TovUIStageNotes::IsProblemShown() const { return ProblemCard && ProblemCard->gameObject().activeSelf(); }

// ---------------------------------------------------------------- taps

void TovUIStageNotes::Update() {
    if (m_queue.empty()) return;
    // The first Update after a card appears reads no input, so the press that opened it cannot
    // also put it away. ShowQueueFront sets the flag again for each following card.
    if (m_justShown) {
        m_justShown = false;
        return;
    }
    const platform::Input& input = engine().input();
    if (!input.GetMouseButtonDown(0) && !input.GetMouseButtonDown(1)) return;
    // The tap goes on to whatever it was meant for; it also turns the card.
    MarkSeen(*m_queue.front());
    m_queue.erase(m_queue.begin());
    ShowQueueFront();
}

// ---------------------------------------------------------------- helpers

std::vector<const TovUnit*> TovUIStageNotes::UnitsOnBoard() const {
    std::vector<const TovUnit*> units;
    if (!TovUnitManager::Instance) return units;
    // Null entries are left out because Has and HasTurnable read through every pointer unchecked.
    // The raw pointers are used only within the calling method; the queue keeps lessons, not
    // units.
    for (const auto& unit : TovUnitManager::Instance->GetUnitList())
        if (unit) units.push_back(unit.get());
    return units;
}

bool TovUIStageNotes::IsSeen(const Lesson& lesson) const {
    return engine().prefs().GetInt(std::string(kSeenKeyPrefix) + lesson.name, 0) != 0;
}

void TovUIStageNotes::MarkSeen(const Lesson& lesson) {
    const std::string key = std::string(kSeenKeyPrefix) + lesson.name;
    platform::Preferences& prefs = engine().prefs();
    // Going through the help again writes nothing for lessons already kept.
    if (prefs.GetInt(key, 0) == 1) return;
    prefs.SetInt(key, 1);
    std::string error;
    // A failed write is only logged, and the card still moves on.
    if (!prefs.Flush(&error)) engine().log().Warning("The explanation seen (" + key + ") could not be kept: " + error);
}

void TovUIStageNotes::ShowQueueFront() {
    if (m_queue.empty()) m_queueLength = 0;
    if (m_queue.empty() || !ExplanationCard) {
        Show(ExplanationCard, false);
        return;
    }
    const Lesson& lesson = *m_queue.front();
    ExplanationCard->SetText(lesson.text);
    std::string caption = lesson.title;
    // The place in the row is the length minus what is left, plus one: three lessons leave 3, 2,
    // then 1 in the queue and read 1, 2 and 3 OF 3. OnStageLoaded leaves the length at 0, which
    // becomes 1 here for its single lesson, so no count is added.
    m_queueLength = std::max(m_queueLength, m_queue.size());
    if (m_queueLength > 1)
        caption += "  \u00b7  " + std::to_string(m_queueLength - m_queue.size() + 1) + " OF " + std::to_string(m_queueLength);
    ExplanationCard->SetCaption(caption);
    Show(ExplanationCard, true);
    m_justShown = true;
}

void TovUIStageNotes::ShowProblem(const Problem& problem) {
    // Hiding the card alone would not do: with lessons still queued, Update would mark them seen
    // at each tap.
    m_queue.clear();
    m_queueLength = 0;
    Show(ExplanationCard, false);
    if (!ProblemCard) return;
    ProblemCard->SetText(problem.text);
    ProblemCard->SetCaption(problem.title);
    Show(ProblemCard, true);
}
