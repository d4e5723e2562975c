#include "platform/UiLabel.h"

#include "platform/GuiPainter.h"

namespace platform {

void UiLabel::Draw(const UiDrawState& state) {
    TextLook look;
    look.size = fontSize * state.scale;
    look.color = color;
    look.alignment = alignment;
    look.wordWrap = wordWrap;
    look.shadow = shadow;
    look.bold = bold;
    look.shrinkToFit = shrinkToFit;
    GuiPainter::Current().Text(state.rect, text, look);
}

}  // namespace platform
