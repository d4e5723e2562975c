#pragma once
// A spread: paints its four neighbours (the painting is the blending
// system's). Short body when movable, tall when fixed; a rainbow marker
// when its colour is Transparent.
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "units/TovUnit.h"

class TovUnitColorSpread : public TovUnit {
public:
    platform::Ref<platform::GameObject> ObjectForColor;  // the body in use
    LazyPiece<platform::GameObject> ObjectColor_Short;  // made when the spread is first movable
    platform::Ref<platform::GameObject> ObjectColor_Long;
    LazyPiece<platform::GameObject> Color_RainbowSpread;  // made when first shown

    void MakeUnitOutfit() override;
    void SetMovable(bool isMovable) override;
    void SetMaterial() override;

    void SetRainbowSpreadColor(eUnitColor colorableColor);
    void CheckColorableBlockColor(TovGrid& /*grid*/) {}
};
