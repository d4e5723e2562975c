#include "units/TovUnitColorChange.h"

#include "units/TovUnitMaterialManager_Texture.h"

void TovUnitColorChange::Awake() {
    TovUnit::Awake();
    AnimatorForFlip = GetComponent<platform::Animator>();
}

void TovUnitColorChange::SetMaterial() {
    TovUnitMaterialManager_Texture::SetMainMaterialToObject(ObjectForColor.get(), UnitInfo.UnitColor);
}

eUnitColor TovUnitColorChange::NextCycleColor(eUnitColor color) {
    switch (color) {
        case eUnitColor::Red: return eUnitColor::Green;
        case eUnitColor::Green: return eUnitColor::Blue;
        case eUnitColor::Blue: return eUnitColor::Yellow;
        case eUnitColor::Yellow: return eUnitColor::Red;
        default: return color;
    }
}

void TovUnitColorChange::RotateToNextDirection() {
    const eUnitColor next = NextCycleColor(UnitInfo.UnitColor);
    if (next == UnitInfo.UnitColor) return;  // outside the cycle: no reaction
    UnitInfo.UnitColor = next;
    SetMaterial();
    if (AnimatorForFlip) AnimatorForFlip->SetTrigger("Activate");
}
