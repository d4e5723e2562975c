#pragma once
// TovTopUI: the editor's command bar. Every editing command that is not a
// click on the board is one of its operations, bound to a button of the bar,
// a size field or a keyboard shortcut: create and select mode, the block
// size, delete, cut, copy, paste and turn (forwarded to the input
// components), undo steps, undo and redo, a new board, saving and loading
// stage files through the file browser, the batch colour conversion of the
// shipped stages, shifting every unit, zoom, the grid and help toggles and
// storing the current view as the stage's in-game camera.
//
// Shortcuts, checked every frame whatever the mode or focus: left Ctrl+Z
// undo and left Ctrl+Y redo first, then the first of Delete, X, C, V, R
// released (or X/C/V with left Ctrl pressed).
//
// The bar's widgets are built by the scene (content/EditorTools.cpp); the
// bar only holds the two size fields and the help layer, and names each
// registered button in a tooltip while the pointer rests on it.
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/FileBrowser.h"
#include "editor/TovUndoMulti.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/UiButton.h"
#include "platform/UiTextField.h"
#include "platform/UiWidget.h"
#include "stagedata/TovDataHandler.h"
#include "stagedata/TovDataHandler_V2.h"
#include "stagedata/TovDataHandler_V3.h"

class TovCamera;
class TovFileBrowser;
class TovGrid;
class TovUserInput;

class TovTopUI : public platform::Component {
public:
    static constexpr const char* kStageExtension = ".tvp";
    // The shipped stages the batch conversion rewrites.
    static constexpr int32_t kFirstShippedStage = 1;
    static constexpr int32_t kLastShippedStage = 74;

    platform::Ref<TovUserInput> m_UserInput;
    platform::Ref<platform::UiTextField> m_CreateSizeX;
    platform::Ref<platform::UiTextField> m_CreateSizeY;
    platform::Ref<TovFileBrowser> m_FileBrowser;
    platform::Ref<TovGrid> Grid;
    std::unique_ptr<TovUndoMulti> m_UndoMultiSystem;  // created with the command bar
    TovDataHandler DataHandler;                       // first format: kept for old tools, no command uses it
    TovDataHandler_V2 DataHandlerV2;
    TovDataHandler_V3 DataHandlerV3;
    platform::Ref<platform::GameObject> m_HelpLayer;
    platform::Ref<TovCamera> m_Camera;
    std::string LastLoadedFileName;
    std::string LastLoadedFilePath;
    // The two mode buttons: the one of the current mode is lit.
    platform::Ref<platform::UiButton> m_CreateModeButton;
    platform::Ref<platform::UiButton> m_SelectModeButton;
    platform::UiStateColors ModeOnColors, ModeOffColors;
    // What went wrong with the last save or load, shown on the bar until the next one.
    std::string LastFileError;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

    // --- commands ---
    void CreateMode();
    void SetCreateSizeToOne();
    void OnSubmitCreateSize();
    bool CheckCreateSize();
    void SelectMode();
    void EditObjectMode() {}
    void DeleteSelectedObject();
    void CutSelectedObject();
    void CopySelectedObject();
    void PasteSelectedObject();
    void RotateSelectedObject();
    void AddStatusToHistory();
    // Rebuilds the board from the current step of the history (nothing when it is empty).
    void RestoreNowStatus();
    void NewFile();
    void SaveDataToFile();
    void SaveDataToFile_Force();
    void LoadDataFromFile();
    void LoadDataFromFile_Old();
    void ConvertData_OldToNew() {}
    void ConvertData_OldToNew2();
    void ShiftAllUnitToRight();
    void ShiftAllUnitToUp();
    void ShiftAllUnitToLeft();
    void ShiftAllUnitToDown();
    void Undo();
    void Redo();
    void ZoomIn();
    void ZoomOut();
    void ToggleGridShow();
    void ToggleHelpLayer();
    void SetInGameCamera();
    std::string MakeSaveFileName(const std::string& userName) const;
    // The clock-made name for a given local time.
    static std::string MakeSaveFileName(const std::tm& localTime, const std::string& userName);

    // What the browser's answer does; public for tests.
    void OnSaveBrowserClosed(const std::optional<std::string>& filePath);
    void OnLoadBrowserClosed(const std::optional<std::string>& filePath);
    void OnLoadOldBrowserClosed(const std::optional<std::string>& filePath);

    // A bar button and what its tooltip says (the command and its shortcut).
    void AddTooltip(platform::Ref<platform::UiWidget> widget, std::string text);
    // The tooltip text under the pointer, or empty.
    std::string HoveredTooltip() const;

private:
    struct Tooltip {
        platform::Ref<platform::UiWidget> widget;
        std::string text;
    };
    std::vector<Tooltip> m_Tooltips;

    void CheckShortcuts();
    void ShowMode();
    void Refresh();
    void RemoveAllUnits();
    void SetSizeFields(const std::string& text);
    // The path to use, or nothing (logged) when it is absent or too short.
    std::optional<std::string> CheckStagePath(const std::optional<std::string>& filePath);
    void StartBrowsing(FileBrowser::eFileBrowserMode mode,
                       void (TovTopUI::*onClosed)(const std::optional<std::string>&));
    void EndBrowsing();
    void SaveToPath(const std::optional<std::string>& filePath);
    void FileFailed(const std::string& message);
};
