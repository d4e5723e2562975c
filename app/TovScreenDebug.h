#pragma once
// The developer overlay. Its switches are set by the bootstrap when it
// enters a mode; its panels are drawn in the GUI pass.
#include "platform/Component.h"

enum class eTestGUI : int32_t { eTestGUI_Show = 0, eTestGUI_Hide = 1 };

class TovScreenDebug : public platform::Component {
public:
    bool IsShowDebug = false;
    eTestGUI FullGUI = eTestGUI::eTestGUI_Hide;
};
