#include "platform/FrameSignature.h"

#include <cstdint>

namespace platform {

void FrameSignature::Begin(const RenderFrame& frame, int framebufferWidth, int framebufferHeight) {
    m_current.clear();
    Add(framebufferWidth);
    Add(framebufferHeight);
    Add(frame.width);
    Add(frame.height);
    Add(frame.clearColor);
    Add(frame.view);
    Add(frame.projection);
    Add(frame.cameraPosition);
    Add(frame.lightDirection);
    Add(frame.hasCamera);

    Add(frame.meshes.size());
    for (const MeshDraw& draw : frame.meshes) {
        Add(draw.mesh ? draw.mesh->id : uint64_t{0});
        Add(draw.mesh ? draw.mesh->version : uint32_t{0});
        Add(draw.model);
        const Material* m = draw.material;
        Add(m != nullptr);
        if (!m) continue;
        Add(m->mainColor);
        AddTexture(m->mainTexture.get());
        Add(m->mainTextureOffset);
        Add(m->mainTextureScale);
        Add(m->emission);
        Add(m->unlit);
        Add(m->blend);
    }
    Add(frame.lines.size());
    for (const LineDraw& line : frame.lines) {
        Add(line.points.size());
        AddBytes(line.points.data(), line.points.size() * sizeof(Vector3));
        Add(line.startColor);
        Add(line.endColor);
        Add(line.width);
        AddTexture(line.texture);
        Add(line.textureOffset);
        Add(line.textureScale);
        Add(line.blend);
    }
    Add(frame.particles.size());
    for (const ParticleDraw& particle : frame.particles) {
        Add(particle.position);
        Add(particle.size);
        Add(particle.color);
    }
}

void FrameSignature::AddBytes(const void* data, size_t size) {
    if (size == 0) return;
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_current.insert(m_current.end(), bytes, bytes + size);
}

bool FrameSignature::FinishChanged() {
    const bool changed = !m_havePrevious || m_current != m_previous;
    m_current.swap(m_previous);
    m_havePrevious = true;
    return changed;
}

void FrameSignature::AddTexture(const Texture* texture) {
    Add(texture ? texture->id : uint64_t{0});
    Add(texture ? texture->version : uint32_t{0});
}


}  // namespace platform
