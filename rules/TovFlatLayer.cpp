/*
 * Rebuilds the colour layer in two passes over the units: Mark first writes what stops or bends
 * light on the cells, then Emit spreads colours, which stop at those marks. Build swaps the
 * current and previous tiles before it starts, so the last rebuild remains for comparison, and a
 * validity flag travels with each. Rays go through EmitRays to Trace, which walks tile by tile and
 * may record its corners; the other emissions paint nearby cells through Paint. Units are handled
 * in list order in both passes, and later ones mix with or overwrite what earlier ones left.
 */
#include "rules/TovFlatLayer.h"

#include <algorithm>
#include <iterator>

#include "rules/FlatBoard.h"
#include "rules/TovUnitKindTraits.h"

namespace {

// Paint and Trace test kBlocked before colouring, so such a cell keeps its colour.
// kColorizeAndBlock alone lets a ray colour the cell and then stops it; with both bits set,
// kBlocked wins.
constexpr uint8_t kBlocked = 1;
constexpr uint8_t kColorizeAndBlock = 2;
constexpr uint8_t kOutside = 4;

using rules::flat::kBottom;
using rules::flat::kLeft;
using rules::flat::kRight;
using rules::flat::kTop;
// The tile slot of each travel direction (SideSlot's numbering).
constexpr size_t kSlotOf[5] = {0, 1, 0, 2, 3};
constexpr size_t kSlotLeft = 1, kSlotRight = 2, kSlotBottom = 3, kSlotTop = 0;
// Indexed by direction value, with 0 for no direction. Top is y + 1 and Bottom is y - 1, and these
// steps must agree with the tile offsets in step_, because Trace advances both side by side.
constexpr int32_t kDx[5] = {0, -1, 0, 1, 0};
constexpr int32_t kDy[5] = {0, 0, 1, 0, -1};

bool InTable(const TovUnitInfo& info, eCellMark mark) {
    // The table's size is a power of two: a value outside it sets a bit the
    // table's indices never have, so one test covers all five colours.
    static_assert((kUnitColorCount & (kUnitColorCount - 1)) == 0);
    const auto value = [](eUnitColor c) { return static_cast<uint32_t>(c); };
    // With a table of 8, for example, colours 1 and 9 combine to 9 and are refused, while 3 and 4
    // combine to 7 and pass. A negative value becomes a huge unsigned one and is refused too.
    const uint32_t colors = value(info.UnitColor) | value(info.MultipleColors[0]) | value(info.MultipleColors[1]) |
                            value(info.MultipleColors[2]) | value(info.MultipleColors[3]);
    if (colors >= static_cast<uint32_t>(kUnitColorCount)) return false;
    // A mirror's direction is stored in the tile's one-byte reflect field, so a larger value would
    // be cut to a different direction.
    return mark != eCellMark::Mirror || static_cast<uint32_t>(info.UnitDirection) <= 0xFF;
}

const rules::flat::MixTable& kMix = rules::flat::Mix();

// A value outside kLeft to kBottom becomes 0, which Trace takes as no ray; passed on unchanged, it
// would index beyond the five-entry direction tables.
uint8_t TravelDirection(eUnitDirection d) {
    const auto v = static_cast<uint32_t>(d);
    return v >= kLeft && v <= kBottom ? static_cast<uint8_t>(v) : 0;
}

}  // namespace

TovLayerTile TovFlatLayer::Tile::Expanded() const {
    TovLayerTile tile;
    tile.Color = static_cast<eUnitColor>(color);
    tile.IsBlocked = (flags & kBlocked) != 0;
    tile.IsColorizeAndBlock = (flags & kColorizeAndBlock) != 0;
    tile.ReflectDir = static_cast<eUnitDirection>(reflect);
    for (size_t s = 0; s < 4; ++s) tile.Slots[s] = static_cast<eUnitColor>(slots[s]);
    return tile;
}

void TovFlatLayer::Resize(int32_t sizeX, int32_t sizeY) {
    // The sizes start at -1, so even a 0 x 0 board gets its frame on the first call.
    if (sizeX == sizeX_ && sizeY == sizeY_) return;
    sizeX_ = sizeX;
    sizeY_ = sizeY;
    const size_t framed = static_cast<size_t>(sizeX_ + 2) * static_cast<size_t>(sizeY_ + 2);
    // Rounded up to whole blocks because ForEachChanged reads kBlock tiles at a time. A 3 x 2
    // board needs 5 * 4 = 20 framed tiles and gets 24; the four extra ones stay marked outside.
    const size_t tiles = (framed + kBlock - 1) / kBlock * kBlock;
    Tile outside;
    outside.flags = kOutside;
    empty_.assign(tiles, outside);
    for (int32_t x = 0; x < sizeX_; ++x)
        for (int32_t y = 0; y < sizeY_; ++y) empty_[Index(x, y)] = Tile{};
    current_ = empty_;
    previous_ = empty_;
    // The old tiles are gone, so the next comparison has to report every tile.
    currentValid_ = false;
    rules::flat::FrameSteps(sizeY_, step_);
}

bool TovFlatLayer::Build(const TovRulesBoard& board, std::span<const TovPoint2D> units, TovColorLayer* rays) {
    // The listed cells with a unit, in the order listed (the list keeps its
    // storage from rebuild to rebuild).
    thread_local std::vector<TovPlacedUnit> placed;
    placed.clear();
    // The pointers refer to the board's own cells and are used only during this call; the next
    // call on the thread clears them first.
    for (const TovPoint2D p : units)
        if (board.Contains(p)) placed.push_back({p, &board.Cell(p)});
    return Build(board.SizeX(), board.SizeY(), placed, rays);
}

bool TovFlatLayer::Build(int32_t sizeX, int32_t sizeY, std::span<const TovPlacedUnit> units, TovColorLayer* rays) {
    Resize(std::max(0, sizeX), std::max(0, sizeY));
    std::swap(current_, previous_);
    previousValid_ = currentValid_;
    // Stays false if a unit is refused below, so the next rebuild does not compare itself with a
    // half-marked layer.
    currentValid_ = false;
    std::copy(empty_.begin(), empty_.end(), current_.begin());
    // Every block is in place before any colour moves.
    for (const TovPlacedUnit& unit : units) {
        const TovUnitInfo& info = *unit.info;
        if (info.UnitType == eUnitType::None || !Inside(unit.pos.x, unit.pos.y)) continue;
        const eCellMark mark = KindTraits(info.UnitType).mark;
        // Refusing here, before the first Emit, leaves the caller's ray lines untouched.
        if (!InTable(info, mark)) return false;
        Mark(unit.pos, info, mark);
    }
    size_t lines = 0;
    for (const TovPlacedUnit& unit : units)
        if (unit.info->UnitType != eUnitType::None && Inside(unit.pos.x, unit.pos.y)) Emit(unit.pos, *unit.info, rays, lines);
    if (rays) rays->KeepRays(lines);
    currentValid_ = true;
    return true;
}

void TovFlatLayer::SetMarkChecked(int32_t x, int32_t y, uint8_t flags) {
    if (!Inside(x, y)) return;
    Tile& tile = current_[Index(x, y)];
    tile.flags = flags;
    // A stalk that grows over a mirror's cell also removes the mirror, or Trace could still see a
    // direction there.
    tile.reflect = 0;
}

void TovFlatLayer::Mark(TovPoint2D p, const TovUnitInfo& info, eCellMark mark) {
    // The flags of each mark, by its value; a sprout's stalk is marked apart.
    static constexpr uint8_t kFlagsOf[] = {0, kBlocked | kColorizeAndBlock, kColorizeAndBlock, 0, kBlocked | kColorizeAndBlock, 0};
    static_assert(std::size(kFlagsOf) == static_cast<size_t>(eCellMark::Unchanged) + 1);
    // Unchanged keeps what an earlier stalk put on the cell, whereas a mark with no flags clears
    // it.
    if (mark == eCellMark::Unchanged) return;
    Tile& tile = current_[Index(p.x, p.y)];
    tile.flags = kFlagsOf[static_cast<size_t>(mark)];
    tile.reflect = mark == eCellMark::Mirror ? static_cast<uint8_t>(info.UnitDirection) : 0;
    if (mark == eCellMark::GrowBlock) MarkStalk(p, info);
}

void TovFlatLayer::MarkStalk(TovPoint2D p, const TovUnitInfo& info) {
    const bool vertical = info.RayDirs[0] != eUnitDirection::None;
    // For a growing unit UnitDirection holds the stage, not a direction. Stage 3 at y = 4 blocks y
    // = 2 to 6, and stage 0 blocks nothing. The upper limit already reaches past the board from
    // any cell, so a huge value cannot make the loop long.
    const int stage = std::clamp(static_cast<int>(info.UnitDirection), 0, std::max(sizeX_, sizeY_) + 1);
    for (int i = 0; i < stage; ++i) {
        if (vertical) {
            SetMarkChecked(p.x, p.y + i, kBlocked | kColorizeAndBlock);
            SetMarkChecked(p.x, p.y - i, kBlocked | kColorizeAndBlock);
        } else {
            SetMarkChecked(p.x + i, p.y, kBlocked | kColorizeAndBlock);
            SetMarkChecked(p.x - i, p.y, kBlocked | kColorizeAndBlock);
        }
    }
}

void TovFlatLayer::Paint(size_t at, uint8_t color, size_t slot) {
    Tile& tile = current_[at];
    if (tile.flags & (kBlocked | kOutside)) return;
    tile.color = kMix[tile.color][color];
    tile.slots[slot] = color;
}

void TovFlatLayer::PaintChecked(int32_t x, int32_t y, uint8_t color, size_t slot) {
    if (Inside(x, y)) Paint(Index(x, y), color, slot);
}

void TovFlatLayer::Emit(TovPoint2D p, const TovUnitInfo& info, TovColorLayer* rays, size_t& lines) {
    const TovUnitKindTraits& traits = KindTraits(info.UnitType);
    const size_t at = Index(p.x, p.y);
    const auto color = static_cast<uint8_t>(info.UnitColor);
    switch (traits.emission) {
        case eEmission::Nothing: break;
        case eEmission::Neighbours:
            // A negative step wraps when made unsigned, and the addition wraps back to the right
            // index. The frame guarantees that all four neighbours exist.
            Paint(at + static_cast<size_t>(step_[kLeft]), color, kSlotLeft);
            Paint(at + static_cast<size_t>(step_[kRight]), color, kSlotRight);
            Paint(at + static_cast<size_t>(step_[kBottom]), color, kSlotBottom);
            Paint(at + static_cast<size_t>(step_[kTop]), color, kSlotTop);
            current_[at].color = color;
            break;
        case eEmission::Rays:
        case eEmission::RaysEachColour:
            EmitRays(p, info, traits, rays, lines);
            // Set after the rays because one may be reflected back over its own source and mix
            // into it. Slots such a ray filled are kept. Grow, by contrast, leaves the unit's own
            // colour alone.
            current_[at].color = color;
            break;
        case eEmission::Grow: PaintGrow(p, info); break;
    }
}

void TovFlatLayer::EmitRays(TovPoint2D p, const TovUnitInfo& info, const TovUnitKindTraits& traits, TovColorLayer* rays,
                            size_t& lines) {
    const bool eachOwn = traits.emission == eEmission::RaysEachColour;
    const bool recorded = rays && traits.isRaySource;
    for (size_t k = 0; k < 4; ++k) {
        const eUnitColor rayColor = eachOwn ? info.MultipleColors[k] : info.UnitColor;
        std::vector<TovPoint2D>* points = recorded ? &rays->RewriteRay(lines++, p, static_cast<int>(k), rayColor) : nullptr;
        Trace(p, TravelDirection(info.RayDirs[k]), static_cast<uint8_t>(rayColor), points);
    }
}

// Paints the cells around the stalk that MarkStalk blocked, so both must read the stage alike.
// Growing along y from (5,5) at stage 2, the stalk covers y = 4 to 6, the sides are x = 4 and x =
// 6 over the same rows, and the tips are (5,3) and (5,7).
void TovFlatLayer::PaintGrow(TovPoint2D p, const TovUnitInfo& info) {
    const auto c = static_cast<uint8_t>(info.UnitColor);
    const int stage = std::clamp(static_cast<int>(info.UnitDirection), 0, std::max(sizeX_, sizeY_) + 1);
    const int32_t x = p.x, y = p.y;
    if (info.RayDirs[0] != eUnitDirection::None) {  // grows along y
        PaintChecked(x - 1, y, c, kSlotLeft);
        PaintChecked(x + 1, y, c, kSlotRight);
        for (int i = 1; i < stage; ++i) {
            PaintChecked(x - 1, y - i, c, kSlotLeft);
            PaintChecked(x + 1, y - i, c, kSlotRight);
            PaintChecked(x - 1, y + i, c, kSlotLeft);
            PaintChecked(x + 1, y + i, c, kSlotRight);
        }
        PaintChecked(x, y - stage, c, kSlotBottom);
        PaintChecked(x, y + stage, c, kSlotTop);
    } else {
        PaintChecked(x, y - 1, c, kSlotBottom);
        PaintChecked(x, y + 1, c, kSlotTop);
        for (int i = 1; i < stage; ++i) {
            PaintChecked(x - i, y - 1, c, kSlotBottom);
            PaintChecked(x - i, y + 1, c, kSlotTop);
            PaintChecked(x + i, y - 1, c, kSlotBottom);
            PaintChecked(x + i, y + 1, c, kSlotTop);
        }
        PaintChecked(x + stage, y, c, kSlotRight);
        PaintChecked(x - stage, y, c, kSlotLeft);
    }
}

void TovFlatLayer::Trace(TovPoint2D pos, uint8_t direction, uint8_t color, std::vector<TovPoint2D>* points) {
    auto record = [points](TovPoint2D q) {
        if (points) points->push_back(q);
    };
    size_t from = Index(pos.x, pos.y);
    // One loop iteration per segment; a mirror starts the next one.
    for (int depth = 0; depth < rules::kMaxRaySegments && direction != 0; ++depth) {
        // Records the source or the mirror just reached, so the points are the corners of the
        // line. A ray going right from (1,1) on an empty board 5 wide gives (1,1) and (4,1).
        record(pos);
        const auto step = static_cast<size_t>(step_[direction]);
        const int32_t dx = kDx[direction], dy = kDy[direction];
        size_t q = from + step;
        TovPoint2D cell{pos.x + dx, pos.y + dy};
        if (current_[q].flags & kOutside) return;  // the first step leaves the board: only the start point
        const size_t slot = kSlotOf[direction];
        for (;;) {
            Tile& tile = current_[q];
            if (tile.flags & kBlocked) {
                record(cell);
                return;
            }
            tile.color = kMix[tile.color][color];
            tile.slots[slot] = color;
            if (tile.flags & kColorizeAndBlock) {
                record(cell);
                return;
            }
            // The mirror's cell has already been coloured, in the slot of the incoming direction.
            // Other reflect values let the ray pass straight through.
            if (tile.reflect == kRight || tile.reflect == kLeft) {
                direction = rules::flat::Reflect(tile.reflect == kRight, direction);
                pos = cell;
                from = q;
                break;  // the next segment starts at the mirror
            }
            // Looking one tile ahead keeps q on the board, and the frame makes that read valid
            // even from an edge cell.
            if (current_[q + step].flags & kOutside) {
                record(cell);  // the last cell of the board in this direction
                return;
            }
            q += step;
            cell = {cell.x + dx, cell.y + dy};
        }
    }
}
