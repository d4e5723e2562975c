#pragma once
// UiTextField: a one-line text input. Clicking it gives it the keyboard;
// typed text edits `text` (onValueChanged on each edit), Enter runs onSubmit
// with the text and gives the keyboard back.
#include <string>

#include "platform/UiEvent.h"
#include "platform/UiWidget.h"

namespace platform {

enum class UiContentType { Standard, Integer };

class UiTextField : public UiWidget {
public:
    UiTextField() { raycastTarget = true; }

    std::string text;
    std::string placeholder;           // shown greyed while empty and unfocused
    float fontSize = 24;
    Color textColor{0.14f, 0.16f, 0.21f, 1};
    Color backgroundColor{0.97f, 0.97f, 0.99f, 1};
    int characterLimit = 0;            // 0: no limit
    UiContentType contentType = UiContentType::Standard;
    bool interactable = true;

    UiEvent<const std::string&> onSubmit;
    UiEvent<const std::string&> onValueChanged;

    bool isFocused() const { return m_focused; }
    bool IsInteractive() const override { return true; }

protected:
    void Draw(const UiDrawState& state) override;

private:
    bool m_focused = false;
};

}  // namespace platform
