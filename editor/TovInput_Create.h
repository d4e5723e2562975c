#pragma once
// TovInput_Create: the editor's placement handler, one of the three pointer
// handlers the input mode switch (TovUserInput) drives. This file holds what
// the switch forwards to: the brush size and the remembered direction per
// unit kind. The placement itself (CheckLeftClick) comes with the editor's
// placement input.
#include <map>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "units/UnitTypes.h"

class TovUserInput;

class TovInput_Create : public platform::Component {
public:
    platform::Ref<TovUserInput> UserInput;
    int32_t m_SizeX = 1;
    int32_t m_SizeY = 1;

    // Per frame in the placement mode.
    void CheckLeftClick() {}
    void SetDirection(eUnitType type, eUnitDirection direction) { m_Directions[type] = direction; }
    eUnitDirection GetDirection(eUnitType type) const {
        auto it = m_Directions.find(type);
        return it == m_Directions.end() ? eUnitDirection::None : it->second;
    }

private:
    std::map<eUnitType, eUnitDirection> m_Directions;
};
