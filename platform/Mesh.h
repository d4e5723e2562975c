#pragma once
// Mesh, Texture, Material: CPU-side render data shared by both back-ends.
// The desktop back-end uploads them lazily (keyed by id, re-uploaded when
// `version` changes); the headless back-end never looks at the pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace platform {

uint64_t NextRenderResourceId();
struct PendingPixels;

struct Mesh {
    uint64_t id = NextRenderResourceId();
    uint32_t version = 0;  // bump after changing the arrays
    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;  // triangles
};

struct Texture {
    uint64_t id = NextRenderResourceId();
    uint32_t version = 0;
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, first row at the top
    // Set while a worker paints the pixels instead (platform/TexturePainting.h);
    // read them through TexturePixels().
    std::shared_ptr<const PendingPixels> painting;
    bool repeat = true;
    bool smooth = true;
};

enum class BlendMode { Opaque, Transparent, Additive };

struct Material {
    std::string name;
    Color mainColor = Color::White();
    std::shared_ptr<Texture> mainTexture;
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    Color emission{0, 0, 0, 1};  // added after lighting (glow)
    bool unlit = false;
    BlendMode blend = BlendMode::Opaque;

    // An independent copy: changing it leaves the original alone.
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
};

}  // namespace platform
