#include "units/TovUnitCountInfo.h"

#include <algorithm>

int32_t TovUnitCountInfo::GetUnitCountAll() const {
    const int n = std::clamp(m_TypeCount, 0, static_cast<int32_t>(m_UnitCountData.size()));
    int32_t sum = 0;
    for (int i = 0; i < n; ++i) sum += m_UnitCountData[static_cast<size_t>(i)];
    return sum;
}

int32_t* TovUnitCountInfo::CounterOf(eUnitType type) {
    const int index = static_cast<int>(type);
    return index >= 0 && index < kUnitTypeCount ? &m_UnitCountData[static_cast<size_t>(index)] : nullptr;
}

const int32_t* TovUnitCountInfo::CounterOf(eUnitType type) const {
    return const_cast<TovUnitCountInfo*>(this)->CounterOf(type);
}
