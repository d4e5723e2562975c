#pragma once
// Where the developer overlay's pieces go on a screen of a given size: the
// Hide/Show button in the top-right corner, a compact card of the eleven
// developer buttons under the box of figures in the bottom-right corner, and
// the strip left for the on-screen log. Nothing overlaps another piece, and
// nothing lands on the rectangles given to keep clear (the editor's panels,
// the in-game menu button) while a place for it exists; on a screen too
// small for that the card still fits the window.
#include <array>
#include <vector>

#include "platform/Math.h"

namespace debugoverlay {

// The developer buttons in card order (reading order, row by row).
enum class eButton : int {
    PrevStage,
    NextStage,
    ToggleGrid,
    Camera,
    ExecMode,
    TitleScene,
    SaveToFile,
    LoadToFile,
    ClearAll,
    ResetAll,
    UUID,
    Count
};
constexpr int kButtonCount = static_cast<int>(eButton::Count);

struct Layout {
    platform::Rect hideShow;  // "Hide" when full, "Show" when collapsed
    std::array<platform::Rect, kButtonCount> buttons{};
    platform::Rect infoBox;
    platform::Rect logArea;  // the on-screen log's strip
    float fontSize = 12;
    bool full = false;  // the card (buttons and box) is part of the layout
};

// The strip height the on-screen log needs for its five lines.
constexpr float kLogHeight = 140;

Layout LayOut(platform::Vector2 screen, bool full, const std::vector<platform::Rect>& keepClear);

bool Overlaps(const platform::Rect& a, const platform::Rect& b);

}  // namespace debugoverlay
