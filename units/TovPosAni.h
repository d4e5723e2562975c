#pragma once
// Slides a unit in a straight line while its swap animation drives
// PosBlendRatio from 0 to 1.
#include "platform/Component.h"
#include "platform/Math.h"

class TovPosAni : public platform::Component {
public:
    enum class eMovingState : int32_t { StandBy = 0, Moving = 1, Complete = 2 };

    eMovingState MovingState = eMovingState::StandBy;
    platform::Vector3 OriginalPos;
    platform::Vector3 DestPos;
    platform::Vector3 MoveVec;
    float PosBlendRatio = 0;

    void StandBy() { MovingState = eMovingState::StandBy; }
    void StartMove(platform::Vector3 destPos);
    void OnMoveComplete() { MovingState = eMovingState::Complete; }
    bool IsMoveComplete() const { return MovingState == eMovingState::Complete; }

    void FixedUpdate() override;
};
