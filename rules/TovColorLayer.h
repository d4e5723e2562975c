#pragma once
// The colour layer of a board as the rules compute it, and the operations
// that compute it: one rebuild from scratch (Blend), the mixing rule, and
// the completion test over the targets. Plain data and free functions; the
// scene's blending system and grid copy these results onto their tiles, rays
// and targets.
#include <array>
#include <cstdint>
#include <vector>

#include "rules/TovRulesBoard.h"
#include "units/TovPoint2D.h"
#include "units/UnitTypes.h"

// One cell of the layer.
struct TovLayerTile {
    eUnitColor Color = eUnitColor::None;
    bool IsBlocked = false;
    bool IsColorizeAndBlock = false;
    eUnitDirection ReflectDir = eUnitDirection::None;
    // The last colour that arrived travelling Top, Left, Right, Bottom (slots 0..3).
    std::array<eUnitColor, 4> Slots{eUnitColor::None, eUnitColor::None, eUnitColor::None, eUnitColor::None};

    friend bool operator==(const TovLayerTile&, const TovLayerTile&) = default;
};

// One ray line of a ray source: its colour and the cells where it starts,
// turns at a mirror and ends.
struct TovRayTrace {
    TovPoint2D source;
    int rayIndex = 0;
    eUnitColor RayColor = eUnitColor::None;
    std::vector<TovPoint2D> points;

    friend bool operator==(const TovRayTrace&, const TovRayTrace&) = default;
};

class TovColorLayer {
public:
    TovColorLayer() = default;
    TovColorLayer(int32_t sizeX, int32_t sizeY);

    int32_t SizeX() const { return sizeX_; }
    int32_t SizeY() const { return sizeY_; }
    bool Contains(TovPoint2D p) const { return p.x >= 0 && p.x < sizeX_ && p.y >= 0 && p.y < sizeY_; }
    // The tile of a cell on the board (the caller checks Contains).
    TovLayerTile& Tile(TovPoint2D p) { return tiles_[Index(p)]; }
    const TovLayerTile& Tile(TovPoint2D p) const { return tiles_[Index(p)]; }
    // The mixed colour on a cell; None outside.
    eUnitColor GetColor(TovPoint2D p) const { return Contains(p) ? Tile(p).Color : eUnitColor::None; }
    // The colour that last arrived travelling `direction`; None outside or for a non-side direction.
    eUnitColor GetColor_ByDirection(TovPoint2D p, eUnitDirection direction) const;

    // Every tile back to its state before any unit wrote to it (sizes kept).
    void Reset();

    // The lines of every ray source, in scan order, four per source (ray 0..3);
    // filled only when the rebuild was asked to record rays.
    std::vector<TovRayTrace> Rays;
    // Appends a line and returns its (empty) point list.
    std::vector<TovPoint2D>& AddRay(TovPoint2D source, int rayIndex, eUnitColor color);

    // Equal tiles and lines (the spare storage does not count).
    friend bool operator==(const TovColorLayer&, const TovColorLayer&);

private:
    size_t Index(TovPoint2D p) const { return static_cast<size_t>(p.x) * static_cast<size_t>(sizeY_) + p.y; }
    int32_t sizeX_ = 0;
    int32_t sizeY_ = 0;
    std::vector<TovLayerTile> tiles_;  // x-major
    std::vector<TovRayTrace> spareRays_;  // lines of earlier rebuilds, for their storage
};

// What the completion test found.
struct TovCompletion {
    bool IsColorableExist = false;   // at least one target on the board
    bool IsCompleteAllUnits = false; // targets exist and all are satisfied
};

namespace rules {

// Longest chain of ray segments: at the 20th mirror a ray stops.
inline constexpr int kMaxRaySegments = 20;

// The mixing rule: `target` is what the cell has, `blend` what arrives.
eUnitColor BlendingColor(eUnitColor target, eUnitColor blend);

// Rebuilds `layer` from `board` from scratch: pass 1 marks every cell (blocks,
// targets, mirrors, sprout stalks), pass 2 lets every source emit, both in
// scan order (y outer, x inner). With `recordRays` the ray lines are recorded
// in layer.Rays (a search that needs only colours leaves them out).
void Blend(const TovRulesBoard& board, TovColorLayer& layer, bool recordRays = true);
TovColorLayer Blend(const TovRulesBoard& board, bool recordRays = true);

// The steps of a rebuild, for callers that drive one cell at a time.
// Pass 1 for the unit `info` standing at `p`: its blocking flags or mirror.
void MarkCell(TovColorLayer& layer, TovPoint2D p, const TovUnitInfo& info);
// Pass 2 for the unit at `p`: its emission (rays recorded only with `recordRays`).
void EmitFrom(TovColorLayer& layer, TovPoint2D p, const TovUnitInfo& info, bool recordRays);
// Paints one cell with a colour arriving travelling `direction` (nothing on a
// blocked cell or outside the board).
void PaintCell(TovColorLayer& layer, TovPoint2D p, eUnitColor color, eUnitDirection direction);
// Traces one ray from `pos`, segment `depth` of at most kMaxRaySegments; the
// cells where its line starts, turns and ends go to `points` (if given).
void TraceRay(TovColorLayer& layer, TovPoint2D pos, eUnitDirection direction, eUnitColor color,
              std::vector<TovPoint2D>* points, int depth);

// Whether a target wanting `wanted` is satisfied by `onCell` on its cell.
bool TargetSatisfied(eUnitColor wanted, eUnitColor onCell);
// The completion test over every target of the board, against `layer`.
TovCompletion CheckCompletion(const TovRulesBoard& board, const TovColorLayer& layer);
// The same, stopping at the first unsatisfied target (for a search).
bool IsComplete(const TovRulesBoard& board, const TovColorLayer& layer);

}  // namespace rules
