/*
 * Passes editor-wide state changes on to the panels, grid, input and command bar, skipping each
 * reference that is not set.
 */
#include "editor/TovEditorManager.h"

#include "editor/TovInput_Select.h"
#include "editor/TovTopUI.h"
#include "grid/TovGrid.h"
#include "input/TovInput_InGame.h"
#include "input/TovUserInput.h"

void TovEditorManager::ActiveUI(bool isShow) {
    // The flag records the request even when no panel is set.
    m_isUIActive = isShow;
    for (TovUIFolding* panel : {TopUIFold.get(), LeftUIFold.get(), RightUIFold.get(), BottomUIFold.get()})
        if (panel) panel->gameObject().SetActive(isShow);
}

void TovEditorManager::SetInitState() {
    for (TovUIFolding* panel : {TopUIFold.get(), LeftUIFold.get(), RightUIFold.get()})
        if (panel) panel->Fold(eUIFolidingState::ShowOut);
    if (BottomUIFold) BottomUIFold->Fold(eUIFolidingState::FoldingIn);
    if (Grid) Grid->ShowPickingPlane(true);
    // Panels and grid are already set up here; only the input reset needs UserInput.
    if (!UserInput) return;
    if (UserInput->InputInGame) UserInput->InputInGame->Reset();
    UserInput->NowInputMode = eInputMode::eCreateUnit;
    if (UserInput->InputSelect) UserInput->InputSelect->UnSelectAll();
}

// Must run before RestoreBoardAfterPlay, which relies on the status stored here.
void TovEditorManager::KeepBoardForPlay() {
    if (TopUI) TopUI->AddStatusToHistory();
}

void TovEditorManager::RestoreBoardAfterPlay() {
    if (TopUI) TopUI->RestoreNowStatus();
}
