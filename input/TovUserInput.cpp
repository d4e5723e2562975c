/*
 * Keeps one current mode and, on frames when the pointer is off the UI, runs the checks that
 * belong to it. Awake has to find the handlers first; one that is missing is skipped, so its mode
 * does nothing. SetInputMode and ChangeInputMode drop the editor selection as they switch, while
 * Block leaves it alone.
 */
#include "input/TovUserInput.h"

#include "editor/TovInput_Create.h"
#include "editor/TovInput_Select.h"
#include "input/TovInput_InGame.h"
#include "platform/Engine.h"
#include "platform/UiRoot.h"

const char* InputModeName(eInputMode mode) {
    switch (mode) {
        case eInputMode::eCreateUnit: return "eCreateUnit";
        case eInputMode::eSelectUnit: return "eSelectUnit";
        case eInputMode::eBlocked: return "eBlocked";
        case eInputMode::eInGame: return "eInGame";
        case eInputMode::eMax: return "eMax";
    }
    return "Unknown";
}

void TovUserInput::Awake() {
    NowInputMode = eInputMode::eCreateUnit;
    InputCreate = GetComponent<TovInput_Create>();
    InputSelect = GetComponent<TovInput_Select>();
    InputInGame = GetComponent<TovInput_InGame>();
    if (InputCreate) InputCreate->UserInput = this;
    if (InputSelect) InputSelect->UserInput = this;
    if (InputInGame) InputInGame->UserInput = this;
}

void TovUserInput::Update() {
    const platform::Vector3 mouse = engine().input().mousePosition();
    if (engine().ui().RaycastAt({mouse.x, mouse.y})) return;  // the menus own the pointer
    switch (NowInputMode) {
        case eInputMode::eCreateUnit:
            if (InputSelect) InputSelect->CheckMousePosIn3D();
            if (InputCreate) InputCreate->CheckLeftClick();
            break;
        case eInputMode::eSelectUnit:
            if (InputSelect) {
                InputSelect->CheckMousePosIn3D();
                InputSelect->CheckObjectPicking_Select();
                InputSelect->CheckObjectPicking_Focus();
            }
            break;
        case eInputMode::eInGame:
            if (InputInGame) InputInGame->Check_UnitPicking();
            break;
        // eBlocked has no case of its own and lands here, which is all that stops the handlers
        // during a block.
        default:
            break;
    }
}

// PrevInputMode stays as it was, so a mode set during a block lasts only until Block(false) brings
// the saved one back.
void TovUserInput::SetInputMode(eInputMode mode) {
    NowInputMode = mode;
    if (InputSelect) InputSelect->UnSelectAll();
}

// From eInGame, Block(true) saves eInGame and Block(false) restores it, leaving eCreateUnit as the
// saved mode. A further Block(false) without a block before it therefore switches to eCreateUnit.
void TovUserInput::Block(bool isBlocked) {
    if (isBlocked) {
        PrevInputMode = NowInputMode;
        NowInputMode = eInputMode::eBlocked;
    } else {
        NowInputMode = PrevInputMode;
        PrevInputMode = eInputMode::eCreateUnit;
    }
}

void TovUserInput::ResetUserInput() {
    if (InputInGame) InputInGame->Reset();
}

void TovUserInput::StartPlay() {
    ResetUserInput();
    SetInputMode(eInputMode::eInGame);
}

void TovUserInput::ChangeInputMode() {
    const int next = static_cast<int>(NowInputMode) + 1;
    // From eInGame (3) next is 4, above the last usable mode, so it wraps to eCreateUnit and eMax
    // is never entered.
    NowInputMode = next > static_cast<int>(eInputMode::eInGame) ? eInputMode::eCreateUnit : static_cast<eInputMode>(next);
    if (InputSelect) InputSelect->UnSelectAll();
}

void TovUserInput::SetCreateSize(int x, int y) {
    if (!InputCreate) return;
    InputCreate->m_SizeX = x;
    InputCreate->m_SizeY = y;
}

void TovUserInput::RemoveSelectedObjects() {
    if (NowInputMode == eInputMode::eSelectUnit && InputSelect) InputSelect->RemoveSelectedObjects();
}

void TovUserInput::RotateSelectedObject() {
    if (NowInputMode == eInputMode::eSelectUnit && InputSelect) InputSelect->RotateSelectedObject();
}

void TovUserInput::CutSelectedObject() {
    if (NowInputMode != eInputMode::eSelectUnit || !InputSelect) return;
    InputSelect->CopySelectedUnitsInfoToClipBoard();
    // Nothing is removed by this method itself; the flag only marks the clipboard's contents as
    // cut.
    InputSelect->m_IsCut = true;
}

void TovUserInput::CopySelectedObject() {
    if (NowInputMode != eInputMode::eSelectUnit || !InputSelect) return;
    InputSelect->CopySelectedUnitsInfoToClipBoard();
    // Clears what an earlier cut may have left, or this copy would still count as a cut.
    InputSelect->m_IsCut = false;
}

void TovUserInput::PasteSelectedObject() {
    if (NowInputMode == eInputMode::eSelectUnit && InputSelect) InputSelect->PasteUnitsFromClipBoard(InputSelect->m_CursorPos);
}

// Not tied to a mode, unlike the selection commands; without a placement handler the direction is
// dropped.
void TovUserInput::SaveDirection(eUnitType type, eUnitDirection direction) {
    if (InputCreate) InputCreate->SetDirection(type, direction);
}
