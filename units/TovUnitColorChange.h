#pragma once
// A colour changer: paints its four neighbours like a spread; turning it
// cycles its colour Red -> Green -> Blue -> Yellow -> Red and flips it.
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "units/TovUnit.h"

class TovUnitColorChange : public TovUnit {
public:
    platform::Ref<platform::GameObject> ObjectForColor;
    platform::Ref<platform::GameObject> ColorChangeRotate;  // not used
    platform::Ref<platform::Animator> AnimatorForFlip;      // the unit's own animator (trigger "Activate")

    void Awake() override;
    void SetMaterial() override;
    void RotateToNextDirection() override;

    // The next colour of the cycle, or `color` itself when it is not in it.
    static eUnitColor NextCycleColor(eUnitColor color);
};
