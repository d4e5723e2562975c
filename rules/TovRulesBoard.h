#pragma once
// The board as the rules see it: one unit description per cell of a
// SizeX x SizeY board, indexed [x, y], an empty cell of kind None. Plain
// data, cheap to copy, so the colour rules, the play rules and a search over
// moves can run on it without a scene.
#include <cstdint>
#include <string>
#include <vector>

#include "stagedata/TovStageBoard.h"
#include "units/TovPoint2D.h"
#include "units/TovUnitInfo.h"

class TovRulesBoard {
public:
    TovRulesBoard() = default;
    // An empty board; negative lengths count as 0.
    TovRulesBoard(int32_t sizeX, int32_t sizeY);

    int32_t SizeX() const { return sizeX_; }
    int32_t SizeY() const { return sizeY_; }
    bool Contains(TovPoint2D p) const { return p.x >= 0 && p.x < sizeX_ && p.y >= 0 && p.y < sizeY_; }

    // The cell's description; kind None for an empty cell or one outside the board.
    const TovUnitInfo& At(TovPoint2D p) const;
    // The cell itself; the caller keeps `p` on the board.
    TovUnitInfo& Cell(TovPoint2D p) { return cells_[Index(p)]; }
    const TovUnitInfo& Cell(TovPoint2D p) const { return cells_[Index(p)]; }
    bool IsEmpty(TovPoint2D p) const { return At(p).UnitType == eUnitType::None; }

    // Puts a unit on a cell (or empties it with kind None); false outside the board.
    bool Set(TovPoint2D p, const TovUnitInfo& info) {
        if (!Contains(p)) return false;
        cells_[Index(p)] = info;
        return true;
    }

    size_t Index(TovPoint2D p) const { return static_cast<size_t>(p.x) * static_cast<size_t>(sizeY_) + p.y; }
    const std::vector<TovUnitInfo>& Cells() const { return cells_; }

    friend bool operator==(const TovRulesBoard&, const TovRulesBoard&) = default;

private:
    int32_t sizeX_ = 0;
    int32_t sizeY_ = 0;
    std::vector<TovUnitInfo> cells_;  // x-major: [x * SizeY + y]
};

// A stage file's board as the game's load leaves it on a board of the given
// size: records of kind None are skipped, records outside the board and of
// kinds the game cannot make are dropped (each with a note in `dropped`, if
// given), every other record is copied by its own copy rule. The stored
// colour is the unit's colour (the loader sets the factory's colour-to-create
// table to it first).
template <class Record>
TovRulesBoard BoardFromStage(const TovStageBoard<Record>& stored, int32_t sizeX, int32_t sizeY,
                             std::vector<std::string>* dropped = nullptr);

// The one-line name of a cell in messages: "(x, y)".
std::string CellName(TovPoint2D p);
