#pragma once
// UiSprite: an image of the toolkit, drawn as a rounded panel in `color`
// with a generated picture chosen by its sprite name.
//
// Known names: "Fill" (a flat rectangle, for curtains and backdrops), "Card"
// (a large panel with its sheen only along the top),
// "Circle", "StageButton", "StageButton_Blocked" (darkened, with a lock),
// "StageButton_Now" (with a bright ring), and panels carrying an icon:
// "Menu", "Menu_Open", "Close", "ArrowLeft"/"LeftArrow", "ArrowRight"/
// "RightArrow", "ArrowUp", "ArrowDown", "Reload", "Exit", "Map"/"WorldMap",
// "Star"/"Trophy"/"Platform", "Lock", "Check", "Sound_On", "Sound_Off",
// "Music_On", "Music_Off", "Folder", "File", "Plus", "Minus", "Play",
// "Undo", "Redo", "Save", "Trash", "Camera". Any other name is a plain panel.
#include <string>

#include "platform/UiWidget.h"

namespace platform {

class UiSprite : public UiWidget {
public:
    UiSprite() { raycastTarget = true; }

    std::string spriteName;
    // Reference pixels; negative picks a soft rounding from the size.
    float cornerRadius = -1;

protected:
    void Draw(const UiDrawState& state) override;
};

}  // namespace platform
