#pragma once
// TovUIScreenLabel: a line of text on the screen, an element whose widget
// (its panel) is shown exactly while its object is shown, on an optional panel and with an optional small caption
// above it. Unlike TovUIScreenButton it lets the pointer through, so a tap on
// the stage number still reaches the board behind it.
#include <string>

#include "platform/Gui.h"
#include "platform/Ref.h"
#include "platform/UiLabel.h"
#include "platform/UiLayout.h"
#include "platform/UiSprite.h"
#include "ui/TovUIElement.h"

class TovUIScreenLabel : public TovUIElement {
public:
    // The look, read when the object first wakes (the text may change any time).
    platform::UiLayout Layout = platform::UiLayout::Stretched();
    float FontSize = 28;
    platform::Color TextColor = platform::Color::White();
    platform::TextAnchor Alignment = platform::TextAnchor::MiddleCenter;
    // A panel behind the text, when its colour is not fully transparent.
    platform::Color PanelColor{0, 0, 0, 0};
    std::string PanelSprite;
    float CornerRadius = -1;
    // The text sits in this part of the panel.
    platform::UiLayout TextLayout = platform::UiLayout::Stretched();
    std::string Caption;
    platform::UiLayout CaptionLayout = platform::UiLayout::Stretched();
    float CaptionFontSize = 18;
    platform::Color CaptionColor{1, 1, 1, 0.75f};
    int Depth = 0;
    bool WordWrap = false;  // long text runs on over several lines

    platform::Ref<platform::UiWidget> Panel;  // the panel sprite, or a bare container
    platform::Ref<platform::UiLabel> Label;
    platform::Ref<platform::UiLabel> CaptionLabel;

    const std::string& text() const { return m_text; }
    void SetText(const std::string& text);
    // Changes the caption of a label made with one.
    void SetCaption(const std::string& caption);

protected:
    platform::Ref<platform::UiWidget> CreateWidget(platform::UiRoot& ui, platform::UiWidget* parent) override;

private:
    std::string m_text;
};
