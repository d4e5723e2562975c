#pragma once
// TovUIOnOffButton: a two-state toggle made of two buttons, one shown in the
// on state and one in the off state, standing in the same place. A click on
// whichever is shown flips the state and reports the new one.
#include <functional>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

class TovUIOnOffButton : public platform::Component {
public:
    using OnClickCallBack = std::function<void(bool)>;

    platform::Ref<platform::GameObject> OnButton;   // shown in the on state
    platform::Ref<platform::GameObject> OffButton;  // shown in the off state
    bool OnOffFlag = true;                          // the state; its start value is each toggle's own setting
    OnClickCallBack CallBack;                       // runs with the new state after a click

    void Awake() override;

    void DoActivateButton(bool flag);
    // Both buttons' clicks.
    void OnClick();
};
