#include "platform/UiTextField.h"

#include "platform/GuiPainter.h"
#include "platform/UiRoot.h"

namespace platform {

void UiTextField::Draw(const UiDrawState& state) {
    const Rect& r = state.rect;
    GuiPainter painter = GuiPainter::Current();
    const float rounding = GuiPainter::Rounding(r, -1, state.scale) * 0.6f;
    // Soft shadow under the field; ImGui draws the field itself.
    painter.Fill({r.x, r.y + 2 * state.scale, r.width, r.height}, {0, 0, 0, 0.18f * backgroundColor.a}, rounding);

    gui_internal::TextEditLook look;
    look.fontSize = fontSize * state.scale;
    look.background = interactable ? backgroundColor
                                    : Color{backgroundColor.r * 0.85f, backgroundColor.g * 0.85f, backgroundColor.b * 0.87f, backgroundColor.a};
    look.text = textColor;
    look.rounding = rounding;
    const std::string before = text;
    gui_internal::TextEditResult result = gui_internal::EditText(
        "##field", r, text, look, characterLimit > 0 ? characterLimit : -1, contentType == UiContentType::Integer, !interactable);
    m_focused = result.focused;

    if (text.empty() && !m_focused && !placeholder.empty()) {
        TextLook hint;
        hint.size = look.fontSize;
        hint.color = {textColor.r, textColor.g, textColor.b, textColor.a * 0.45f};
        hint.alignment = TextAnchor::MiddleLeft;
        hint.shrinkToFit = true;
        painter.Text({r.x + 6, r.y, r.width - 12, r.height}, placeholder, hint);
    }

    Ref<UiTextField> self(this);
    if (result.changed && text != before) {
        std::string now = text;
        root().Defer([self, now] {
            if (self) self->onValueChanged.Invoke(now);
        });
    }
    if (result.submitted && interactable) {
        std::string submitted = text;
        root().Defer([self, submitted] {
            if (self) self->onSubmit.Invoke(submitted);
        });
    }
}

}  // namespace platform
