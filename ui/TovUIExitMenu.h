#pragma once
// The "quit the game?" dialog: its own object, shown or hidden. Its widget
// is a screen-filling container, so the card and buttons built under its
// object show and hide with it.
#include "ui/TovUIElement.h"

class TovUIExitMenu : public TovUIElement {
public:
    void ToggleOnOff();
    bool IsActive() const;
    void OnClickYes();
    void OnClickNo();

protected:
    platform::Ref<platform::UiWidget> CreateWidget(platform::UiRoot& ui, platform::UiWidget* parent) override;
};
