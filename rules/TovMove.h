#pragma once
// A player's move and the play rules for it: which moves a board allows,
// whether one move is allowed (and why not), and what it does to the board,
// exactly as the play input does it. Moves are written
//   swap X1,Y1 X2,Y2      exchange two movable blocks
//   turn X,Y              turn a block that is rotatable and not movable
// separated by ';' or line breaks (blank entries are skipped).
#include <optional>
#include <string>
#include <vector>

#include "rules/TovRulesBoard.h"
#include "units/TovPoint2D.h"

struct TovMove {
    enum class eKind : uint8_t { Swap, Turn };
    eKind Kind = eKind::Turn;
    TovPoint2D A;  // the block turned, or the first of the two swapped
    TovPoint2D B;  // the second block of a swap

    static TovMove Swap(TovPoint2D a, TovPoint2D b) { return {eKind::Swap, a, b}; }
    static TovMove Turn(TovPoint2D a) { return {eKind::Turn, a, {}}; }
    bool IsSwap() const { return Kind == eKind::Swap; }

    // "swap 3,4 5,4" or "turn 2,2".
    std::string ToString() const;

    friend bool operator==(const TovMove&, const TovMove&) = default;
};

// A move as written, with its text for messages.
struct TovWrittenMove {
    TovMove move;
    std::string text;  // the entry as written, trimmed
};

namespace rules {

// Reads a move list. On a bad entry returns nothing and sets `error` to
// "bad move \"ENTRY\": expected \"swap X1,Y1 X2,Y2\" or \"turn X,Y\"".
std::optional<std::vector<TovWrittenMove>> ParseMoves(const std::string& text, std::string& error);
// The moves joined by "; ".
std::string FormatMoves(const std::vector<TovMove>& moves);

// Why the play input would refuse `move` on `board`; empty when it is allowed.
std::string CheckMove(const TovRulesBoard& board, const TovMove& move);
// Applies an allowed move (swap the two cells, or turn the block as its kind
// turns). The caller has checked it.
void ApplyMove(TovRulesBoard& board, const TovMove& move);
// Every move the board allows: each pair of swappable blocks once (the
// earlier in scan order first, or the one a tap can pick up), then every
// turnable block, in scan order.
std::vector<TovMove> LegalMoves(const TovRulesBoard& board);

// The unit description after one turn, as its kind turns.
void TurnUnit(TovUnitInfo& info);

// What a tap on a block does while nothing is held: picks it up, turns it, or
// nothing at all (the same reading CheckMove and LegalMoves give a board).
enum class eTapEffect : uint8_t { Nothing, PickUp, Turn };
eTapEffect TapEffect(const TovUnitInfo& info);

}  // namespace rules
