#include "platform/UiDropdown.h"

#include <algorithm>

#include "platform/GuiPainter.h"
#include "platform/UiRoot.h"

namespace platform {

int UiDropdown::index() const {
    if (options.empty()) return -1;
    return std::clamp(m_index, 0, static_cast<int>(options.size()) - 1);
}

std::string UiDropdown::value() const {
    const int i = index();
    return i < 0 ? std::string() : options[static_cast<size_t>(i)];
}

void UiDropdown::SetIndex(int i) {
    if (i < 0 || i >= static_cast<int>(options.size())) return;
    const bool changed = i != index();
    m_index = i;
    if (changed) onValueChanged.Invoke(i);
}

void UiDropdown::SetIndexWithoutNotify(int i) {
    if (i >= 0 && i < static_cast<int>(options.size())) m_index = i;
}

bool UiDropdown::SetValue(const std::string& v) {
    auto it = std::find(options.begin(), options.end(), v);
    if (it == options.end()) return false;
    SetIndex(static_cast<int>(it - options.begin()));
    return true;
}

bool UiDropdown::isOpen() const { return root().openDropdown().get() == this; }

Rect UiDropdown::OptionRect(int i) const {
    const Rect r = screenRect();
    const int count = static_cast<int>(options.size());
    if (i < 0 || i >= count) return {};
    const float item = r.height;
    const float listHeight = item * static_cast<float>(count);
    const float screenHeight = root().screenSize().y;
    float top = r.yMax();
    if (top + listHeight > screenHeight && r.y - listHeight >= 0) top = r.y - listHeight;
    return {r.x, top + item * static_cast<float>(i), r.width, item};
}

void UiDropdown::OnPointerClick(int button) {
    if (button != 0 || !interactable || options.empty()) return;
    if (isOpen())
        root().CloseDropdown();
    else
        root().OpenDropdown(this);
}

void UiDropdown::Draw(const UiDrawState& state) {
    const Rect& r = state.rect;
    GuiPainter painter = GuiPainter::Current();
    const float rounding = GuiPainter::Rounding(r, -1, state.scale) * 0.6f;
    Color fill = state.hovered && interactable ? Color::Lerp(backgroundColor, Color::White(), 0.5f) : backgroundColor;
    if (!interactable) fill = {fill.r * 0.85f, fill.g * 0.85f, fill.b * 0.87f, fill.a};
    painter.Panel(r, {fill.r * color.r, fill.g * color.g, fill.b * color.b, fill.a * color.a}, rounding);
    const float arrow = std::min(r.height * 0.6f, 22 * state.scale);
    painter.Icon(isOpen() ? "ArrowUp" : "ArrowDown",
                 {r.xMax() - arrow - 8 * state.scale, r.y + (r.height - arrow) * 0.5f, arrow, arrow}, textColor);
    TextLook look;
    look.size = fontSize * state.scale;
    look.color = textColor;
    look.alignment = TextAnchor::MiddleLeft;
    look.shrinkToFit = true;
    const float pad = 10 * state.scale;
    painter.Text({r.x + pad, r.y, std::max(0.f, r.width - 2 * pad - arrow), r.height}, value(), look);
}

void UiDropdown::DrawList(const UiDrawState& state, int hoveredOption) {
    const int count = static_cast<int>(options.size());
    if (count == 0) return;
    GuiPainter painter = GuiPainter::Foreground();
    const Rect first = OptionRect(0), last = OptionRect(count - 1);
    const Rect list{first.x, first.y, first.width, last.yMax() - first.y};
    const float rounding = GuiPainter::Rounding(state.rect, -1, state.scale) * 0.6f;
    painter.Panel(list, backgroundColor, rounding);
    TextLook look;
    look.size = fontSize * state.scale;
    look.alignment = TextAnchor::MiddleLeft;
    look.shrinkToFit = true;
    const float pad = 10 * state.scale;
    for (int i = 0; i < count; ++i) {
        Rect item = OptionRect(i);
        const bool chosen = i == index();
        if (i == hoveredOption) painter.Fill(item, highlightColor, rounding);
        else if (chosen) painter.Fill(item, {highlightColor.r, highlightColor.g, highlightColor.b, 0.25f}, rounding);
        look.color = i == hoveredOption ? Color::White() : textColor;
        painter.Text({item.x + pad, item.y, std::max(0.f, item.width - 2 * pad), item.height}, options[static_cast<size_t>(i)],
                     look);
    }
}

}  // namespace platform
