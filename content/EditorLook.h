#pragma once
// The editor panels' shared look: the game's night-blue cards with bright,
// colour-coded buttons, in the reference pixels of the UI toolkit.
#include "platform/Math.h"
#include "platform/UiButton.h"

namespace content::editorlook {

// Above the board's HUD (300), below the file browser and dialogs.
constexpr int kPanelDepth = 400;

inline const platform::Color kCard{0.12f, 0.11f, 0.22f, 0.90f};
inline const platform::Color kCardEdge{0.20f, 0.19f, 0.34f, 0.95f};

inline platform::UiStateColors Shades(platform::Color normal) {
    auto lighter = [&](float k) {
        return platform::Color{normal.r + (1 - normal.r) * k, normal.g + (1 - normal.g) * k,
                               normal.b + (1 - normal.b) * k, normal.a};
    };
    auto darker = [&](float k) { return platform::Color{normal.r * k, normal.g * k, normal.b * k, normal.a}; };
    return {normal, lighter(0.18f), darker(0.82f), {0.42f, 0.42f, 0.50f, 0.8f}};
}

inline const platform::UiStateColors kBlue = Shades({0.36f, 0.62f, 0.93f, 1});
inline const platform::UiStateColors kGreen = Shades({0.27f, 0.66f, 0.50f, 1});
inline const platform::UiStateColors kMuted = Shades({0.36f, 0.36f, 0.50f, 1});
inline const platform::UiStateColors kAmber = Shades({0.90f, 0.60f, 0.22f, 1});
inline const platform::UiStateColors kRed = Shades({0.82f, 0.34f, 0.40f, 1});
inline const platform::UiStateColors kViolet = Shades({0.55f, 0.42f, 0.85f, 1});

}  // namespace content::editorlook
