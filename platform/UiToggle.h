#pragma once
// UiToggle: a check box with a caption. A click flips it; every change of
// state (by a click or by SetIsOn) runs onValueChanged with the new state.
#include <string>

#include "platform/UiButton.h"
#include "platform/UiEvent.h"
#include "platform/UiWidget.h"

namespace platform {

class UiToggle : public UiWidget {
public:
    UiToggle();

    std::string text;
    float fontSize = 24;
    Color textColor = Color::White();
    UiStateColors colors;          // the box
    Color checkColor{0.24f, 0.70f, 0.44f, 1};
    bool interactable = true;

    UiEvent<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { m_isOn = on; }
    bool IsInteractive() const override { return true; }

protected:
    void Draw(const UiDrawState& state) override;
    void OnPointerClick(int button) override;

private:
    bool m_isOn = false;
};

}  // namespace platform
