#pragma once
// TovTopUI: the editor's command bar. Every editing command that is not a
// click on the board is one of its operations: create and select mode,
// delete, cut, copy, paste and turn (forwarded to the input components),
// recording undo steps, undo and redo, and saving and loading stage files
// through the file browser. It reads the editor's keyboard shortcuts every
// frame: Ctrl+Z undo, Ctrl+Y redo, then the first of Delete, X, C, V, R
// (released, or X/C/V with Ctrl pressed). Until the bar's buttons and size
// fields exist, a few number and Ctrl keys stand in for them (see
// CheckStandInKeys) and a help line at the top of the screen names them.
#include <memory>
#include <optional>
#include <string>

#include "editor/FileBrowser.h"
#include "editor/TovUndoMulti.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "stagedata/TovDataHandler_V3.h"

class TovCamera;
class TovFileBrowser;
class TovGrid;
class TovUserInput;

class TovTopUI : public platform::Component {
public:
    static constexpr const char* kStageExtension = ".tvp";

    platform::Ref<TovUserInput> m_UserInput;
    platform::Ref<TovFileBrowser> m_FileBrowser;
    platform::Ref<TovGrid> Grid;
    std::unique_ptr<TovUndoMulti> m_UndoMultiSystem;  // created with the command bar
    TovDataHandler_V3 DataHandlerV3;
    platform::Ref<TovCamera> m_Camera;
    std::string LastLoadedFileName;
    std::string LastLoadedFilePath;
    // The help line of the stand-in keys.
    bool ShowKeyHelp = true;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

    // --- commands ---
    void CreateMode();
    void SelectMode();
    void SetCreateSizeToOne();
    // Takes over the block size typed in the size fields (none yet: nothing to take).
    void OnSubmitCreateSize() {}
    void DeleteSelectedObject();
    void CutSelectedObject();
    void CopySelectedObject();
    void PasteSelectedObject();
    void RotateSelectedObject();
    void AddStatusToHistory();
    void Undo();
    void Redo();
    void SaveDataToFile();
    void LoadDataFromFile();

    // What the browser's answer does; public for tests.
    void OnSaveBrowserClosed(const std::optional<std::string>& filePath);
    void OnLoadBrowserClosed(const std::optional<std::string>& filePath);

private:
    void CheckShortcuts();
    void CheckStandInKeys();
    void Refresh();
    void RemoveAllUnits();
    // The path to use, or nothing (logged) when it is absent or too short.
    std::optional<std::string> CheckStagePath(const std::optional<std::string>& filePath);
    void EndBrowsing();
};
