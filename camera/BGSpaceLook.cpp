#include "camera/BGSpaceLook.h"

#include <algorithm>
#include <array>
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

// One soft light: where it sits, how big and how bright.
struct Light {
    float cx, cy, radius, strength;
    Rgb color;
};

constexpr int kLights = 16;

// The lights' places come from the hash, so they are the same on every run.
std::array<Light, kLights> MakeLights() {
    std::array<Light, kLights> lights{};
    for (int i = 0; i < kLights; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 4u + 101u;
        Light& l = lights[static_cast<size_t>(i)];
        l.cx = Hash01(seed) * kAspect;
        // Lights favour the upper half, away from the board.
        l.cy = 0.25f + 0.75f * std::sqrt(Hash01(seed + 1));
        l.radius = 0.025f + 0.07f * Hash01(seed + 2);
        l.strength = 0.04f + 0.06f * Hash01(seed + 3);
        l.color = kLightColors[i % 4];
    }
    return lights;
}

Rgb Shade(float x, float v, uint32_t pixel, const std::array<Light, kLights>& lights) {
    Rgb color = Gradient(v);

    // The glow sits a little below the middle, where the board is seen.
    const float gx = x - 0.5f * kAspect, gy = v - 0.42f;
    const float glow = std::exp(-(gx * gx + gy * gy) / (2 * 0.28f * 0.28f));
    color = color + kGlow * glow;

    for (const Light& l : lights) {
        const float dx = x - l.cx, dy = v - l.cy;
        // Far outside a light's square it adds nothing (the margin keeps
        // rounding from ever dropping a pixel the disc reaches).
        const float reach = l.radius * 1.01f;
        if (std::abs(dx) > reach || std::abs(dy) > reach) continue;
        const float light = SoftLight(std::sqrt(dx * dx + dy * dy), l.radius);
        if (light > 0) color = color + l.color * (light * l.strength);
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
    const std::array<Light, kLights> lights = MakeLights();
    for (int row = 0; row < kHeight; ++row) {
        // Rows are stored top first.
        const float v = 1.0f - (row + 0.5f) / kHeight;
        for (int column = 0; column < kWidth; ++column) {
            const float x = (column + 0.5f) / kHeight;
            const size_t pixel = static_cast<size_t>(row) * kWidth + column;
            const Rgb c = Shade(x, v, static_cast<uint32_t>(pixel), lights);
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
