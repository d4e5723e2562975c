#pragma once
// TovUIBottomStatus: the editor's status bar. Labels only: the unit count,
// a row of per-unit figures and a total, showing the text they were laid
// out with.
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UiLabel.h"

class TovUIBottomStatus : public platform::Component {
public:
    platform::Ref<platform::UiLabel> m_UnitCountData;
    std::vector<platform::Ref<platform::UiLabel>> m_UnitData;
    platform::Ref<platform::UiLabel> m_TotalPrice;
};
