#pragma once
// A unit's select, deselect and swap animations. The swap slide is eased
// over kSwapSeconds; when it ends the unit is told (TovUnit::OnSwapComplete).
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "units/TovPosAni.h"

class TovUnit;

class TovUnitAnimator : public platform::Component {
public:
    static constexpr float kSwapSeconds = 0.3f;

    platform::Ref<platform::Animator> UnitAnimator;
    platform::Ref<TovPosAni> PosAni;

    void Awake() override;
    void Update() override;

    void SelectAndHover();
    void DeselectAndIdle();
    void Swap(platform::Vector3 destPos);
    void OnMoveComplete();
    void OnSwapComplete();
    bool IsMovingComplete() const;
    void ReturnStandBy();

    bool isSwapping() const { return m_swapElapsed >= 0; }

private:
    void FireTrigger(const char* name);
    float m_swapElapsed = -1;  // < 0: no swap slide running
};
