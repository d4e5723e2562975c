#pragma once
// Live units per kind, one counter per eUnitType value 0 to 11.
#include <array>
#include <cstdint>

#include "units/UnitTypes.h"

class TovUnitCountInfo {
public:
    int32_t m_TypeCount = kUnitTypeCount;
    std::array<int32_t, kUnitTypeCount> m_UnitCountData{};

    int32_t GetUnitCountAll() const;

    // The counter of a kind, or nullptr for a value outside 0 to 11.
    int32_t* CounterOf(eUnitType type);
    const int32_t* CounterOf(eUnitType type) const;
};
