#pragma once
// The colour layer of a board as the rules compute it, and the operations
// that compute it: one rebuild from scratch (Blend), the mixing rule, and
// the completion test over the targets. Plain data and free functions; the
// scene's blending system and grid copy these results onto their tiles, rays
// and targets.
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <span>
#include <vector>

#include "rules/TovRulesBoard.h"
#include "units/TovPoint2D.h"
#include "units/UnitTypes.h"

// One cell of the layer.
struct TovLayerTile {
    eUnitColor Color = eUnitColor::None;
    bool IsBlocked = false;
    bool IsColorizeAndBlock = false;
    uint8_t unused_[2] = {0, 0};  // spelled out, so a tile has no padding and compares as bytes
    eUnitDirection ReflectDir = eUnitDirection::None;
    // The last colour that arrived travelling Top, Left, Right, Bottom (slots 0..3).
    std::array<eUnitColor, 4> Slots{eUnitColor::None, eUnitColor::None, eUnitColor::None, eUnitColor::None};

    // A rebuild compares many tiles: byte for byte, without branches.
    friend bool operator==(const TovLayerTile& a, const TovLayerTile& b) {
        return std::memcmp(&a, &b, sizeof(TovLayerTile)) == 0;
    }
};
static_assert(std::has_unique_object_representations_v<TovLayerTile>, "a tile's bytes are its value");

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
    // The tile of a cell on the board (the caller checks Contains). Writable
    // access counts the tile as touched (see TouchedTiles).
    TovLayerTile& Tile(TovPoint2D p) { return TouchTile(Index(p)); }
    const TovLayerTile& Tile(TovPoint2D p) const { return tiles_[Index(p)]; }

    // Tiles by their x-major index (x * SizeY + y), as the scene's tiles are kept.
    size_t IndexOf(TovPoint2D p) const { return Index(p); }
    TovPoint2D PointOf(size_t index) const {
        return {static_cast<int32_t>(index / static_cast<size_t>(sizeY_)), static_cast<int32_t>(index % static_cast<size_t>(sizeY_))};
    }
    const TovLayerTile& TileAt(size_t index) const { return tiles_[index]; }
    // The indices of the tiles written since the last Reset, each once, in
    // the order first written. Every other tile is untouched (a default
    // tile), so comparing two rebuilds needs only the tiles either touched.
    std::span<const uint32_t> TouchedTiles() const { return {touched_.data(), touchedCount_}; }
    bool IsTouched(size_t index) const { return isTouched_[index] != 0; }
    // The mixed colour on a cell; None outside.
    eUnitColor GetColor(TovPoint2D p) const { return Contains(p) ? Tile(p).Color : eUnitColor::None; }
    // The colour that last arrived travelling `direction`; None outside or for a non-side direction.
    eUnitColor GetColor_ByDirection(TovPoint2D p, eUnitDirection direction) const;

    // Every tile back to its state before any unit wrote to it (sizes kept);
    // only the touched tiles need it. The lines go too (ClearRays).
    void Reset();
    // Writes a whole tile by its x-major index; a default tile written onto an
    // untouched one leaves it untouched.
    void SetTileAt(size_t index, const TovLayerTile& tile) {
        if (!isTouched_[index] && tile == TovLayerTile{}) return;
        TouchTile(index) = tile;
    }

    // The lines of every ray source, in scan order, four per source (ray 0..3);
    // filled only when the rebuild was asked to record rays.
    std::vector<TovRayTrace> Rays;
    // Appends a line and returns its (empty) point list.
    std::vector<TovPoint2D>& AddRay(TovPoint2D source, int rayIndex, eUnitColor color);
    // No lines; their point lists are kept for the next ones (no allocation
    // when a rebuild records as many lines as the one before).
    void ClearRays();
    // For a rebuild that writes the lines in place: line `k` (at most
    // Rays.size()) becomes a line of `source` with no points, and
    // KeepRays(count) ends the rebuild, the lines past `count` kept as spares.
    std::vector<TovPoint2D>& RewriteRay(size_t k, TovPoint2D source, int rayIndex, eUnitColor color);
    void KeepRays(size_t count);

    // Equal tiles and lines (the spare storage does not count).
    friend bool operator==(const TovColorLayer&, const TovColorLayer&);

private:
    size_t Index(TovPoint2D p) const { return static_cast<size_t>(p.x) * static_cast<size_t>(sizeY_) + p.y; }
    TovLayerTile& TouchTile(size_t index) {
        if (!isTouched_[index]) {
            isTouched_[index] = 1;
            touched_[touchedCount_++] = static_cast<uint32_t>(index);  // each tile at most once
        }
        return tiles_[index];
    }
    int32_t sizeX_ = 0;
    int32_t sizeY_ = 0;
    std::vector<TovLayerTile> tiles_;  // x-major
    std::vector<uint8_t> isTouched_;   // per tile, x-major
    std::vector<uint32_t> touched_;    // room for every tile; the first touchedCount_ are in use
    size_t touchedCount_ = 0;
    std::vector<TovRayTrace> spareRays_;  // lines of earlier rebuilds, for their storage
    size_t spareUsed_ = 0;                // spares before this one were taken (moved from)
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
// The same for a caller that keeps the board's units listed: `units` holds
// every cell of the board with a unit on it, in scan order (cells listed
// that hold none are passed over), so the board need not be scanned.
void Blend(const TovRulesBoard& board, std::span<const TovPoint2D> units, TovColorLayer& layer, bool recordRays = true);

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
