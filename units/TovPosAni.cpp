#include "units/TovPosAni.h"

#include "platform/Transform.h"

void TovPosAni::StartMove(platform::Vector3 destPos) {
    OriginalPos = transform().localPosition;
    DestPos = destPos;
    MovingState = eMovingState::Moving;
    MoveVec = destPos - OriginalPos;
}

void TovPosAni::FixedUpdate() {
    if (MovingState == eMovingState::Moving) transform().localPosition = OriginalPos + MoveVec * PosBlendRatio;
}
