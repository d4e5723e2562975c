#include "platform/RenderFrame.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"

namespace platform {

namespace {

enum ComponentKind : uint8_t { kOther, kMeshRenderer, kMeshPieces, kLineRenderer, kParticleEffect, kCamera };

// What a component is to the renderer, by its dynamic type: a dynamic_cast
// per component and kind costs more than the rest of the collection, so the
// answer is kept per type (there are a few dozen).
ComponentKind KindOf(const Component& component, std::vector<RenderFrame::TypeKind>& known) {
    const std::type_info* type = &typeid(component);
    for (const RenderFrame::TypeKind& entry : known)
        if (entry.type == type) return ComponentKind(entry.kind);
    ComponentKind kind = kOther;
    if (dynamic_cast<const MeshRenderer*>(&component)) kind = kMeshRenderer;
    else if (dynamic_cast<const MeshPieces*>(&component)) kind = kMeshPieces;
    else if (dynamic_cast<const LineRenderer*>(&component)) kind = kLineRenderer;
    else if (dynamic_cast<const ParticleEffect*>(&component)) kind = kParticleEffect;
    else if (dynamic_cast<const Camera*>(&component)) kind = kCamera;
    if (known.size() >= 1024) known.clear();  // only with types beyond counting
    known.push_back({type, uint8_t(kind)});
    return kind;
}

}  // namespace

void CollectRenderFrame(Engine& engine, RenderFrame& frame) {
    frame.width = engine.screen().width;
    frame.height = engine.screen().height;
    frame.meshes.clear();
    frame.particles.clear();
    std::vector<RenderFrame::BlendedDraw>& blended = frame.blendedScratch;
    blended.clear();
    size_t lineCount = 0;

    // One walk over the scene's components in creation order (the order
    // every list keeps), asking only renderers and cameras whether they are
    // shown. The main camera is the first shown one marked main, as
    // Camera::Main picks it.
    Camera* camera = nullptr;
    auto shown = [](const Component& c) { return c.enabled() && c.IsAlive() && c.gameObject().activeInHierarchy(); };
    auto addMesh = [&](const Mesh& mesh, const Material& material, auto&& model) {
        if (DrawsNothing(material)) return;  // fully faded: nothing to draw
        MeshDraw draw{&mesh, &material, model()};
        // Blended ones wait in the scratch list until they are sorted.
        if (material.blend == BlendMode::Opaque && material.mainColor.a >= 1.f) frame.meshes.push_back(draw);
        else blended.push_back({0, uint32_t(blended.size()), draw});
    };
    for (Component* component : engine.components()) {
        switch (KindOf(*component, frame.componentKinds)) {
        case kOther:
            break;
        case kCamera: {
            auto* candidate = static_cast<Camera*>(component);
            if (!camera && candidate->isMain && shown(*candidate)) camera = candidate;
            break;
        }
        case kMeshRenderer: {
            auto* renderer = static_cast<MeshRenderer*>(component);
            if (!renderer->mesh || !renderer->sharedMaterial || !shown(*renderer)) break;
            addMesh(*renderer->mesh, *renderer->sharedMaterial, [&] { return renderer->ModelMatrix(); });
            break;
        }
        case kMeshPieces: {
            auto* pieces = static_cast<MeshPieces*>(component);
            if (pieces->pieces().empty() || !shown(*pieces)) break;
            const Matrix4x4 object = pieces->transform().LocalToWorld();
            for (const MeshPieces::Piece& piece : pieces->pieces())
                if (piece.mesh && piece.material)
                    // The same product a child object's transform would make.
                    addMesh(*piece.mesh, *piece.material, [&] { return object * piece.pose(); });
            break;
        }
        case kLineRenderer: {
            auto* line = static_cast<LineRenderer*>(component);
            if (line->points.size() < 2 || !shown(*line)) break;
            // Reuse the previous frame's entries so their point lists keep their memory.
            if (lineCount == frame.lines.size()) frame.lines.emplace_back();
            LineDraw& draw = frame.lines[lineCount++];
            draw.points.assign(line->points.begin(), line->points.end());
            draw.startColor = line->startColor;
            draw.endColor = line->endColor;
            draw.width = line->width;
            draw.texture = line->texture.get();
            draw.textureOffset = line->textureOffset;
            draw.textureScale = line->textureScale;
            draw.blend = line->blend;
            break;
        }
        case kParticleEffect: {
            auto* effect = static_cast<ParticleEffect*>(component);
            if (!shown(*effect)) break;
            for (const auto& p : effect->particles()) frame.particles.push_back({p.position, p.size, p.color});
            break;
        }
        }
    }
    frame.lines.resize(lineCount);

    frame.hasCamera = camera != nullptr;
    if (!camera) {
        // Nothing in the scene can be seen without a camera.
        frame.meshes.clear();
        frame.lines.clear();
        frame.particles.clear();
        return;
    }
    frame.clearColor = camera->backgroundColor;
    frame.view = camera->viewMatrix();
    frame.projection = camera->projectionMatrix();
    frame.cameraPosition = camera->transform().position();

    // Blended surfaces draw after the opaque ones, farthest first; equal
    // distances keep scene order.
    for (RenderFrame::BlendedDraw& b : blended) {
        b.distance = (b.draw.model.GetColumn3(3) - frame.cameraPosition).SqrMagnitude();
        if (std::isnan(b.distance)) b.distance = 0;  // the sort needs numbers that compare
    }
    std::sort(blended.begin(), blended.end(), [](const RenderFrame::BlendedDraw& a, const RenderFrame::BlendedDraw& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });
    for (const auto& b : blended) frame.meshes.push_back(b.draw);
}

bool CoversWholeScreen(const Mesh& mesh, const Matrix4x4& modelViewProjection, bool mirrored, Vector2 margin) {
    const auto& idx = mesh.indices;
    if (idx.size() != 3 && idx.size() != 6) return false;
    for (uint32_t i : idx)
        if (i >= mesh.positions.size()) return false;
    // The outline, corner by corner: round the first triangle, with the
    // second triangle's own corner put in across the edge the two share.
    uint32_t outline[4] = {idx[0], idx[1], idx[2], 0};
    int count = 3;
    if (idx.size() == 6) {
        auto inFirst = [&](uint32_t v) { return v == idx[0] || v == idx[1] || v == idx[2]; };
        auto inSecond = [&](uint32_t v) { return v == idx[3] || v == idx[4] || v == idx[5]; };
        int own = -1, lone = -1, shared = 0;
        for (int k = 0; k < 3; ++k) {
            if (inFirst(idx[3 + k])) ++shared;
            else own = 3 + k;
            if (!inSecond(idx[k])) lone = k;
        }
        if (shared != 2 || own < 0 || lone < 0) return false;
        outline[0] = idx[lone];
        outline[1] = idx[(lone + 1) % 3];
        outline[2] = idx[own];
        outline[3] = idx[(lone + 2) % 3];
        count = 4;
    }
    auto project = [&](uint32_t index, Vector2& out) {
        const Vector4 clip = modelViewProjection * Vector4(mesh.positions[index], 1.0f);
        // In front of the camera, not cut by the near plane, and clearly
        // nearer than the far plane.
        if (!(clip.w > 1e-6f) || !(clip.z >= -clip.w) || !(clip.z <= clip.w * 0.9999f)) return false;
        out = {clip.x / clip.w, clip.y / clip.w};
        return true;
    };
    Vector2 p[4];
    for (int k = 0; k < count; ++k)
        if (!project(outline[k], p[k])) return false;
    auto at = [&](uint32_t index) {
        for (int k = 0; k < count; ++k)
            if (outline[k] == index) return p[k];
        return p[0];
    };
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    // Every triangle must face the viewer (the others are culled).
    const float facing = mirrored ? 1.0f : -1.0f;
    for (size_t t = 0; t < idx.size(); t += 3)
        if (!(cross(at(idx[t]), at(idx[t + 1]), at(idx[t + 2])) * facing > 0)) return false;
    const Vector2 screen[4] = {{-1 - margin.x, -1 - margin.y}, {1 + margin.x, -1 - margin.y},
                               {1 + margin.x, 1 + margin.y}, {-1 - margin.x, 1 + margin.y}};
    for (int k = 0; k < count; ++k) {
        const Vector2 a = p[k], b = p[(k + 1) % count];
        // Convex: every turn of the outline goes the same way, so its two
        // triangles fill it; then holding the screen's corners is enough.
        if (!(cross(a, b, p[(k + 2) % count]) * facing > 0)) return false;
        for (Vector2 c : screen)
            if (!(cross(a, b, c) * facing > 0)) return false;
    }
    return true;
}

}  // namespace platform
