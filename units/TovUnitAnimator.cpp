#include "units/TovUnitAnimator.h"

#include <algorithm>

#include "platform/Engine.h"
#include "units/TovUnit.h"

void TovUnitAnimator::Awake() {
    UnitAnimator = GetComponent<platform::Animator>();
    PosAni = GetComponent<TovPosAni>();
}

void TovUnitAnimator::FireTrigger(const char* name) {
    if (UnitAnimator) UnitAnimator->SetTrigger(name);
}

void TovUnitAnimator::SelectAndHover() { FireTrigger("Select"); }
void TovUnitAnimator::DeselectAndIdle() { FireTrigger("Unselect"); }

void TovUnitAnimator::ShowHover(bool hovered) {
    if (UnitAnimator) UnitAnimator->SetBool("Hover", hovered);
}

void TovUnitAnimator::PassOverInSwap(bool over) {
    if (UnitAnimator) UnitAnimator->SetBool("SwapOver", over);
}

void TovUnitAnimator::Swap(platform::Vector3 destPos) {
    if (PosAni) {
        PosAni->PosBlendRatio = 0;  // every swap starts from its own place
        PosAni->StartMove(destPos);
    }
    FireTrigger("Swap");
    m_swapElapsed = 0;
}

void TovUnitAnimator::OnMoveComplete() {
    if (PosAni) PosAni->OnMoveComplete();
}

void TovUnitAnimator::OnSwapComplete() { FireTrigger("SwapCancel"); }

bool TovUnitAnimator::IsMovingComplete() const { return !PosAni || PosAni->IsMoveComplete(); }

void TovUnitAnimator::ReturnStandBy() {
    if (PosAni) PosAni->StandBy();
}

void TovUnitAnimator::Update() {
    if (m_swapElapsed < 0) return;
    m_swapElapsed += static_cast<float>(engine().time().deltaTime());
    const float t = PosAni ? std::min(m_swapElapsed / kSwapSeconds, 1.f) : 1.f;
    if (PosAni) PosAni->PosBlendRatio = platform::SmoothStep(0.f, 1.f, t);
    if (t < 1.f) return;
    m_swapElapsed = -1;
    // Land exactly on the destination before the board takes over.
    if (PosAni) transform().localPosition = PosAni->DestPos;
    OnSwapComplete();
    if (auto* unit = GetComponent<TovUnit>()) unit->OnSwapComplete();
}
