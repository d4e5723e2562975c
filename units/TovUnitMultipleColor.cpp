#include "units/TovUnitMultipleColor.h"

#include "units/TovUnitMaterialManager_Texture.h"

void TovUnitMultipleColor::MakeUnitOutfit() { SetColorDirColor(); }

void TovUnitMultipleColor::RotateToNextDirection() {
    // Each colour stays with its ray index, so it turns with its ray.
    for (auto& dir : UnitInfo.RayDirs) dir = TurnRayDirection(dir);
    MakeUnitOutfit();
}

void TovUnitMultipleColor::SetColorDirColor() {
    for (size_t k = 0; k < UnitInfo.RayDirs.size(); ++k) {
        const int slot = DirectionSlot(UnitInfo.RayDirs[k]);
        if (slot < 0) continue;
        TovUnitMaterialManager_Texture::SetMainMaterialToObject(ColorSpreadDirColor[static_cast<size_t>(slot)].get(),
                                                                UnitInfo.MultipleColors[k]);
    }
}
