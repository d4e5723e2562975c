#pragma once
// The colour-indexed material tables of the units and the display colour of
// every eUnitColor. Materials get their colours only through this table:
// MakeTintedTable builds a table from one untinted material.
#include <array>
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Mesh.h"
#include "units/UnitTypes.h"

namespace platform { class GameObject; }

class TovUnitMaterialManager_Texture : public platform::Component {
public:
    using MaterialPtr = std::shared_ptr<platform::Material>;
    using MaterialTable = std::array<MaterialPtr, kUnitColorCount>;

    static inline TovUnitMaterialManager_Texture* Instance = nullptr;

    MaterialTable MainMaterials;  // body material of each colour
    MaterialTable SubMaterial;    // gradient material (target quadrants)
    MaterialTable GradientMain;   // gradient centre material (target centre)
    MaterialPtr DisableMaterial;  // assigned in the scene; applied by no operation

    static platform::Color ConvertEnumToColor(eUnitColor color);

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    // Table lookups; nullptr for a value outside 0 to 15 or an empty entry.
    const MaterialPtr& GetMaterial(eUnitColor color) const;
    const MaterialPtr& GetMaterial_Gradient(eUnitColor color) const;
    const MaterialPtr& GetMaterial_GradientMain(eUnitColor color) const;

    // One copy of `base` per colour, its main colour the display colour.
    static MaterialTable MakeTintedTable(const platform::Material& base);

    // Give the object's own renderer the main / gradient / gradient-main
    // material of `color`. Does nothing without an object, a renderer on it,
    // a manager instance or a material for that colour.
    static void SetMainMaterialToObject(platform::GameObject* object, eUnitColor color);
    static void SetGradientMaterialToObject(platform::GameObject* object, eUnitColor color);
    static void SetGradientMainMaterialToObject(platform::GameObject* object, eUnitColor color);
};
