#pragma once
// TovUIColorPick: the palette's colour picker window, fourteen colours.
// Opening it stores what a pick should do (replacing any earlier opening);
// a pick runs that with its colour and closes the window. Closing, with or
// without a pick, also closes the palette's variation rows.
#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "units/UnitTypes.h"

class TovUIUnitSelect;

class TovUIColorPick : public platform::Component {
public:
    using SetColorCallback = std::function<void(eUnitColor)>;

    platform::Ref<TovUIUnitSelect> m_UnitSelectUI;
    SetColorCallback SetColorCallback_;

    void OpenSelf(SetColorCallback setColor);
    void CloseSelf();
    bool IsOpen() const;

    void OnClickTransparent() { Pick(eUnitColor::Transparent); }
    void OnClickRed() { Pick(eUnitColor::Red); }
    void OnClickOrange() { Pick(eUnitColor::Orange); }
    void OnClickYellow() { Pick(eUnitColor::Yellow); }
    void OnClickLime() { Pick(eUnitColor::Lime); }
    void OnClickGreen() { Pick(eUnitColor::Green); }
    void OnClickEmerald() { Pick(eUnitColor::Emerald); }
    void OnClickBlue() { Pick(eUnitColor::Blue); }
    void OnClickMarine() { Pick(eUnitColor::Marine); }
    void OnClickPurple() { Pick(eUnitColor::Purple); }
    void OnClickMagenta() { Pick(eUnitColor::Magenta); }
    void OnClickWhite() { Pick(eUnitColor::White); }
    void OnClickGray() { Pick(eUnitColor::Gray); }
    void OnClickBlack() { Pick(eUnitColor::Black); }

private:
    void Pick(eUnitColor color);
};
