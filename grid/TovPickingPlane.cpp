#include "grid/TovPickingPlane.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "grid/TovGrid.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "units/TovUnitManager.h"

void TovPickingPlane::Awake() {
    if (!OriginObject) {
        engine().log().Error("OriginPos must be exist!\n");
        OriginPos = {0, 0, 0};
    } else {
        OriginPos = OriginObject->transform().position();
    }
}

void TovPickingPlane::InitializePickingPlane(TovGrid& grid) {
    Grid = &grid;
    GridUnitWorldSize = grid.GridUnitWorldSize;
    TileOffset = grid.TileOffset;
}

void TovPickingPlane::ResetPosAndScale(int size) {
    const float half = static_cast<float>(size / 2);
    transform().localPosition = {half, YOffset, half};
    transform().localScale = {size * 0.1f, 1, size * 0.1f};
    if (auto* renderer = GetComponent<platform::MeshRenderer>())
        renderer->material().mainTextureScale = {static_cast<float>(size), static_cast<float>(size)};
}

namespace {
// Truncation toward zero; values beyond int32 (or NaN) land far off the board
// instead of being undefined.
int32_t TruncateToCell(float v) {
    if (std::isnan(v)) return std::numeric_limits<int32_t>::min();
    if (v >= 2147483520.f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
}  // namespace

TovPoint2D TovPickingPlane::GetMainGridPos(platform::Vector3 p) const {
    return {TruncateToCell((p.x - OriginPos.x) / GridUnitWorldSize), TruncateToCell((p.z - OriginPos.z) / GridUnitWorldSize)};
}

TovPoint2D TovPickingPlane::SetMainDebugPanel(platform::Vector3 pickedPosWorld) {
    TovPoint2D cell = GetMainGridPos(pickedPosWorld);
    if (Grid) Grid->SetMainMarker(cell);
    return cell;
}

platform::Vector3 TovPickingPlane::GetUnitPosInGridPos(TovPoint2D pos) const {
    return {GridUnitWorldSize * pos.x + TileOffset, 0, GridUnitWorldSize * pos.y + TileOffset};
}

void TovPickingPlane::ShowPlane(bool flag) {
    if (auto* renderer = GetComponent<platform::MeshRenderer>()) renderer->SetEnabled(flag);
}

// ---------------------------------------------------------------- creating units on the board

TovUnit* TovPickingPlane::CreateUnitToGrid(TovPoint2D posInGrid, const TovUnitInfo& unitInfo) {
    if (!Grid || !Grid->CheckMainGridRange(posInGrid) || Grid->GetMainGridData(posInGrid)) return nullptr;
    TovUnitManager* factory = TovUnitManager::Instance;
    if (!factory) {
        engine().log().Error("TovUnitManager is missing: no unit can be created");
        return nullptr;
    }
    TovUnit* unit = factory->CreateUnit_ByType(unitInfo);
    if (!unit) return nullptr;  // the factory has logged why
    unit->gameObject().SetParent(&Grid->gameObject());
    unit->transform().localPosition = GetUnitPosInGridPos(posInGrid);
    if (Grid->SetUnitToGrid(posInGrid, unit)) return unit;
    engine().log().Error("_isSetted == false\n");
    factory->RemoveUnit(unit);  // unregistered and destroyed: no orphan, counts stay right
    return nullptr;
}

TovUnit* TovPickingPlane::CreateUnit_MainGrid_Force(TovPoint2D posInGrid, const TovUnitInfo& unitInfo, bool isForce) {
    if (!Grid) return nullptr;
    if (TovUnit* existing = Grid->GetMainGridData(posInGrid)) {
        if (!isForce) return nullptr;
        if (TovUnitManager::Instance) TovUnitManager::Instance->RemoveUnit(existing);
    }
    return CreateUnitToGrid(posInGrid, unitInfo);
}

void TovPickingPlane::CreateUnit_Internal(TovPoint2D _posInGrid, const TovUnitInfo& unitInfo) {
    CreateUnit_MainGrid_Force(_posInGrid, unitInfo, true);
}

void TovPickingPlane::CreateUnit_GridPos(TovPoint2D posInGrid, const TovUnitInfo& unitInfo) {
    CreateUnitToGrid(posInGrid, unitInfo);
}

void TovPickingPlane::CreateUnit_Editor(platform::Vector3 pickedPosWorld, const TovUnitInfo& unitInfo) {
    CreateUnit_MainGrid_Force(GetMainGridPos(pickedPosWorld), unitInfo, true);
}

void TovPickingPlane::CreateUnit_Editor(platform::Vector3 pickedPosWorld, const TovUnitInfo& unitInfo, int sizeX,
                                        int sizeY) {
    if (!Grid) return;
    const TovPoint2D base = GetMainGridPos(pickedPosWorld);
    // Only the part of the block that lies on the board is visited: the rest
    // would be refused cell by cell anyway (and a huge block must not stall).
    const int64_t firstI = std::max<int64_t>(0, -static_cast<int64_t>(base.y));
    const int64_t endI = std::min<int64_t>(sizeY, static_cast<int64_t>(Grid->GridSizeY) - base.y);
    const int64_t firstJ = std::max<int64_t>(0, -static_cast<int64_t>(base.x));
    const int64_t endJ = std::min<int64_t>(sizeX, static_cast<int64_t>(Grid->GridSizeX) - base.x);
    for (int64_t i = firstI; i < endI; ++i)
        for (int64_t j = firstJ; j < endJ; ++j)
            CreateUnit_MainGrid_Force({static_cast<int32_t>(base.x + j), static_cast<int32_t>(base.y + i)}, unitInfo,
                                      true);
}
