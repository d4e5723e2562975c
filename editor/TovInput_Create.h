#pragma once
// TovInput_Create: the editor's placement handler, one of the three pointer
// handlers the input mode switch (TovUserInput) drives in the create mode.
// While the left button is held it paints the kind in NowCreateUnitInfo onto
// the cell under the pointer (or a block of m_SizeX x m_SizeY cells growing
// toward +x and +y), replacing what stood there; each release records one
// undo step through the command bar. It also remembers, per unit kind, the
// direction the last unit of that kind was turned to, so new units of the
// kind face the same way.
#include <map>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "units/TovUnitInfo.h"
#include "units/UnitTypes.h"

class TovTopUI;
class TovUIUnitSelect;
class TovUserInput;

class TovInput_Create : public platform::Component {
public:
    // The layer of the plane under the board that turns ray hits into cells.
    static constexpr const char* kPickingLayer = "PickingPlane";

    platform::Ref<TovUserInput> UserInput;  // set by the mode switch
    static constexpr float m_RayDistance = 1000.0f;
    platform::Vector3 m_LeftRayOri{};
    platform::Vector3 m_LeftRayDest{};
    platform::Ray m_LeftClickRay{};
    platform::RaycastHit m_LeftClickHit{};
    platform::Ref<TovTopUI> m_TopUI;
    platform::Ref<TovUIUnitSelect> m_UnitSelectUI;  // the palette; set by the palette when it starts

    // What placement creates, and the direction remembered per kind; both
    // live for the whole run and survive mode switches. Its UnitColor is not
    // used: the factory colours new units from its per-kind table.
    static inline TovUnitInfo NowCreateUnitInfo{};
    static inline std::map<eUnitType, eUnitDirection> m_UnitDirectionSaved{};

    int32_t m_SizeX = 1;
    int32_t m_SizeY = 1;

    void Awake() override;

    // Per frame in the create mode, after the cursor cell was tracked.
    void CheckLeftClick();
    // The palette chose a kind: it becomes the one to create, facing the
    // remembered direction of its kind if there is one.
    void SelectUnit(const TovUnitInfo& unitInfo);
    static void SetDirection(eUnitType type, eUnitDirection direction) { m_UnitDirectionSaved[type] = direction; }
    // The remembered direction of `type`; None when nothing is remembered.
    static eUnitDirection GetDirection(eUnitType type);
};
