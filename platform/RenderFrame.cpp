#include "platform/RenderFrame.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"

namespace platform {

void CollectRenderFrame(Engine& engine, RenderFrame& frame) {
    frame.width = engine.screen().width;
    frame.height = engine.screen().height;
    frame.meshes.clear();
    frame.particles.clear();
    size_t lineCount = 0;
    Camera* camera = Camera::Main(engine);
    frame.hasCamera = camera != nullptr;
    if (!camera) {
        frame.lines.clear();
        return;
    }
    frame.clearColor = camera->backgroundColor;
    frame.view = camera->viewMatrix();
    frame.projection = camera->projectionMatrix();
    frame.cameraPosition = camera->transform().position();

    // One walk over the scene's live components in creation order (the
    // order every list keeps). Blended meshes wait in the scratch list
    // until they are sorted.
    std::vector<RenderFrame::BlendedDraw>& blended = frame.blendedScratch;
    blended.clear();
    for (Component* component : engine.FindObjectsOfType<Component>()) {
        if (auto* renderer = dynamic_cast<MeshRenderer*>(component)) {
            if (!renderer->enabled() || !renderer->mesh || !renderer->sharedMaterial) continue;
            const Material& material = *renderer->sharedMaterial;
            if (DrawsNothing(material)) continue;  // fully faded: nothing to draw
            MeshDraw draw{renderer->mesh.get(), &material, renderer->transform().LocalToWorld()};
            if (material.blend == BlendMode::Opaque && material.mainColor.a >= 1.f) {
                frame.meshes.push_back(draw);
            } else {
                float distance = (draw.model.GetColumn3(3) - frame.cameraPosition).SqrMagnitude();
                if (std::isnan(distance)) distance = 0;  // the sort needs numbers that compare
                blended.push_back({distance, uint32_t(blended.size()), draw});
            }
        } else if (auto* line = dynamic_cast<LineRenderer*>(component)) {
            if (!line->enabled() || line->points.size() < 2) continue;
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
        } else if (auto* effect = dynamic_cast<ParticleEffect*>(component)) {
            if (!effect->enabled()) continue;
            for (const auto& p : effect->particles()) frame.particles.push_back({p.position, p.size, p.color});
        }
    }
    frame.lines.resize(lineCount);

    // Blended surfaces draw after the opaque ones, farthest first; equal
    // distances keep scene order.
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
