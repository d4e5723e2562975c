#pragma once
// Textures painted on a worker: a look nobody sees until later (a clear's
// glow) need not hold up the first frame. Without worker threads (the
// browser) the painting runs when the pixels are first asked for.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Mesh.h"

namespace platform {

// Gives `texture` the pixels `paint` makes (width * height * 4, first row at
// the top), painted on a worker from now on. `paint` must own what it reads.
void PaintLater(Texture& texture, std::function<std::vector<uint8_t>()> paint);
// The texture's pixels, waiting for a painting still under way.
const std::vector<uint8_t>& TexturePixels(const Texture& texture);

}  // namespace platform
