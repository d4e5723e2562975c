#pragma once
// Colour checks on screenshots: hue, saturation and value of pixels, and the
// mean colour of a small patch, so tests can say "this pixel shows red" with
// the tolerance lighting needs.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Math.h"
#include "tests/e2e/GameRunner.h"

namespace e2e {

struct Hsv {
    float hue = 0;  // degrees
    float saturation = 0, value = 0;
};

inline Hsv ToHsv(float r, float g, float b) {
    const float high = std::max({r, g, b}), low = std::min({r, g, b});
    Hsv hsv;
    hsv.value = high;
    hsv.saturation = high > 0 ? (high - low) / high : 0;
    if (high == low) return hsv;
    const float d = high - low;
    if (high == r)
        hsv.hue = 60 * std::fmod((g - b) / d + 6, 6.f);
    else if (high == g)
        hsv.hue = 60 * ((b - r) / d + 2);
    else
        hsv.hue = 60 * ((r - g) / d + 4);
    return hsv;
}

inline Hsv PixelHsv(const unsigned char* p) { return ToHsv(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f); }

inline float HueDistance(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.f);
    return std::min(d, 360 - d);
}

// The pixel shows `want` lit: the same hue, clearly coloured.
inline bool Shows(const unsigned char* p, const platform::Color& want, float hueTolerance = 22) {
    const Hsv got = PixelHsv(p), wanted = ToHsv(want.r, want.g, want.b);
    return got.saturation > 0.25f && got.value > 0.2f && HueDistance(got.hue, wanted.hue) <= hueTolerance;
}

// Mean colour of a small square round a pixel (y from the top).
inline std::array<unsigned char, 3> Patch(const Image& image, int cx, int cy, int radius = 2) {
    int sum[3] = {0, 0, 0}, n = 0;
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x) {
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            for (int c = 0; c < 3; ++c) sum[c] += image.At(x, y)[c];
            ++n;
        }
    if (n == 0) return {0, 0, 0};
    return {static_cast<unsigned char>(sum[0] / n), static_cast<unsigned char>(sum[1] / n),
            static_cast<unsigned char>(sum[2] / n)};
}

}  // namespace e2e
