#pragma once
// RenderFrame: everything one frame draws, collected from the scene by the
// engine (CollectRenderFrame) and drawn by the desktop back-end. Tests read
// it to check what would be on screen.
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
    std::vector<MeshDraw> meshes;  // opaque first, then blended, in scene order
    std::vector<LineDraw> lines;
    std::vector<ParticleDraw> particles;
};

// Fills `frame` from the scene's main camera and visible renderers.
void CollectRenderFrame(Engine& engine, RenderFrame& frame);

}  // namespace platform
