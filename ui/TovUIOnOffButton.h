#pragma once
// TovUIOnOffButton: a two-state toggle made of two buttons, one shown in the
// on state and one in the off state, standing in the same place. A click on
// whichever is shown flips the state and reports the new one. Its widget is
// a container the two buttons sit in, so both follow the toggle.
#include <functional>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "ui/TovUIElement.h"

class TovUIOnOffButton : public TovUIElement {
public:
    using OnClickCallBack = std::function<void(bool)>;

    platform::Ref<platform::GameObject> OnButton;   // shown in the on state
    platform::Ref<platform::GameObject> OffButton;  // shown in the off state
    bool OnOffFlag = true;                          // the state; its start value is each toggle's own setting
    OnClickCallBack CallBack;                       // runs with the new state after a click

    void DoActivateButton(bool flag);
    // Both buttons' clicks.
    void OnClick();

protected:
    platform::Ref<platform::UiWidget> CreateWidget(platform::UiRoot& ui, platform::UiWidget* parent) override;
    void OnElementAwake() override { DoActivateButton(OnOffFlag); }
};
