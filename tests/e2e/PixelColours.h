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

// Brightness as a grey picture shows it (Rec. 709 weights), 0 to 1.
inline float Luma(const unsigned char* p) { return (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.f; }

// The picture in shades of grey, as a player who cannot tell hues apart may see it.
inline Image Greyscale(const Image& image) {
    Image grey = image;
    for (size_t i = 0; i + 2 < grey.rgb.size(); i += 3) {
        const auto v = static_cast<unsigned char>(std::lround(Luma(&image.rgb[i]) * 255));
        grey.rgb[i] = grey.rgb[i + 1] = grey.rgb[i + 2] = v;
    }
    return grey;
}

// A part of the picture (x, y from the top-left; clipped to the picture).
inline Image Crop(const Image& image, int x0, int y0, int width, int height) {
    Image part;
    x0 = std::clamp(x0, 0, image.width);
    y0 = std::clamp(y0, 0, image.height);
    part.width = std::clamp(width, 0, image.width - x0);
    part.height = std::clamp(height, 0, image.height - y0);
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            for (int c = 0; c < 3; ++c) part.rgb.push_back(image.At(x0 + x, y0 + y)[c]);
    return part;
}

// The dark, colourless ink of a colour-blind symbol at (x, y), inside its
// white halo: a near-black pixel with a near-white one close by on its row
// (the board and the blocks are lighter or tinted, the night sky is far
// from anything white).
inline bool IsSymbolInk(const Image& image, int x, int y) {
    const unsigned char* p = image.At(x, y);
    const int high = std::max({p[0], p[1], p[2]}), low = std::min({p[0], p[1], p[2]});
    if (high >= 70 || high - low >= 24) return false;
    constexpr int kHaloReach = 12;
    for (int dx = -kHaloReach; dx <= kHaloReach; ++dx) {
        const int nx = x + dx;
        if (nx >= 0 && nx < image.width && Luma(image.At(nx, y)) > 0.9f) return true;
    }
    return false;
}

}  // namespace e2e
