#include "editor/TovUIColorPick.h"

#include "editor/TovUIUnitSelect.h"
#include "platform/GameObject.h"

void TovUIColorPick::OpenSelf(SetColorCallback setColor) {
    SetColorCallback_ = std::move(setColor);
    gameObject().SetActive(true);
}

void TovUIColorPick::CloseSelf() {
    if (m_UnitSelectUI) m_UnitSelectUI->CloseAllVariations();
    gameObject().SetActive(false);
}

bool TovUIColorPick::IsOpen() const { return gameObject().activeSelf(); }

void TovUIColorPick::Pick(eUnitColor color) {
    // Kept across the call: the callback may open the picker again with another.
    const SetColorCallback callback = SetColorCallback_;
    if (callback) callback(color);
    CloseSelf();
}
