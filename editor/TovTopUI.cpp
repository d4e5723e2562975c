/*
 * Carries out the editor's commands, whether they come from keys or from other callers, by passing
 * them to the input switch, grid, unit factory, camera, undo history and file handlers. Commands
 * that replace the board empty it through RemoveAllUnits and finish with Refresh. File commands
 * run in two halves: StartBrowsing blocks the input and opens the browser, and the handler given
 * to it unblocks the input, checks the path and does the work. Failures end in LastFileError,
 * which OnGUI shows until a later file operation succeeds. Most collaborators are optional, so the
 * methods test them before use.
 */
#include "editor/TovTopUI.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <exception>
#include <stdexcept>

#include "camera/TovCamera.h"
#include "editor/TovFileBrowser.h"
#include "editor/TovInput_Create.h"
#include "editor/TovInput_Select.h"
#include "grid/TovGrid.h"
#include "grid/TovPickingPlane.h"
#include "input/TovUserInput.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Gui.h"
#include "platform/UiRoot.h"
#include "stagedata/StageRecords.h"
#include "stagedata/TovFileManager.h"
#include "stagedata/TovLegacyColors.h"
#include "units/TovUnitManager.h"

namespace {

using platform::KeyCode;

bool EndsWith(const std::string& s, const std::string& tail) {
    // The size test must come first: with a shorter string the unsigned subtraction would wrap to
    // a huge position and compare would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A whole number as an author types it: optional blanks round an optional
// sign and decimal digits that fit an int32.
std::optional<int32_t> ParseWholeNumber(const std::string& text) {
    // i and end close in on the text from both sides, so blanks at the ends are dropped while one
    // in the middle fails the digit test: " -12 " gives -12 and "1 2" gives nothing. The casts to
    // unsigned char are needed because isspace and isdigit are undefined for negative char values.
    size_t i = 0, end = text.size();
    while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Covers empty text, blanks alone and a sign with nothing after it.
    if (i == end) return std::nullopt;
    long long value = 0;
    for (; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so value is at most INT32_MAX when the next digit is added and
        // the long long can't overflow, however long the text is.
        if (value > INT32_MAX) return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

void TovTopUI::Awake() { m_UndoMultiSystem = std::make_unique<TovUndoMulti>(&engine().log()); }

void TovTopUI::Start() {
    // A fresh editor paints spreads red rather than colourless, until the author picks a colour.
    if (TovUnitManager::GetUnitSelectedColor(eUnitType::ColorSpread) == eUnitColor::None)
        TovUnitManager::SetUnitColor(eUnitColor::Red, eUnitType::ColorSpread);
}

// ---------------------------------------------------------------- per frame

void TovTopUI::Update() {
    CheckShortcuts();
    ShowMode();
}

void TovTopUI::ShowMode() {
    if (!m_UserInput) return;
    // The mode is read afresh on each call, so the buttons follow changes made anywhere without
    // being notified.
    const eInputMode mode = m_UserInput->NowInputMode;
    if (m_CreateModeButton)
        m_CreateModeButton->colors = mode == eInputMode::eCreateUnit ? ModeOnColors : ModeOffColors;
    if (m_SelectModeButton)
        m_SelectModeButton->colors = mode == eInputMode::eSelectUnit ? ModeOnColors : ModeOffColors;
}

void TovTopUI::CheckShortcuts() {
    const platform::Input& input = engine().input();
    const bool ctrl = input.GetKey(KeyCode::LeftControl);
    if (ctrl && input.GetKeyDown(KeyCode::Z)) Undo();
    if (ctrl && input.GetKeyDown(KeyCode::Y)) Redo();
    // One chain, so at most one of these selection commands runs in a frame, with Delete taking
    // precedence. Undo and redo above stand apart from it.
    if (input.GetKeyUp(KeyCode::Delete)) DeleteSelectedObject();
    else if (input.GetKeyUp(KeyCode::X) || (ctrl && input.GetKeyDown(KeyCode::X))) CutSelectedObject();
    else if (input.GetKeyUp(KeyCode::C) || (ctrl && input.GetKeyDown(KeyCode::C))) CopySelectedObject();
    else if (input.GetKeyUp(KeyCode::V) || (ctrl && input.GetKeyDown(KeyCode::V))) PasteSelectedObject();
    else if (input.GetKeyUp(KeyCode::R)) RotateSelectedObject();
}

void TovTopUI::AddTooltip(platform::Ref<platform::UiWidget> widget, std::string text) {
    m_Tooltips.push_back({std::move(widget), std::move(text)});
}

std::string TovTopUI::HoveredTooltip() const {
    const platform::Vector3 mouse = engine().input().mousePosition();
    platform::Ref<platform::UiWidget> hit = engine().ui().RaycastAt({mouse.x, mouse.y});
    // The hit may be a label or icon inside a button, so the search climbs through the parents,
    // and the nearest active widget with a registered tooltip wins. w is never null in the loop,
    // so an entry whose widget is gone can't match.
    for (const platform::UiWidget* w = hit.get(); w; w = w->parent())
        for (const Tooltip& tip : m_Tooltips)
            if (tip.widget.get() == w && w->activeInHierarchy()) return tip.text;
    return {};
}

// The tooltip of the button under the pointer, and the last file error.
void TovTopUI::OnGUI() {
    using platform::Gui;
    const float width = static_cast<float>(engine().screen().width);
    const float height = static_cast<float>(engine().screen().height);
    platform::GuiStyle style = platform::GuiStyle::Box();
    style.alignment = platform::TextAnchor::MiddleCenter;
    style.fontSize = width < 1000 ? 12 : 14;
    if (const std::string tip = HoveredTooltip(); !tip.empty()) {
        const platform::Vector3 mouse = engine().input().mousePosition();
        const platform::Vector2 size = Gui::CalcSize(tip, style) + platform::Vector2{16, 8};
        // Centres the tip on the pointer and keeps it 2 pixels inside the screen. At width 800, a
        // tip 200 wide with the pointer at x 780 would start at 680 and is moved to 598. The inner
        // max keeps the upper bound from falling below the lower one, which clamp doesn't allow,
        // when the tip is wider than the screen.
        const float x = std::clamp(mouse.x - size.x / 2, 2.f, std::max(2.f, width - size.x - 2));
        // Mouse y counts from the bottom and GUI y from the top. The tip goes 22 below the
        // pointer, or above it if it would run off the screen: at height 600, with mouse y 10 and
        // a tip 24 high, 612 doesn't fit and 558 is used.
        float y = height - mouse.y + 22;
        if (y + size.y > height) y = height - mouse.y - size.y - 8;
        Gui::Label({x, y, size.x, size.y}, tip, style);
    }
    if (!LastFileError.empty()) {
        platform::GuiStyle error = style;
        error.wordWrap = true;
        error.textColor = platform::Color{1.0f, 0.55f, 0.5f, 1};
        const float boxWidth = std::min(width - 20, 640.f);
        // Room for two lines of text plus a margin, measured on a sample with a tall and a
        // descending letter.
        const float boxHeight = Gui::CalcSize("Ag", error).y * 2 + 10;
        Gui::Label({(width - boxWidth) / 2, height * 0.5f - boxHeight / 2, boxWidth, boxHeight}, LastFileError, error);
    }
}

// ---------------------------------------------------------------- commands

void TovTopUI::Refresh() {
    if (Grid) Grid->ResetGridSystem();
}

void TovTopUI::RemoveAllUnits() {
    // The selected units go with the rest: their boxes must not stay behind on an empty cell.
    if (m_UserInput && m_UserInput->InputSelect) m_UserInput->InputSelect->UnSelectAll();
    if (TovUnitManager::Instance) TovUnitManager::Instance->RemoveAllUnit();
}

void TovTopUI::CreateMode() {
    if (m_UserInput) m_UserInput->SetInputMode(eInputMode::eCreateUnit);
    // Entering the mode by this command starts again at a single cell, whereas OnSubmitCreateSize
    // enters it with the typed size.
    SetCreateSizeToOne();
}

void TovTopUI::SetSizeFields(const std::string& text) {
    if (m_CreateSizeX) m_CreateSizeX->text = text;
    if (m_CreateSizeY) m_CreateSizeY->text = text;
}

void TovTopUI::SetCreateSizeToOne() {
    // The size in use and the text fields are set together; otherwise the next OnSubmitCreateSize
    // would read the old text and bring the old size back.
    if (m_UserInput) m_UserInput->SetCreateSize(1, 1);
    SetSizeFields("1");
}

// More than a test: on bad input it also puts the size and both fields back to 1. "0", "-3" and
// "2a" all fail, and one bad field resets both. A field that isn't there counts as 1.
bool TovTopUI::CheckCreateSize() {
    const auto x = ParseWholeNumber(m_CreateSizeX ? m_CreateSizeX->text : "1");
    const auto y = ParseWholeNumber(m_CreateSizeY ? m_CreateSizeY->text : "1");
    if (x && y && *x >= 1 && *y >= 1) return true;
    SetCreateSizeToOne();
    return false;
}

// TovInput_Create calls this on every pass with the left button down, so it has to stay cheap and
// harmless to repeat.
void TovTopUI::OnSubmitCreateSize() {
    if (!CheckCreateSize()) return;
    // Dereferencing without a test is fine because CheckCreateSize has just parsed the same text
    // successfully.
    const int32_t x = *ParseWholeNumber(m_CreateSizeX ? m_CreateSizeX->text : "1");
    const int32_t y = *ParseWholeNumber(m_CreateSizeY ? m_CreateSizeY->text : "1");
    if (!m_UserInput) return;
    m_UserInput->SetCreateSize(x, y);
    m_UserInput->SetInputMode(eInputMode::eCreateUnit);
}

void TovTopUI::SelectMode() {
    if (m_UserInput) m_UserInput->SetInputMode(eInputMode::eSelectUnit);
}

void TovTopUI::DeleteSelectedObject() {
    if (m_UserInput) m_UserInput->RemoveSelectedObjects();
    Refresh();
}

void TovTopUI::CutSelectedObject() {
    if (m_UserInput) m_UserInput->CutSelectedObject();
}

void TovTopUI::CopySelectedObject() {
    if (m_UserInput) m_UserInput->CopySelectedObject();
}

void TovTopUI::PasteSelectedObject() {
    if (m_UserInput) m_UserInput->PasteSelectedObject();
}

void TovTopUI::RotateSelectedObject() {
    if (m_UserInput) m_UserInput->RotateSelectedObject();
    // Recorded after the turn, so the history entry holds the new directions.
    AddStatusToHistory();
    Refresh();
}

void TovTopUI::AddStatusToHistory() {
    if (m_UndoMultiSystem && Grid) m_UndoMultiSystem->AddNowStatus(*Grid);
}

void TovTopUI::RestoreNowStatus() {
    // All conditions are tested before the board is emptied; with an empty history there would be
    // nothing to put back.
    if (!m_UndoMultiSystem || m_UndoMultiSystem->m_History.empty() || !Grid || !Grid->PickingPlane) return;
    RemoveAllUnits();
    m_UndoMultiSystem->RestoreNowDataFromHistory(*Grid->PickingPlane);
    Refresh();
}

void TovTopUI::NewFile() {
    // Input state is reset first, while the units it may refer to still exist.
    if (m_UserInput) m_UserInput->ResetUserInput();
    RemoveAllUnits();
    Refresh();
}

void TovTopUI::Undo() {
    if (!m_UndoMultiSystem || !Grid || !Grid->PickingPlane) return;
    // Clearing is handed over as a callback, so the undo object decides at which point of its own
    // work the board is emptied.
    m_UndoMultiSystem->Undo(*Grid->PickingPlane, [this] { RemoveAllUnits(); });
    Refresh();
}

void TovTopUI::Redo() {
    if (!m_UndoMultiSystem || !Grid || !Grid->PickingPlane) return;
    m_UndoMultiSystem->Redo(*Grid->PickingPlane, [this] { RemoveAllUnits(); });
    Refresh();
}

void TovTopUI::ShiftAllUnitToRight() {
    if (Grid) Grid->ShiftAllUnitToRight();
}
void TovTopUI::ShiftAllUnitToUp() {
    if (Grid) Grid->ShiftAllUnitToUp();
}
void TovTopUI::ShiftAllUnitToLeft() {
    if (Grid) Grid->ShiftAllUnitToLeft();
}
void TovTopUI::ShiftAllUnitToDown() {
    if (Grid) Grid->ShiftAllUnitToDown();
}

void TovTopUI::ZoomIn() {
    if (m_Camera) m_Camera->Move_Forward(100);
}
void TovTopUI::ZoomOut() {
    if (m_Camera) m_Camera->Move_Forward(-100);
}

void TovTopUI::ToggleGridShow() {
    if (Grid) Grid->TogglePickingPlaneShow();
}

void TovTopUI::ToggleHelpLayer() {
    // activeSelf is the layer's own flag, so the toggle works the same when a parent is hidden.
    if (m_HelpLayer) m_HelpLayer->SetActive(!m_HelpLayer->activeSelf());
}

void TovTopUI::SetInGameCamera() {
    if (m_Camera) m_Camera->SaveNowCameraInfoToInGameCamera();
}

std::string TovTopUI::MakeSaveFileName(const std::tm& t, const std::string& userName) {
    // tm counts years from 1900 and months from 0, hence the two additions. The numbers are not
    // padded: tm_year 124, tm_mon 2, tm_mday 5, tm_hour 9 and tm_min 7 give "202435_97_", followed
    // by the user name and the extension.
    return std::to_string(t.tm_year + 1900) + std::to_string(t.tm_mon + 1) + std::to_string(t.tm_mday) + "_" +
           std::to_string(t.tm_hour) + std::to_string(t.tm_min) + "_" + userName + kStageExtension;
}

std::string TovTopUI::MakeSaveFileName(const std::string& userName) const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct, where localtime would use a static one shared by the
    // whole process.
    localtime_r(&now, &local);
    std::string name = MakeSaveFileName(local, userName);
    engine().log().Info("MakeSaveFileName()\n" + name);
    return name;
}

// ---------------------------------------------------------------- files

void TovTopUI::FileFailed(const std::string& message) {
    LastFileError = message;
    engine().log().Error(message);
}

void TovTopUI::StartBrowsing(FileBrowser::eFileBrowserMode mode,
                             void (TovTopUI::*onClosed)(const std::optional<std::string>&)) {
    // Must return before anything is blocked: without a browser no handler would run, and the
    // input and camera would stay locked.
    if (!m_FileBrowser) return;
    if (m_UserInput) {
        m_UserInput->ResetUserInput();
        m_UserInput->Block(true);
    }
    if (m_Camera) m_Camera->m_DisableMove = true;
    // The browser closes at some later time, when this component may be gone. The Ref turns empty
    // in that case and the callback does nothing, where a plain this would dangle.
    const platform::Ref<TovTopUI> self(this);
    m_FileBrowser->ShowBrowser(mode, [self, onClosed](const std::optional<std::string>& path,
                                                      const std::optional<std::string>&) {
        if (self) (self.get()->*onClosed)(path);
    });
}

// Undoes the two locks set by StartBrowsing. Each close handler calls it first, before the path is
// checked, so that neither a missing path nor a failed operation can leave the editor locked.
void TovTopUI::EndBrowsing() {
    if (m_Camera) m_Camera->m_DisableMove = false;
    if (m_UserInput) m_UserInput->Block(false);
}

std::optional<std::string> TovTopUI::CheckStagePath(const std::optional<std::string>& filePath) {
    // A missing path and one under three characters are treated alike: a warning in the log, but
    // no message in LastFileError.
    if (!filePath || filePath->size() < 3) {
        engine().log().Warning("Path is too short : " + filePath.value_or(""));
        return std::nullopt;
    }
    std::string path = *filePath;
    // A path ending in "Stage7" gains the extension, and one that already has it is left as it is.
    // The comparison is case sensitive.
    if (!EndsWith(path, kStageExtension)) {
        engine().log().Info("File Path don't end with .tvp\n" + path + " / Add .tvp");
        path += kStageExtension;
    }
    return path;
}

void TovTopUI::SaveDataToFile() {
    engine().log().Info("TovTopUI::SaveDataToFile\n");
    StartBrowsing(FileBrowser::eFileBrowserMode::Save, &TovTopUI::OnSaveBrowserClosed);
}

void TovTopUI::OnSaveBrowserClosed(const std::optional<std::string>& filePath) {
    EndBrowsing();
    engine().log().Info("Path : " + filePath.value_or(""));
    SaveToPath(filePath);
}

// Saves without asking, to the path OnLoadBrowserClosed last remembered. If there is none, the
// empty optional is turned away by CheckStagePath and nothing is written.
void TovTopUI::SaveDataToFile_Force() {
    const std::optional<std::string> filePath =
        LastLoadedFilePath.empty() ? std::nullopt : std::optional<std::string>(LastLoadedFilePath);
    engine().log().Info("Path : " + filePath.value_or(""));
    SaveToPath(filePath);
}

void TovTopUI::SaveToPath(const std::optional<std::string>& filePath) {
    const auto path = CheckStagePath(filePath);
    // Camera data is part of the stage file, so a save needs the camera as well as the grid.
    if (!path || !Grid || !m_Camera) return;
    try {
        // The file layer writes beside the target and renames: a failed save leaves the old file whole.
        DataHandlerV3.SaveToFile(*path, *Grid, m_Camera->GetCameraInfo(eCameraMode::InGameIso));
        LastFileError.clear();
    } catch (const std::exception& e) {
        FileFailed("The stage was not saved to " + *path + ": " + e.what());
    }
}

void TovTopUI::LoadDataFromFile() {
    engine().log().Info("TovTopUI::LoadDataFromFile\n");
    StartBrowsing(FileBrowser::eFileBrowserMode::Open, &TovTopUI::OnLoadBrowserClosed);
}

void TovTopUI::LoadDataFromFile_Old() {
    engine().log().Info("TovTopUI::LoadDataFromFile\n");
    StartBrowsing(FileBrowser::eFileBrowserMode::Open, &TovTopUI::OnLoadOldBrowserClosed);
}

void TovTopUI::OnLoadBrowserClosed(const std::optional<std::string>& filePath) {
    EndBrowsing();
    engine().log().Info("Path : " + filePath.value_or("") + "\n");
    const auto path = CheckStagePath(filePath);
    if (!path || !Grid || !Grid->PickingPlane || !m_Camera) return;
    // The file is read and checked before the board is emptied, so a
    // missing or damaged file leaves the author's board as it was.
    std::string error;
    auto bytes = platform::ReadFileBytes(*path, &error);
    try {
        // Throwing here sends an unreadable file through the same catch as a damaged one, so both
        // are reported in the same way.
        if (!bytes) throw std::runtime_error(error);
        (void)StageRecords::DecodeAs<TovDataHandler_V3>(*bytes);
        RemoveAllUnits();
        DataHandlerV3.LoadFromFile(*path, *Grid->PickingPlane, *m_Camera);
    } catch (const std::exception& e) {
        FileFailed("The stage was not loaded from " + *path + ": " + e.what());
        return;
    }
    LastFileError.clear();
    Refresh();
    // Keeps the text from the last "Stage" onward: "maps/Stage12.tvp" gives "Stage12.tvp". A path
    // without that word leaves the name empty, while the full path below is still remembered.
    const size_t stage = path->rfind("Stage");
    LastLoadedFileName = stage == std::string::npos ? std::string() : path->substr(stage);
    // Set after everything else has succeeded, so SaveDataToFile_Force is never pointed at a file
    // that failed to load.
    LastLoadedFilePath = *path;
}

// Follows the same order as OnLoadBrowserClosed, but decodes without demanding a particular record
// type and loads through DataHandlerV2. That handler takes no camera, so none is required here.
void TovTopUI::OnLoadOldBrowserClosed(const std::optional<std::string>& filePath) {
    EndBrowsing();
    engine().log().Info("Path : " + filePath.value_or("") + "\n");
    const auto path = CheckStagePath(filePath);
    if (!path || !Grid || !Grid->PickingPlane) return;
    std::string error;
    auto bytes = platform::ReadFileBytes(*path, &error);
    try {
        if (!bytes) throw std::runtime_error(error);
        (void)StageRecords::Decode(*bytes);
        RemoveAllUnits();
        DataHandlerV2.LoadFromFile(*path, *Grid->PickingPlane);
    } catch (const std::exception& e) {
        FileFailed("The stage was not loaded from " + *path + ": " + e.what());
        return;
    }
    LastFileError.clear();
    Refresh();
}

void TovTopUI::ConvertData_OldToNew2() {
    if (!Grid || !m_Camera || !TovUnitManager::Instance) return;
    // Stage by stage, so that a failure names the file the batch stopped at;
    // the ones before it stay converted, the ones after it untouched.
    for (int32_t stage = kFirstShippedStage; stage <= kLastShippedStage; ++stage) {
        try {
            // The stage is passed as both ends of the range, which makes each call convert exactly
            // one.
            TovLegacyColors::ConvertStageFiles_OldToNew(stage, stage, DataHandlerV3, *Grid, *m_Camera,
                                                        *TovUnitManager::Instance);
        } catch (const std::exception& e) {
            FileFailed("The colour conversion stopped at " + TovFileManager::GetStageFilePath(stage) + ": " +
                       e.what());
            // The conversion works with the live grid and factory, so the grid is refreshed on
            // this exit as well as after a full run.
            Refresh();
            return;
        }
    }
    LastFileError.clear();
    Refresh();
}
