#pragma once
// The editor's cursor marker: the cell it stands on.
#include <cstdint>

#include "platform/Component.h"

class TovGridPanel : public platform::Component {
public:
    int32_t x = 0;
    int32_t y = 0;
};
