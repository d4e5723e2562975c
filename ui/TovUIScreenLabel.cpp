#include "ui/TovUIScreenLabel.h"

#include "platform/Engine.h"
#include "platform/UiRoot.h"

void TovUIScreenLabel::SetText(const std::string& text) {
    m_text = text;
    if (Label) Label->text = text;
}

void TovUIScreenLabel::Awake() {
    auto& ui = engine().ui();
    const std::string& name = gameObject().name;
    if (PanelColor.a > 0) {
        auto sprite = ui.Create<platform::UiSprite>(name);
        sprite->spriteName = PanelSprite;
        sprite->color = PanelColor;
        sprite->cornerRadius = CornerRadius;
        sprite->raycastTarget = false;
        Panel = sprite;
    } else {
        Panel = ui.Create<platform::UiWidget>(name);
    }
    Panel->layout = Layout;
    Panel->depth = Depth;
    Panel->SetActive(false);  // shown by OnEnable

    Label = ui.Create<platform::UiLabel>(name + "Text", Panel.get());
    Label->layout = TextLayout;
    Label->text = m_text;
    Label->fontSize = FontSize;
    Label->color = TextColor;
    Label->alignment = Alignment;
    if (!Caption.empty()) {
        CaptionLabel = ui.Create<platform::UiLabel>(name + "Caption", Panel.get());
        CaptionLabel->layout = CaptionLayout;
        CaptionLabel->text = Caption;
        CaptionLabel->fontSize = CaptionFontSize;
        CaptionLabel->color = CaptionColor;
        CaptionLabel->alignment = Alignment;
        CaptionLabel->shadow = false;
    }
}

void TovUIScreenLabel::OnEnable() {
    if (Panel) Panel->SetActive(true);
}

void TovUIScreenLabel::OnDisable() {
    if (Panel) Panel->SetActive(false);
}

void TovUIScreenLabel::OnDestroy() {
    if (Panel) engine().ui().Destroy(Panel);
}
