#pragma once
// TovUnit: the base class of every block on the board. The kinds derive
// from it and replace its virtual operations; the factory creates and
// destroys units, the grid places them.
#include <cstdint>
#include <functional>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "units/LazyPiece.h"
#include "units/TovPoint2D.h"
#include "units/TovUnitInfo.h"

class TovGrid;
class TovUnitAnimator;

class TovUnit : public platform::Component {
public:
    // The stored forms are nested in the unit in the stage files' class names.
    using TovUnitInfo = ::TovUnitInfo;
    using TovUnitInfo_ToSave = ::TovUnitInfo_ToSave;
    using TovUnitInfo_ToSave_V2 = ::TovUnitInfo_ToSave_V2;

    TovUnitInfo UnitInfo;
    int32_t UniqueIndex = 0;
    TovPoint2D PosInGrid;
    bool m_IsSelected = false;
    platform::Ref<platform::GameObject> CantMoveBoxInGame;
    LazyPiece<platform::GameObject> BlackBase;  // the contact shadow of a movable block
    LazyPiece<platform::GameObject> GhostForMove;  // the frame a held block leaves on its cell
    platform::Ref<TovUnitAnimator> UnitAnimator;
    std::function<void()> OnSwapCompleteCallback;
    platform::Ref<TovUnit> AnotherSwapUnit;

    void Awake() override;

    // --- kind-specific behaviour ---
    virtual void MakeUnitOutfit() {}
    virtual void SetMovable(bool isMovable);
    virtual void SetMaterial() {}
    virtual void RotateToNextDirection();
    virtual bool CheckState(TovGrid& grid);
    // The same check from the grid, which passes the TileWrites number of the
    // tile under PosInGrid: a kind that kept what it read under the same
    // number may skip reading and showing it again.
    virtual bool CheckStateOfCell(TovGrid& grid, uint64_t /*cellWrites*/) { return CheckState(grid); }
    virtual bool IsCheckable() { return false; }

    bool IsSelectable() const;
    bool IsDisable() const { return UnitInfo.UnitType == eUnitType::Disabled; }
    bool CanSwitch() const { return UnitInfo.IsMovable; }
    bool CanRotate() const { return UnitInfo.IsRotatable; }
    void SetColor(eUnitColor color) { UnitInfo.UnitColor = color; }
    void SetSelected(bool isSelected);
    void SetSelected_Editor(bool isSelected) { m_IsSelected = isSelected; }
    void SetPicking(bool /*isPicking*/) {}

    // Both units slide to each other's place; `callback` runs once, when the
    // second of the two has arrived.
    void SwapAnimation(TovUnit* AnotherUnit, std::function<void()> callback);
    void OnSwapComplete();
    void ShowGhost(bool flag);
};
