#include "content/ClearEffect.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Primitives.h"
#include "platform/Renderers.h"
#include "platform/TexturePainting.h"
#include "ui/TovScreenEffect.h"

namespace content {
namespace {

// Between the board and the background plane (which sits at 200).
constexpr float kSurfaceDistance = 150;
// Wide enough for any in-game view a stage may store.
constexpr float kSurfaceSize = 44;

struct GlowLook {
    const char* name;
    platform::Color tint;
    int rays;
};

constexpr int kGlowSize = 256;

// A soft burst of light: bright in the middle, rays fading outwards.
std::vector<uint8_t> PaintGlow(platform::Color tint, int rays) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kGlowSize) * kGlowSize * 4);
    for (int y = 0; y < kGlowSize; ++y) {
        for (int x = 0; x < kGlowSize; ++x) {
            const float u = (x + 0.5f) / kGlowSize - 0.5f, v = (y + 0.5f) / kGlowSize - 0.5f;
            const float r = std::sqrt(u * u + v * v) * 2;
            const float angle = std::atan2(v, u);
            const float core = std::exp(-r * r * 9);
            const float fade = std::exp(-r * 2.5f);
            const float burst = std::max(0.f, std::cos(angle * rays)) * fade * 0.45f;
            const float light = std::clamp(core + burst, 0.f, 1.f);
            const float c[4] = {tint.r + (1 - tint.r) * core, tint.g + (1 - tint.g) * core,
                                tint.b + (1 - tint.b) * core, light};
            for (int k = 0; k < 4; ++k)
                rgba[(static_cast<size_t>(y) * kGlowSize + x) * 4 + k] =
                    static_cast<uint8_t>(std::clamp(c[k], 0.f, 1.f) * 255.f + 0.5f);
        }
    }
    return rgba;
}

// The glows stay unseen until a clear, so they are painted on workers
// rather than before the first frame.
std::vector<std::shared_ptr<platform::Material>> GlowMaterials(const std::vector<GlowLook>& looks) {
    std::vector<std::shared_ptr<platform::Material>> materials;
    for (const GlowLook& look : looks) {
        auto texture = std::make_shared<platform::Texture>();
        texture->name = look.name;
        texture->width = texture->height = kGlowSize;
        texture->repeat = false;
        platform::PaintLater(*texture, [tint = look.tint, rays = look.rays] { return PaintGlow(tint, rays); });
        auto m = std::make_shared<platform::Material>();
        m->name = look.name;
        m->mainTexture = std::move(texture);
        m->mainColor = {1, 1, 1, 0};  // invisible until a clear fades it in
        m->unlit = true;
        m->blend = platform::BlendMode::Transparent;
        materials.push_back(std::move(m));
    }
    return materials;
}

}  // namespace

TovScreenEffect* BuildClearEffect(platform::Engine& engine, platform::GameObject* cameraObject) {
    platform::GameObject* surface = engine.CreateObject("ClearEffectSurface", cameraObject);
    surface->transform().localPosition = {0, 0, kSurfaceDistance};
    surface->transform().localScale = {kSurfaceSize, kSurfaceSize, 1};
    auto* renderer = surface->AddComponent<platform::MeshRenderer>();
    renderer->mesh = platform::Primitives::Quad();

    auto* effect = engine.CreateObject("ScreenEffect")->AddComponent<TovScreenEffect>();
    effect->BGObject = surface;
    // A clear draws from all but the last; the last is the resting surface's look.
    effect->BGMaterials = GlowMaterials({{"ClearGlow_Gold", {1.0f, 0.82f, 0.42f, 1}, 8},
                                         {"ClearGlow_Rose", {1.0f, 0.62f, 0.74f, 1}, 12},
                                         {"ClearGlow_Rest", {0.75f, 0.86f, 1.0f, 1}, 6}});
    effect->BGMaterialForAlpha = effect->BGMaterials.back();
    renderer->SetSharedMaterial(effect->BGMaterialForAlpha);
    return effect;
}

}  // namespace content
