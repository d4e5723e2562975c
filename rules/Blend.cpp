// One rebuild of the colour layer from a board, and the completion test.
#include <algorithm>

#include "rules/TovColorLayer.h"
#include "rules/TovUnitKindTraits.h"

TovColorLayer::TovColorLayer(int32_t sizeX, int32_t sizeY)
    : sizeX_(std::max(0, sizeX)), sizeY_(std::max(0, sizeY)),
      tiles_(static_cast<size_t>(sizeX_) * static_cast<size_t>(sizeY_)), isTouched_(tiles_.size(), 0),
      touched_(tiles_.size(), 0) {}

eUnitColor TovColorLayer::GetColor_ByDirection(TovPoint2D p, eUnitDirection direction) const {
    const int slot = SideSlot(direction);
    return Contains(p) && slot >= 0 ? Tile(p).Slots[static_cast<size_t>(slot)] : eUnitColor::None;
}

void TovColorLayer::Reset() {
    // Untouched tiles are default already.
    for (const uint32_t index : TouchedTiles()) {
        tiles_[index] = TovLayerTile{};
        isTouched_[index] = 0;
    }
    touchedCount_ = 0;
    ClearRays();
}

void TovColorLayer::ClearRays() {
    // The lines' point lists are kept for the next rebuild, so a rebuild of
    // the same board allocates nothing: the lines become the spares, in
    // order, behind any spares still unused.
    for (TovRayTrace& trace : Rays) trace.points.clear();
    if (spareUsed_ == spareRays_.size()) {
        spareRays_.clear();  // all moved from: nothing to free
        spareRays_.swap(Rays);
    } else {
        spareRays_.erase(spareRays_.begin(), spareRays_.begin() + static_cast<std::ptrdiff_t>(spareUsed_));
        for (TovRayTrace& trace : Rays) spareRays_.push_back(std::move(trace));
        Rays.clear();
    }
    spareUsed_ = 0;
}

std::vector<TovPoint2D>& TovColorLayer::AddRay(TovPoint2D source, int rayIndex, eUnitColor color) {
    if (spareUsed_ == spareRays_.size()) {
        Rays.push_back({source, rayIndex, color, {}});
    } else {
        Rays.push_back(std::move(spareRays_[spareUsed_++]));
        Rays.back().source = source;
        Rays.back().rayIndex = rayIndex;
        Rays.back().RayColor = color;
    }
    return Rays.back().points;
}

std::vector<TovPoint2D>& TovColorLayer::RewriteRay(size_t k, TovPoint2D source, int rayIndex, eUnitColor color) {
    if (k >= Rays.size()) return AddRay(source, rayIndex, color);
    TovRayTrace& trace = Rays[k];
    trace.source = source;
    trace.rayIndex = rayIndex;
    trace.RayColor = color;
    trace.points.clear();
    return trace.points;
}

void TovColorLayer::KeepRays(size_t count) {
    if (count >= Rays.size()) return;
    spareRays_.erase(spareRays_.begin(), spareRays_.begin() + static_cast<std::ptrdiff_t>(spareUsed_));
    spareUsed_ = 0;
    for (size_t k = count; k < Rays.size(); ++k) {
        Rays[k].points.clear();
        spareRays_.push_back(std::move(Rays[k]));
    }
    Rays.erase(Rays.begin() + static_cast<std::ptrdiff_t>(count), Rays.end());
}

bool operator==(const TovColorLayer& a, const TovColorLayer& b) {
    return a.sizeX_ == b.sizeX_ && a.sizeY_ == b.sizeY_ && a.tiles_ == b.tiles_ && a.Rays == b.Rays;
}

namespace rules {
namespace {

using C = eUnitColor;

constexpr eUnitColor MixOf(eUnitColor target, eUnitColor blend) {
    if (target == C::None) return blend;
    if (target == blend) return target;
    auto mixIndex = [](C c) {
        switch (c) {
            case C::Red: return 0;
            case C::Yellow: return 1;
            case C::Green: return 2;
            case C::Blue: return 3;
            case C::Purple: return 4;
            default: return -1;
        }
    };
    const int t = mixIndex(target), b = mixIndex(blend);
    if (t < 0 || b < 0) return target;  // no mixture defined: the colour already there stays
    constexpr C kMix[5][5] = {
        {C::Red, C::Orange, C::Yellow, C::Purple, C::Magenta},
        {C::Orange, C::Yellow, C::Lime, C::Green, C::Red},
        {C::Yellow, C::Lime, C::Green, C::Emerald, C::Blue},
        {C::Purple, C::Green, C::Emerald, C::Blue, C::Marine},
        {C::Magenta, C::Red, C::Blue, C::Marine, C::Purple},
    };
    return kMix[t][b];
}

// Every pair of colour values, mixed ahead: painting a cell is one lookup.
struct MixTable {
    C mix[kUnitColorCount][kUnitColorCount];
};
constexpr MixTable kMixTable = [] {
    MixTable table{};
    for (int t = 0; t < kUnitColorCount; ++t)
        for (int b = 0; b < kUnitColorCount; ++b) table.mix[t][b] = MixOf(static_cast<C>(t), static_cast<C>(b));
    return table;
}();

}  // namespace

namespace {

using D = eUnitDirection;
using C = eUnitColor;

TovPoint2D Step(TovPoint2D p, D direction) {
    switch (direction) {
        case D::Left: return p.Left();
        case D::Top: return p.Top();
        case D::Right: return p.Right();
        case D::Bottom: return p.Bottom();
        default: return p;
    }
}

bool IsTravelDirection(D d) { return d == D::Left || d == D::Top || d == D::Right || d == D::Bottom; }

// The mixing rule and the painting of a cell as a rebuild runs them, many
// times per rebuild: kept inline here (the named functions below call these).
inline eUnitColor Mix(eUnitColor target, eUnitColor blend) {
    const auto t = static_cast<uint32_t>(target), b = static_cast<uint32_t>(blend);
    if (t < static_cast<uint32_t>(kUnitColorCount) && b < static_cast<uint32_t>(kUnitColorCount))
        return kMixTable.mix[t][b];
    return MixOf(target, blend);
}

inline void Paint(TovColorLayer& layer, TovPoint2D p, eUnitColor color, eUnitDirection direction) {
    if (!layer.Contains(p)) return;
    TovLayerTile& tile = layer.Tile(p);
    if (tile.IsBlocked) return;
    tile.Color = Mix(tile.Color, color);
    const int slot = SideSlot(direction);
    if (slot >= 0) tile.Slots[static_cast<size_t>(slot)] = color;
}

// The direction a ray leaves a mirror cell in; `incoming` when the cell turns nothing.
D Reflect(D mirror, D incoming) {
    if (mirror == D::Right) {  // lower left to upper right
        switch (incoming) {
            case D::Top: return D::Right;
            case D::Right: return D::Top;
            case D::Left: return D::Bottom;
            case D::Bottom: return D::Left;
            default: return incoming;
        }
    }
    if (mirror == D::Left) {  // upper left to lower right
        switch (incoming) {
            case D::Top: return D::Left;
            case D::Right: return D::Bottom;
            case D::Left: return D::Top;
            case D::Bottom: return D::Right;
            default: return incoming;
        }
    }
    return incoming;
}

// A sprout grows along y when its first ray direction is set.
bool GrowsVertically(const TovUnitInfo& info) { return info.RayDirs[0] != D::None; }

// A sprout's stage d; cells further than the board reaches change nothing, so
// the reach is capped there (a damaged stage value cannot stall a rebuild).
int GrowStage(const TovUnitInfo& info, const TovColorLayer& layer) {
    return std::clamp(static_cast<int>(info.UnitDirection), 0, std::max(layer.SizeX(), layer.SizeY()) + 1);
}

void SetMark(TovColorLayer& layer, TovPoint2D p, bool blocked, bool colorizeAndBlock, D reflect) {
    if (!layer.Contains(p)) return;
    TovLayerTile& tile = layer.Tile(p);
    tile.IsBlocked = blocked;
    tile.IsColorizeAndBlock = colorizeAndBlock;
    tile.ReflectDir = reflect;
}

void SetOwnColor(TovColorLayer& layer, TovPoint2D p, C color) {
    if (layer.Contains(p)) layer.Tile(p).Color = color;
}

void PaintGrow(TovColorLayer& layer, TovPoint2D p, const TovUnitInfo& info) {
    const C color = info.UnitColor;
    const int stage = GrowStage(info, layer);
    const int x = p.x, y = p.y;
    if (GrowsVertically(info)) {
        Paint(layer, {x - 1, y}, color, D::Left);
        Paint(layer, {x + 1, y}, color, D::Right);
        for (int i = 1; i < stage; ++i) {
            Paint(layer, {x - 1, y - i}, color, D::Left);
            Paint(layer, {x + 1, y - i}, color, D::Right);
            Paint(layer, {x - 1, y + i}, color, D::Left);
            Paint(layer, {x + 1, y + i}, color, D::Right);
        }
        Paint(layer, {x, y - stage}, color, D::Bottom);
        Paint(layer, {x, y + stage}, color, D::Top);
    } else {
        Paint(layer, {x, y - 1}, color, D::Bottom);
        Paint(layer, {x, y + 1}, color, D::Top);
        for (int i = 1; i < stage; ++i) {
            Paint(layer, {x - i, y - 1}, color, D::Bottom);
            Paint(layer, {x - i, y + 1}, color, D::Top);
            Paint(layer, {x + i, y - 1}, color, D::Bottom);
            Paint(layer, {x + i, y + 1}, color, D::Top);
        }
        Paint(layer, {x + stage, y}, color, D::Right);
        Paint(layer, {x - stage, y}, color, D::Left);
    }
}

template <class F>
void ForEachUnit(const TovRulesBoard& board, F&& visit) {
    for (int32_t y = 0; y < board.SizeY(); ++y)
        for (int32_t x = 0; x < board.SizeX(); ++x) {
            const TovUnitInfo& info = board.Cell({x, y});
            if (info.UnitType != eUnitType::None) visit(TovPoint2D{x, y}, info);
        }
}

}  // namespace

void MarkCell(TovColorLayer& layer, TovPoint2D p, const TovUnitInfo& info) {
    switch (KindTraits(info.UnitType).mark) {
        case eCellMark::Open: SetMark(layer, p, false, false, D::None); break;
        case eCellMark::Block: SetMark(layer, p, true, true, D::None); break;
        case eCellMark::PaintAndStop: SetMark(layer, p, false, true, D::None); break;
        case eCellMark::Mirror: SetMark(layer, p, false, false, info.UnitDirection); break;
        case eCellMark::GrowBlock: {
            SetMark(layer, p, true, true, D::None);
            const bool vertical = GrowsVertically(info);
            const int stage = GrowStage(info, layer);
            for (int i = 0; i < stage; ++i) {
                if (vertical) {
                    SetMark(layer, {p.x, p.y + i}, true, true, D::None);
                    SetMark(layer, {p.x, p.y - i}, true, true, D::None);
                } else {
                    SetMark(layer, {p.x + i, p.y}, true, true, D::None);
                    SetMark(layer, {p.x - i, p.y}, true, true, D::None);
                }
            }
            break;
        }
        case eCellMark::Unchanged: break;
    }
}

void EmitFrom(TovColorLayer& layer, TovPoint2D p, const TovUnitInfo& info, bool recordRays) {
    const TovUnitKindTraits& traits = KindTraits(info.UnitType);
    switch (traits.emission) {
        case eEmission::Nothing: break;
        case eEmission::Neighbours:
            Paint(layer, p.Left(), info.UnitColor, D::Left);
            Paint(layer, p.Right(), info.UnitColor, D::Right);
            Paint(layer, p.Bottom(), info.UnitColor, D::Bottom);
            Paint(layer, p.Top(), info.UnitColor, D::Top);
            SetOwnColor(layer, p, info.UnitColor);
            break;
        case eEmission::Rays:
        case eEmission::RaysEachColour: {
            const bool eachOwn = traits.emission == eEmission::RaysEachColour;
            const bool lines = recordRays && traits.isRaySource;
            for (int k = 0; k < 4; ++k) {
                const C color = eachOwn ? info.MultipleColors[static_cast<size_t>(k)] : info.UnitColor;
                std::vector<TovPoint2D>* points = nullptr;
                if (lines) points = &layer.AddRay(p, k, color);
                TraceRay(layer, p, info.RayDirs[static_cast<size_t>(k)], color, points, 0);
            }
            SetOwnColor(layer, p, info.UnitColor);
            break;
        }
        case eEmission::Grow: PaintGrow(layer, p, info); break;
    }
}

void PaintCell(TovColorLayer& layer, TovPoint2D p, eUnitColor color, eUnitDirection direction) {
    Paint(layer, p, color, direction);
}

void TraceRay(TovColorLayer& layer, TovPoint2D pos, eUnitDirection direction, eUnitColor color,
              std::vector<TovPoint2D>* points, int depth) {
    auto record = [points](TovPoint2D q) {
        if (points) points->push_back(q);
    };
    // One loop iteration per segment; a mirror starts the next one.
    for (; depth < kMaxRaySegments && IsTravelDirection(direction); ++depth) {
        record(pos);
        TovPoint2D q = Step(pos, direction);
        if (!layer.Contains(q)) return;  // the first step leaves the board: only the start point
        // The slot of this segment's travel direction (a travel direction has one).
        const auto slot = static_cast<size_t>(SideSlot(direction));
        for (;;) {
            TovLayerTile& tile = layer.Tile(q);
            if (tile.IsBlocked) {
                record(q);
                return;
            }
            // Paint, on a cell known to be on the board and open.
            tile.Color = Mix(tile.Color, color);
            tile.Slots[slot] = color;
            if (tile.IsColorizeAndBlock) {
                record(q);
                return;
            }
            if (tile.ReflectDir == D::Right || tile.ReflectDir == D::Left) {
                direction = Reflect(tile.ReflectDir, direction);
                pos = q;
                break;  // next segment from the mirror
            }
            const TovPoint2D next = Step(q, direction);
            if (!layer.Contains(next)) {
                record(q);  // the last cell of the board in this direction
                return;
            }
            q = next;
        }
    }
}


eUnitColor BlendingColor(eUnitColor target, eUnitColor blend) { return Mix(target, blend); }

void Blend(const TovRulesBoard& board, TovColorLayer& layer, bool recordRays) {
    // The units in scan order, found in one pass over the board (the list
    // keeps its storage from rebuild to rebuild).
    thread_local std::vector<TovPoint2D> units;
    units.resize(static_cast<size_t>(board.SizeX()) * static_cast<size_t>(board.SizeY()));
    size_t count = 0;
    for (int32_t y = 0; y < board.SizeY(); ++y)
        for (int32_t x = 0; x < board.SizeX(); ++x) {
            units[count] = {x, y};
            count += board.Cell({x, y}).UnitType != eUnitType::None;
        }
    Blend(board, std::span<const TovPoint2D>(units.data(), count), layer, recordRays);
}

void Blend(const TovRulesBoard& board, std::span<const TovPoint2D> units, TovColorLayer& layer, bool recordRays) {
    if (layer.SizeX() != board.SizeX() || layer.SizeY() != board.SizeY())
        layer = TovColorLayer(board.SizeX(), board.SizeY());
    else
        layer.Reset();
    // Every block is in place before any colour moves.
    for (const TovPoint2D p : units)
        if (board.Contains(p) && board.Cell(p).UnitType != eUnitType::None) MarkCell(layer, p, board.Cell(p));
    for (const TovPoint2D p : units)
        if (board.Contains(p) && board.Cell(p).UnitType != eUnitType::None) EmitFrom(layer, p, board.Cell(p), recordRays);
}

TovColorLayer Blend(const TovRulesBoard& board, bool recordRays) {
    TovColorLayer layer(board.SizeX(), board.SizeY());
    Blend(board, layer, recordRays);
    return layer;
}

bool TargetSatisfied(eUnitColor wanted, eUnitColor onCell) {
    if (wanted == C::Transparent && onCell != C::None) return true;
    if (onCell == C::Transparent) return true;  // a rainbow on the cell satisfies any target
    return onCell == wanted;
}

TovCompletion CheckCompletion(const TovRulesBoard& board, const TovColorLayer& layer) {
    TovCompletion result;
    result.IsCompleteAllUnits = true;
    for (int32_t y = 0; y < board.SizeY(); ++y)
        for (int32_t x = 0; x < board.SizeX(); ++x) {
            const TovUnitInfo& info = board.Cell({x, y});
            if (!KindTraits(info.UnitType).isTarget) continue;
            result.IsColorableExist = true;
            if (!TargetSatisfied(info.UnitColor, layer.GetColor({x, y}))) result.IsCompleteAllUnits = false;
        }
    if (!result.IsColorableExist) result.IsCompleteAllUnits = false;
    return result;
}

bool IsComplete(const TovRulesBoard& board, const TovColorLayer& layer) {
    bool any = false;
    for (int32_t y = 0; y < board.SizeY(); ++y)
        for (int32_t x = 0; x < board.SizeX(); ++x) {
            const TovUnitInfo& info = board.Cell({x, y});
            if (!KindTraits(info.UnitType).isTarget) continue;
            if (!TargetSatisfied(info.UnitColor, layer.GetColor({x, y}))) return false;
            any = true;
        }
    return any;
}

}  // namespace rules
