#include "platform/UiSprite.h"

#include "platform/GuiPainter.h"

namespace platform {

void UiSprite::Draw(const UiDrawState& state) {
    GuiPainter::Current().Sprite(spriteName, state.rect, color, GuiPainter::Rounding(state.rect, cornerRadius, state.scale));
}

}  // namespace platform
