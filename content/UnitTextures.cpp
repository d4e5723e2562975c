#include "content/UnitTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "content/TexturePaint.h"
#include "units/TovUnitMaterialManager_Texture.h"
#include "units/UnitTypes.h"

namespace content {
namespace {

constexpr float kPi = 3.14159265358979f;


// Cheap repeatable value noise in 0..1.
float Hash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.f;
}

float ValueNoise(float u, float v, float cells) {
    const float x = u * cells, y = v * cells;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const int period = static_cast<int>(cells);  // tiles seamlessly
    auto at = [&](int i, int j) { return Hash(((i % period) + period) % period, ((j % period) + period) % period); };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

}  // namespace

std::shared_ptr<platform::Texture> RayGlowTexture() {
    static auto texture = PaintTexture("RayGlow", 64, 32, [](float u, float v, float rgba[4]) {
        const float d = std::abs(v * 2 - 1);  // 0 on the beam's axis, 1 at its edge
        const float glow = std::exp(-d * d * 5.0f) * (1 - Smooth(0.85f, 1.0f, d));
        const float core = 1 - Smooth(0.0f, 0.22f, d);
        // One comet-like pulse per repeat: a bright head with a fading tail.
        const float phase = u - std::floor(u);
        const float pulse = std::pow(phase, 3.0f) * (1 - Smooth(0.9f, 1.0f, phase));
        const float brightness = 0.7f + 0.3f * pulse;
        rgba[0] = rgba[1] = rgba[2] = std::min(1.0f, brightness + core * 0.35f);
        rgba[3] = std::clamp(glow * (0.8f + 0.2f * pulse) + core * 0.3f, 0.f, 1.f);
    });
    return texture;
}

std::shared_ptr<platform::Texture> RainbowTexture() {
    static auto texture = PaintTexture("Rainbow", 64, 64, [](float u, float v, float rgba[4]) {
        // Ten bands along the diagonal, blended softly into each other.
        const float s = (u + v) * 0.5f * 10.0f;
        const int band = static_cast<int>(std::floor(s));
        const float f = Smooth(0.75f, 1.0f, s - band);
        auto wheel = [](int i) {
            const int index = ((i % 10) + 10) % 10 + 1;  // Red .. Magenta
            return TovUnitMaterialManager_Texture::ConvertEnumToColor(static_cast<eUnitColor>(index));
        };
        const platform::Color c = platform::Color::Lerp(wheel(band), wheel(band + 1), f);
        // A pastel lift keeps the stripes soft next to the plain blocks.
        rgba[0] = c.r * 0.8f + 0.2f;
        rgba[1] = c.g * 0.8f + 0.2f;
        rgba[2] = c.b * 0.8f + 0.2f;
        rgba[3] = 1;
    });
    return texture;
}

std::shared_ptr<platform::Texture> QuadrantTexture() {
    static auto texture = PaintTexture("Quadrant", 64, 64, [](float u, float v, float rgba[4]) {
        // Wedge of the square between the centre and the far edge.
        const float x = u - 0.5f, y = v - 0.5f;  // y > 0 towards the far edge
        const float inside = y - std::abs(x);     // > 0 inside the wedge
        const float wedge = Smooth(0.0f, 0.03f, inside) * (1 - Smooth(0.47f, 0.5f, y));
        const float towardsEdge = Smooth(0.02f, 0.46f, y);
        rgba[0] = rgba[1] = rgba[2] = 1;
        rgba[3] = wedge * (0.15f + 0.85f * towardsEdge);
    });
    return texture;
}

std::shared_ptr<platform::Texture> RadialGlowTexture() {
    static auto texture = PaintTexture("RadialGlow", 64, 64, [](float u, float v, float rgba[4]) {
        const float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
        rgba[0] = rgba[1] = rgba[2] = 1;
        rgba[3] = 1 - Smooth(0.35f, 1.0f, r);
    });
    return texture;
}

std::shared_ptr<platform::Texture> SoftShadowTexture() {
    static auto texture = PaintTexture("SoftShadow", 64, 64, [](float u, float v, float rgba[4]) {
        // A rounded square blot: blocks are square, so their shadows are too.
        const float dx = std::max(std::abs(u - 0.5f) - 0.22f, 0.f);
        const float dy = std::max(std::abs(v - 0.5f) - 0.22f, 0.f);
        const float d = std::sqrt(dx * dx + dy * dy);
        rgba[0] = rgba[1] = rgba[2] = 0;
        rgba[3] = 1 - Smooth(0.02f, 0.27f, d);
    });
    return texture;
}

std::shared_ptr<platform::Texture> StoneTexture() {
    static auto texture = PaintTexture("Stone", 128, 128, [](float u, float v, float rgba[4]) {
        const float grain = 0.55f * ValueNoise(u, v, 8) + 0.3f * ValueNoise(u, v, 16) + 0.15f * ValueNoise(u, v, 32);
        const float speck = Hash(static_cast<int>(u * 128), static_cast<int>(v * 128)) > 0.93f ? -0.08f : 0.f;
        // Two thin cracks wandering across the face.
        const float crackA = std::abs(v - 0.62f - 0.08f * std::sin(u * 9.0f) - 0.1f * u);
        const float crackB = std::abs(u - 0.3f - 0.06f * std::sin(v * 11.0f) + 0.15f * v);
        const float crack = (1 - Smooth(0.0f, 0.012f, crackA)) * Smooth(0.15f, 0.35f, u) * (1 - Smooth(0.7f, 0.85f, u)) +
                            (1 - Smooth(0.0f, 0.01f, crackB)) * Smooth(0.1f, 0.2f, v) * (1 - Smooth(0.45f, 0.55f, v));
        const float shade = 0.78f + 0.22f * grain + speck - 0.25f * std::min(crack, 1.f);
        rgba[0] = shade * 0.96f;
        rgba[1] = shade * 0.95f;
        rgba[2] = shade * 0.92f;
        rgba[3] = 1;
    });
    return texture;
}

std::shared_ptr<platform::Texture> MirrorTexture() {
    static auto texture = PaintTexture("Mirror", 64, 64, [](float u, float v, float rgba[4]) {
        const float sky = 0.82f + 0.18f * v;  // lighter towards the top
        const float glintA = 1 - Smooth(0.0f, 0.05f, std::abs(u - v * 0.6f - 0.15f));
        const float glintB = 1 - Smooth(0.0f, 0.025f, std::abs(u - v * 0.6f - 0.32f));
        const float glint = std::max(glintA, glintB * 0.8f);
        rgba[0] = std::min(1.f, sky * 0.86f + glint * 0.3f);
        rgba[1] = std::min(1.f, sky * 0.94f + glint * 0.3f);
        rgba[2] = std::min(1.f, sky * 1.0f + glint * 0.3f);
        rgba[3] = 1;
    });
    return texture;
}

std::shared_ptr<platform::Texture> TurnArrowsTexture() {
    static auto texture = PaintTexture("TurnArrows", 96, 96, [](float u, float v, float rgba[4]) {
        const float x = u - 0.5f, y = v - 0.5f;
        const float r = std::sqrt(x * x + y * y);
        float angle = std::atan2(y, x);
        if (angle < 0) angle += 2 * kPi;
        constexpr float kRadius = 0.36f, kHalfWidth = 0.045f, kArc = 0.78f * kPi, kHead = 0.3f * kPi;
        float cover = 0;
        for (int arc = 0; arc < 2; ++arc) {
            const float start = arc * kPi + 0.11f * kPi;
            float s = angle - start;
            if (s < 0) s += 2 * kPi;
            if (s > kArc) continue;
            // Constant band, then an arrowhead that widens and tapers to the tip.
            const float halfWidth = s < kArc - kHead ? kHalfWidth : 2.3f * kHalfWidth * (kArc - s) / kHead;
            cover = std::max(cover, 1 - Smooth(halfWidth - 0.012f, halfWidth + 0.004f, std::abs(r - kRadius)));
        }
        rgba[0] = rgba[1] = rgba[2] = 1;
        rgba[3] = cover;
    });
    return texture;
}

}  // namespace content
