#pragma once
// A unit's select, deselect and swap animations. The swap slide is eased
// over kSwapSeconds; when it ends the unit is told (TovUnit::OnSwapComplete).
// Besides the triggers of the swap handshake it sets the play feedback the
// looks show: "Hover" (a tap would pick, turn or swap this block), "Refuse"
// (a tap on it was refused) and "SwapOver" (this block passes over its
// partner in the swap that starts).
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

    void ShowHover(bool hovered);
    void ShowRefusal() { FireTrigger("Refuse"); }
    void PassOverInSwap(bool over);

    bool isSwapping() const { return m_swapElapsed >= 0; }

private:
    void FireTrigger(const char* name);
    float m_swapElapsed = -1;  // < 0: no swap slide running
};
