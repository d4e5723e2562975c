#include "grid/TovBlendingTile.h"

#include "platform/Renderers.h"
#include "units/TovUnitMaterialManager_Texture.h"

std::array<std::shared_ptr<platform::Material>, kUnitColorCount> TovBlendingTile::MaterialByColor;

void TovBlendingTile::Awake() {
    RendererForObject = GetComponent<platform::MeshRenderer>();
    if (!OriginalMaterial && RendererForObject) OriginalMaterial = RendererForObject->sharedMaterial;
}

int TovBlendingTile::SlotOf(eUnitDirection direction) {
    return SideSlot(direction);
}

void TovBlendingTile::ResetColorInfo() {
    Color = eUnitColor::None;
    IsBlocked = false;
    IsColorizeAndBlock = false;
    ReflectDir = eUnitDirection::None;
    SetColor(eUnitColor::None);
    static constexpr eUnitDirection kSlotDirections[] = {eUnitDirection::Top, eUnitDirection::Left,
                                                         eUnitDirection::Right, eUnitDirection::Bottom};
    for (int i = 0; i < 4; ++i) {
        EffectedColors[i].Direction = kSlotDirections[i];
        EffectedColors[i].Color = eUnitColor::None;
    }
}

void TovBlendingTile::SetColor(eUnitColor color) {
    Color = color;
    if (!RendererForObject) return;
    RendererForObject->SetSharedMaterial(GetMaterial(color));
    RendererForObject->SetEnabled(color != eUnitColor::White);
}

std::shared_ptr<platform::Material> TovBlendingTile::GetMaterial(eUnitColor color) {
    const int index = static_cast<int>(color);
    if (index < 0 || index >= kUnitColorCount) return OriginalMaterial;
    auto& entry = MaterialByColor[static_cast<size_t>(index)];
    if (!entry) {
        entry = OriginalMaterial ? OriginalMaterial->Clone() : std::make_shared<platform::Material>();
        entry->mainColor = TovUnitMaterialManager_Texture::ConvertEnumToColor(color);
        if (color == eUnitColor::None) entry->blend = platform::BlendMode::Transparent;
    }
    return entry;
}

void TovBlendingTile::SetColorAndDirection(eUnitColor color, eUnitDirection direction) {
    for (auto& slot : EffectedColors)
        if (slot.Direction == direction) slot.Color = color;
}
