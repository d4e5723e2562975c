#include "camera/BGSpaceLook.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kWidth = 384;
constexpr int kHeight = 216;
constexpr float kAspect = static_cast<float>(kWidth) / kHeight;

struct Rgb {
    float r, g, b;
    Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
};

Rgb Mix(Rgb a, Rgb b, float t) { return a + (b + a * -1.0f) * t; }

float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Small integer hash, so the pattern is the same on every run and platform.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
float Hash01(uint32_t x) { return static_cast<float>(Hash(x) & 0xffffffU) / static_cast<float>(0x1000000); }

const Rgb kSky{0.055f, 0.070f, 0.165f};
const Rgb kMiddle{0.125f, 0.145f, 0.300f};
const Rgb kHorizon{0.290f, 0.215f, 0.370f};
const Rgb kGlow{0.110f, 0.095f, 0.130f};
const Rgb kLightColors[] = {
    {1.00f, 0.62f, 0.78f},  // rose
    {1.00f, 0.85f, 0.50f},  // gold
    {0.50f, 0.95f, 0.90f},  // teal
    {0.75f, 0.68f, 1.00f},  // lavender
};

// v runs 0 at the bottom to 1 at the top.
Rgb Gradient(float v) {
    return v < 0.5f ? Mix(kHorizon, kMiddle, Smooth(0.0f, 0.5f, v)) : Mix(kMiddle, kSky, Smooth(0.5f, 1.0f, v));
}

// A faint bokeh disc: a soft body with a slightly brighter rim.
float SoftLight(float distance, float radius) {
    if (distance >= radius) return 0;
    const float body = 0.65f + 0.35f * Smooth(0.55f * radius, 0.9f * radius, distance);
    return body * (1 - Smooth(0.85f * radius, radius, distance));
}

Rgb Shade(float x, float v, uint32_t pixel) {
    Rgb color = Gradient(v);

    // The glow sits a little below the middle, where the board is seen.
    const float gx = x - 0.5f * kAspect, gy = v - 0.42f;
    const float glow = std::exp(-(gx * gx + gy * gy) / (2 * 0.28f * 0.28f));
    color = color + kGlow * glow;

    constexpr int kLights = 16;
    for (int i = 0; i < kLights; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 4u + 101u;
        const float cx = Hash01(seed) * kAspect;
        // Lights favour the upper half, away from the board.
        const float cy = 0.25f + 0.75f * std::sqrt(Hash01(seed + 1));
        const float radius = 0.025f + 0.07f * Hash01(seed + 2);
        const float strength = 0.04f + 0.06f * Hash01(seed + 3);
        const float dx = x - cx, dy = v - cy;
        const float light = SoftLight(std::sqrt(dx * dx + dy * dy), radius);
        if (light > 0) color = color + kLightColors[i % 4] * (light * strength);
    }

    // Gentle vignette keeps the eye on the board.
    const float vx = (x / kAspect - 0.5f) * 2, vy = (v - 0.5f) * 2;
    color = color * (1 - 0.18f * Smooth(0.4f, 1.6f, vx * vx + vy * vy));

    // Half a step of noise hides banding in the slow gradient.
    const float dither = (Hash01(pixel * 2654435761u) - 0.5f) / 255.0f;
    return color + Rgb{dither, dither, dither};
}

uint8_t ToByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

std::shared_ptr<platform::Texture> PaintBackground() {
    auto texture = std::make_shared<platform::Texture>();
    texture->name = "BGSpace";
    texture->width = kWidth;
    texture->height = kHeight;
    texture->repeat = false;
    texture->smooth = true;
    texture->rgba.resize(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int row = 0; row < kHeight; ++row) {
        // Rows are stored top first.
        const float v = 1.0f - (row + 0.5f) / kHeight;
        for (int column = 0; column < kWidth; ++column) {
            const float x = (column + 0.5f) / kHeight;
            const size_t pixel = static_cast<size_t>(row) * kWidth + column;
            const Rgb c = Shade(x, v, static_cast<uint32_t>(pixel));
            uint8_t* out = &texture->rgba[pixel * 4];
            out[0] = ToByte(c.r);
            out[1] = ToByte(c.g);
            out[2] = ToByte(c.b);
            out[3] = 255;
        }
    }
    return texture;
}

}  // namespace

std::shared_ptr<platform::Texture> BGSpaceTexture() {
    static const std::shared_ptr<platform::Texture> texture = PaintBackground();
    return texture;
}

std::shared_ptr<platform::Material> BGSpaceMaterial() {
    static const std::shared_ptr<platform::Material> material = [] {
        auto m = std::make_shared<platform::Material>();
        m->name = "BGSpace";
        m->mainTexture = BGSpaceTexture();
        m->unlit = true;
        return m;
    }();
    return material;
}

platform::Color BGSpaceClearColor() {
    const Rgb c = Gradient(0.5f);
    return {c.r, c.g, c.b, 1};
}
