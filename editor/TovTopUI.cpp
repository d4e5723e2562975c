#include "editor/TovTopUI.h"

#include <array>
#include <exception>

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
#include "platform/GuiContext.h"
#include "stagedata/StageRecords.h"
#include "units/TovUnitManager.h"

namespace {

using platform::KeyCode;

// What the stand-in kind key steps through: the kind, the way it faces and
// whether it turns, as a palette entry would carry them.
struct KindEntry {
    eUnitType type;
    eUnitDirection direction;
    bool rotatable;
};
constexpr std::array<KindEntry, 8> kKinds{{
    {eUnitType::ColorSpread, eUnitDirection::None, false},
    {eUnitType::Colorable, eUnitDirection::None, false},
    {eUnitType::Disabled, eUnitDirection::None, false},
    {eUnitType::ColorRay, eUnitDirection::Right, true},
    {eUnitType::Reflector, eUnitDirection::Left, true},
    {eUnitType::ColorChange, eUnitDirection::None, false},
    {eUnitType::GrowSpread, eUnitDirection::Right, true},
    {eUnitType::MultipleColorSpread, eUnitDirection::None, false},
}};

constexpr std::array<eUnitColor, 10> kWheel{eUnitColor::Red,   eUnitColor::Orange,  eUnitColor::Yellow, eUnitColor::Lime,
                                            eUnitColor::Green, eUnitColor::Emerald, eUnitColor::Blue,   eUnitColor::Marine,
                                            eUnitColor::Purple, eUnitColor::Magenta};

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void TovTopUI::Awake() { m_UndoMultiSystem = std::make_unique<TovUndoMulti>(&engine().log()); }

void TovTopUI::Start() {
    // Until the palette's colour picker exists, spreads start out red rather than colourless.
    if (TovUnitManager::GetUnitSelectedColor(eUnitType::ColorSpread) == eUnitColor::None)
        TovUnitManager::SetUnitColor(eUnitColor::Red, eUnitType::ColorSpread);
}

// ---------------------------------------------------------------- per frame

void TovTopUI::Update() {
    CheckShortcuts();
    CheckStandInKeys();
}

void TovTopUI::CheckShortcuts() {
    const platform::Input& input = engine().input();
    const bool ctrl = input.GetKey(KeyCode::LeftControl);
    if (ctrl && input.GetKeyDown(KeyCode::Z)) Undo();
    if (ctrl && input.GetKeyDown(KeyCode::Y)) Redo();
    if (input.GetKeyUp(KeyCode::Delete)) DeleteSelectedObject();
    else if (input.GetKeyUp(KeyCode::X) || (ctrl && input.GetKeyDown(KeyCode::X))) CutSelectedObject();
    else if (input.GetKeyUp(KeyCode::C) || (ctrl && input.GetKeyDown(KeyCode::C))) CopySelectedObject();
    else if (input.GetKeyUp(KeyCode::V) || (ctrl && input.GetKeyDown(KeyCode::V))) PasteSelectedObject();
    else if (input.GetKeyUp(KeyCode::R)) RotateSelectedObject();
}

// Keys for what the bar's buttons and the palette will do: 1 create mode,
// 2 select mode, 3 next kind, 4 next colour of that kind, Ctrl+S save and
// Ctrl+O load through the browser. Not while a text field takes the keys.
void TovTopUI::CheckStandInKeys() {
    if (engine().gui().WantsTextInput() || (m_FileBrowser && m_FileBrowser->IsOpen())) return;
    const platform::Input& input = engine().input();
    const bool ctrl = input.GetKey(KeyCode::LeftControl) || input.GetKey(KeyCode::RightControl);
    if (input.GetKeyDown(KeyCode::Alpha1)) CreateMode();
    if (input.GetKeyDown(KeyCode::Alpha2)) SelectMode();
    if (input.GetKeyDown(KeyCode::Alpha3) && m_UserInput && m_UserInput->InputCreate) {
        size_t next = 0;
        for (size_t i = 0; i < kKinds.size(); ++i)
            if (kKinds[i].type == TovInput_Create::NowCreateUnitInfo.UnitType) next = (i + 1) % kKinds.size();
        TovUnitInfo entry;
        entry.UnitType = kKinds[next].type;
        entry.UnitDirection = kKinds[next].direction;
        entry.IsRotatable = kKinds[next].rotatable;
        m_UserInput->InputCreate->SelectUnit(entry);
    }
    if (input.GetKeyDown(KeyCode::Alpha4)) {
        const eUnitColor now = TovUnitManager::GetUnitSelectedColor(TovInput_Create::NowCreateUnitInfo.UnitType);
        size_t next = 0;
        for (size_t i = 0; i < kWheel.size(); ++i)
            if (kWheel[i] == now) next = (i + 1) % kWheel.size();
        TovUnitManager::SetUnitColor(kWheel[next]);
    }
    if (ctrl && input.GetKeyDown(KeyCode::S)) SaveDataToFile();
    if (ctrl && input.GetKeyDown(KeyCode::O)) LoadDataFromFile();
}

void TovTopUI::OnGUI() {
    if (!ShowKeyHelp) return;
    using platform::Gui;
    const float width = static_cast<float>(engine().screen().width);
    const char* mode = "Blocked";
    if (m_UserInput) {
        if (m_UserInput->NowInputMode == eInputMode::eCreateUnit) mode = "Create";
        if (m_UserInput->NowInputMode == eInputMode::eSelectUnit) mode = "Select";
    }
    const eUnitType kind = TovInput_Create::NowCreateUnitInfo.UnitType;
    const std::string text = std::string("Mode: ") + mode + "   Kind: " + UnitTypeName(kind) + "   Colour: " +
                             UnitColorName(TovUnitManager::GetUnitSelectedColor(kind)) +
                             "\n1 create  2 select  3 kind  4 colour  |  Del X C V R in select mode  |  "
                             "Ctrl+Z undo  Ctrl+Y redo  Ctrl+S save  Ctrl+O open";
    platform::GuiStyle style = platform::GuiStyle::Box();
    style.alignment = platform::TextAnchor::MiddleLeft;
    style.wordWrap = true;
    style.fontSize = width < 1000 ? 12 : 14;
    const float boxWidth = std::min(width - 20, 900.f);
    const float height = Gui::CalcSize("Ag", style).y * 2 + 6;
    Gui::Label({10, 8, boxWidth, height}, text, style);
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
    SetCreateSizeToOne();
}

void TovTopUI::SelectMode() {
    if (m_UserInput) m_UserInput->SetInputMode(eInputMode::eSelectUnit);
}

void TovTopUI::SetCreateSizeToOne() {
    if (m_UserInput) m_UserInput->SetCreateSize(1, 1);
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
    AddStatusToHistory();
    Refresh();
}

void TovTopUI::AddStatusToHistory() {
    if (m_UndoMultiSystem && Grid) m_UndoMultiSystem->AddNowStatus(*Grid);
}

void TovTopUI::Undo() {
    if (!m_UndoMultiSystem || !Grid || !Grid->PickingPlane) return;
    m_UndoMultiSystem->Undo(*Grid->PickingPlane, [this] { RemoveAllUnits(); });
    Refresh();
}

void TovTopUI::Redo() {
    if (!m_UndoMultiSystem || !Grid || !Grid->PickingPlane) return;
    m_UndoMultiSystem->Redo(*Grid->PickingPlane, [this] { RemoveAllUnits(); });
    Refresh();
}

// ---------------------------------------------------------------- files

void TovTopUI::EndBrowsing() {
    if (m_Camera) m_Camera->m_DisableMove = false;
    if (m_UserInput) m_UserInput->Block(false);
}

std::optional<std::string> TovTopUI::CheckStagePath(const std::optional<std::string>& filePath) {
    if (!filePath || filePath->size() < 3) {
        engine().log().Warning("Path is too short : " + filePath.value_or(""));
        return std::nullopt;
    }
    std::string path = *filePath;
    if (!EndsWith(path, kStageExtension)) {
        engine().log().Info("File Path don't end with .tvp\n" + path + " / Add .tvp");
        path += kStageExtension;
    }
    return path;
}

void TovTopUI::SaveDataToFile() {
    engine().log().Info("TovTopUI::SaveDataToFile\n");
    if (!m_FileBrowser) return;
    if (m_UserInput) {
        m_UserInput->ResetUserInput();
        m_UserInput->Block(true);
    }
    if (m_Camera) m_Camera->m_DisableMove = true;
    m_FileBrowser->ShowBrowser(FileBrowser::eFileBrowserMode::Save,
                               [this](const std::optional<std::string>& path, const std::optional<std::string>&) {
                                   OnSaveBrowserClosed(path);
                               });
}

void TovTopUI::OnSaveBrowserClosed(const std::optional<std::string>& filePath) {
    EndBrowsing();
    engine().log().Info("Path : " + filePath.value_or(""));
    const auto path = CheckStagePath(filePath);
    if (!path || !Grid || !m_Camera) return;
    try {
        DataHandlerV3.SaveToFile(*path, *Grid, m_Camera->GetCameraInfo(eCameraMode::InGameIso));
    } catch (const std::exception& e) {
        // The handler has logged the cause; the file on disk is still whole.
        engine().log().Error("The stage was not saved to " + *path + ": " + e.what());
    }
}

void TovTopUI::LoadDataFromFile() {
    engine().log().Info("TovTopUI::LoadDataFromFile\n");
    if (!m_FileBrowser) return;
    if (m_UserInput) {
        m_UserInput->ResetUserInput();
        m_UserInput->Block(true);
    }
    if (m_Camera) m_Camera->m_DisableMove = true;
    m_FileBrowser->ShowBrowser(FileBrowser::eFileBrowserMode::Open,
                               [this](const std::optional<std::string>& path, const std::optional<std::string>&) {
                                   OnLoadBrowserClosed(path);
                               });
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
        if (!bytes) throw std::runtime_error(error);
        (void)StageRecords::DecodeAs<TovDataHandler_V3>(*bytes);
        RemoveAllUnits();
        DataHandlerV3.LoadFromFile(*path, *Grid->PickingPlane, *m_Camera);
    } catch (const std::exception& e) {
        engine().log().Error("The stage was not loaded from " + *path + ": " + e.what());
        return;
    }
    Refresh();
    const size_t stage = path->rfind("Stage");
    LastLoadedFileName = stage == std::string::npos ? std::string() : path->substr(stage);
    LastLoadedFilePath = *path;
}
