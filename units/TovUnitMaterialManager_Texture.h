#pragma once
// The colour-indexed material tables of the units and the display colour of
// every eUnitColor. Materials get their colours only through this table.
#include "platform/Component.h"
#include "platform/Math.h"
#include "units/UnitTypes.h"

class TovUnitMaterialManager_Texture : public platform::Component {
public:
    static inline TovUnitMaterialManager_Texture* Instance = nullptr;

    static platform::Color ConvertEnumToColor(eUnitColor color);

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
