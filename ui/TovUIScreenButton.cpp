/*
 * Turns the element's settings into a toolkit button, with a caption label as its child when
 * Caption is not empty, and passes clicks on to OnClick.
 */
#include "ui/TovUIScreenButton.h"

#include "platform/UiRoot.h"

platform::Ref<platform::UiWidget> TovUIScreenButton::CreateWidget(platform::UiRoot& ui, platform::UiWidget* parent) {
    Button = ui.Create<platform::UiButton>(gameObject().name, parent);
    Button->layout = Layout;
    Button->text = Text;
    Button->fontSize = FontSize;
    Button->colors = Colors;
    Button->spriteName = SpriteName;
    Button->drawBackground = DrawBackground;
    Button->cornerRadius = CornerRadius;
    Button->depth = Depth;
    if (!Caption.empty()) {
        CaptionLabel = ui.Create<platform::UiLabel>(gameObject().name + "Caption", Button.get());
        CaptionLabel->layout = CaptionLayout;
        CaptionLabel->text = Caption;
        CaptionLabel->fontSize = CaptionFontSize;
    }
    // OnClick is looked up at each click, so it may be set after the button is made.
    const platform::Ref<TovUIScreenButton> self(this);
    Button->onClick.AddListener([self] {
        if (self && self->isActiveAndEnabled() && self->OnClick) self->OnClick();
    });
    return Button;
}
