#pragma once
// TovInput_InGame: turns the player's taps into moves. A tap on a movable
// block picks it up; a tap on a second movable block swaps the two (input
// stays blocked until both have arrived); a tap on a fixed rotatable block
// turns it; any other tap puts the held block down. After every handled tap
// the colour layer is rebuilt and the targets evaluated, so the stage-clear
// watch always sees the board as it is. Runs only in the eInGame mode.
// Which swaps and turns are allowed is the rules core's (rules::CheckMove),
// the same rules the stage tool and the solver use. Every move made is
// remembered until the stage ends, so the player can take moves back (Ctrl+Z
// or the menu's undo button); an undo is not a move and the count stays.
//
// Besides taps, a drag swaps: pressing on a block a tap would pick up and
// moving the pointer off it picks it up, and letting go is then the second
// tap (a swap on another movable block; anywhere else puts it down). A drag
// that starts on a block a tap would not pick up does nothing at all. A tap
// that hits a block and does nothing to it makes the block shake
// (TovUnitAnimator::ShowRefusal), besides any sound the tap plays.
#include <functional>
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "rules/TovMove.h"
#include "units/TovPoint2D.h"
#include "units/TovUnitInfo.h"

class TovGameManager;
class TovGrid;
class TovUnit;
class TovUserInput;

namespace platform { class Engine; }

class TovInput_InGame : public platform::Component {
public:
    enum class eInGameSelectMode : int32_t { StandBy = 0, FirstSelected = 1 };

    // The layer whose colliders a tap can hit.
    static constexpr const char* kPickLayer = "InGameSelection";

    platform::Ref<TovUserInput> UserInput;  // set by the mode switch
    eInGameSelectMode SelectMode = eInGameSelectMode::StandBy;
    platform::Ref<TovUnit> PickedUnit;
    platform::Ref<TovUnit> FirstSelectedUnit;
    platform::Ref<TovUnit> SecondSelectedUnit;
    static constexpr float m_RayDistance = 1000.0f;
    platform::Vector3 LeftRayOri{};
    platform::Vector3 LeftRayDest{};
    platform::Ray LeftClickRay{};
    platform::RaycastHit LeftClickHit{};
    platform::Vector3 TouchPoint{};
    platform::Ref<TovGrid> Grid;
    platform::Ref<TovGameManager> GameManager;  // the game flow, set in the scene
    // What the handler reports upwards, wired by the scene: one move made
    // (the game flow counts it), and a tap that reached no selectable block
    // (the in-game menu closes).
    std::function<void()> OnMoveCompleted;
    std::function<void()> OnClickMenuCancel;

    // Forgets both blocks, puts the held one down and forgets the moves made.
    void Reset();
    // Puts the held block down (it stays remembered) and hides the move markers.
    void Unselect();
    // The per-frame tap handler.
    void Check_UnitPicking();
    // Casts the picking ray through the pointer; the selectable unit it hits.
    bool Check_Select(TovUnit*& selectedUnit);
    // Both swap slides have ended.
    void OnSwapFinished();

    // Takes the last move back: the board as it was before it, its colours
    // rebuilt and the targets evaluated. Nothing while a swap slides or after
    // a clear (input is blocked then) or when no move is left; a held block
    // is put down first. Answers whether a move was taken back.
    bool UndoLastMove();
    bool CanUndo() const { return !m_PlayedMoves.empty(); }
    size_t PlayedMoveCount() const { return m_PlayedMoves.size(); }

    // For tests and tools that tap the board: a screen point (pixels, origin
    // bottom-left) whose picking ray reaches the unit in `cell` first, or,
    // for an empty cell, reaches no block at all. Nothing when no such
    // point exists under the current camera.
    static std::optional<platform::Vector2> FindTapPoint_Debug(platform::Engine& engine, const TovGrid& grid,
                                                               TovPoint2D cell);
    // What a tap at `screenPoint` would hit on the picking layer (no unit: empty).
    static platform::Ref<TovUnit> UnitAtScreenPoint_Debug(platform::Engine& engine, platform::Vector2 screenPoint);

    // The block under the pointer on the picking layer, selectable or not (no log lines).
    TovUnit* UnitUnderPointer() const;
    // Whether a tap on `unit` now would pick it up, turn it or swap it with
    // the held block (the rules' answer; the held block itself: no).
    bool TapWouldMove(const TovUnit& unit) const;
    // A drag is under way: the block pressed on was picked up when the pointer left it.
    bool IsDragging() const { return m_dragStarted; }

private:
    // A move made, as it can be taken back: a swap by swapping again, a turn
    // by turning on until the block is as it was.
    struct PlayedMove {
        TovMove move;
        TovUnitInfo before;  // the turned block before its turn
    };
    void CheckUndoShortcut();
    // Follows a press: picks the pressed block up once the pointer leaves it.
    void CheckDrag();
    void PickUp(TovUnit& unit);
    // The visible answer to a tap that hit `unit` and did nothing to it.
    static void ShowRefused(TovUnit* unit);
    platform::Ref<TovUnit> m_pressedUnit;  // the block the button went down on
    bool m_dragStarted = false;
    bool m_dragPicked = false;  // the drag picked the pressed block up
    std::vector<PlayedMove> m_PlayedMoves;
    // Whether the play rules (rules/TovMove.h) allow `move` on the board as it stands.
    bool AllowedOnBoard(const TovMove& move) const;
};
