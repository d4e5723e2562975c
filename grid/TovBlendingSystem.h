#pragma once
// The colour layer under the board: one tile per cell, rebuilt from scratch
// by the grid after every change. The grid drives a rebuild: Reset(), then
// pass 1 (SetBlockedInfo: blocking flags and mirrors) over the whole board,
// then pass 2 (SetBlendingInfo: every source emits its colour), both in
// scan order y outer, x inner. Emission order decides mixing results, since
// the mixing rule keeps the first colour when no mixture is defined.
#include <vector>

#include "grid/TovBlendingTile.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "units/TovPoint2D.h"
#include "units/UnitTypes.h"

class TovUnit;
class TovUnitColorRay;

class TovBlendingSystem : public platform::Component {
public:
    platform::Ref<platform::GameObject> Anchor_BlendingTile;

    void Initialize_BlendTiles(int GridSizeX, int GridSizeY, float tileOffset);
    void Reset();

    void SetBlockedInfo(TovPoint2D pos, TovUnit& unit);
    void SetBlockInfoToBlendingSystem(TovPoint2D pos, bool isBlocked, bool isColorizeAndBlock,
                                      eUnitDirection reflectDir);
    bool RangeCheck(TovPoint2D pos) const;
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

    TovBlendingTile* Tile(TovPoint2D pos) const;
    int SizeX() const { return m_sizeX; }
    int SizeY() const { return m_sizeY; }

private:
    static constexpr int kMaxRaySegments = 20;

    void SetGrowSpreadBlocks(TovPoint2D pos, TovUnit& unit);
    void PaintGrowSpread(TovPoint2D pos, TovUnit& unit);
    void PaintNeighbours(TovPoint2D pos, eUnitColor color);
    void EmitRays(TovPoint2D pos, TovUnit& unit, bool eachRayItsOwnColor);
    void SetOwnTileColor(TovPoint2D pos, eUnitColor color);

    int m_sizeX = 0;
    int m_sizeY = 0;
    // BlendingTiles[x, y], stored x-major.
    std::vector<platform::Ref<TovBlendingTile>> BlendingTiles;
};
