#pragma once
// The colour layer under the board: one tile per cell, rebuilt from scratch
// by the grid after every change.
#include <vector>

#include "grid/TovBlendingTile.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "units/TovPoint2D.h"
#include "units/UnitTypes.h"

class TovUnit;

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
    bool CanPaintColor(TovPoint2D pos) const;
    eUnitColor GetColor(TovPoint2D pos) const;
    eUnitColor GetColor_ByDirection(TovPoint2D pos, eUnitDirection direction) const;

    TovBlendingTile* Tile(TovPoint2D pos) const;
    int SizeX() const { return m_sizeX; }
    int SizeY() const { return m_sizeY; }

private:
    int m_sizeX = 0;
    int m_sizeY = 0;
    // BlendingTiles[x, y], stored x-major.
    std::vector<platform::Ref<TovBlendingTile>> BlendingTiles;
};
