/*
 * Turns move lists into text and back, and holds the rules that decide which moves a board
 * accepts. Three small tests on a unit, Swappable, CanBePickedUp and Turnable, carry those rules,
 * and TapEffect, CheckMove and LegalMoves all build on them, so a change to one test reaches all
 * three answers. ApplyMove and TurnUnit only carry a move out and do not consult the tests, so
 * CheckMove has to come first for a move from outside.
 */
#include "rules/TovMove.h"

#include <sstream>

#include "rules/TovUnitKindTraits.h"

namespace {

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    // Both ends are inclusive, hence the + 1: "  ab " has its first letter at 2 and its last at 3,
    // giving length 2.
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// "X,Y" with two whole decimal numbers.
bool ReadPoint(std::istringstream& in, TovPoint2D& p) {
    std::string word;
    // Takes one word up to white space, so "3, 4" with a blank after the comma is refused.
    if (!(in >> word)) return false;
    const auto comma = word.find(',');
    if (comma == std::string::npos) return false;
    const std::string xs = word.substr(0, comma), ys = word.substr(comma + 1);
    auto number = [](const std::string& s, int32_t& out) {
        // Ten characters at most, sign included, keep the int64_t total from overflowing;
        // 2147483648 fits that length and is refused by the range test below.
        if (s.empty() || s.size() > 10) return false;
        size_t i = s[0] == '-' ? 1 : 0;
        if (i == s.size()) return false;
        int64_t value = 0;
        for (; i < s.size(); ++i) {
            // This also refuses a plus sign and a second comma, since "1,2,3" leaves "2,3" as the
            // y part.
            if (s[i] < '0' || s[i] > '9') return false;
            value = value * 10 + (s[i] - '0');
        }
        if (s[0] == '-') value = -value;
        if (value < INT32_MIN || value > INT32_MAX) return false;
        out = static_cast<int32_t>(value);
        return true;
    };
    return number(xs, p.x) && number(ys, p.y);
}

std::string Coordinates(TovPoint2D p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

}  // namespace

// Writes the form ParseMoves reads, so a printed move can be parsed again. B is left out for a
// turn.
std::string TovMove::ToString() const {
    return IsSwap() ? "swap " + Coordinates(A) + " " + Coordinates(B) : "turn " + Coordinates(A);
}

namespace rules {

std::optional<std::vector<TovWrittenMove>> ParseMoves(const std::string& text, std::string& error) {
    std::vector<TovWrittenMove> moves;
    std::string entry;
    // Finishes the entry collected so far and returns false only for a bad one. A blank entry
    // counts as success but adds no move.
    auto take = [&]() {
        TovWrittenMove written;
        written.text = Trim(entry);
        // Cleared before any return, so the next entry starts empty after a blank one as well.
        entry.clear();
        if (written.text.empty()) return true;
        std::istringstream in(written.text);
        std::string verb, extra;
        in >> verb;
        bool ok = false;
        if (verb == "swap") {
            written.move.Kind = TovMove::eKind::Swap;
            ok = ReadPoint(in, written.move.A) && ReadPoint(in, written.move.B);
        } else if (verb == "turn") {
            written.move.Kind = TovMove::eKind::Turn;
            ok = ReadPoint(in, written.move.A);
        }
        // A leftover word makes the entry bad, so "turn 2,2 3,3" is refused instead of being read
        // as "turn 2,2".
        if (!ok || (in >> extra)) {
            error = "bad move \"" + written.text + "\": expected \"swap X1,Y1 X2,Y2\" or \"turn X,Y\"";
            return false;
        }
        moves.push_back(std::move(written));
        return true;
    };
    for (char c : text) {
        if (c == ';' || c == '\n') {
            // One bad entry discards the whole list, including the moves read before it.
            if (!take()) return std::nullopt;
        } else {
            entry += c;
        }
    }
    // The last entry usually has no separator after it and would otherwise be lost.
    if (!take()) return std::nullopt;
    return moves;
}

std::string FormatMoves(const std::vector<TovMove>& moves) {
    std::string text;
    for (const TovMove& move : moves) {
        if (!text.empty()) text += "; ";
        text += move.ToString();
    }
    return text;
}

namespace {

// Floor kinds that are movable count here, although CanBePickedUp excludes them: they can be the
// other half of a swap but cannot start one.
bool Swappable(const TovUnitInfo& info) { return info.UnitType != eUnitType::None && info.IsMovable; }
// A tap with nothing held picks a block up unless the tap takes it for floor.
bool CanBePickedUp(const TovUnitInfo& info) { return Swappable(info) && !KindTraits(info.UnitType).isFloor; }
bool Turnable(const TovUnitInfo& info) {
    return info.UnitType != eUnitType::None && !info.IsMovable && info.IsRotatable &&
           !KindTraits(info.UnitType).isFloor;
}

// One quarter turn, so four calls restore the direction. An empty ray stays empty.
eUnitDirection TurnRay(eUnitDirection d) {
    switch (d) {
        case eUnitDirection::Left: return eUnitDirection::Top;
        case eUnitDirection::Top: return eUnitDirection::Right;
        case eUnitDirection::Right: return eUnitDirection::Bottom;
        case eUnitDirection::Bottom: return eUnitDirection::Left;
        default: return d;
    }
}

eUnitColor NextCycleColour(eUnitColor c) {
    switch (c) {
        case eUnitColor::Red: return eUnitColor::Green;
        case eUnitColor::Green: return eUnitColor::Blue;
        case eUnitColor::Blue: return eUnitColor::Yellow;
        case eUnitColor::Yellow: return eUnitColor::Red;
        default: return c;
    }
}

}  // namespace

void TurnUnit(TovUnitInfo& info) {
    switch (KindTraits(info.UnitType).turn) {
        case eTurn::Direction: info.UnitDirection = NextDirection(info.UnitDirection); break;
        case eTurn::DirectionAndRays:
            info.UnitDirection = NextDirection(info.UnitDirection);
            // The directions change in place, so ray k keeps its own entry in MultipleColors.
            for (auto& d : info.RayDirs) d = TurnRay(d);
            break;
        case eTurn::Rays:
            for (auto& d : info.RayDirs) d = TurnRay(d);
            break;
        case eTurn::Mirror:
            // A mirror has just two positions and a second turn undoes the first; any other
            // direction is left as it is.
            if (info.UnitDirection == eUnitDirection::Right)
                info.UnitDirection = eUnitDirection::Left;
            else if (info.UnitDirection == eUnitDirection::Left)
                info.UnitDirection = eUnitDirection::Right;
            break;
        case eTurn::ColourCycle: info.UnitColor = NextCycleColour(info.UnitColor); break;
    }
}

// The two tests cannot both hold, since one needs a movable unit and the other an unmovable one. A
// movable floor unit gives Nothing.
eTapEffect TapEffect(const TovUnitInfo& info) {
    if (CanBePickedUp(info)) return eTapEffect::PickUp;
    if (Turnable(info)) return eTapEffect::Turn;
    return eTapEffect::Nothing;
}

std::string CheckMove(const TovRulesBoard& board, const TovMove& move) {
    auto outside = [&](TovPoint2D p) {
        return Coordinates(p) + " is outside the " + std::to_string(board.SizeX()) + " x " +
               std::to_string(board.SizeY()) + " board";
    };
    // Has to precede the Cell call, which needs a point on the board; B is tested in the same way
    // further down.
    if (!board.Contains(move.A)) return outside(move.A);
    const TovUnitInfo& a = board.Cell(move.A);
    if (a.UnitType == eUnitType::None) return "there is no block at " + Coordinates(move.A);
    if (!move.IsSwap()) {
        // Tested before Turnable, which would also refuse a movable block but with a less helpful
        // message.
        if (a.IsMovable) return "the block at " + Coordinates(move.A) + " is movable: a tap picks it up";
        if (!Turnable(a)) return "the block at " + Coordinates(move.A) + " cannot be turned";
        return "";
    }
    if (!board.Contains(move.B)) return outside(move.B);
    const TovUnitInfo& b = board.Cell(move.B);
    if (b.UnitType == eUnitType::None) return "there is no block at " + Coordinates(move.B);
    if (move.A == move.B) return "a block cannot be swapped with itself";
    if (!Swappable(a)) return "the block at " + Coordinates(move.A) + " is not movable";
    if (!Swappable(b)) return "the block at " + Coordinates(move.B) + " is not movable";
    // A first tap on a stone counts as a tap on the floor, so one of the two must be pickable.
    if (!CanBePickedUp(a) && !CanBePickedUp(b)) return "two disabled blocks cannot be swapped: neither can be picked up";
    return "";
}

void ApplyMove(TovRulesBoard& board, const TovMove& move) {
    if (move.IsSwap())
        std::swap(board.Cell(move.A), board.Cell(move.B));
    else
        TurnUnit(board.Cell(move.A));
}

std::vector<TovMove> LegalMoves(const TovRulesBoard& board) {
    std::vector<TovPoint2D> swappable;
    std::vector<TovMove> moves;
    // Row by row, x running fastest; this order fixes the order of the resulting moves.
    for (int32_t y = 0; y < board.SizeY(); ++y)
        for (int32_t x = 0; x < board.SizeX(); ++x)
            if (Swappable(board.Cell({x, y}))) swappable.emplace_back(x, y);
    for (size_t i = 0; i < swappable.size(); ++i)
        for (size_t j = i + 1; j < swappable.size(); ++j) {
            const TovPoint2D a = swappable[i], b = swappable[j];
            // The block named first must be one a tap can pick up, so a floor unit found earlier
            // is written second. A pair of two floor units is dropped, as in CheckMove.
            if (CanBePickedUp(board.Cell(a)))
                moves.push_back(TovMove::Swap(a, b));
            else if (CanBePickedUp(board.Cell(b)))
                moves.push_back(TovMove::Swap(b, a));
        }
    for (int32_t y = 0; y < board.SizeY(); ++y)
        for (int32_t x = 0; x < board.SizeX(); ++x)
            if (Turnable(board.Cell({x, y}))) moves.push_back(TovMove::Turn({x, y}));
    return moves;
}

}  // namespace rules
