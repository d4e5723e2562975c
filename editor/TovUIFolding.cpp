/*
 * Slides a panel by rewriting its layout offsets. Awake finds the anchor and records the four
 * offsets; Fold works from those records, and OnClick switches between the two states.
 */
#include "editor/TovUIFolding.h"

#include <cmath>

#include "ui/TovUIElement.h"

void TovUIFolding::Awake() {
    if (!m_Anchor)
        if (auto* element = gameObject().GetComponent<TovUIElement>()) m_Anchor = element->widget();
    RecordLayout();
}

void TovUIFolding::RecordLayout() {
    if (!m_Anchor) return;
    const platform::UiLayout& l = m_Anchor->layout;
    m_Left = static_cast<int32_t>(std::lround(l.left.absolute));
    m_Right = static_cast<int32_t>(std::lround(l.right.absolute));
    m_Bottom = static_cast<int32_t>(std::lround(l.bottom.absolute));
    m_Top = static_cast<int32_t>(std::lround(l.top.absolute));
}

void TovUIFolding::Fold(eUIFolidingState foldingState) {
    State = foldingState;
    if (!m_Anchor) return;
    // All four offsets go back to their recorded values first, so a repeated ShowOut does not add
    // up. With m_Top 40 and m_SlideValue 100, top becomes -60 each time. Both edges of one axis
    // move by the same amount, which shifts the panel without resizing it.
    platform::UiLayout& l = m_Anchor->layout;
    l.left.absolute = static_cast<float>(m_Left);
    l.right.absolute = static_cast<float>(m_Right);
    l.bottom.absolute = static_cast<float>(m_Bottom);
    l.top.absolute = static_cast<float>(m_Top);
    if (foldingState != eUIFolidingState::ShowOut) return;
    if (m_FoldingDirection == eUIFlodingDirection::Vertical) {
        l.top.absolute = static_cast<float>(m_Top - m_SlideValue);
        l.bottom.absolute = static_cast<float>(m_Bottom - m_SlideValue);
    } else {
        l.left.absolute = static_cast<float>(m_Left - m_SlideValue);
        l.right.absolute = static_cast<float>(m_Right - m_SlideValue);
    }
}

void TovUIFolding::OnClick() {
    Fold(State == eUIFolidingState::ShowOut ? eUIFolidingState::FoldingIn : eUIFolidingState::ShowOut);
}
