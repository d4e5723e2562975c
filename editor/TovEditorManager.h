#pragma once
// editor/: the level editor — placement, selection and clipboard, the
// command bar with its shortcuts, undo, the unit palette, the file browser
// and the sliding side panels.
// May include: platform/, units/, grid/, rules/, camera/, stagedata/,
// input/, ui/, app/TovDebug.h, app/BuildPlatform.h.
//
// TovEditorManager: shows or hides the editor's panels and puts the editor
// into its initial state.
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

class TovGrid;

class TovEditorManager : public platform::Component {
public:
    platform::Ref<TovGrid> Grid;
    // The four side panels (top, left, right, bottom).
    std::vector<platform::Ref<platform::GameObject>> Panels;

    void ActiveUI(bool isShow);
    void SetInitState();
    bool IsUIActive() const { return m_isUIActive; }

private:
    bool m_isUIActive = false;
};
