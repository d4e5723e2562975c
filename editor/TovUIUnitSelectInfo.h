#pragma once
// TovUIUnitSelectInfo: sits on each unit button of the palette and says
// what the button stands for (kind, direction, flags), with the button's
// row of variations (the same kind facing other ways), hidden until a
// right-click opens it.
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/UiSprite.h"
#include "units/TovUnitInfo.h"

class TovUIUnitSelectInfo : public platform::Component {
public:
    TovUnitInfo UnitInfo;
    std::vector<platform::Ref<platform::GameObject>> m_Variations;
    // The swatch on the button, painted in the colour its kind is created in.
    platform::Ref<platform::UiSprite> Swatch;

    void OpenVariations() { SetVariationsShown(true); }
    void CloseVariations() { SetVariationsShown(false); }

private:
    void SetVariationsShown(bool shown) {
        for (auto& variation : m_Variations)
            if (variation) variation->SetActive(shown);
    }
};
