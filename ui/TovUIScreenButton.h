#pragma once
// TovUIScreenButton: a clickable screen element. Its widget is a toolkit
// button, on the screen exactly while its object is shown; OnClick runs when
// the button is clicked. The menus' screen objects (the full-screen target after
// a clear, arrows, buttons) are such objects, so showing or hiding one is
// SetActive on its object, as for any other scene object.
#include <functional>
#include <string>

#include "platform/Ref.h"
#include "platform/UiButton.h"
#include "platform/UiLabel.h"
#include "platform/UiLayout.h"
#include "ui/TovUIElement.h"

class TovUIScreenButton : public TovUIElement {
public:
    // The button's settings, read when the object first wakes.
    platform::UiLayout Layout = platform::UiLayout::Stretched();
    std::string Text;
    float FontSize = 26;
    platform::UiStateColors Colors;
    std::string SpriteName;
    bool DrawBackground = true;
    float CornerRadius = -1;  // reference pixels; negative: a soft rounding from the size
    int Depth = 0;
    // An optional line of text placed on its own inside the button.
    std::string Caption;
    platform::UiLayout CaptionLayout = platform::UiLayout::Stretched();
    float CaptionFontSize = 36;

    std::function<void()> OnClick;

    platform::Ref<platform::UiButton> Button;
    platform::Ref<platform::UiLabel> CaptionLabel;

protected:
    platform::Ref<platform::UiWidget> CreateWidget(platform::UiRoot& ui, platform::UiWidget* parent) override;
};
