#pragma once
// Painting procedural textures texel by texel, shared by the looks built in
// code (unit looks, hint marks, mirror marks, board textures).
#include <algorithm>
#include <functional>
#include <memory>

#include "platform/Mesh.h"

namespace content {

// Sets a texel's red, green, blue and alpha (0 to 1; they start white and
// opaque) from its centre: u runs left to right, v bottom to top, as the
// renderer samples them.
using TextureShader = std::function<void(float u, float v, float rgba[4])>;

// A width x height texture painted by `shade`, each channel rounded to 8 bits.
std::shared_ptr<platform::Texture> PaintTexture(const char* name, int width, int height, const TextureShader& shade);

// Hermite step from 0 at edge0 to 1 at edge1.
inline float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

}  // namespace content
