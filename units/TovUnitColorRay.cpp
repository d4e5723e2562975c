#include "units/TovUnitColorRay.h"

#include "units/TovUnitMaterialManager_Texture.h"

int TovUnitColorRay::DirectionSlot(eUnitDirection direction) {
    return SideSlot(direction);
}

eUnitDirection TovUnitColorRay::TurnRayDirection(eUnitDirection direction) {
    switch (direction) {
        case eUnitDirection::Left: return eUnitDirection::Top;
        case eUnitDirection::Top: return eUnitDirection::Right;
        case eUnitDirection::Right: return eUnitDirection::Bottom;
        case eUnitDirection::Bottom: return eUnitDirection::Left;
        default: return direction;
    }
}

void TovUnitColorRay::MakeUnitOutfit() { SetColorDirArrow(); }

void TovUnitColorRay::SetMaterial() {
    TovUnitMaterialManager_Texture::SetMainMaterialToObject(ObjectForColor.get(), UnitInfo.UnitColor);
}

void TovUnitColorRay::RotateToNextDirection() {
    TovUnit::RotateToNextDirection();
    for (auto& dir : UnitInfo.RayDirs) dir = TurnRayDirection(dir);
    MakeUnitOutfit();
}

void TovUnitColorRay::SetColorDirArrow() {
    for (auto& arrow : ColorSpreadDirArrow)
        if (arrow) arrow->SetActive(false);
    for (eUnitDirection dir : UnitInfo.RayDirs) {
        const int slot = DirectionSlot(dir);
        if (slot >= 0 && ColorSpreadDirArrow[static_cast<size_t>(slot)])
            ColorSpreadDirArrow[static_cast<size_t>(slot)]->SetActive(true);
    }
}

void TovUnitColorRay::ResetRays() {
    for (auto& ray : Rays)
        if (ray) ray->Reset();
}

void TovUnitColorRay::SetUpRays() {
    for (auto& ray : Rays)
        if (ray) ray->SetUpLines();
}

void TovUnitColorRay::SetColorToRays() {
    for (auto& ray : Rays)
        if (ray) ray->SetColor(UnitInfo.UnitColor);
}

void TovUnitColorRay::SetColorToRays(int rayIndex, eUnitColor rayColor) {
    if (rayIndex < 0 || rayIndex >= static_cast<int>(Rays.size())) return;
    if (auto& ray = Rays[static_cast<size_t>(rayIndex)]) ray->SetColor(rayColor);
}
