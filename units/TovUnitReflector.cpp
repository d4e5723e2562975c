#include "units/TovUnitReflector.h"

#include <string>

#include "platform/Engine.h"

void TovUnitReflector::MakeUnitOutfit() {
    for (auto* base : {&ReflectorBase_Rotate, &ReflectorBase_CantMove})
        if (*base) (*base)->SetActive(false);
    const bool movable = UnitInfo.IsMovable;
    const bool rotatable = UnitInfo.IsRotatable;
    ReflectorBase_Move.SetShown(*this, movable);
    if (rotatable && ReflectorBase_Rotate) ReflectorBase_Rotate->SetActive(true);
    if (!movable && !rotatable && ReflectorBase_CantMove) ReflectorBase_CantMove->SetActive(true);
    if (ReflectorRotateObject) {
        const float yaw = UnitInfo.UnitDirection == eUnitDirection::Right ? 90.f : 0.f;
        ReflectorRotateObject->transform().localRotation = platform::Quaternion::Euler(0, yaw, 0);
    }
}

void TovUnitReflector::RotateToNextDirection() {
    switch (UnitInfo.UnitDirection) {
        case eUnitDirection::Right: UnitInfo.UnitDirection = eUnitDirection::Left; break;
        case eUnitDirection::Left: UnitInfo.UnitDirection = eUnitDirection::Right; break;
        default: {
            const char* name = UnitDirectionName(UnitInfo.UnitDirection);
            engine().log().Error(std::string("Wrong unit direction :\n") +
                                 (name ? name : std::to_string(static_cast<int32_t>(UnitInfo.UnitDirection))));
            break;
        }
    }
    MakeUnitOutfit();
}
