#pragma once
// UiLabel: a line (or lines) of text in its rectangle. Labels let the pointer
// through unless raycastTarget is set.
#include <string>

#include "platform/Gui.h"
#include "platform/UiWidget.h"

namespace platform {

class UiLabel : public UiWidget {
public:
    std::string text;
    float fontSize = 28;                  // reference pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wordWrap = false;
    bool shadow = true;                   // a soft drop shadow keeps text readable on the board
    bool bold = true;
    bool shrinkToFit = true;              // scale down text that does not fit

protected:
    void Draw(const UiDrawState& state) override;
};

}  // namespace platform
