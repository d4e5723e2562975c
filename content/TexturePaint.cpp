/*
 * Fills an RGBA8 texture by asking a colour function for each texel in turn, top row first, and
 * packing the answers without row padding.
 */
#include "content/TexturePaint.h"

#include <cstddef>
#include <cstdint>

namespace content {

std::shared_ptr<platform::Texture> PaintTexture(const char* name, int width, int height, const TextureShader& shade) {
    auto texture = std::make_shared<platform::Texture>();
    texture->name = name;
    texture->width = width;
    texture->height = height;
    texture->rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        // Texel centres are sampled: at height 4 the rows get v 0.875, 0.625, 0.375 and 0.125.
        const float v = 1 - (row + 0.5f) / height;  // the first row is the top
        for (int x = 0; x < width; ++x) {
            float rgba[4] = {1, 1, 1, 1};
            shade((x + 0.5f) / width, v, rgba);
            // Clamping keeps the cast in byte range; adding 0.5 rounds, so 0.5 is stored as 128.
            for (int c = 0; c < 4; ++c)
                texture->rgba[(static_cast<size_t>(row) * width + x) * 4 + c] =
                    static_cast<uint8_t>(std::clamp(rgba[c], 0.f, 1.f) * 255.f + 0.5f);
        }
    }
    return texture;
}

}  // namespace content
