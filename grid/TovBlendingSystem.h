#pragma once
// The colour layer under the board: one tile per cell, rebuilt from scratch
// by the grid after every change. The colours themselves are the rules
// core's (rules/TovColorLayer.h): this component keeps the core's layer for
// the board and shows it on its tiles. A rebuild is Reset(), then pass 1
// (SetBlockedInfo: blocking flags and mirrors) over the whole board, then
// pass 2 (SetBlendingInfo: every source emits its colour), both in scan
// order y outer, x inner; the grid runs all of it at once through
// WriteBoard. Emission order decides mixing results, since the mixing rule
// keeps the first colour when no mixture is defined. The rebuild of a move
// runs on the rules' flat layer (rules/TovFlatLayer.h), which says which
// tiles changed; a board it refuses is rebuilt by rules::Blend.
#include <cstdint>
#include <span>
#include <vector>

#include "grid/TovBlendingTile.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "rules/TovColorLayer.h"
#include "rules/TovFlatLayer.h"
#include "units/TovPoint2D.h"
#include "units/UnitTypes.h"

class TovUnit;
class TovUnitColorRay;

class TovBlendingSystem : public platform::Component {
public:
    // The template every tile is made from.
    static constexpr const char* kBlendingTilePath = "PreFab/Tiles/BlendingTile";
    // When registered, made just before the tiles beside them and replaced
    // with them: what the look adds to the tiles as a whole.
    static constexpr const char* kTileOverlayPath = "PreFab/Tiles/BlendingTileOverlay";
    platform::Ref<platform::GameObject> Anchor_BlendingTile;

    // The rules' layer of the board as last written; the tiles show it.
    // Only this component writes it (a rebuild may rewrite only the tiles
    // that changed).
    TovColorLayer Layer;

    void Initialize_BlendTiles(int GridSizeX, int GridSizeY, float tileOffset);
    // One whole rebuild from `board` by the rules core, shown on the tiles.
    // The ray lines end up in Layer.Rays (the grid hands them to its ray units).
    void WriteBoard(const TovRulesBoard& board);
    // The same when the caller lists the board's units (see rules::Blend).
    void WriteBoard(const TovRulesBoard& board, std::span<const TovPoint2D> units);
    // The same from the units themselves, listed in scan order; false (and
    // nothing written) for a board only the whole rebuild takes: the caller
    // then writes it as a board.
    bool WriteUnits(int32_t sizeX, int32_t sizeY, std::span<const TovPlacedUnit> units);
    void Reset();

    void SetBlockedInfo(TovPoint2D pos, TovUnit& unit);
    void SetBlockInfoToBlendingSystem(TovPoint2D pos, bool isBlocked, bool isColorizeAndBlock,
                                      eUnitDirection reflectDir);
    bool RangeCheck(TovPoint2D pos) const { return pos.x >= 0 && pos.x < m_sizeX && pos.y >= 0 && pos.y < m_sizeY; }
    void SetBlendingInfo(TovPoint2D pos, TovUnit& unit);
    void SetColorToBlendSystem(TovPoint2D pos, eUnitColor color, eUnitDirection direction);
    // Traces ray `rayIndex` of `unit` from `pos`; the cells where its line
    // starts, turns and ends go to unit->Rays[rayIndex]. `unit` may be null
    // (the ray still paints, nothing is recorded).
    void SetColorToBlendSystem_Ray(TovPoint2D pos, eUnitDirection direction, eUnitColor color,
                                   TovUnitColorRay* unit, int rayIndex, int depth);
    bool CanPaintColor(TovPoint2D pos) const;
    // The mixing rule: target is what the cell has, blend what arrives.
    static eUnitColor BlendingColor(eUnitColor targetColor, eUnitColor blendColor);
    eUnitColor GetColor(TovPoint2D pos) const;
    eUnitColor GetColor_ByDirection(TovPoint2D pos, eUnitDirection direction) const;

    // Inline: every target reads its tile after every move.
    TovBlendingTile* Tile(TovPoint2D pos) const {
        if (!RangeCheck(pos)) return nullptr;
        return BlendingTiles[static_cast<size_t>(pos.x) * static_cast<size_t>(m_sizeY) + static_cast<size_t>(pos.y)].get();
    }
    int SizeX() const { return m_sizeX; }
    int SizeY() const { return m_sizeY; }
    // A number that changes whenever the tile of `pos` is written (or made,
    // or reset), and no other tile of any board ever has: a reader that saw
    // the same number before sees the same tile. 0 (never given) for a cell
    // without a tile.
    uint64_t TileWrites(TovPoint2D pos) const {
        if (!RangeCheck(pos) || m_tileWrites.size() != BlendingTiles.size()) return 0;
        const size_t index = static_cast<size_t>(pos.x) * static_cast<size_t>(m_sizeY) + static_cast<size_t>(pos.y);
        return BlendingTiles[index] ? m_tileWrites[index] : 0;
    }

private:
    // Copies the layer's cells onto the tiles (a tile's look changes with its
    // colour); only cells that differ from what the tiles show are written,
    // and only cells the layer touched or a tile shows as touched are compared.
    void ShowLayerOnTiles();
    void ShowOnTile(TovPoint2D pos);
    void ShowOnTile(size_t index);
    // Copies the tiles of the flat layer's last rebuild that changed (all of
    // them when the tiles may show anything else) into Layer and onto the tiles.
    void ShowFlatLayerOnTiles();
    // Whether a board of that size, the tiles and Layer all agree, as the flat rebuild needs.
    bool FlatLayerFits(int32_t sizeX, int32_t sizeY) const;
    static void ShowCell(TovBlendingTile& tile, TovPoint2D pos, const TovLayerTile& cell);
    // Gives every tile a new TileWrites number.
    void RenumberAllTiles();

    // TileWrites of each tile, x-major like the tiles.
    std::vector<uint64_t> m_tileWrites;

    int m_sizeX = 0;
    int m_sizeY = 0;
    // BlendingTiles[x, y], stored x-major.
    std::vector<platform::Ref<TovBlendingTile>> BlendingTiles;
    // What each tile shows, x-major like the tiles; empty until every tile
    // has been written once.
    std::vector<TovLayerTile> m_shown;
    // The tiles that may show something other than an untouched cell, each
    // once (m_listed says which); every other entry of m_shown is default.
    std::vector<uint32_t> m_shownTouched;
    std::vector<uint8_t> m_listed;
    // The rebuilds of moves; m_flatShown while Layer and the tiles show its last one.
    TovFlatLayer m_flat;
    bool m_flatShown = false;
    platform::Ref<platform::GameObject> m_tileOverlay;
};
