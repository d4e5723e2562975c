/*
 * Turns clicks on the palette into the description of the next unit to place. Start hooks each
 * button to ButtonMessage, which hands the chosen unit to the create input and may open the colour
 * picker. The toggles and ray-colour picks write straight into the static NowCreateUnitInfo, and
 * Update reads that same record back to light the buttons, so the palette keeps no separate
 * selection of its own.
 */
#include "editor/TovUIUnitSelect.h"

#include "editor/TovInput_Create.h"
#include "editor/TovTopUI.h"
#include "editor/TovUIColorPick.h"
#include "editor/TovUIUnitSelectInfo.h"
#include "platform/Engine.h"
#include "ui/TovUIButtonColorSet.h"
#include "ui/TovUIScreenButton.h"
#include "units/TovUnitManager.h"
#include "units/TovUnitMaterialManager_Texture.h"

// Only these two kinds keep the block size from the size fields; choosing another one resets it to
// one.
bool TovUIUnitSelect::CanCreateBySize(eUnitType unitType) {
    return unitType == eUnitType::ColorSpread || unitType == eUnitType::Colorable;
}

bool TovUIUnitSelect::CanColorSelect(eUnitType unitType) {
    // Relies on the order of the enum: each kind numbered above Disabled takes a colour, so where
    // a new kind is inserted decides whether the picker opens for it.
    return static_cast<int32_t>(unitType) > static_cast<int32_t>(eUnitType::Disabled);
}

void TovUIUnitSelect::Start() {
    for (auto& button : m_Buttons) {
        if (!button) continue;
        auto* screenButton = button->GetComponent<TovUIScreenButton>();
        if (!screenButton) continue;
        (void)screenButton->widget();  // a hidden variation has not woken yet
        if (!screenButton->Button) continue;
        // The listener holds Refs to the palette and the button and tests both at the click, so it
        // does nothing once either is empty.
        screenButton->Button->onPointerClick.AddListener(
            [self = platform::Ref<TovUIUnitSelect>(this), object = button](int mouseButton) {
                if (self && object) self->ButtonMessage(*object, mouseButton);
            });
    }
    if (m_InputCreate) m_InputCreate->m_UnitSelectUI = this;
}

void TovUIUnitSelect::Update() {
    const eUnitType now = TovInput_Create::NowCreateUnitInfo.UnitType;
    const eUnitDirection nowDirection = TovInput_Create::NowCreateUnitInfo.UnitDirection;
    for (auto& button : m_Buttons) {
        // Hidden buttons are skipped; a variation row gets its swatches and lighting on the first
        // Update after it is shown.
        if (!button || !button->activeInHierarchy()) continue;
        auto* info = button->GetComponent<TovUIUnitSelectInfo>();
        auto* screenButton = button->GetComponent<TovUIScreenButton>();
        if (!info) continue;
        const eUnitType kind = info->UnitInfo.UnitType;
        if (info->Swatch) {
            // A kind without a colour yet shows a dim ring, a wall its own grey.
            const eUnitColor colour = CanColorSelect(kind) ? TovUnitManager::GetUnitSelectedColor(kind) : eUnitColor::Gray;
            info->Swatch->color = colour == eUnitColor::None ? platform::Color{1, 1, 1, 0.18f}
                                                              : TovUnitMaterialManager_Texture::ConvertEnumToColor(colour);
        }
        // A button with variations is lit by kind alone, so it stays lit whichever direction is
        // chosen. One without variations must also match the direction, unless its own direction
        // is None, which fits them all.
        if (screenButton && screenButton->Button && info->m_Variations.size() != 0) {
            screenButton->Button->colors = kind == now ? ChosenColors : OtherColors;
        } else if (screenButton && screenButton->Button) {
            // A variation is lit when it is the kind and direction about to be placed.
            const bool chosen = kind == now && (info->UnitInfo.UnitDirection == nowDirection ||
                                                info->UnitInfo.UnitDirection == eUnitDirection::None);
            screenButton->Button->colors = chosen ? ChosenColors : OtherColors;
        }
    }
}

void TovUIUnitSelect::ButtonMessage(platform::GameObject& button, int mouseButton) {
    engine().log().Info("TovUIUnitSelect::ButtonMessage()\n" + button.name);
    auto* info = button.GetComponent<TovUIUnitSelectInfo>();
    if (!info) {
        engine().log().Error("Selected UI  is not TovUIUnitSelectInfo\n");
        return;
    }
    if (mouseButton == 0) {
        const TovUnitInfo& unit = info->UnitInfo;
        SetupUI_BySelectInfo(unit);
        if (m_InputCreate) m_InputCreate->SelectUnit(unit);
        engine().log().Info(std::string("SelectUnit\n Type : ") + UnitTypeName(unit.UnitType) +
                            " / Direction : " + UnitDirectionName(unit.UnitDirection));
        if (!CanCreateBySize(unit.UnitType) && m_TopUI) m_TopUI->SetCreateSizeToOne();
        if (CanColorSelect(unit.UnitType) && m_ColorPickWindow)
            m_ColorPickWindow->OpenSelf([](eUnitColor color) { TovUnitManager::SetUnitColor(color); });
    } else if (mouseButton == 1) {
        // A right click only opens the row; the unit to create, the block size and the picker stay
        // untouched.
        info->OpenVariations();
    }
}

void TovUIUnitSelect::SetupUI_BySelectInfo(const TovUnitInfo& unitInfo) {
    // The toggles' own handlers then write the flags into the unit to create.
    if (MovableCheck) MovableCheck->SetIsOn(unitInfo.IsMovable);
    if (RotatableCheck) RotatableCheck->SetIsOn(unitInfo.IsRotatable);
}

// Must not close the picker in turn: the picker's CloseSelf calls this, so the two would call each
// other endlessly.
void TovUIUnitSelect::CloseAllVariations() {
    for (auto& button : m_Buttons)
        if (button)
            if (auto* info = button->GetComponent<TovUIUnitSelectInfo>()) info->CloseVariations();
}

void TovUIUnitSelect::CloseColorPickWindow() {
    if (m_ColorPickWindow) m_ColorPickWindow->CloseSelf();
}

void TovUIUnitSelect::OnClickMovableCheck() {
    // Copies the toggle's state instead of flipping the flag, so a repeated notification changes
    // nothing.
    if (MovableCheck) TovInput_Create::NowCreateUnitInfo.IsMovable = MovableCheck->isOn();
}

void TovUIUnitSelect::OnClickRotatableCheck() {
    if (RotatableCheck) TovInput_Create::NowCreateUnitInfo.IsRotatable = RotatableCheck->isOn();
}

void TovUIUnitSelect::OnRayDirCheck(int slot, const platform::Ref<platform::UiToggle>& toggle, eUnitDirection on) {
    if (!toggle) return;
    // Each toggle owns one slot and its fixed direction: the second writes Left into slot 1 when
    // on and None when off, leaving the other three alone.
    TovInput_Create::NowCreateUnitInfo.RayDirs[slot] = toggle->isOn() ? on : eUnitDirection::None;
}

void TovUIUnitSelect::OnClickRayDir1Check() { OnRayDirCheck(0, RayDir1Check, eUnitDirection::Top); }
void TovUIUnitSelect::OnClickRayDir2Check() { OnRayDirCheck(1, RayDir2Check, eUnitDirection::Left); }
void TovUIUnitSelect::OnClickRayDir3Check() { OnRayDirCheck(2, RayDir3Check, eUnitDirection::Right); }
void TovUIUnitSelect::OnClickRayDir4Check() { OnRayDirCheck(3, RayDir4Check, eUnitDirection::Bottom); }

TovUIButtonColorSet* TovUIUnitSelect::RayColorButton(int slot) const {
    // The slot indexes this array unchecked and must be 0 to 3, in the same order as
    // MultipleColors.
    const platform::Ref<TovUIButtonColorSet> buttons[] = {RayColor1, RayColor2, RayColor3, RayColor4};
    return buttons[slot].get();
}

void TovUIUnitSelect::OnColorPick(int slot) {
    if (!m_ColorPickWindow) return;
    // The slot is captured by value because the pick comes after this call has returned. The
    // colour goes into the static record even if the palette is gone by then; only repainting the
    // button needs the palette.
    m_ColorPickWindow->OpenSelf([self = platform::Ref<TovUIUnitSelect>(this), slot](eUnitColor color) {
        TovInput_Create::NowCreateUnitInfo.MultipleColors[slot] = color;
        if (!self) return;
        if (TovUIButtonColorSet* button = self->RayColorButton(slot))
            button->SetColors(TovUnitMaterialManager_Texture::ConvertEnumToColor(color));
    });
}
