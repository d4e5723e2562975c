#pragma once
// One cell of the colour layer: the mixed colour on the cell, its blocking
// and mirror flags, and the last colour that arrived in each travel direction.
#include <array>
#include <memory>

#include "platform/Component.h"
#include "platform/Mesh.h"
#include "platform/Ref.h"
#include "units/TovPoint2D.h"
#include "units/UnitTypes.h"

namespace platform { class MeshRenderer; }

// One travel-direction slot of a tile.
struct TovBlendingInfo {
    eUnitColor Color = eUnitColor::None;
    eUnitDirection Direction = eUnitDirection::None;
    eUnitType UnitType = eUnitType::None;
};

class TovBlendingTile : public platform::Component {
public:
    // The flags first, where they fit in the space Component leaves at its
    // end: a board of ten thousand tiles takes a size class less.
    bool IsBlocked = false;
    bool IsColorizeAndBlock = false;

    // One tinted material per colour, made on first use and shared by all tiles.
    static std::array<std::shared_ptr<platform::Material>, kUnitColorCount> MaterialByColor;

    std::shared_ptr<platform::Material> OriginalMaterial;
    platform::Ref<platform::MeshRenderer> RendererForObject;
    TovPoint2D PosInGrid;
    eUnitColor Color = eUnitColor::None;
    eUnitDirection ReflectDir = eUnitDirection::None;
    // Slots 0..3 travel Top, Left, Right, Bottom.
    std::array<TovBlendingInfo, 4> EffectedColors;

    void Awake() override;

    void ResetColorInfo();
    void SetColor(eUnitColor color);
    std::shared_ptr<platform::Material> GetMaterial(eUnitColor color);
    void SetColorAndDirection(eUnitColor color, eUnitDirection direction);

    // Slot index of a travel direction, or -1 for any other value.
    static int SlotOf(eUnitDirection direction);
};
