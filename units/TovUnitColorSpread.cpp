#include "units/TovUnitColorSpread.h"

#include "units/TovUnitMaterialManager_Texture.h"

void TovUnitColorSpread::MakeUnitOutfit() {
    if (Color_RainbowSpread) Color_RainbowSpread->SetActive(UnitInfo.UnitColor == eUnitColor::Transparent);
}

void TovUnitColorSpread::SetMovable(bool isMovable) {
    TovUnit::SetMovable(isMovable);
    if (ObjectColor_Short) ObjectColor_Short->SetActive(isMovable);
    if (ObjectColor_Long) ObjectColor_Long->SetActive(!isMovable);
    ObjectForColor = isMovable ? ObjectColor_Short : ObjectColor_Long;
}

void TovUnitColorSpread::SetMaterial() {
    TovUnitMaterialManager_Texture::SetMainMaterialToObject(ObjectForColor.get(), UnitInfo.UnitColor);
}

void TovUnitColorSpread::SetRainbowSpreadColor(eUnitColor colorableColor) {
    TovUnitMaterialManager_Texture::SetMainMaterialToObject(Color_RainbowSpread.get(), colorableColor);
}
