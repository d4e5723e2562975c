#include "platform/Renderers.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/Engine.h"

namespace platform {

uint64_t NextRenderResourceId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

Material& MeshRenderer::material() {
    if (!sharedMaterial) sharedMaterial = std::make_shared<Material>();
    if (!m_ownsMaterial) {
        sharedMaterial = sharedMaterial->Clone();
        m_ownsMaterial = true;
    }
    return *sharedMaterial;
}

MeshPieces& MeshPieces::For(GameObject& object) {
    const auto& own = object.components();
    // The object's newest component is in the scene's list, so neither is empty.
    if (!own.empty() && own.back().get() == object.engine().components().back())
        if (auto* newest = dynamic_cast<MeshPieces*>(own.back().get()); newest && newest->IsAlive()) return *newest;
    return *object.AddComponent<MeshPieces>();
}

void ParticleEffect::Play() {
    m_playing = true;
    m_emitDebt = 0;
    Emit(burstCount);
}

void ParticleEffect::Emit(int count) {
    Application& app = engine().application();
    const Vector3 origin = transform().position();
    for (int i = 0; i < count; ++i) {
        const float angle = app.RandomValue() * 6.2831853f;
        const float lift = 0.6f + 0.8f * app.RandomValue();
        const float spread = 0.4f + 0.6f * app.RandomValue();
        Particle p;
        p.position = origin;
        p.velocity = Vector3{std::cos(angle) * spread, lift, std::sin(angle) * spread} * speed;
        p.lifetime = lifetime * (0.7f + 0.6f * app.RandomValue());
        p.size = startSize * (0.6f + 0.8f * app.RandomValue());
        p.color = startColor;
        m_particles.push_back(p);
    }
}

void ParticleEffect::Update() {
    const float dt = static_cast<float>(engine().time().deltaTime());
    for (auto& p : m_particles) {
        p.age += dt;
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
        p.color = Color::Lerp(startColor, endColor, Clamp01(p.age / std::max(p.lifetime, 1e-3f)));
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (m_playing && loop && emissionRate > 0) {
        m_emitDebt += emissionRate * dt;
        int due = static_cast<int>(m_emitDebt);
        m_emitDebt -= static_cast<float>(due);
        Emit(due);
    } else if (m_playing && !loop && m_particles.empty()) {
        m_playing = false;
    }
}

}  // namespace platform
