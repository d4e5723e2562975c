#pragma once
// TovUIFolding: one of the editor's four side panels, able to slide partly
// off screen and back. ShowOut shifts the panel by m_SlideValue pixels
// (down for a vertical panel, left for a horizontal one; a negative value
// goes up or right), FoldingIn puts it back where it was laid out. The
// offsets are always computed from the ones recorded at creation, so
// folding back and forth never drifts.
#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/UiWidget.h"

enum class eUIFolidingState : int32_t { FoldingIn = 0, ShowOut = 1 };
enum class eUIFlodingDirection : int32_t { Horizontal = 0, Vertical = 1 };

class TovUIFolding : public platform::Component {
public:
    platform::Ref<platform::UiWidget> m_Anchor;  // the panel's widget; set before the panel wakes
    eUIFolidingState State = eUIFolidingState::FoldingIn;
    int32_t m_SlideValue = 0;
    eUIFlodingDirection m_FoldingDirection = eUIFlodingDirection::Vertical;
    platform::Ref<platform::GameObject> m_Parent;
    int32_t m_Top = 0, m_Left = 0, m_Right = 0, m_Bottom = 0;

    // Takes the panel element's widget on its own object as the anchor when
    // none was set, and records its offsets as laid out.
    void Awake() override;
    void RecordLayout();
    void Fold(eUIFolidingState foldingState);
    // The fold button's click.
    void OnClick();
};
