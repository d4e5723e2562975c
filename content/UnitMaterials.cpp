#include "content/UnitMaterials.h"

#include <map>
#include <tuple>

#include "content/Textures.h"
#include "content/UnitTextures.h"
#include "platform/Engine.h"
#include "units/TovUnitMaterialManager_Texture.h"

namespace content {
namespace {

MaterialPtr Make(const char* name, platform::Color color, std::shared_ptr<platform::Texture> texture = nullptr) {
    auto m = std::make_shared<platform::Material>();
    m->name = name;
    m->mainColor = color;
    m->mainTexture = std::move(texture);
    return m;
}

MaterialPtr Glowing(MaterialPtr m, float emission) {
    m->emission = {emission, emission, emission, 1};
    return m;
}

MaterialPtr Unlit(MaterialPtr m, platform::BlendMode blend) {
    m->unlit = true;
    m->blend = blend;
    return m;
}

MaterialPtr BuildLook(UnitLook look) {
    using platform::BlendMode;
    switch (look) {
        case UnitLook::Porcelain: return Glowing(Make("Porcelain", {0.95f, 0.94f, 0.91f}), 0.04f);
        case UnitLook::Emblem: return Glowing(Make("Emblem", {1, 1, 1}), 0.22f);
        case UnitLook::Stone: return Make("Stone", {0.8f, 0.8f, 0.82f}, StoneTexture());
        case UnitLook::Slate: return Make("Slate", {0.38f, 0.4f, 0.47f});
        case UnitLook::Bolt: return Glowing(Make("Bolt", {0.66f, 0.68f, 0.74f}), 0.05f);
        case UnitLook::Shadow:
            return Unlit(Make("Shadow", {0.05f, 0.04f, 0.08f, 0.42f}, SoftShadowTexture()), BlendMode::Transparent);
        case UnitLook::Ghost: return Unlit(Make("Ghost", {1, 0.95f, 0.7f, 0.8f}, FrameTexture()), BlendMode::Additive);
        case UnitLook::Glass: return Glowing(Make("Glass", {0.92f, 0.97f, 1}, MirrorTexture()), 0.45f);
        case UnitLook::Chrome: return Glowing(Make("Chrome", {0.8f, 0.83f, 0.9f}), 0.06f);
        case UnitLook::Rainbow: return Glowing(Make("Rainbow", {1, 1, 1}, RainbowTexture()), 0.08f);
        case UnitLook::Lens: return Make("Lens", {0.72f, 0.74f, 0.79f});
        case UnitLook::Frame: return Unlit(Make("Frame", {1, 1, 1, 0.85f}, FrameTexture()), BlendMode::Transparent);
        case UnitLook::Soil: return Make("Soil", {0.5f, 0.38f, 0.3f});
        case UnitLook::TurnArrows:
            return Unlit(Make("TurnArrows", {1, 1, 1, 0.92f}, TurnArrowsTexture()), BlendMode::Transparent);
        case UnitLook::Pot: return Glowing(Make("Pot", {0.93f, 0.89f, 0.82f}), 0.03f);
        case UnitLook::Turntable: return Make("Turntable", {0.24f, 0.27f, 0.38f});
        case UnitLook::Crystal: return Glowing(Make("Crystal", {0.36f, 0.62f, 0.84f}), 0.1f);
    }
    return Make("Unknown", {1, 1, 1});
}

}  // namespace

MaterialPtr UnitBodyBaseMaterial() {
    static MaterialPtr m = Glowing(Make("UnitBody", {1, 1, 1}), 0.05f);
    return m;
}

MaterialPtr UnitGradientBaseMaterial() {
    static MaterialPtr m = Unlit(Make("UnitQuadrant", {1, 1, 1}, QuadrantTexture()), platform::BlendMode::Transparent);
    return m;
}

MaterialPtr UnitGradientMainBaseMaterial() {
    static MaterialPtr m =
        Unlit(Make("UnitCentre", {1, 1, 1}, RadialGlowTexture()), platform::BlendMode::Transparent);
    return m;
}

void FillUnitMaterialTables(TovUnitMaterialManager_Texture& manager) {
    manager.MainMaterials = TovUnitMaterialManager_Texture::MakeTintedTable(*UnitBodyBaseMaterial());
    manager.SubMaterial = TovUnitMaterialManager_Texture::MakeTintedTable(*UnitGradientBaseMaterial());
    manager.GradientMain = TovUnitMaterialManager_Texture::MakeTintedTable(*UnitGradientMainBaseMaterial());
    manager.DisableMaterial = LookMaterial(UnitLook::Stone);
}

TovUnitMaterialManager_Texture* CreateUnitMaterialManager(platform::Engine& engine, platform::GameObject* parent) {
    platform::GameObject* object = engine.CreateObject("UnitMaterialManager", parent);
    auto* manager = object->AddComponent<TovUnitMaterialManager_Texture>();
    FillUnitMaterialTables(*manager);
    return manager;
}

MaterialPtr LookMaterial(UnitLook look) {
    static std::map<UnitLook, MaterialPtr> made;
    MaterialPtr& m = made[look];
    if (!m) m = BuildLook(look);
    return m;
}

MaterialPtr PaletteMaterial(eUnitColor color, float shade, float lift, float glow) {
    static std::map<std::tuple<int, float, float, float>, MaterialPtr> made;
    MaterialPtr& m = made[{static_cast<int>(color), shade, lift, glow}];
    if (m) return m;
    const platform::Color c = TovUnitMaterialManager_Texture::ConvertEnumToColor(color);
    auto tone = [&](float channel) { return platform::Lerp(channel * shade, 1.0f, lift); };
    m = Glowing(Make("Palette", {tone(c.r), tone(c.g), tone(c.b), 1}), 0.06f);
    if (glow > 0)
        m->emission = {tone(c.r) * glow + 0.03f, tone(c.g) * glow + 0.03f, tone(c.b) * glow + 0.03f, 1};
    return m;
}

}  // namespace content
