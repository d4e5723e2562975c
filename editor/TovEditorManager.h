#pragma once
// editor/: the level editor — placement, selection and clipboard, the
// command bar with its shortcuts, undo, the unit palette, the file browser
// and the sliding side panels.
// May include: platform/, units/, grid/, rules/, camera/, stagedata/,
// input/, ui/, app/TovDebug.h, app/BuildPlatform.h.
//
// TovEditorManager: shows or hides the editor's four side panels with the
// editor and puts the editor into its initial state when it is entered:
// the command bar, palette and environment panel out, the status bar in,
// the grid shown, play input reset, create mode with nothing selected.
#include "editor/TovUIFolding.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

class TovGrid;
class TovTopUI;
class TovUserInput;

class TovEditorManager : public platform::Component {
public:
    platform::Ref<TovGrid> Grid;
    platform::Ref<TovUserInput> UserInput;
    platform::Ref<TovUIFolding> TopUIFold;
    platform::Ref<TovUIFolding> LeftUIFold;
    platform::Ref<TovUIFolding> RightUIFold;
    platform::Ref<TovUIFolding> BottomUIFold;

    platform::Ref<TovTopUI> TopUI;

    void ActiveUI(bool isShow);
    // Test play from the editor: the board as built is kept before play and
    // put back on the way back, so play moves do not stay in the stage.
    void KeepBoardForPlay();
    void RestoreBoardAfterPlay();
    void SetInitState();
    bool IsUIActive() const { return m_isUIActive; }

private:
    bool m_isUIActive = false;
};
