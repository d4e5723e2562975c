#include "platform/UiButton.h"

#include "platform/GuiPainter.h"

namespace platform {

Color UiButton::StateColor(UiButtonState s) const {
    switch (s) {
        case UiButtonState::Normal: return colors.normal;
        case UiButtonState::Hover: return colors.hover;
        case UiButtonState::Pressed: return colors.pressed;
        case UiButtonState::Disabled: return colors.disabled;
    }
    return colors.normal;
}

void UiButton::BeforeDraw(const UiDrawState& state) {
    m_state = !interactable ? UiButtonState::Disabled
              : state.pressed ? UiButtonState::Pressed
              : state.hovered ? UiButtonState::Hover
                              : UiButtonState::Normal;
    if (UiSprite* sprite = target.get()) sprite->color = StateColor(m_state);
}

void UiButton::Draw(const UiDrawState& state) {
    GuiPainter painter = GuiPainter::Current();
    // A pressed button sinks a little under the finger.
    const float sink = m_state == UiButtonState::Pressed ? 2.f * state.scale : 0.f;
    Rect r{state.rect.x, state.rect.y + sink, state.rect.width, state.rect.height};
    if (!target && drawBackground) {
        Color fill = StateColor(m_state);
        painter.Sprite(spriteName, r, {fill.r * color.r, fill.g * color.g, fill.b * color.b, fill.a * color.a},
                       GuiPainter::Rounding(r, cornerRadius, state.scale));
    }
    if (text.empty()) return;
    TextLook look;
    look.size = fontSize * state.scale;
    look.color = m_state == UiButtonState::Disabled ? Color{textColor.r, textColor.g, textColor.b, textColor.a * 0.6f} : textColor;
    look.alignment = TextAnchor::MiddleCenter;
    look.shadow = true;
    look.bold = true;
    look.shrinkToFit = true;
    const float pad = 6 * state.scale;
    painter.Text({r.x + pad, r.y, r.width - 2 * pad, r.height}, text, look);
}

void UiButton::OnPointerClick(int button) {
    if (!interactable) return;
    // Keep this widget alive across listeners that might destroy it.
    Ref<UiButton> self(this);
    onPointerClick.Invoke(button);
    if (button == 0 && self) onClick.Invoke();
}

}  // namespace platform
