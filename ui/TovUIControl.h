#pragma once
// TovUIControl: any toolkit widget as a screen element. `Make` builds the
// widget (a text field, a toggle, a drop-down list...) under the parent
// element's widget, so it moves, shows and hides with its panel like the
// other elements. Used where a panel needs a control no element kind wraps.
#include <functional>

#include "platform/Ref.h"
#include "platform/UiWidget.h"
#include "ui/TovUIElement.h"

class TovUIControl : public TovUIElement {
public:
    std::function<platform::Ref<platform::UiWidget>(platform::UiRoot&, platform::UiWidget*)> Make;

protected:
    platform::Ref<platform::UiWidget> CreateWidget(platform::UiRoot& ui, platform::UiWidget* parent) override {
        return Make ? Make(ui, parent) : platform::Ref<platform::UiWidget>();
    }
};
