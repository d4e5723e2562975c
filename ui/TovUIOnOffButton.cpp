#include "ui/TovUIOnOffButton.h"

#include "platform/UiRoot.h"

platform::Ref<platform::UiWidget> TovUIOnOffButton::CreateWidget(platform::UiRoot& ui, platform::UiWidget* parent) {
    return ui.Create<platform::UiWidget>(gameObject().name, parent);
}

void TovUIOnOffButton::DoActivateButton(bool flag) {
    if (OnButton) OnButton->SetActive(flag);
    if (OffButton) OffButton->SetActive(!flag);
}

void TovUIOnOffButton::OnClick() {
    OnOffFlag = !OnOffFlag;
    DoActivateButton(OnOffFlag);
    // The callback may change the scene; copy it so it outlives a reset of the field.
    if (CallBack) {
        const OnClickCallBack callBack = CallBack;
        callBack(OnOffFlag);
    }
}
