#pragma once
// A diagonal mirror that turns rays. Its UnitDirection is the mirror:
// Right (lower left to upper right, seen with Top up) or Left.
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "units/TovUnit.h"

class TovUnitReflector : public TovUnit {
public:
    platform::Ref<platform::GameObject> ReflectorRotateObject;  // turned 90 degrees for Right
    LazyPiece<platform::GameObject> ReflectorBase_Move;  // made when the mirror is first movable
    platform::Ref<platform::GameObject> ReflectorBase_Rotate;
    platform::Ref<platform::GameObject> ReflectorBase_CantMove;

    void MakeUnitOutfit() override;
    void RotateToNextDirection() override;
};
