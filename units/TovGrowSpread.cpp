#include "units/TovGrowSpread.h"

#include "units/TovUnitMaterialManager_Texture.h"

void TovGrowSpread::Awake() {
    TovUnit::Awake();
    AnimatorForGrow = GetComponent<platform::Animator>();
}

void TovGrowSpread::SetMaterial() {
    if (!ObjectForColor) return;
    TovUnitMaterialManager_Texture::SetMainMaterialToObject(ObjectForColor.get(), UnitInfo.UnitColor);
    TovUnitMaterialManager_Texture::SetMainMaterialToObject(ObjectForColor_Button.get(), UnitInfo.UnitColor);
}

void TovGrowSpread::MakeUnitOutfit() {
    const bool vertical = UnitInfo.RayDirs[0] != eUnitDirection::None;
    GrowDirection = vertical ? eGrowDirection::Vertical : eGrowDirection::Horizontal;
    if (TopBottomArrow) TopBottomArrow->SetActive(vertical);
    if (LeftRightArrow) LeftRightArrow->SetActive(!vertical);
    SetGrowState();
}

void TovGrowSpread::RotateToNextDirection() {
    TovUnit::RotateToNextDirection();  // stage 4 returns to stage 1
    MakeUnitOutfit();
}

void TovGrowSpread::SetGrowState() {
    if (!AnimatorForGrow) return;
    platform::Animator& animator = *AnimatorForGrow;
    static const char* const kHorizontal[] = {"Grow1", "Grow2", "Grow3", "Grow4"};
    static const char* const kVertical[] = {"GrowV2", "GrowV3", "GrowV4"};
    const int stage = static_cast<int>(UnitInfo.UnitDirection);  // Left = 1 .. Bottom = 4
    if (stage < 1 || stage > 4) return;
    // Stage 1 looks the same on both axes; the V flags only exist for 2 to 4.
    const bool vertical = GrowsVertically() && stage > 1;
    for (int i = 0; i < 4; ++i) animator.SetBool(kHorizontal[i], !vertical && i + 1 == stage);
    if (vertical || stage == 1)
        for (int i = 0; i < 3; ++i) animator.SetBool(kVertical[i], vertical && i + 2 == stage);
}
