#pragma once
// TovClearJudge: whether a board clears, for a search that asks it millions
// of times about boards whose units always stand on the same cells and only
// change their looks (swapped blocks, turned blocks).
//
// It computes exactly what Blend and IsComplete compute, but only the part
// the completion test reads: each tile's mixed colour and its blocking
// flags, in two small byte arrays, from looks compiled once (a look is a
// unit description reduced to what the colour rules read). Units are kept
// in scan order, so the marks and the emissions happen in the order Blend
// makes them and the colours mix the same way. A board with a colour value
// outside the colour table (a damaged file) is judged by Blend itself.
#include <cstdint>
#include <vector>

#include "rules/FlatBoard.h"
#include "rules/TovRulesBoard.h"
#include "units/TovPoint2D.h"
#include "units/TovUnitInfo.h"

class TovClearJudge {
public:
    // A unit description as the judge reads it.
    struct Look {
        uint8_t mark = 0;
        uint8_t emission = 0;
        uint8_t color = 0;
        uint8_t reflect = 0;  // 1 for a Left mirror, 2 for a Right one
        bool target = false;
        bool vertical = false;  // a sprout growing along y
        int32_t stage = 0;      // a sprout's reach, clamped to the board
        uint8_t rayDir[4] = {0, 0, 0, 0};  // 1..4 Left, Top, Right, Bottom; 0 no ray
        uint8_t rayColor[4] = {0, 0, 0, 0};
        bool exotic = false;  // a colour outside the table
        TovUnitInfo info;     // what it was made from (for the exact path)
    };

    // The units of `board`, each with its own look until Place gives it another.
    explicit TovClearJudge(const TovRulesBoard& board);
    // Placed looks point into the judge's own: a copy would point into the original.
    TovClearJudge(const TovClearJudge&) = delete;
    TovClearJudge& operator=(const TovClearJudge&) = delete;
    TovClearJudge(TovClearJudge&&) = default;

    // A look for units of this board.
    Look Compile(const TovUnitInfo& info) const;

    // The index of the unit standing on `p` (scan order); -1 when the cell is empty.
    int UnitAt(TovPoint2D p) const;
    // Gives unit `unit` the look `look` (kept by pointer: it must outlive the judge's use).
    void Place(int unit, const Look* look) {
        const Look*& now = placed_[static_cast<size_t>(unit)];
        exoticPlaced_ += static_cast<int>(look->exotic) - static_cast<int>(now->exotic);
        now = look;
    }

    // Rebuilds the colours and answers whether every target is satisfied (and one exists).
    bool Clears();

    // The same in steps, for a search that changes only emissions between
    // judgements (looks whose marks are all alike): MarkAll once, then
    // EmitAndCheck per change. Only when every placed look is InTable.
    bool InTable() const { return exoticPlaced_ == 0; }
    void MarkAll();
    bool EmitAndCheck();

    // A set of tiles, one bit each.
    using Tiles = std::vector<uint64_t>;
    Tiles NoTiles() const { return Tiles((color_.size() + 63) / 64, 0); }
    // Adds the tiles unit `unit` would paint or colour with look `look`, on the marks made last.
    void AddTouched(int unit, const Look& look, uint64_t* into);
    // Emits every unit but those `skipped` says, on the marks made last, and
    // answers whether every target outside `touchable` is satisfied (false
    // when the board has no target at all). When the skipped units touch no
    // other tile, those targets' colours are final whatever the skipped
    // units' looks, so false means no such look clears the board.
    bool SatisfiedAwayFrom(const std::vector<bool>& skipped, const uint64_t* touchable);
    // The mixed colour on a cell after the last Clears (None outside the board).
    eUnitColor ColorAt(TovPoint2D p) const;

private:
    // Tiles have a frame of one cell all round marked outside, so a ray or a
    // neighbour's paint meets the board's edge as it meets a block.
    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(x + 1) * static_cast<size_t>(sizeY_ + 2) + static_cast<size_t>(y + 1);
    }
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && x < sizeX_ && y >= 0 && y < sizeY_; }
    void Mark(size_t unit);
    void Emit(size_t unit);
    void Paint(size_t tile, uint8_t color);
    void PaintChecked(int32_t x, int32_t y, uint8_t color);
    void Trace(size_t from, uint8_t direction, uint8_t color);
    void TraceTouch(size_t from, uint8_t direction, uint64_t* into) const;
    void TouchChecked(int32_t x, int32_t y, uint64_t* into) const;
    bool TargetsSatisfied(const uint64_t* except) const;
    void SetFlags(int32_t x, int32_t y, uint8_t flags);
    bool ClearsExactly();

    int32_t sizeX_ = 0;
    int32_t sizeY_ = 0;
    std::vector<TovPoint2D> cells_;      // where each unit stands, scan order
    std::vector<size_t> tileOf_;         // each unit's tile
    std::vector<Look> own_;              // each unit's look on the board it was made from
    std::vector<const Look*> placed_;    // each unit's look now
    std::vector<uint8_t> color_;         // per tile, x-major like the colour layer
    std::vector<uint8_t> flags_;
    std::vector<uint8_t> emptyFlags_;    // the frame marked outside, the board open
    std::vector<int> unitOfCell_;
    std::ptrdiff_t step_[5] = {0, 0, 0, 0, 0};  // tile offsets of one step Left, Top, Right, Bottom
    rules::flat::MixTable mix_ = rules::flat::Mix();
    int exoticPlaced_ = 0;
    TovRulesBoard board_;                // for the exact path
    std::vector<eUnitColor> exactColors_;
};
