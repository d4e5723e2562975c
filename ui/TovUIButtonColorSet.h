#pragma once
// TovUIButtonColorSet: shows one colour on a button in every state (normal,
// hover, pressed, disabled) and on its sprite, so a colour swatch never
// changes shade under the pointer. It works on the toolkit button and
// sprite of its own object's screen button.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/UiButton.h"
#include "platform/UiSprite.h"

class TovUIButtonColorSet : public platform::Component {
public:
    platform::Ref<platform::UiButton> ButtonForColor;
    platform::Ref<platform::UiSprite> SpriteForColor;

    void Awake() override;
    void SetColors(platform::Color color);
};
