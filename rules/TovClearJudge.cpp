/*
 * Judges a board in two passes over flat byte arrays: each unit first stamps its blocking or
 * mirror bits, then each emits its colour through those bits, and last the targets are compared
 * with the colours that landed. Construction fixes the units' cells and compiles one look per
 * unit; afterwards only the placed looks change. The bits persist between calls, so emission, the
 * partial judgement and the touched-tile sets all rely on marks made earlier. A placed look with a
 * colour outside the table sends the full judgement to the general rebuild, whose colours are kept
 * in an array of their own.
 */
#include "rules/TovClearJudge.h"

#include <algorithm>

#include "rules/TovColorLayer.h"
#include "rules/TovUnitKindTraits.h"

namespace {

// Bits of a tile's flags. A blocked tile refuses paint, while a tile with only the
// colorize-and-block bit takes the colour and then ends the ray.
constexpr uint8_t kBlocked = 1;
constexpr uint8_t kColorizeAndBlock = 2;
constexpr uint8_t kMirrorLeft = 4;
constexpr uint8_t kMirrorRight = 8;
constexpr uint8_t kOutside = 16;

using rules::flat::ColorInTable;
using rules::flat::kBottom;
using rules::flat::kLeft;
using rules::flat::kRight;
using rules::flat::kTop;

}  // namespace

TovClearJudge::TovClearJudge(const TovRulesBoard& board)
    : sizeX_(board.SizeX()), sizeY_(board.SizeY()), board_(board) {
    // The frame adds one tile on each side: a 3 by 2 board takes 5 * 4 = 20 tiles, and its cell
    // (0, 0) is tile 5.
    const size_t tiles = static_cast<size_t>(sizeX_ + 2) * static_cast<size_t>(sizeY_ + 2);
    color_.assign(tiles, 0);
    // Everything starts as outside and the loop opens the real cells, which leaves just the frame
    // marked.
    emptyFlags_.assign(tiles, kOutside);
    unitOfCell_.assign(tiles, -1);
    rules::flat::FrameSteps(sizeY_, step_);
    // y outer, x inner is the scan order Blend uses. Unit numbers follow it, and mixing depends on
    // it.
    for (int32_t y = 0; y < sizeY_; ++y)
        for (int32_t x = 0; x < sizeX_; ++x) {
            emptyFlags_[Index(x, y)] = 0;
            const TovUnitInfo& info = board.Cell({x, y});
            if (info.UnitType == eUnitType::None) continue;
            unitOfCell_[Index(x, y)] = static_cast<int>(cells_.size());
            cells_.push_back({x, y});
            tileOf_.push_back(Index(x, y));
            own_.push_back(Compile(info));
        }
    flags_ = emptyFlags_;
    // Pointers are taken only once own_ is complete, because a push_back that reallocates would
    // leave earlier ones dangling.
    for (const Look& look : own_) {
        placed_.push_back(&look);
        exoticPlaced_ += look.exotic;
    }
}

TovClearJudge::Look TovClearJudge::Compile(const TovUnitInfo& info) const {
    const TovUnitKindTraits& traits = KindTraits(info.UnitType);
    Look look;
    look.info = info;
    look.mark = static_cast<uint8_t>(traits.mark);
    look.emission = static_cast<uint8_t>(traits.emission);
    look.target = traits.isTarget;
    // Any colour out of range counts, even one of MultipleColors that this kind does not emit, so
    // the fast path never indexes the mixing table with it.
    look.exotic = !ColorInTable(info.UnitColor) ||
                  std::any_of(info.MultipleColors.begin(), info.MultipleColors.end(), [](eUnitColor c) { return !ColorInTable(c); });
    look.color = look.exotic ? 0 : static_cast<uint8_t>(info.UnitColor);
    // Holds the flag bit itself, ready to be stored by Mark. Any other direction gives 0, and a
    // ray then crosses the tile as if it were open.
    look.reflect = info.UnitDirection == eUnitDirection::Left ? kMirrorLeft
                   : info.UnitDirection == eUnitDirection::Right ? kMirrorRight : 0;
    look.vertical = info.RayDirs[0] != eUnitDirection::None;
    // The direction field is read here as a number, the reach. On a 5 by 3 board it is capped at
    // 6: from any cell that already passes every edge, so a larger value would change nothing but
    // the loop length.
    look.stage = std::clamp(static_cast<int>(info.UnitDirection), 0, std::max(sizeX_, sizeY_) + 1);
    const bool eachOwn = traits.emission == eEmission::RaysEachColour;
    for (size_t k = 0; k < 4; ++k) {
        const int d = static_cast<int>(info.RayDirs[k]);
        // A value that is not one of the four sides becomes 0, which makes Trace return at once
        // and keeps step_ indexed in range.
        look.rayDir[k] = d >= kLeft && d <= kBottom ? static_cast<uint8_t>(d) : 0;
        const eUnitColor c = eachOwn ? info.MultipleColors[k] : info.UnitColor;
        look.rayColor[k] = ColorInTable(c) ? static_cast<uint8_t>(c) : 0;
    }
    return look;
}

int TovClearJudge::UnitAt(TovPoint2D p) const { return Inside(p.x, p.y) ? unitOfCell_[Index(p.x, p.y)] : -1; }

eUnitColor TovClearJudge::ColorAt(TovPoint2D p) const {
    if (!Inside(p.x, p.y)) return eUnitColor::None;
    // exactColors_ is filled by the exact path and emptied by MarkAll, so its being empty tells
    // which path ran last.
    return exactColors_.empty() ? static_cast<eUnitColor>(color_[Index(p.x, p.y)]) : exactColors_[Index(p.x, p.y)];
}

// A stalk may reach past the board; the check keeps it from overwriting the frame or indexing
// outside the array.
void TovClearJudge::SetFlags(int32_t x, int32_t y, uint8_t flags) {
    if (Inside(x, y)) flags_[Index(x, y)] = flags;
}

void TovClearJudge::Paint(size_t tile, uint8_t color) {
    if (flags_[tile] & (kBlocked | kOutside)) return;
    // The colour already there is the first index and the arriving one the second, as in
    // BlendingColor(target, blend).
    color_[tile] = mix_[color_[tile]][color];
}

void TovClearJudge::PaintChecked(int32_t x, int32_t y, uint8_t color) {
    if (Inside(x, y)) Paint(Index(x, y), color);
}

// Assigns the flags instead of adding to them, so where a stalk crosses another unit's tile, the
// later unit in scan order decides.
void TovClearJudge::Mark(size_t unit) {
    const Look& look = *placed_[unit];
    const size_t at = tileOf_[unit];
    switch (static_cast<eCellMark>(look.mark)) {
        case eCellMark::Open: flags_[at] = 0; break;
        case eCellMark::Block: flags_[at] = kBlocked | kColorizeAndBlock; break;
        case eCellMark::PaintAndStop: flags_[at] = kColorizeAndBlock; break;
        case eCellMark::Mirror: flags_[at] = look.reflect; break;
        case eCellMark::GrowBlock: {
            const int32_t x = cells_[unit].x, y = cells_[unit].y;
            flags_[at] = kBlocked | kColorizeAndBlock;
            // Reach 3 at y = 4 along y blocks y = 2 to 6. With reach 0 the loop does nothing,
            // hence the separate write to the unit's own tile above.
            for (int i = 0; i < look.stage; ++i) {
                if (look.vertical) {
                    SetFlags(x, y + i, kBlocked | kColorizeAndBlock);
                    SetFlags(x, y - i, kBlocked | kColorizeAndBlock);
                } else {
                    SetFlags(x + i, y, kBlocked | kColorizeAndBlock);
                    SetFlags(x - i, y, kBlocked | kColorizeAndBlock);
                }
            }
            break;
        }
        case eCellMark::Unchanged: break;
    }
}

// Walks tile by tile without bounds checks; the frame's outside bit is what ends a ray at the
// edge. A negative step cast to size_t wraps, and the addition wraps back to the right tile.
void TovClearJudge::Trace(size_t from, uint8_t direction, uint8_t color) {
    for (int depth = 0; depth < rules::kMaxRaySegments && direction != 0; ++depth) {
        const std::ptrdiff_t step = step_[direction];
        for (size_t q = from + static_cast<size_t>(step);; q += static_cast<size_t>(step)) {
            const uint8_t flags = flags_[q];
            if (flags & (kBlocked | kOutside)) return;  // a block, or past the board's edge
            color_[q] = mix_[color_[q]][color];
            if (flags & kColorizeAndBlock) return;
            // The mirror tile has already been painted. A ray travelling Right into a kMirrorRight
            // tile leaves towards Top; at the 20th mirror the depth limit ends it.
            if (flags & (kMirrorLeft | kMirrorRight)) {
                direction = rules::flat::Reflect(flags & kMirrorRight, direction);
                from = q;
                break;  // the next segment starts at the mirror
            }
        }
    }
}

void TovClearJudge::Emit(size_t unit) {
    const Look& look = *placed_[unit];
    const size_t at = tileOf_[unit];
    const uint8_t c = look.color;
    switch (static_cast<eEmission>(look.emission)) {
        case eEmission::Nothing: break;
        case eEmission::Neighbours:
            Paint(at + static_cast<size_t>(step_[kLeft]), c);
            Paint(at + static_cast<size_t>(step_[kRight]), c);
            Paint(at + static_cast<size_t>(step_[kBottom]), c);
            Paint(at + static_cast<size_t>(step_[kTop]), c);
            // Set after the emission and without mixing, so it replaces whatever reached this tile
            // before, even on a blocked tile. Units later in scan order may still mix into an
            // unblocked one.
            color_[at] = c;
            break;
        case eEmission::Rays:
        case eEmission::RaysEachColour:
            for (size_t k = 0; k < 4; ++k) Trace(at, look.rayDir[k], look.rayColor[k]);
            color_[at] = c;
            break;
        // Paints the cells beside the stalk and the one past each tip. Reach 2 along x at (3, 3)
        // paints x = 2 to 4 on rows 2 and 4, then (5, 3) and (1, 3). The reach can go beyond the
        // frame, so each cell is checked.
        case eEmission::Grow: {
            const int32_t x = cells_[unit].x, y = cells_[unit].y;
            const int stage = look.stage;
            if (look.vertical) {
                PaintChecked(x - 1, y, c);
                PaintChecked(x + 1, y, c);
                for (int i = 1; i < stage; ++i) {
                    PaintChecked(x - 1, y - i, c);
                    PaintChecked(x + 1, y - i, c);
                    PaintChecked(x - 1, y + i, c);
                    PaintChecked(x + 1, y + i, c);
                }
                PaintChecked(x, y - stage, c);
                PaintChecked(x, y + stage, c);
            } else {
                PaintChecked(x, y - 1, c);
                PaintChecked(x, y + 1, c);
                for (int i = 1; i < stage; ++i) {
                    PaintChecked(x - i, y - 1, c);
                    PaintChecked(x - i, y + 1, c);
                    PaintChecked(x + i, y - 1, c);
                    PaintChecked(x + i, y + 1, c);
                }
                PaintChecked(x + stage, y, c);
                PaintChecked(x - stage, y, c);
            }
            break;
        }
    }
}

bool TovClearJudge::Clears() {
    if (exoticPlaced_ > 0) return ClearsExactly();
    MarkAll();
    return EmitAndCheck();
}

void TovClearJudge::MarkAll() {
    exactColors_.clear();
    // Restarts from the bare board, since a stalk marks tiles that are not its unit's own and old
    // ones would otherwise remain.
    std::copy(emptyFlags_.begin(), emptyFlags_.end(), flags_.begin());
    // Every block is in place before any colour moves.
    for (size_t u = 0; u < cells_.size(); ++u) Mark(u);
}

bool TovClearJudge::EmitAndCheck() {
    std::fill(color_.begin(), color_.end(), uint8_t{0});
    for (size_t u = 0; u < cells_.size(); ++u) Emit(u);
    return TargetsSatisfied(nullptr);
}

bool TovClearJudge::TargetsSatisfied(const uint64_t* except) const {
    bool any = false;
    for (size_t u = 0; u < cells_.size(); ++u) {
        const Look& look = *placed_[u];
        if (!look.target) continue;
        // Set before the exclusion test, so a board whose targets are all excluded gives true and
        // only one without targets gives false.
        any = true;
        const size_t tile = tileOf_[u];
        // One bit per tile: tile 70 is bit 6 of word 1.
        if (except && (except[tile / 64] >> (tile % 64) & 1)) continue;
        if (!rules::TargetSatisfied(look.info.UnitColor, static_cast<eUnitColor>(color_[tile]))) return false;
    }
    return any;
}

// Leaves color_ without the skipped units' paint, so ColorAt does not show a full judgement until
// EmitAndCheck or Clears has run again.
bool TovClearJudge::SatisfiedAwayFrom(const std::vector<bool>& skipped, const uint64_t* touchable) {
    std::fill(color_.begin(), color_.end(), uint8_t{0});
    for (size_t u = 0; u < cells_.size(); ++u)
        if (!skipped[u]) Emit(u);
    return TargetsSatisfied(touchable);
}

// Follows the same path as Trace, with the same stops, turns and segment limit, but sets bits
// instead of mixing. The two must change together, or a tile that can be painted would be missing
// from the set.
void TovClearJudge::TraceTouch(size_t from, uint8_t direction, uint64_t* into) const {
    for (int depth = 0; depth < rules::kMaxRaySegments && direction != 0; ++depth) {
        const std::ptrdiff_t step = step_[direction];
        for (size_t q = from + static_cast<size_t>(step);; q += static_cast<size_t>(step)) {
            const uint8_t flags = flags_[q];
            if (flags & (kBlocked | kOutside)) return;
            into[q / 64] |= uint64_t{1} << (q % 64);
            if (flags & kColorizeAndBlock) return;
            if (flags & (kMirrorLeft | kMirrorRight)) {
                direction = rules::flat::Reflect(flags & kMirrorRight, direction);
                from = q;
                break;
            }
        }
    }
}

// Blocked tiles are included too. A set that is too wide only excuses more targets in
// SatisfiedAwayFrom; one too narrow could rule out a look that clears.
void TovClearJudge::TouchChecked(int32_t x, int32_t y, uint64_t* into) const {
    if (!Inside(x, y)) return;
    const size_t tile = Index(x, y);
    into[tile / 64] |= uint64_t{1} << (tile % 64);
}

// Takes the look as an argument, so candidates can be tried without placing them. Bits are only
// added, so calls for several looks build up their union.
void TovClearJudge::AddTouched(int unit, const Look& look, uint64_t* into) {
    const size_t u = static_cast<size_t>(unit);
    const size_t at = tileOf_[u];
    const int32_t x = cells_[u].x, y = cells_[u].y;
    switch (static_cast<eEmission>(look.emission)) {
        case eEmission::Nothing: return;
        case eEmission::Neighbours:
            TouchChecked(x - 1, y, into);
            TouchChecked(x + 1, y, into);
            TouchChecked(x, y - 1, into);
            TouchChecked(x, y + 1, into);
            break;
        case eEmission::Rays:
        case eEmission::RaysEachColour:
            for (size_t k = 0; k < 4; ++k) TraceTouch(at, look.rayDir[k], into);
            break;
        case eEmission::Grow:
            // A sprout's reach is its mark too, so a search changes it with the marks; all
            // it might paint is its row and column and the two beside them.
            for (int32_t i = 0; i < sizeX_; ++i)
                for (int32_t d = -1; d <= 1; ++d) TouchChecked(i, y + d, into);
            for (int32_t i = 0; i < sizeY_; ++i)
                for (int32_t d = -1; d <= 1; ++d) TouchChecked(x + d, i, into);
            break;
    }
    into[at / 64] |= uint64_t{1} << (at % 64);  // its own tile takes its colour
}

// Writes the placed looks back into the judge's own board; the other cells hold no unit and need
// no change. flags_ and color_ are not updated here.
bool TovClearJudge::ClearsExactly() {
    for (size_t u = 0; u < cells_.size(); ++u) board_.Cell(cells_[u]) = placed_[u]->info;
    const TovColorLayer layer = rules::Blend(board_, false);
    // Kept as eUnitColor, not bytes, because a colour outside the table may not fit in one.
    exactColors_.assign(color_.size(), eUnitColor::None);  // tile-indexed like color_
    for (int32_t y = 0; y < sizeY_; ++y)
        for (int32_t x = 0; x < sizeX_; ++x) exactColors_[Index(x, y)] = layer.GetColor({x, y});
    return rules::IsComplete(board_, layer);
}
