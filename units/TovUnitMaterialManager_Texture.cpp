#include "units/TovUnitMaterialManager_Texture.h"

#include "platform/GameObject.h"
#include "platform/Renderers.h"

platform::Color TovUnitMaterialManager_Texture::ConvertEnumToColor(eUnitColor color) {
    switch (color) {
        case eUnitColor::None: return {0, 0, 0, 0};
        case eUnitColor::Red: return {1, 0.349f, 0.349f, 1};
        case eUnitColor::Orange: return {1, 0.647f, 0.38f, 1};
        case eUnitColor::Yellow: return {0.996f, 0.89f, 0.352f, 1};
        case eUnitColor::Lime: return {0.8f, 0.964f, 0.38f, 1};
        case eUnitColor::Green: return {0.454f, 0.937f, 0.482f, 1};
        case eUnitColor::Emerald: return {0.219f, 0.982f, 0.78f, 1};
        case eUnitColor::Blue: return {0, 0.807f, 0.996f, 1};
        case eUnitColor::Marine: return {0.25f, 0.34f, 0.77f, 1};
        case eUnitColor::Purple: return {0.804f, 0.482f, 1, 1};
        case eUnitColor::Magenta: return {0.98f, 0.43f, 0.98f, 1};
        case eUnitColor::Black: return {0.1f, 0.1f, 0.1f, 1};
        case eUnitColor::White: return {1, 1, 1, 1};
        case eUnitColor::Gray: return {0.5f, 0.5f, 0.5f, 1};
        default: return {0.3f, 0, 0, 1};  // Reserved, Transparent and unknown values
    }
}

namespace {

using MaterialPtr = TovUnitMaterialManager_Texture::MaterialPtr;
using MaterialTable = TovUnitMaterialManager_Texture::MaterialTable;

const MaterialPtr& Lookup(const MaterialTable& table, eUnitColor color) {
    static const MaterialPtr kNone;
    const int index = static_cast<int>(color);
    return index >= 0 && index < kUnitColorCount ? table[static_cast<size_t>(index)] : kNone;
}

void Apply(platform::GameObject* object, const MaterialPtr& (TovUnitMaterialManager_Texture::*get)(eUnitColor) const,
           eUnitColor color) {
    auto* manager = TovUnitMaterialManager_Texture::Instance;
    if (!object || !manager) return;
    auto* renderer = object->GetComponent<platform::MeshRenderer>();
    if (!renderer) return;
    if (const MaterialPtr& material = (manager->*get)(color)) renderer->SetSharedMaterial(material);
}

}  // namespace

const MaterialPtr& TovUnitMaterialManager_Texture::GetMaterial(eUnitColor color) const { return Lookup(MainMaterials, color); }

const MaterialPtr& TovUnitMaterialManager_Texture::GetMaterial_Gradient(eUnitColor color) const {
    return Lookup(SubMaterial, color);
}

const MaterialPtr& TovUnitMaterialManager_Texture::GetMaterial_GradientMain(eUnitColor color) const {
    return Lookup(GradientMain, color);
}

MaterialTable TovUnitMaterialManager_Texture::MakeTintedTable(const platform::Material& base) {
    MaterialTable table;
    for (int i = 0; i < kUnitColorCount; ++i) {
        auto material = base.Clone();
        material->mainColor = ConvertEnumToColor(static_cast<eUnitColor>(i));
        table[static_cast<size_t>(i)] = std::move(material);
    }
    return table;
}

void TovUnitMaterialManager_Texture::SetMainMaterialToObject(platform::GameObject* object, eUnitColor color) {
    Apply(object, &TovUnitMaterialManager_Texture::GetMaterial, color);
}

void TovUnitMaterialManager_Texture::SetGradientMaterialToObject(platform::GameObject* object, eUnitColor color) {
    Apply(object, &TovUnitMaterialManager_Texture::GetMaterial_Gradient, color);
}

void TovUnitMaterialManager_Texture::SetGradientMainMaterialToObject(platform::GameObject* object,
                                                                     eUnitColor color) {
    Apply(object, &TovUnitMaterialManager_Texture::GetMaterial_GradientMain, color);
}
