/*
 * Builds a text label on a panel and keeps its words changeable: the setters store the text and
 * also hand it to the live label, so text set before the widget exists is picked up by
 * CreateWidget.
 */
#include "ui/TovUIScreenLabel.h"

#include "platform/UiRoot.h"

void TovUIScreenLabel::SetText(const std::string& text) {
    m_text = text;
    if (Label) Label->text = text;
}

// A label made with an empty Caption has no caption label, and a later call then changes the
// stored field alone.
void TovUIScreenLabel::SetCaption(const std::string& caption) {
    Caption = caption;
    if (CaptionLabel) CaptionLabel->text = caption;
}

platform::Ref<platform::UiWidget> TovUIScreenLabel::CreateWidget(platform::UiRoot& ui, platform::UiWidget* parent) {
    const std::string& name = gameObject().name;
    // The default PanelColor has alpha 0 and gives a bare container, so text and caption have a
    // parent either way.
    if (PanelColor.a > 0) {
        auto sprite = ui.Create<platform::UiSprite>(name, parent);
        sprite->spriteName = PanelSprite;
        sprite->color = PanelColor;
        sprite->cornerRadius = CornerRadius;
        sprite->raycastTarget = false;
        Panel = sprite;
    } else {
        Panel = ui.Create<platform::UiWidget>(name, parent);
    }
    Panel->layout = Layout;
    Panel->depth = Depth;

    Label = ui.Create<platform::UiLabel>(name + "Text", Panel.get());
    Label->layout = TextLayout;
    Label->text = m_text;
    Label->fontSize = FontSize;
    Label->color = TextColor;
    Label->alignment = Alignment;
    Label->wordWrap = WordWrap;
    if (!Caption.empty()) {
        CaptionLabel = ui.Create<platform::UiLabel>(name + "Caption", Panel.get());
        CaptionLabel->layout = CaptionLayout;
        CaptionLabel->text = Caption;
        CaptionLabel->fontSize = CaptionFontSize;
        CaptionLabel->color = CaptionColor;
        CaptionLabel->alignment = Alignment;
        CaptionLabel->shadow = false;
    }
    return Panel;
}
