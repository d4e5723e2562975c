#pragma once
// The editor's own objects in the main scene: the command bar with its file
// browser, and the anchor of the selection boxes; plus the selection box
// template "PreFab/Gizmos/SelectedBox". Call inside the scene build.
#include <string>

#include "platform/UiLayout.h"

class TovCamera;
class TovEditorManager;
class TovGrid;
class TovInput_Create;
class TovTopUI;
class TovUIFolding;
class TovUserInput;
namespace platform { class Engine; }

namespace content {
void RegisterSelectedBoxTemplate(platform::Engine& engine);
void BuildEditorTools(platform::Engine& engine, TovGrid* grid, TovCamera* camera, TovUserInput* userInput,
                      TovEditorManager* editor);
// The command bar's panel (content/EditorCommandBar.cpp).
TovUIFolding* BuildCommandBar(platform::Engine& engine, TovTopUI& bar);
// The unit palette's panel with the colour picker (content/EditorPalette.cpp).
TovUIFolding* BuildPalette(platform::Engine& engine, TovInput_Create* create, TovTopUI& bar);
// The environment panel and the status bar (content/EditorSidePanels.cpp).
TovUIFolding* BuildEnvironmentPanel(platform::Engine& engine, TovCamera* camera, TovTopUI& bar);
TovUIFolding* BuildStatusPanel(platform::Engine& engine, TovTopUI& bar, TovGrid* grid);
// The small tab named `name` that folds `fold`'s panel away and back, with its tooltip.
void AddFoldTab(TovUIFolding& fold, const std::string& name, platform::UiLayout layout, const char* text, TovTopUI& bar,
                const char* tooltip);
}  // namespace content
