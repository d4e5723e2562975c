#pragma once
// TovUIUnitSelect: the unit palette, the editor panel from which the author
// chooses what placement creates: one button per kind and variant (a left
// click chooses it and, for kinds that take a colour, opens the colour
// picker for that kind; a right click opens its variation row), movable and
// rotatable toggles, four ray-direction toggles and four ray-colour
// buttons. Everything it chooses goes into TovInput_Create's
// NowCreateUnitInfo or into the unit factory's colour per kind, and carries
// over when another kind is chosen.
#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/UiButton.h"
#include "platform/UiToggle.h"
#include "units/TovUnitInfo.h"
#include "units/UnitTypes.h"

class TovInput_Create;
class TovTopUI;
class TovUIButtonColorSet;
class TovUIColorPick;

class TovUIUnitSelect : public platform::Component {
public:
    platform::Ref<TovInput_Create> m_InputCreate;
    platform::Ref<TovUIColorPick> m_ColorPickWindow;
    platform::Ref<TovTopUI> m_TopUI;
    // The unit buttons (variations included), each carrying a TovUIUnitSelectInfo.
    std::vector<platform::Ref<platform::GameObject>> m_Buttons;
    platform::Ref<platform::UiToggle> MovableCheck, RotatableCheck;
    platform::Ref<platform::UiToggle> RayDir1Check, RayDir2Check, RayDir3Check, RayDir4Check;
    platform::Ref<TovUIButtonColorSet> RayColor1, RayColor2, RayColor3, RayColor4;

    static bool CanCreateBySize(eUnitType unitType);
    static bool CanColorSelect(eUnitType unitType);

    void Start() override;
    // Keeps every unit button's swatch in its kind's colour and lights the chosen kind.
    void Update() override;

    // mouseButton: 0 left, 1 right, 2 middle; -1 for a touch.
    void ButtonMessage(platform::GameObject& button, int mouseButton);
    void SetupUI_BySelectInfo(const TovUnitInfo& unitInfo);
    void CloseAllVariations();
    void CloseColorPickWindow();
    void OnClickMovableCheck();
    void OnClickRotatableCheck();
    void OnClickRayDir1Check();
    void OnClickRayDir2Check();
    void OnClickRayDir3Check();
    void OnClickRayDir4Check();
    void OnColorPick1() { OnColorPick(0); }
    void OnColorPick2() { OnColorPick(1); }
    void OnColorPick3() { OnColorPick(2); }
    void OnColorPick4() { OnColorPick(3); }

    // Look of the buttons: the chosen kind's colours and the others'.
    platform::UiStateColors ChosenColors, OtherColors;

private:
    void OnColorPick(int slot);
    void OnRayDirCheck(int slot, const platform::Ref<platform::UiToggle>& toggle, eUnitDirection on);
    TovUIButtonColorSet* RayColorButton(int slot) const;
};
