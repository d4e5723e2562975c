#include "grid/TovBlendingSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "units/TovUnit.h"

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
        default:
            // Sprouts block along their growth; the reserved kinds change nothing.
            break;
    }
}

void TovBlendingSystem::SetBlendingInfo(TovPoint2D /*pos*/, TovUnit& /*unit*/) {
    // Colour emission by the source kinds arrives with those kinds.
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
