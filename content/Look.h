#pragma once
// The game's look for its screens: the colours of the HUD and the quit
// dialog (a dark violet card, blue, green, amber and red buttons), shared by
// the title, ending, world map and achievement screens so every screen reads
// as one set.
#include "platform/Math.h"
#include "platform/UiButton.h"

namespace content::look {

inline const platform::Color kCard{0.12f, 0.11f, 0.22f, 0.94f};
inline const platform::Color kCardSoft{0.12f, 0.11f, 0.22f, 0.86f};
inline const platform::Color kRow{0.20f, 0.19f, 0.33f, 0.92f};
inline const platform::Color kBackdrop{0.03f, 0.03f, 0.08f, 0.62f};
inline const platform::Color kTextDim{1, 1, 1, 0.72f};
inline const platform::Color kGold{0.99f, 0.80f, 0.30f, 1};

// A button colour with its hover (lighter) and pressed (darker) shades.
inline platform::UiStateColors Shades(platform::Color normal) {
    auto lighter = [&](float k) {
        return platform::Color{normal.r + (1 - normal.r) * k, normal.g + (1 - normal.g) * k, normal.b + (1 - normal.b) * k, normal.a};
    };
    auto darker = [&](float k) { return platform::Color{normal.r * k, normal.g * k, normal.b * k, normal.a}; };
    return {normal, lighter(0.18f), darker(0.82f), normal};
}

inline const platform::UiStateColors kBlue = Shades({0.36f, 0.62f, 0.93f, 1});
inline const platform::UiStateColors kGreen = Shades({0.27f, 0.70f, 0.52f, 1});
inline const platform::UiStateColors kMuted = Shades({0.42f, 0.42f, 0.53f, 1});
inline const platform::UiStateColors kAmber = Shades({0.96f, 0.66f, 0.26f, 1});
inline const platform::UiStateColors kRed = Shades({0.86f, 0.36f, 0.40f, 1});

}  // namespace content::look
