#include "units/TovUnit.h"

#include "units/TovUnitAnimator.h"

void TovUnit::Awake() { UnitAnimator = GetComponent<TovUnitAnimator>(); }

void TovUnit::SetMovable(bool isMovable) {
    if (CantMoveBoxInGame) CantMoveBoxInGame->SetActive(!isMovable);
    BlackBase.SetShown(*this, isMovable);
}

void TovUnit::RotateToNextDirection() { UnitInfo.UnitDirection = NextDirection(UnitInfo.UnitDirection); }

bool TovUnit::CheckState(TovGrid& /*grid*/) { return true; }

bool TovUnit::IsSelectable() const {
    return UnitInfo.IsMovable || UnitInfo.IsRotatable || UnitInfo.UnitType == eUnitType::ColorChange;
}

void TovUnit::SetSelected(bool isSelected) {
    m_IsSelected = isSelected;
    if (!UnitAnimator) return;
    if (isSelected) UnitAnimator->SelectAndHover();
    else UnitAnimator->DeselectAndIdle();
}

void TovUnit::SwapAnimation(TovUnit* AnotherUnit, std::function<void()> callback) {
    if (!AnotherUnit) return;
    AnotherSwapUnit = AnotherUnit;
    AnotherUnit->AnotherSwapUnit = this;
    const platform::Vector3 myPlace = transform().localPosition;
    const platform::Vector3 otherPlace = AnotherUnit->transform().localPosition;
    // The block that starts the swap (the one held) passes over the other.
    if (UnitAnimator) {
        UnitAnimator->PassOverInSwap(true);
        UnitAnimator->Swap(otherPlace);
    }
    if (AnotherUnit->UnitAnimator) {
        AnotherUnit->UnitAnimator->PassOverInSwap(false);
        AnotherUnit->UnitAnimator->Swap(myPlace);
    }
    OnSwapCompleteCallback = callback;
    AnotherUnit->OnSwapCompleteCallback = std::move(callback);
}

void TovUnit::OnSwapComplete() {
    if (UnitAnimator) UnitAnimator->OnMoveComplete();
    TovUnit* partner = AnotherSwapUnit.get();
    const bool mineDone = !UnitAnimator || UnitAnimator->IsMovingComplete();
    const bool partnerDone = partner && (!partner->UnitAnimator || partner->UnitAnimator->IsMovingComplete());
    if (!OnSwapCompleteCallback || !mineDone || !partnerDone) return;
    auto callback = OnSwapCompleteCallback;  // the callback may replace the stored one
    callback();
    if (UnitAnimator) UnitAnimator->ReturnStandBy();
    if (partner && partner->IsAlive() && partner->UnitAnimator) partner->UnitAnimator->ReturnStandBy();
}

void TovUnit::ShowGhost(bool flag) {
    GhostForMove.SetShown(*this, flag && UnitInfo.IsMovable);
}
