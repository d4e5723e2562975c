#include "platform/UiToggle.h"

#include <algorithm>

#include "platform/GuiPainter.h"

namespace platform {

UiToggle::UiToggle() {
    raycastTarget = true;
    colors = {{0.96f, 0.97f, 0.99f, 1}, {1, 1, 1, 1}, {0.84f, 0.87f, 0.92f, 1}, {0.70f, 0.72f, 0.75f, 0.8f}};
}

void UiToggle::SetIsOn(bool on) {
    if (on == m_isOn) return;
    m_isOn = on;
    onValueChanged.Invoke(on);
}

void UiToggle::OnPointerClick(int button) {
    if (button != 0 || !interactable) return;
    SetIsOn(!m_isOn);
}

void UiToggle::Draw(const UiDrawState& state) {
    GuiPainter painter = GuiPainter::Current();
    const Rect& r = state.rect;
    const float side = std::min(r.height, r.width);
    Rect box{r.x, r.y + (r.height - side) * 0.5f, side, side};
    Color fill = !interactable ? colors.disabled : state.pressed ? colors.pressed : state.hovered ? colors.hover : colors.normal;
    fill = {fill.r * color.r, fill.g * color.g, fill.b * color.b, fill.a * color.a};
    painter.Panel(box, fill, side * 0.25f);
    if (m_isOn) {
        Rect mark{box.x + side * 0.12f, box.y + side * 0.12f, side * 0.76f, side * 0.76f};
        painter.Icon("Check", mark, {checkColor.r, checkColor.g, checkColor.b, checkColor.a * color.a});
    }
    if (text.empty()) return;
    TextLook look;
    look.size = fontSize * state.scale;
    look.color = textColor;
    look.alignment = TextAnchor::MiddleLeft;
    look.shadow = true;
    look.bold = true;
    look.shrinkToFit = true;
    const float gap = 10 * state.scale;
    painter.Text({box.xMax() + gap, r.y, std::max(0.f, r.width - side - gap), r.height}, text, look);
}

}  // namespace platform
