/*
 * Turns a held left button into units on the board: the pointer gives a ray, the ray a hit on the
 * picking plane, and the plane creates the unit there. What gets created is the shared
 * NowCreateUnitInfo, which Awake gives a starting value and SelectUnit fills from the chosen kind.
 * SelectUnit also reads the per-kind directions that SetDirection stores. Placing goes on while
 * the button is down; its release adds the history entry.
 */
#include "editor/TovInput_Create.h"

#include "editor/TovInput_Select.h"
#include "editor/TovTopUI.h"
#include "editor/TovUIUnitSelect.h"
#include "grid/TovGrid.h"
#include "grid/TovPickingPlane.h"
#include "input/TovUserInput.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "units/TovUnitManager.h"

void TovInput_Create::Awake() {
    // The map is static and can already hold directions, so try_emplace adds the missing kinds and
    // leaves remembered ones alone.
    for (int kind = static_cast<int>(eUnitType::None); kind <= static_cast<int>(eUnitType::RainbowSpread); ++kind)
        m_UnitDirectionSaved.try_emplace(static_cast<eUnitType>(kind), eUnitDirection::None);
    NowCreateUnitInfo.UnitType = eUnitType::ColorSpread;
    NowCreateUnitInfo.UnitDirection = eUnitDirection::None;
    // The colour picker's one-argument SetUnitColor colours the kind about to be placed.
    TovUnitManager::CurrentCreateUnitType = [] { return NowCreateUnitInfo.UnitType; };
}

eUnitDirection TovInput_Create::GetDirection(eUnitType type) {
    // A lookup with find, because operator[] would insert an entry for an unknown kind.
    auto it = m_UnitDirectionSaved.find(type);
    return it == m_UnitDirectionSaved.end() ? eUnitDirection::None : it->second;
}

void TovInput_Create::CheckLeftClick() {
    const platform::Input& input = engine().input();
    if (input.GetMouseButton(0)) {
        // Applies the typed size before anything is placed, so text that was never submitted still
        // counts.
        if (m_TopUI) m_TopUI->OnSubmitCreateSize();
        platform::Camera* camera = platform::Camera::Main(engine());
        if (camera) {
            m_LeftClickRay = camera->ScreenPointToRay(input.mousePosition());
            m_LeftRayOri = m_LeftClickRay.origin;
            m_LeftRayDest = m_LeftClickRay.origin + m_LeftClickRay.direction * m_RayDistance;
            auto hit = platform::Physics::Raycast(engine(), m_LeftClickRay, m_RayDistance, kPickingLayer);
            TovPickingPlane* plane = hit && hit->object ? hit->object->GetComponent<TovPickingPlane>() : nullptr;
            if (plane) {
                m_LeftClickHit = *hit;
                if (m_SizeX == 1 && m_SizeY == 1)
                    plane->CreateUnit_MainGrid_Force(plane->GetMainGridPos(hit->point), NowCreateUnitInfo, true);
                else
                    plane->CreateUnit_Editor(hit->point, NowCreateUnitInfo, m_SizeX, m_SizeY);
                if (m_UnitSelectUI) {
                    m_UnitSelectUI->CloseColorPickWindow();
                    m_UnitSelectUI->CloseAllVariations();
                }
                if (plane->Grid) plane->Grid->WriteToBlendingSystem();
            }
        }
    }
    // Outside the ray test, so a release off the plane is recorded too.
    if (input.GetMouseButtonUp(0) && m_TopUI) m_TopUI->AddStatusToHistory();
}

void TovInput_Create::SelectUnit(const TovUnitInfo& unitInfo) {
    NowCreateUnitInfo.UnitType = unitInfo.UnitType;
    NowCreateUnitInfo.IsMovable = unitInfo.IsMovable;
    NowCreateUnitInfo.IsRotatable = unitInfo.IsRotatable;
    const eUnitDirection remembered = GetDirection(unitInfo.UnitType);
    // None counts as nothing remembered, so the entries seeded by Awake give way to the direction
    // that comes with unitInfo.
    NowCreateUnitInfo.UnitDirection = remembered != eUnitDirection::None ? remembered : unitInfo.UnitDirection;
    if (UserInput) {
        UserInput->NowInputMode = eInputMode::eCreateUnit;
        if (UserInput->InputSelect) UserInput->InputSelect->UnSelectAll();
    }
}
