/*
 * Each frame asks which block a tap at the pointer would act on and hands the answer to Show,
 * which moves the highlight only when that block changes.
 */
#include "input/TovPlayHover.h"

#include "input/TovInput_InGame.h"
#include "input/TovUserInput.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/UiRoot.h"
#include "units/TovUnit.h"
#include "units/TovUnitAnimator.h"

void TovPlayHover::Awake() {
    UserInput = GetComponent<TovUserInput>();
    InputInGame = GetComponent<TovInput_InGame>();
}

TovUnit* TovPlayHover::TouchableUnitAtPointer() const {
    if (!UserInput || !InputInGame || UserInput->NowInputMode != eInputMode::eInGame) return nullptr;
    const platform::Vector3 mouse = engine().input().mousePosition();
    if (engine().ui().RaycastAt({mouse.x, mouse.y})) return nullptr;  // the menus own the pointer
    TovUnit* unit = InputInGame->UnitUnderPointer();
    return unit && InputInGame->TapWouldMove(*unit) ? unit : nullptr;
}

void TovPlayHover::Update() { Show(TouchableUnitAtPointer()); }

void TovPlayHover::Show(TovUnit* unit) {
    // The old block is unlit before m_hovered is overwritten, since nothing here refers to it
    // afterwards; a null unit just clears the light.
    if (unit != m_hovered.get()) {
        if (m_hovered && m_hovered->UnitAnimator) m_hovered->UnitAnimator->ShowHover(false);
        m_hovered = unit;
        if (unit && unit->UnitAnimator) unit->UnitAnimator->ShowHover(true);
    }
    // Set on every call, even for an unchanged block.
    engine().application().SetCursorShape(unit ? platform::CursorShape::Hand : platform::CursorShape::Arrow);
}
