#pragma once
// TovFlatLayer: the colour layer of a board in play, rebuilt after every
// move as eight bytes a tile, and the tiles that came out different from
// the rebuild before, so the scene rewrites only those.
//
// It computes exactly what Blend computes — the same marks and emissions in
// the same order, the same tiles and ray lines — for every board whose
// colours are in the colour table and whose mirror directions fit a byte.
// Any other board (a damaged file) it refuses, and the caller runs Blend.
// Tiles have a frame of one cell all round marked outside, so a ray or a
// neighbour's paint meets the board's edge without a range check.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "rules/TovColorLayer.h"
#include "rules/TovRulesBoard.h"
#include "rules/TovUnitKindTraits.h"
#include "units/TovPoint2D.h"

// A unit as a rebuild reads it: its cell and its description (kept by the caller).
struct TovPlacedUnit {
    TovPoint2D pos;
    const TovUnitInfo* info = nullptr;
};

class TovFlatLayer {
public:
    // Rebuilds from the units of `board` listed in `units`, as Blend takes
    // them. With `rays`, that layer's ray lines are replaced by this
    // rebuild's, as Blend records them (its tiles are left alone). False when
    // the board holds a value outside the table: then nothing is rebuilt and
    // the next rebuild counts every tile as changed.
    bool Build(const TovRulesBoard& board, std::span<const TovPoint2D> units, TovColorLayer* rays);
    // The same for a caller that keeps its units listed with their cells on
    // a sizeX x sizeY board, in scan order, as Blend takes them from the
    // board they make.
    bool Build(int32_t sizeX, int32_t sizeY, std::span<const TovPlacedUnit> units, TovColorLayer* rays);

    int32_t SizeX() const { return sizeX_; }
    int32_t SizeY() const { return sizeY_; }

    // Calls changed(point, x-major index, tile) for every tile of the last
    // rebuild that differs from the one before it; for every tile with
    // `all`, or when there is no rebuild before it to compare with.
    template <class F>
    void ForEachChanged(bool all, F&& changed) const {
        all = all || !previousValid_;
        // A run of kRun tiles at a time as one memory comparison (most of a
        // move's tiles come out as before), then eight tiles as one test of
        // their bits (the arrays are padded to whole blocks; the frame and
        // the padding never differ).
        const auto column = static_cast<size_t>(sizeY_ + 2);
        const size_t tiles = current_.size();
        for (size_t run = 0; run < tiles; run += kRun) {
            const size_t runEnd = std::min(tiles, run + kRun);
            if (!all && std::memcmp(&current_[run], &previous_[run], (runEnd - run) * sizeof(Tile)) == 0) continue;
            for (size_t first = run; first < runEnd; first += kBlock) {
                if (!all && !BlockDiffers(&current_[first], &previous_[first])) continue;
                for (size_t at = first; at < first + kBlock; ++at) {
                    if (!all && current_[at].Bits() == previous_[at].Bits()) continue;
                    const auto x = static_cast<int32_t>(at / column) - 1, y = static_cast<int32_t>(at % column) - 1;
                    if (!Inside(x, y)) continue;
                    changed(TovPoint2D{x, y},
                            static_cast<size_t>(x) * static_cast<size_t>(sizeY_) + static_cast<size_t>(y),
                            current_[at].Expanded());
                }
            }
        }
    }

private:
    static constexpr size_t kBlock = 8;
    static constexpr size_t kRun = 64 * kBlock;  // tiles compared by one memcmp
    struct Tile {
        uint8_t color = 0;
        uint8_t flags = 0;
        uint8_t reflect = 0;  // the mirror's direction value; 0 on every other cell
        uint8_t unused = 0;
        uint8_t slots[4] = {0, 0, 0, 0};  // Top, Left, Right, Bottom, as TovLayerTile's

        uint64_t Bits() const {
            uint64_t bits;
            std::memcpy(&bits, this, sizeof bits);
            return bits;
        }
        TovLayerTile Expanded() const;
    };
    static_assert(sizeof(Tile) == 8);
    // Whether any of the kBlock tiles from `a` differs from those from `b`, spelled out to run as one test.
    static bool BlockDiffers(const Tile* a, const Tile* b) {
        static_assert(kBlock == 8);
        const uint64_t d0 = a[0].Bits() ^ b[0].Bits(), d1 = a[1].Bits() ^ b[1].Bits();
        const uint64_t d2 = a[2].Bits() ^ b[2].Bits(), d3 = a[3].Bits() ^ b[3].Bits();
        const uint64_t d4 = a[4].Bits() ^ b[4].Bits(), d5 = a[5].Bits() ^ b[5].Bits();
        const uint64_t d6 = a[6].Bits() ^ b[6].Bits(), d7 = a[7].Bits() ^ b[7].Bits();
        return ((d0 | d1) | (d2 | d3) | (d4 | d5) | (d6 | d7)) != 0;
    }

    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(x + 1) * static_cast<size_t>(sizeY_ + 2) + static_cast<size_t>(y + 1);
    }
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && x < sizeX_ && y >= 0 && y < sizeY_; }
    void Resize(int32_t sizeX, int32_t sizeY);
    void Mark(TovPoint2D p, const TovUnitInfo& info, eCellMark mark);
    void MarkStalk(TovPoint2D p, const TovUnitInfo& info);
    void Emit(TovPoint2D p, const TovUnitInfo& info, TovColorLayer* rays, size_t& lines);
    void EmitRays(TovPoint2D p, const TovUnitInfo& info, const TovUnitKindTraits& traits, TovColorLayer* rays,
                  size_t& lines);
    void Paint(size_t tile, uint8_t color, size_t slot);
    void PaintChecked(int32_t x, int32_t y, uint8_t color, size_t slot);
    void SetMarkChecked(int32_t x, int32_t y, uint8_t flags);
    void PaintGrow(TovPoint2D p, const TovUnitInfo& info);
    void Trace(TovPoint2D pos, uint8_t direction, uint8_t color, std::vector<TovPoint2D>* points);

    int32_t sizeX_ = -1;
    int32_t sizeY_ = -1;
    std::vector<Tile> current_;
    std::vector<Tile> previous_;
    std::vector<Tile> empty_;  // the frame marked outside, the board untouched
    bool currentValid_ = false;
    bool previousValid_ = false;
    std::ptrdiff_t step_[5] = {0, 0, 0, 0, 0};  // tile offsets of one step Left, Top, Right, Bottom
};
