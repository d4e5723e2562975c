/*
 * Paints four square images from formulas over u and v. Each public function paints on its first
 * call and keeps the result in a static, so later calls hand out the same texture and a change
 * made through one pointer shows for every holder. Smooth turns distances to an edge into blended
 * coverage.
 */
#include "content/Textures.h"

#include "content/TexturePaint.h"
#include <algorithm>
#include <cmath>
#include <functional>

namespace content {
namespace {

using Shader = std::function<void(float u, float v, float rgba[4])>;

// Row 0 gets the smallest v here, while PaintTexture gives it the largest.
std::shared_ptr<platform::Texture> Paint(const char* name, int size, const Shader& shade) {
    auto texture = std::make_shared<platform::Texture>();
    texture->name = name;
    texture->width = texture->height = size;
    texture->rgba.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float rgba[4] = {1, 1, 1, 1};
            shade((x + 0.5f) / size, (y + 0.5f) / size, rgba);
            for (int c = 0; c < 4; ++c)
                texture->rgba[(static_cast<size_t>(y) * size + x) * 4 + c] =
                    static_cast<uint8_t>(std::clamp(rgba[c], 0.f, 1.f) * 255.f + 0.5f);
        }
    }
    return texture;
}

// Signed distance to a rounded square of half-size `half` and corner radius `r`, centred at 0.5.
float RoundedSquareDistance(float u, float v, float half, float r) {
    // Offsets count only beyond the core of half - r. With half 0.47 and r 0.12 the core reaches
    // 0.35, so u 1, v 0.5 gives dx 0.15 and a distance of 0.15 - 0.12 = 0.03.
    const float dx = std::max(std::abs(u - 0.5f) - (half - r), 0.f);
    const float dy = std::max(std::abs(v - 0.5f) - (half - r), 0.f);
    const float outside = std::sqrt(dx * dx + dy * dy) - r;
    const float inside = std::min(std::max(std::abs(u - 0.5f), std::abs(v - 0.5f)) - half, 0.f);
    return outside + inside;
}

}  // namespace

std::shared_ptr<platform::Texture> CellTexture() {
    static auto texture = Paint("Cell", 64, [](float u, float v, float rgba[4]) {
        const float d = RoundedSquareDistance(u, v, 0.47f, 0.12f);
        const float tile = 1 - Smooth(-0.01f, 0.01f, d);
        // Slight dome of light across each cell so the board reads as tiles.
        const float dome = 1 - 0.35f * ((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
        const float groove = 0.62f;
        // Blends from the groove level (tile 0) to the dome (tile 1): red runs from about 0.58 in
        // the rim to 0.93 at the centre.
        const float shade = groove + (dome - groove) * tile;
        rgba[0] = 0.93f * shade;
        rgba[1] = 0.90f * shade;
        rgba[2] = 0.84f * shade;
        rgba[3] = 1;
    });
    return texture;
}

std::shared_ptr<platform::Texture> GridLineTexture() {
    static auto texture = Paint("GridLine", 64, [](float u, float v, float rgba[4]) {
        const float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
        // At 64 texels the centres lie 0.008, 0.023 and 0.039 from a side, so the line is one full
        // texel and one faded one.
        const float line = 1 - Smooth(0.01f, 0.035f, edge);
        rgba[0] = rgba[1] = rgba[2] = 1;
        rgba[3] = 0.85f * line;
    });
    return texture;
}

std::shared_ptr<platform::Texture> RoundedSquareTexture() {
    static auto texture = Paint("RoundedSquare", 64, [](float u, float v, float rgba[4]) {
        const float d = RoundedSquareDistance(u, v, 0.46f, 0.14f);
        const float fill = 1 - Smooth(-0.015f, 0.015f, d);
        // Brightest at v 0.35; from 0.45 away it stays at 0.75, which still leaves the colour at
        // 0.9625.
        const float highlight = 1 - 0.25f * Smooth(0.0f, 0.45f, std::abs(v - 0.35f));
        rgba[0] = rgba[1] = rgba[2] = 0.85f + 0.15f * highlight;
        rgba[3] = fill;
    });
    return texture;
}

std::shared_ptr<platform::Texture> FrameTexture() {
    static auto texture = Paint("Frame", 64, [](float u, float v, float rgba[4]) {
        const float d = RoundedSquareDistance(u, v, 0.46f, 0.12f);
        // Strongest where d is -0.03 and gone 0.05 to either side of that value.
        const float ring = 1 - Smooth(0.0f, 0.05f, std::abs(d + 0.03f));
        rgba[0] = rgba[1] = rgba[2] = 1;
        rgba[3] = ring;
    });
    return texture;
}

}  // namespace content
