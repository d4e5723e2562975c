#include "ui/TovUIScreenButton.h"

#include "platform/Engine.h"
#include "platform/UiRoot.h"

void TovUIScreenButton::Awake() {
    Button = engine().ui().Create<platform::UiButton>(gameObject().name);
    Button->layout = Layout;
    Button->text = Text;
    Button->fontSize = FontSize;
    Button->colors = Colors;
    Button->spriteName = SpriteName;
    Button->drawBackground = DrawBackground;
    Button->cornerRadius = CornerRadius;
    Button->depth = Depth;
    Button->SetActive(false);  // shown by OnEnable
    if (!Caption.empty()) {
        CaptionLabel = engine().ui().Create<platform::UiLabel>(gameObject().name + "Caption", Button.get());
        CaptionLabel->layout = CaptionLayout;
        CaptionLabel->text = Caption;
        CaptionLabel->fontSize = CaptionFontSize;
    }
    const platform::Ref<TovUIScreenButton> self(this);
    Button->onClick.AddListener([self] {
        if (self && self->isActiveAndEnabled() && self->OnClick) self->OnClick();
    });
}

void TovUIScreenButton::OnEnable() {
    if (Button) Button->SetActive(true);
}

void TovUIScreenButton::OnDisable() {
    if (Button) Button->SetActive(false);
}

void TovUIScreenButton::OnDestroy() {
    if (Button) engine().ui().Destroy(Button);
}
