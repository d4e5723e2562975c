#pragma once
// A sprout: grows in four stages (its UnitDirection, Left = 1 to Bottom = 4)
// along one axis (RayDirs[0] not None: vertical) and paints along its sides.
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "units/TovUnit.h"

class TovGrowSpread : public TovUnit {
public:
    enum class eGrowDirection : int32_t { Horizontal = 0, Vertical = 1, All = 2 };

    platform::Ref<platform::GameObject> ObjectForColor;         // plant piece
    platform::Ref<platform::GameObject> ObjectForColor_Button;  // button piece
    platform::Ref<platform::Animator> AnimatorForGrow;          // the unit's own animator
    eGrowDirection GrowDirection = eGrowDirection::Horizontal;
    platform::Ref<platform::GameObject> TopBottomArrow;
    platform::Ref<platform::GameObject> LeftRightArrow;

    void Awake() override;
    void MakeUnitOutfit() override;
    void SetMaterial() override;
    void RotateToNextDirection() override;

    void SetGrowState();
    // Any value other than Horizontal counts as vertical.
    bool GrowsVertically() const { return GrowDirection != eGrowDirection::Horizontal; }
};
