#pragma once
// RenderFrame: everything one frame draws, collected from the scene by the
// engine (CollectRenderFrame) and drawn by the desktop back-end. Tests read
// it to check what would be on screen.
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "platform/Math.h"
#include "platform/Mesh.h"

namespace platform {

class Engine;

// A material with no alpha changes no pixel: opaque ones that fade blend
// like transparent ones, and blending scales by the alpha.
inline bool DrawsNothing(const Material& material) { return material.mainColor.a <= 0; }

struct MeshDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4x4 model = Matrix4x4::Identity();
};

struct LineDraw {
    std::vector<Vector3> points;  // world space
    Color startColor = Color::White();
    Color endColor = Color::White();
    float width = 0.1f;
    const Texture* texture = nullptr;
    Vector2 textureOffset{0, 0};
    Vector2 textureScale{1, 1};
    BlendMode blend = BlendMode::Additive;
};

struct ParticleDraw {
    Vector3 position;  // world space
    float size = 0.1f;
    Color color = Color::White();
};

struct RenderFrame {
    int width = 0;
    int height = 0;
    Color clearColor{0.1f, 0.1f, 0.12f, 1};
    Matrix4x4 view = Matrix4x4::Identity();
    Matrix4x4 projection = Matrix4x4::Identity();
    Vector3 cameraPosition;
    Vector3 lightDirection{-0.4f, -1.0f, 0.3f};  // direction the light travels
    bool hasCamera = false;
    // Opaque first in scene order, then blended from far to near. Materials
    // with no alpha are left out: they would change no pixel.
    std::vector<MeshDraw> meshes;
    std::vector<LineDraw> lines;
    std::vector<ParticleDraw> particles;

    // CollectRenderFrame's own scratch space, kept with the frame so that
    // collecting into the same frame again does not allocate.
    struct BlendedDraw {
        float distance;  // squared, from the camera
        uint32_t order;  // scene order, for ties
        MeshDraw draw;
    };
    std::vector<BlendedDraw> blendedScratch;
    struct TypeKind {
        const std::type_info* type;
        uint8_t kind;  // what the renderer makes of components of that type
    };
    std::vector<TypeKind> componentKinds;
};

// Whether a mesh drawn opaque with this transform (model, view and
// projection) surely paints every pixel of the screen, so that nothing behind
// it can show: a mesh of one triangle, or of two making a convex quad (a
// background card), facing the viewer, wholly between the near plane and
// the far one (the backdrop's), whose picture holds the whole screen grown
// by `margin` on every side (in clip units, 2 across the screen; a negative
// margin lets the picture fall short by that much). Meshes face the
// viewer when they run clockwise on screen; `mirrored` (a transform with a
// negative determinant) turns that round.
bool CoversWholeScreen(const Mesh& mesh, const Matrix4x4& modelViewProjection, bool mirrored, Vector2 margin);

// Fills `frame` from the scene's main camera and visible renderers.
void CollectRenderFrame(Engine& engine, RenderFrame& frame);

}  // namespace platform
