#pragma once
// UiButton: a clickable widget with a colour per state. It paints a panel of
// its own (sprite name, state colour) unless it has a target sprite, which
// it then recolours by state instead; with neither a target nor a
// background it only catches clicks (over a sprite that keeps its colour).
#include <string>

#include "platform/Ref.h"
#include "platform/UiEvent.h"
#include "platform/UiSprite.h"
#include "platform/UiWidget.h"

namespace platform {

struct UiStateColors {
    Color normal{0.36f, 0.62f, 0.93f, 1};
    Color hover{0.47f, 0.71f, 0.98f, 1};
    Color pressed{0.27f, 0.50f, 0.82f, 1};
    Color disabled{0.62f, 0.65f, 0.70f, 0.85f};

    static UiStateColors All(Color c) { return {c, c, c, c}; }
};

enum class UiButtonState { Normal, Hover, Pressed, Disabled };

class UiButton : public UiWidget {
public:
    UiButton() { raycastTarget = true; }

    UiStateColors colors;
    std::string text;
    float fontSize = 26;
    Color textColor = Color::White();
    std::string spriteName;        // panel picture (see UiSprite)
    float cornerRadius = -1;
    Ref<UiSprite> target;          // recoloured by state instead of drawing a panel
    bool drawBackground = true;
    bool interactable = true;

    UiEvent<> onClick;             // left-button clicks
    UiEvent<int> onPointerClick;   // clicks of any button: 0 left, 1 right, 2 middle

    UiButtonState state() const { return m_state; }
    Color StateColor(UiButtonState s) const;
    bool IsInteractive() const override { return true; }

protected:
    void BeforeDraw(const UiDrawState& state) override;
    void Draw(const UiDrawState& state) override;
    void OnPointerClick(int button) override;

private:
    UiButtonState m_state = UiButtonState::Normal;
};

}  // namespace platform
