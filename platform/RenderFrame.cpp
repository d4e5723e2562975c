#include "platform/RenderFrame.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"

namespace platform {

void CollectRenderFrame(Engine& engine, RenderFrame& frame) {
    frame.width = engine.screen().width;
    frame.height = engine.screen().height;
    frame.meshes.clear();
    frame.lines.clear();
    frame.particles.clear();
    Camera* camera = Camera::Main(engine);
    frame.hasCamera = camera != nullptr;
    if (!camera) return;
    frame.clearColor = camera->backgroundColor;
    frame.view = camera->viewMatrix();
    frame.projection = camera->projectionMatrix();
    frame.cameraPosition = camera->transform().position();

    std::vector<std::pair<float, MeshDraw>> blended;
    for (MeshRenderer* renderer : engine.FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->enabled() || !renderer->mesh || !renderer->sharedMaterial) continue;
        MeshDraw draw{renderer->mesh.get(), renderer->sharedMaterial.get(), renderer->transform().LocalToWorld()};
        if (draw.material->blend == BlendMode::Opaque && draw.material->mainColor.a >= 1.f) {
            frame.meshes.push_back(draw);
        } else {
            const float distance = (renderer->transform().position() - frame.cameraPosition).SqrMagnitude();
            blended.emplace_back(distance, draw);
        }
    }
    // Blended surfaces draw after the opaque ones, farthest first.
    std::stable_sort(blended.begin(), blended.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [distance, draw] : blended) frame.meshes.push_back(draw);

    for (LineRenderer* line : engine.FindObjectsOfType<LineRenderer>()) {
        if (!line->enabled() || line->points.size() < 2) continue;
        frame.lines.push_back({line->points, line->startColor, line->endColor, line->width, line->texture.get(),
                               line->textureOffset, line->textureScale, line->blend});
    }
    for (ParticleEffect* effect : engine.FindObjectsOfType<ParticleEffect>()) {
        if (!effect->enabled()) continue;
        for (const auto& p : effect->particles()) frame.particles.push_back({p.position, p.size, p.color});
    }
}

}  // namespace platform
