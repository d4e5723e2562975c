/*
 * Paints one colour over a button and its sprite, with Awake filling in whichever references were
 * left unset.
 */
#include "ui/TovUIButtonColorSet.h"

#include "platform/GameObject.h"
#include "ui/TovUIScreenButton.h"

void TovUIButtonColorSet::Awake() {
    if (auto* screenButton = GetComponent<TovUIScreenButton>()) {
        if (!ButtonForColor) ButtonForColor = screenButton->Button;
        // Comes after the button lookup, because the default sprite is that button's target.
        if (!SpriteForColor && ButtonForColor) SpriteForColor = ButtonForColor->target;
    }
}

void TovUIButtonColorSet::SetColors(platform::Color color) {
    if (ButtonForColor) ButtonForColor->colors = platform::UiStateColors::All(color);
    if (SpriteForColor) SpriteForColor->color = color;
}
