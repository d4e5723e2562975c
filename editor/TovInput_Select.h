#pragma once
// TovInput_Select: the editor's selection handler, one of the three pointer
// handlers the input mode switch (TovUserInput) drives. This file holds what
// the switch and the game flow call: the selection with UnSelectAll, the
// cursor cell and the cut flag. Picking, the clipboard and the selection
// commands come with the editor's selection input; until then their entry
// points leave the board alone.
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "units/TovPoint2D.h"
#include "units/TovUnit.h"

class TovUserInput;

class TovInput_Select : public platform::Component {
public:
    platform::Ref<TovUserInput> UserInput;
    std::vector<platform::Ref<TovUnit>> m_SelectedUnits;
    TovPoint2D m_CursorPos;
    bool m_IsCut = false;

    // Drops the selection: every selected unit that still lives is told so.
    void UnSelectAll() {
        for (auto& unit : m_SelectedUnits)
            if (unit) unit->SetSelected_Editor(false);
        m_SelectedUnits.clear();
    }

    // Per frame in the editor modes.
    void CheckMousePosIn3D() {}
    void CheckObjectPicking_Select() {}
    void CheckObjectPicking_Focus() {}

    // Selection commands, forwarded by the switch in the selection mode only.
    void RemoveSelectedObjects() {}
    void RotateSelectedObject() {}
    void CopySelectedUnitsInfoToClipBoard() {}
    void PasteUnitsFromClipBoard(TovPoint2D /*pos*/) {}
};
