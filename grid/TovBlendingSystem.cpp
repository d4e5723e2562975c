#include "grid/TovBlendingSystem.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/Engine.h"
#include "grid/TovColorRay.h"
#include "units/TovUnit.h"
#include "units/TovUnitColorRay.h"

namespace {

// The numbers TileWrites hands out, counted for the whole program so that no
// two tiles of any two boards share one.
uint64_t NextTileWrite() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

void TovBlendingSystem::Initialize_BlendTiles(int GridSizeX, int GridSizeY, float tileOffset) {
    for (auto& tile : BlendingTiles)
        if (tile) engine().Destroy(&tile->gameObject());
    if (m_tileOverlay) engine().Destroy(m_tileOverlay.get());
    m_sizeX = std::max(0, GridSizeX);
    m_sizeY = std::max(0, GridSizeY);
    Layer = TovColorLayer(m_sizeX, m_sizeY);
    m_shown.clear();
    m_flatShown = false;
    BlendingTiles.assign(static_cast<size_t>(m_sizeX) * static_cast<size_t>(m_sizeY), {});
    platform::GameObject* parent = Anchor_BlendingTile ? Anchor_BlendingTile.get() : &gameObject();
    m_tileOverlay = engine().HasTemplate(kTileOverlayPath) ? engine().Instantiate(kTileOverlayPath, parent) : nullptr;
    for (int y = 0; y < m_sizeY; ++y) {
        for (int x = 0; x < m_sizeX; ++x) {
            platform::GameObject* object = engine().Instantiate(kBlendingTilePath, parent);
            TovBlendingTile* tile = object ? object->GetComponent<TovBlendingTile>() : nullptr;
            if (!tile) continue;
            tile->PosInGrid = {x, y};
            object->transform().localPosition = {x + tileOffset, 0, y + tileOffset};
            tile->SetColor(eUnitColor::None);
            BlendingTiles[static_cast<size_t>(x) * m_sizeY + y] = tile;
        }
    }
    RenumberAllTiles();
}

void TovBlendingSystem::RenumberAllTiles() {
    m_tileWrites.resize(BlendingTiles.size());
    for (uint64_t& writes : m_tileWrites) writes = NextTileWrite();
}

void TovBlendingSystem::Reset() {
    Layer.Reset();
    for (auto& tile : BlendingTiles)
        if (tile) tile->ResetColorInfo();
    RenumberAllTiles();
    // A reset tile shows an untouched cell.
    m_shown.assign(BlendingTiles.size(), TovLayerTile{});
    m_listed.assign(BlendingTiles.size(), 0);
    m_shownTouched.clear();
    m_shownTouched.reserve(BlendingTiles.size());
    m_flatShown = false;
}

void TovBlendingSystem::ShowCell(TovBlendingTile& tile, TovPoint2D pos, const TovLayerTile& cell) {
    tile.PosInGrid = pos;
    tile.IsBlocked = cell.IsBlocked;
    tile.IsColorizeAndBlock = cell.IsColorizeAndBlock;
    tile.ReflectDir = cell.ReflectDir;
    for (size_t s = 0; s < 4; ++s) tile.EffectedColors[s].Color = cell.Slots[s];
    if (tile.Color != cell.Color) tile.SetColor(cell.Color);
}

void TovBlendingSystem::ShowOnTile(TovPoint2D pos) {
    TovBlendingTile* tile = Tile(pos);
    if (!tile || !Layer.Contains(pos)) return;
    m_flatShown = false;
    const TovLayerTile& cell = std::as_const(Layer).Tile(pos);
    const size_t index = static_cast<size_t>(pos.x) * m_sizeY + pos.y;
    if (index < m_tileWrites.size()) m_tileWrites[index] = NextTileWrite();
    if (m_shown.size() == BlendingTiles.size()) {
        m_shown[index] = cell;
        if (!m_listed[index]) {
            m_listed[index] = 1;
            m_shownTouched.push_back(static_cast<uint32_t>(index));
        }
    }
    ShowCell(*tile, pos, cell);
}

void TovBlendingSystem::ShowOnTile(size_t index) { ShowOnTile(Layer.PointOf(index)); }

void TovBlendingSystem::ShowLayerOnTiles() {
    m_flatShown = false;
    const bool layerFitsTiles = Layer.SizeX() == m_sizeX && Layer.SizeY() == m_sizeY;
    if (!layerFitsTiles || m_shown.size() != BlendingTiles.size()) {
        for (int y = 0; y < m_sizeY; ++y)
            for (int x = 0; x < m_sizeX; ++x) ShowOnTile({x, y});
        m_shown.clear();
        m_shownTouched.clear();
        if (!layerFitsTiles) return;
        for (int x = 0; x < m_sizeX; ++x)
            for (int y = 0; y < m_sizeY; ++y) m_shown.push_back(std::as_const(Layer).Tile({x, y}));
        // Every tile now shows the layer: the layer's touched tiles are the
        // only ones that can show anything but an untouched cell.
        m_listed.assign(m_shown.size(), 0);
        m_shownTouched.reserve(m_shown.size());
        for (const uint32_t index : Layer.TouchedTiles()) {
            m_listed[index] = 1;
            m_shownTouched.push_back(index);
        }
        return;
    }
    // A tile the layer left untouched must show an untouched cell; one it
    // touched must show that cell. Both lists hold each tile once.
    for (const uint32_t index : Layer.TouchedTiles())
        if (!(m_shown[index] == Layer.TileAt(index))) ShowOnTile(static_cast<size_t>(index));
    // A listed tile the layer touched stays listed; one it left untouched
    // goes back to an untouched cell and off the list.
    static const TovLayerTile kUntouched{};
    size_t kept = 0;
    for (size_t i = 0; i < m_shownTouched.size(); ++i) {
        const uint32_t index = m_shownTouched[i];
        if (!Layer.IsTouched(index)) {
            if (!(m_shown[index] == kUntouched)) ShowOnTile(static_cast<size_t>(index));
            if (m_shown[index] == kUntouched) {
                m_listed[index] = 0;
                continue;
            }
        }
        m_shownTouched[kept++] = index;
    }
    m_shownTouched.resize(kept);
}

void TovBlendingSystem::WriteBoard(const TovRulesBoard& board) {
    rules::Blend(board, Layer, true);
    ShowLayerOnTiles();
}

void TovBlendingSystem::WriteBoard(const TovRulesBoard& board, std::span<const TovPoint2D> units) {
    if (FlatLayerFits(board.SizeX(), board.SizeY()) && m_flat.Build(board, units, &Layer)) {
        ShowFlatLayerOnTiles();
        return;
    }
    rules::Blend(board, units, Layer, true);
    ShowLayerOnTiles();
}

bool TovBlendingSystem::WriteUnits(int32_t sizeX, int32_t sizeY, std::span<const TovPlacedUnit> units) {
    if (!FlatLayerFits(sizeX, sizeY) || !m_flat.Build(sizeX, sizeY, units, &Layer)) return false;
    ShowFlatLayerOnTiles();
    return true;
}

bool TovBlendingSystem::FlatLayerFits(int32_t sizeX, int32_t sizeY) const {
    return sizeX == m_sizeX && sizeY == m_sizeY && Layer.SizeX() == m_sizeX && Layer.SizeY() == m_sizeY;
}

void TovBlendingSystem::ShowFlatLayerOnTiles() {
    const bool all = !m_flatShown;
    // What the other path recorded as shown no longer holds.
    if (all) m_shown.clear();
    m_flat.ForEachChanged(all, [this](TovPoint2D pos, size_t index, const TovLayerTile& cell) {
        Layer.SetTileAt(index, cell);
        if (index < m_tileWrites.size()) m_tileWrites[index] = NextTileWrite();
        if (TovBlendingTile* tile = BlendingTiles[index].get()) ShowCell(*tile, pos, cell);
    });
    m_flatShown = true;
}

void TovBlendingSystem::SetBlockInfoToBlendingSystem(TovPoint2D pos, bool isBlocked, bool isColorizeAndBlock,
                                                     eUnitDirection reflectDir) {
    if (!Layer.Contains(pos)) return;
    TovLayerTile& cell = Layer.Tile(pos);
    cell.IsBlocked = isBlocked;
    cell.IsColorizeAndBlock = isColorizeAndBlock;
    cell.ReflectDir = reflectDir;
    ShowOnTile(pos);
}

void TovBlendingSystem::SetBlockedInfo(TovPoint2D pos, TovUnit& unit) {
    rules::MarkCell(Layer, pos, unit.UnitInfo);
    ShowLayerOnTiles();  // a sprout marks its whole stalk
}

void TovBlendingSystem::SetBlendingInfo(TovPoint2D pos, TovUnit& unit) {
    auto* raySource = dynamic_cast<TovUnitColorRay*>(&unit);
    const size_t firstRay = Layer.Rays.size();
    rules::EmitFrom(Layer, pos, unit.UnitInfo, raySource != nullptr);
    if (raySource) {
        raySource->ResetRays();
        for (size_t i = firstRay; i < Layer.Rays.size(); ++i) {
            const TovRayTrace& trace = Layer.Rays[i];
            raySource->SetColorToRays(trace.rayIndex, trace.RayColor);
            if (TovColorRay* ray = raySource->Rays[static_cast<size_t>(trace.rayIndex)].get())
                for (const TovPoint2D& p : trace.points) ray->AddPosInGrid(p);
        }
    }
    ShowLayerOnTiles();
}

void TovBlendingSystem::SetColorToBlendSystem(TovPoint2D pos, eUnitColor color, eUnitDirection direction) {
    if (!CanPaintColor(pos)) return;
    rules::PaintCell(Layer, pos, color, direction);
    ShowOnTile(pos);
}

void TovBlendingSystem::SetColorToBlendSystem_Ray(TovPoint2D pos, eUnitDirection direction, eUnitColor color,
                                                  TovUnitColorRay* unit, int rayIndex, int depth) {
    std::vector<TovPoint2D> points;
    rules::TraceRay(Layer, pos, direction, color, &points, depth);
    if (unit && rayIndex >= 0 && rayIndex < static_cast<int>(unit->Rays.size()))
        if (TovColorRay* ray = unit->Rays[static_cast<size_t>(rayIndex)].get())
            for (const TovPoint2D& p : points) ray->AddPosInGrid(p);
    ShowLayerOnTiles();
}

eUnitColor TovBlendingSystem::BlendingColor(eUnitColor targetColor, eUnitColor blendColor) {
    return rules::BlendingColor(targetColor, blendColor);
}

// The queries read the tiles: what the player sees (a missing tile shows nothing).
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
