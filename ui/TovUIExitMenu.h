#pragma once
// The "quit the game?" dialog: its own object, shown or hidden.
#include "platform/Component.h"

class TovUIExitMenu : public platform::Component {
public:
    void ToggleOnOff();
    bool IsActive() const;
    void OnClickYes();
    void OnClickNo();
};
