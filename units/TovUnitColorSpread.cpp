#include "units/TovUnitColorSpread.h"

#include "units/TovUnitMaterialManager_Texture.h"

void TovUnitColorSpread::MakeUnitOutfit() {
    Color_RainbowSpread.SetShown(*this, UnitInfo.UnitColor == eUnitColor::Transparent);
}

void TovUnitColorSpread::SetMovable(bool isMovable) {
    TovUnit::SetMovable(isMovable);
    platform::GameObject* shortBody = ObjectColor_Short.SetShown(*this, isMovable);
    if (ObjectColor_Long) ObjectColor_Long->SetActive(!isMovable);
    ObjectForColor = isMovable ? shortBody : ObjectColor_Long.get();
}

void TovUnitColorSpread::SetMaterial() {
    TovUnitMaterialManager_Texture::SetMainMaterialToObject(ObjectForColor.get(), UnitInfo.UnitColor);
}

void TovUnitColorSpread::SetRainbowSpreadColor(eUnitColor colorableColor) {
    TovUnitMaterialManager_Texture::SetMainMaterialToObject(Color_RainbowSpread.Get(*this), colorableColor);
}
