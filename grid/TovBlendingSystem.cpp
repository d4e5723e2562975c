#include "grid/TovBlendingSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "units/TovGrowSpread.h"
#include "units/TovUnit.h"
#include "units/TovUnitColorRay.h"

void TovBlendingSystem::Initialize_BlendTiles(int GridSizeX, int GridSizeY, float tileOffset) {
    for (auto& tile : BlendingTiles)
        if (tile) engine().Destroy(&tile->gameObject());
    m_sizeX = std::max(0, GridSizeX);
    m_sizeY = std::max(0, GridSizeY);
    BlendingTiles.assign(static_cast<size_t>(m_sizeX) * static_cast<size_t>(m_sizeY), {});
    platform::GameObject* parent = Anchor_BlendingTile ? Anchor_BlendingTile.get() : &gameObject();
    for (int y = 0; y < m_sizeY; ++y) {
        for (int x = 0; x < m_sizeX; ++x) {
            platform::GameObject* object = engine().Instantiate("PreFab/Tiles/BlendingTile", parent);
            TovBlendingTile* tile = object ? object->GetComponent<TovBlendingTile>() : nullptr;
            if (!tile) continue;
            tile->PosInGrid = {x, y};
            object->transform().localPosition = {x + tileOffset, 0, y + tileOffset};
            tile->SetColor(eUnitColor::None);
            BlendingTiles[static_cast<size_t>(x) * m_sizeY + y] = tile;
        }
    }
}

TovBlendingTile* TovBlendingSystem::Tile(TovPoint2D pos) const {
    if (!RangeCheck(pos)) return nullptr;
    return BlendingTiles[static_cast<size_t>(pos.x) * m_sizeY + pos.y].get();
}

void TovBlendingSystem::Reset() {
    for (auto& tile : BlendingTiles)
        if (tile) tile->ResetColorInfo();
}

bool TovBlendingSystem::RangeCheck(TovPoint2D pos) const {
    return pos.x >= 0 && pos.x < m_sizeX && pos.y >= 0 && pos.y < m_sizeY;
}

void TovBlendingSystem::SetBlockInfoToBlendingSystem(TovPoint2D pos, bool isBlocked, bool isColorizeAndBlock,
                                                     eUnitDirection reflectDir) {
    TovBlendingTile* tile = Tile(pos);
    if (!tile) return;
    tile->PosInGrid = pos;
    tile->ReflectDir = reflectDir;
    tile->IsBlocked = isBlocked;
    tile->IsColorizeAndBlock = isColorizeAndBlock;
}

void TovBlendingSystem::SetBlockedInfo(TovPoint2D pos, TovUnit& unit) {
    switch (unit.UnitInfo.UnitType) {
        case eUnitType::None:
        case eUnitType::Disabled:
            SetBlockInfoToBlendingSystem(pos, false, false, eUnitDirection::None);
            break;
        case eUnitType::ColorSpread:
        case eUnitType::ColorRay:
        case eUnitType::ColorChange:
        case eUnitType::MultipleColorSpread:
            SetBlockInfoToBlendingSystem(pos, true, true, eUnitDirection::None);
            break;
        case eUnitType::Colorable:
            SetBlockInfoToBlendingSystem(pos, false, true, eUnitDirection::None);
            break;
        case eUnitType::Reflector:
            SetBlockInfoToBlendingSystem(pos, false, false, unit.UnitInfo.UnitDirection);
            break;
        case eUnitType::GrowSpread:
            SetGrowSpreadBlocks(pos, unit);
            break;
        default:
            break;  // the reserved kinds change nothing
    }
}

namespace {

// A sprout's axis: its GrowDirection; a stand-in without the class reads RayDirs[0].
bool GrowsVertically(const TovUnit& unit) {
    if (auto* sprout = dynamic_cast<const TovGrowSpread*>(&unit)) return sprout->GrowsVertically();
    return unit.UnitInfo.RayDirs[0] != eUnitDirection::None;
}

// A sprout's stage d; cells further than the board reaches change nothing, so
// the reach is capped there (a damaged stage value cannot stall a rebuild).
int GrowStage(const TovUnit& unit, int boardReach) {
    return std::clamp(static_cast<int>(unit.UnitInfo.UnitDirection), 0, boardReach + 1);
}

TovPoint2D Step(TovPoint2D p, eUnitDirection direction) {
    switch (direction) {
        case eUnitDirection::Left: return p.Left();
        case eUnitDirection::Top: return p.Top();
        case eUnitDirection::Right: return p.Right();
        case eUnitDirection::Bottom: return p.Bottom();
        default: return p;
    }
}

bool IsTravelDirection(eUnitDirection d) {
    return d == eUnitDirection::Left || d == eUnitDirection::Top || d == eUnitDirection::Right ||
           d == eUnitDirection::Bottom;
}

// The direction a ray leaves a mirror cell in; `incoming` when the cell turns nothing.
eUnitDirection Reflect(eUnitDirection mirror, eUnitDirection incoming) {
    using D = eUnitDirection;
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

}  // namespace

void TovBlendingSystem::SetGrowSpreadBlocks(TovPoint2D pos, TovUnit& unit) {
    SetBlockInfoToBlendingSystem(pos, true, true, eUnitDirection::None);
    const bool vertical = GrowsVertically(unit);
    const int stage = GrowStage(unit, std::max(m_sizeX, m_sizeY));
    for (int i = 0; i < stage; ++i) {
        if (vertical) {
            SetBlockInfoToBlendingSystem({pos.x, pos.y + i}, true, true, eUnitDirection::None);
            SetBlockInfoToBlendingSystem({pos.x, pos.y - i}, true, true, eUnitDirection::None);
        } else {
            SetBlockInfoToBlendingSystem({pos.x + i, pos.y}, true, true, eUnitDirection::None);
            SetBlockInfoToBlendingSystem({pos.x - i, pos.y}, true, true, eUnitDirection::None);
        }
    }
}

void TovBlendingSystem::SetBlendingInfo(TovPoint2D pos, TovUnit& unit) {
    switch (unit.UnitInfo.UnitType) {
        case eUnitType::ColorSpread:
        case eUnitType::ColorChange:
            PaintNeighbours(pos, unit.UnitInfo.UnitColor);
            SetOwnTileColor(pos, unit.UnitInfo.UnitColor);
            break;
        case eUnitType::ColorRay:
            EmitRays(pos, unit, false);
            SetOwnTileColor(pos, unit.UnitInfo.UnitColor);
            break;
        case eUnitType::MultipleColorSpread:
            EmitRays(pos, unit, true);
            SetOwnTileColor(pos, unit.UnitInfo.UnitColor);
            break;
        case eUnitType::GrowSpread:
            PaintGrowSpread(pos, unit);
            break;
        default:
            break;  // targets, mirrors, disabled blocks and the reserved kinds emit nothing
    }
}

void TovBlendingSystem::PaintNeighbours(TovPoint2D pos, eUnitColor color) {
    SetColorToBlendSystem(pos.Left(), color, eUnitDirection::Left);
    SetColorToBlendSystem(pos.Right(), color, eUnitDirection::Right);
    SetColorToBlendSystem(pos.Bottom(), color, eUnitDirection::Bottom);
    SetColorToBlendSystem(pos.Top(), color, eUnitDirection::Top);
}

void TovBlendingSystem::SetOwnTileColor(TovPoint2D pos, eUnitColor color) {
    if (TovBlendingTile* tile = Tile(pos)) tile->SetColor(color);
}

void TovBlendingSystem::EmitRays(TovPoint2D pos, TovUnit& unit, bool eachRayItsOwnColor) {
    auto* raySource = dynamic_cast<TovUnitColorRay*>(&unit);
    if (raySource) raySource->ResetRays();
    if (raySource && !eachRayItsOwnColor) raySource->SetColorToRays();
    const TovUnitInfo& info = unit.UnitInfo;
    for (int k = 0; k < 4; ++k) {
        const eUnitColor color = eachRayItsOwnColor ? info.MultipleColors[static_cast<size_t>(k)] : info.UnitColor;
        if (raySource && eachRayItsOwnColor) raySource->SetColorToRays(k, color);
        SetColorToBlendSystem_Ray(pos, info.RayDirs[static_cast<size_t>(k)], color, raySource, k, 0);
    }
}

void TovBlendingSystem::PaintGrowSpread(TovPoint2D pos, TovUnit& unit) {
    using D = eUnitDirection;
    const eUnitColor color = unit.UnitInfo.UnitColor;
    const int stage = GrowStage(unit, std::max(m_sizeX, m_sizeY));
    const int x = pos.x, y = pos.y;
    if (GrowsVertically(unit)) {
        SetColorToBlendSystem({x - 1, y}, color, D::Left);
        SetColorToBlendSystem({x + 1, y}, color, D::Right);
        for (int i = 1; i < stage; ++i) {
            SetColorToBlendSystem({x - 1, y - i}, color, D::Left);
            SetColorToBlendSystem({x + 1, y - i}, color, D::Right);
            SetColorToBlendSystem({x - 1, y + i}, color, D::Left);
            SetColorToBlendSystem({x + 1, y + i}, color, D::Right);
        }
        SetColorToBlendSystem({x, y - stage}, color, D::Bottom);
        SetColorToBlendSystem({x, y + stage}, color, D::Top);
    } else {
        SetColorToBlendSystem({x, y - 1}, color, D::Bottom);
        SetColorToBlendSystem({x, y + 1}, color, D::Top);
        for (int i = 1; i < stage; ++i) {
            SetColorToBlendSystem({x - i, y - 1}, color, D::Bottom);
            SetColorToBlendSystem({x - i, y + 1}, color, D::Top);
            SetColorToBlendSystem({x + i, y - 1}, color, D::Bottom);
            SetColorToBlendSystem({x + i, y + 1}, color, D::Top);
        }
        SetColorToBlendSystem({x + stage, y}, color, D::Right);
        SetColorToBlendSystem({x - stage, y}, color, D::Left);
    }
}

void TovBlendingSystem::SetColorToBlendSystem(TovPoint2D pos, eUnitColor color, eUnitDirection direction) {
    if (!CanPaintColor(pos)) return;
    TovBlendingTile* tile = Tile(pos);
    tile->SetColor(BlendingColor(tile->Color, color));
    tile->SetColorAndDirection(color, direction);
}

void TovBlendingSystem::SetColorToBlendSystem_Ray(TovPoint2D pos, eUnitDirection direction, eUnitColor color,
                                                  TovUnitColorRay* unit, int rayIndex, int depth) {
    TovColorRay* ray = nullptr;
    if (unit && rayIndex >= 0 && rayIndex < static_cast<int>(unit->Rays.size()))
        ray = unit->Rays[static_cast<size_t>(rayIndex)].get();
    auto record = [ray](TovPoint2D p) {
        if (ray) ray->AddPosInGrid(p);
    };
    // One loop iteration per segment; a mirror starts the next one.
    for (; depth < kMaxRaySegments && IsTravelDirection(direction); ++depth) {
        record(pos);
        TovPoint2D q = Step(pos, direction);
        if (!RangeCheck(q)) return;  // the first step leaves the board: only the start point
        for (;;) {
            // A cell whose tile is missing (no tile template) lets the ray pass unpainted.
            const TovBlendingTile* tile = Tile(q);
            if (tile && tile->IsBlocked) {
                record(q);
                return;
            }
            SetColorToBlendSystem(q, color, direction);
            if (tile && tile->IsColorizeAndBlock) {
                record(q);
                return;
            }
            const eUnitDirection mirror = tile ? tile->ReflectDir : eUnitDirection::None;
            if (mirror == eUnitDirection::Right || mirror == eUnitDirection::Left) {
                direction = Reflect(mirror, direction);
                pos = q;
                break;  // next segment from the mirror
            }
            const TovPoint2D next = Step(q, direction);
            if (!RangeCheck(next)) {
                record(q);  // the last cell of the board in this direction
                return;
            }
            q = next;
        }
    }
}

eUnitColor TovBlendingSystem::BlendingColor(eUnitColor targetColor, eUnitColor blendColor) {
    using C = eUnitColor;
    if (targetColor == C::None) return blendColor;
    if (targetColor == blendColor) return targetColor;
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
    const int t = mixIndex(targetColor), b = mixIndex(blendColor);
    if (t < 0 || b < 0) return targetColor;  // no mixture defined: the colour already there stays
    static constexpr C kMix[5][5] = {
        {C::Red, C::Orange, C::Yellow, C::Purple, C::Magenta},
        {C::Orange, C::Yellow, C::Lime, C::Green, C::Red},
        {C::Yellow, C::Lime, C::Green, C::Emerald, C::Blue},
        {C::Purple, C::Green, C::Emerald, C::Blue, C::Marine},
        {C::Magenta, C::Red, C::Blue, C::Marine, C::Purple},
    };
    return kMix[t][b];
}

bool TovBlendingSystem::CanPaintColor(TovPoint2D pos) const {
    const TovBlendingTile* tile = Tile(pos);
    return tile && !tile->IsBlocked;
}

eUnitColor TovBlendingSystem::GetColor(TovPoint2D pos) const {
    const TovBlendingTile* tile = Tile(pos);
    return tile ? tile->Color : eUnitColor::None;
}

eUnitColor TovBlendingSystem::GetColor_ByDirection(TovPoint2D pos, eUnitDirection direction) const {
    const TovBlendingTile* tile = Tile(pos);
    const int slot = TovBlendingTile::SlotOf(direction);
    return tile && slot >= 0 ? tile->EffectedColors[static_cast<size_t>(slot)].Color : eUnitColor::None;
}
