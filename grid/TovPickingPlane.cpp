#include "grid/TovPickingPlane.h"

#include <cmath>
#include <limits>

#include "grid/TovGrid.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"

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
