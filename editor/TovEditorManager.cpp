#include "editor/TovEditorManager.h"

#include "grid/TovGrid.h"

void TovEditorManager::ActiveUI(bool isShow) {
    m_isUIActive = isShow;
    for (auto& panel : Panels)
        if (panel) panel->SetActive(isShow);
}

void TovEditorManager::SetInitState() {
    if (Grid) Grid->ShowPickingPlane(true);
}
