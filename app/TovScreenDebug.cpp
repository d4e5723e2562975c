/*
 * Draws the developer overlay from live state on each GUI pass and carries out the clicks it
 * receives. OnGUI asks CurrentLayout for the rectangles, which depend on the widgets
 * KeepClearRects finds on screen, then labels each button through ButtonText, hands a click to
 * OnButton and ends with the text of InfoText. Two public switches steer it: IsShowDebug turns the
 * whole overlay on, FullGUI picks the full or the collapsed form, and TovProcess writes both when
 * it changes mode. References to other components may be unset, so they are tested before use and
 * a missing one leaves a blank value or an idle button.
 */
#include "app/TovScreenDebug.h"

#include <clocale>
#include <cstdio>
#include <locale>
#include <sstream>

#include "app/TovGameManager.h"
#include "app/NumberFormat.h"
#include "app/TovProcess.h"
#include "camera/TovCamera.h"
#include "editor/TovEditorManager.h"
#include "editor/TovTopUI.h"
#include "input/TovUserInput.h"
#include "platform/Engine.h"
#include "platform/Gui.h"
#include "platform/UiRoot.h"
#include "progress/TovStageInfo.h"
#include "progress/TovStageManager.h"
#include "ui/SceneNames.h"
#include "ui/TovUIInGame.h"
#include "ui/TovSoundPlayer.h"

namespace {

// Two decimals with digit grouping: 12,345.68.
std::string TwoDecimals(double value) {
    char buffer[64];
    // The sign is set aside so that the grouping below counts digits only. The buffer has room for
    // 60 digits before the point; the largest float needs 39.
    std::snprintf(buffer, sizeof buffer, "%.2f", value < 0 ? -value : value);
    std::string digits(buffer);
    const size_t point = digits.find('.');
    std::string whole = digits.substr(0, point), grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: for 12345
        // that is before index 2, with 5 - 2 = 3 left, giving 12,345.
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    return (value < 0 ? "-" : "") + grouped + digits.substr(point);
}

// The cycle is Perspective, Top, InGameIso, Quarter and back to Perspective; a mode not named here
// also leads to Perspective, so the button cannot get stuck.
eCameraMode NextCameraMode(eCameraMode mode) {
    switch (mode) {
        case eCameraMode::Perspective: return eCameraMode::Top;
        case eCameraMode::Top: return eCameraMode::InGameIso;
        case eCameraMode::InGameIso: return eCameraMode::Quarter;
        default: return eCameraMode::Perspective;
    }
}

const char* ExecModeText(eExecMode mode) { return mode == eExecMode::Editor ? "Editor" : "Game"; }

}  // namespace

void TovScreenDebug::Start() {
    // Only ever switches the overlay on: outside a development build the flag keeps the value it
    // already has.
    if (TovProcess::Instance && TovProcess::Instance->IsDevBuild) IsShowDebug = true;
}

void TovScreenDebug::Update() {
    if (!TovProcess::Instance || !TovProcess::Instance->IsDevBuild) return;
    const platform::Input& input = engine().input();
    // Acts on the key's release, and comes before the Space test, so a toggle already counts for a
    // Space press in the same frame.
    if (input.GetKeyUp(platform::KeyCode::BackQuote)) IsShowDebug = !IsShowDebug;
    // Space changes mode only while the overlay is switched on. The collapsed form is enough,
    // which matters because SetUpGameMode collapses it and Space must still lead back to the
    // editor.
    if (IsShowDebug && input.GetKeyDown(platform::KeyCode::Space) && AppProcess) {
        if (AppProcess->ExecuteMode == eExecMode::Game) AppProcess->SetUpEditorMode();
        else AppProcess->SetUpGameMode();
    }
}

void TovScreenDebug::MoveStage(int step) {
    if (!GameManager) return;
    // Wraps at both ends: with 30 stages, a step of 1 from 30 gives 31 and becomes 1, and a step
    // of -1 from 1 gives 0 and becomes 30.
    int32_t n = GameManager->StageIndexNow + step;
    if (n > GameManager->StageIndexMax) n = 1;
    if (n < 1) n = GameManager->StageIndexMax;
    // Set before the load because LoadStage takes no stage number of its own.
    GameManager->StageIndexNow = n;
    GameManager->LoadStage(nullptr);
}

std::string TovScreenDebug::InfoText() const {
    const float w = static_cast<float>(engine().screen().width), h = static_cast<float>(engine().screen().height);
    std::string text;
    if (MainCamera) {
        const platform::Vector3 p = MainCamera->transform().position();
        text += "CameraPos : " + TwoDecimals(p.x) + "/" + TwoDecimals(p.y) + "/" + TwoDecimals(p.z);
        // The zoom is the one held for InGameIso, whichever camera mode is active.
        text += "\nCameraZoom : " + FormatFloat(MainCamera->GetCameraInfo(eCameraMode::InGameIso).OrthographicSize);
    } else {
        text += "CameraPos : \nCameraZoom : ";
    }
    text += "\nScreenRes : " + std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h));
    text += std::string("\nInputMode : ") + (UserInput ? InputModeName(UserInput->NowInputMode) : "");
    text += "\nStage : " + (GameManager ? std::to_string(GameManager->StageIndexNow) : std::string());
    text += "\nFileName : " + (TopUI ? TopUI->LastLoadedFileName : std::string());
    // GetNowStageInfo is not a const method, hence the cast. Without a record the slashes stay and
    // only the current figure shows, as in "Moves : 7//".
    std::shared_ptr<TovStageInfo> info = GameManager ? const_cast<TovGameManager&>(*GameManager).GetNowStageInfo() : nullptr;
    text += "\nMoves : " + (GameManager ? std::to_string(GameManager->MovesToClear) : std::string()) + "/" +
            (info ? std::to_string(info->MovesToClearMin) : std::string()) + "/" +
            (info ? std::to_string(info->MovesToClearMax) : std::string());
    const double elapsed = GameManager ? engine().time().time - GameManager->StartedTime : 0;
    text += "\nTimes : " + TwoDecimals(elapsed) + "/" + (info ? TwoDecimals(info->TimesToClearMin) : std::string()) + "/" +
            (info ? TwoDecimals(info->TimesToClearMax) : std::string());
    return text;
}

std::vector<platform::Rect> TovScreenDebug::KeepClearRects() const {
    std::vector<platform::Rect> rects;
    const platform::UiRoot& ui = const_cast<TovScreenDebug*>(this)->engine().ui();
    // Passes over null, inactive and empty widgets, so callers can hand in a lookup's result
    // unchecked.
    auto add = [&](const platform::UiWidget* widget, bool withBackground) {
        if (!widget || !widget->activeInHierarchy()) return;
        const platform::Rect r = ui.ScreenBoundsOf(*widget, withBackground);
        if (r.width > 0 && r.height > 0) rects.push_back(r);
    };
    const TovEditorManager* editor = AppProcess ? AppProcess->EditorManager.get() : nullptr;
    if (editor && editor->IsUIActive()) {
        // The command bar's band spans the screen; only its controls need the room.
        if (const TovUIFolding* top = editor->TopUIFold.get(); top && top->gameObject().activeInHierarchy())
            add(top->m_Anchor.get(), false);
        for (const auto* fold : {editor->LeftUIFold.get(), editor->RightUIFold.get(), editor->BottomUIFold.get()})
            if (fold && fold->gameObject().activeInHierarchy()) add(fold->m_Anchor.get(), true);
    }
    TovUIInGame* game = GameManager ? GameManager->InGameUI.get() : nullptr;
    if (game && game->gameObject().activeInHierarchy()) {
        if (game->MenuButton && game->MenuButton->gameObject().activeInHierarchy()) add(game->MenuButton->widget(), true);
        if (game->BuildNumber && game->BuildNumber->gameObject().activeInHierarchy())
            add(game->BuildNumber->widget(), true);
        // After a clear: the result card and the invitation to the next stage.
        if (game->TouchToNextStage && game->TouchToNextStage->activeInHierarchy()) {
            if (game->ClearCard) add(game->ClearCard->widget(), true);
            // Looked up by name on each call; the string must match the widget's name, or the card
            // is no longer kept clear.
            add(ui.Find("NextStageCard").get(), true);
        }
    }
    return rects;
}

debugoverlay::Layout TovScreenDebug::CurrentLayout() const {
    const auto& screen = const_cast<TovScreenDebug*>(this)->engine().screen();
    // Both switches must agree before room is made for the full overlay. The layout is worked out
    // anew on each call, so it follows window resizes and panels opening or closing.
    const bool full = IsShowDebug && FullGUI == eTestGUI::Show;
    return debugoverlay::LayOut({static_cast<float>(screen.width), static_cast<float>(screen.height)}, full,
                                KeepClearRects());
}

std::string TovScreenDebug::ButtonText(debugoverlay::eButton button) const {
    using debugoverlay::eButton;
    switch (button) {
        case eButton::PrevStage: return "PrevStage";
        case eButton::NextStage: return "NextStage";
        case eButton::ToggleGrid: return "ToggleGrid";
        case eButton::Camera: return "Camera\n" + (MainCamera ? CameraModeName(MainCamera->m_NowMode) : std::string());
        case eButton::ExecMode:
            return std::string("ExecMode\n") + ExecModeText(AppProcess ? AppProcess->ExecuteMode : eExecMode::Game);
        case eButton::TitleScene: return "TitleScene";
        case eButton::SaveToFile: return "SaveToFile\nTest";
        case eButton::LoadToFile: return "LoadToFile\nTest";
        case eButton::ClearAll: return "ClearAll\nStageInfo";
        case eButton::ResetAll: return "ResetAll\nStageInfo";
        case eButton::UUID: return "UUID++";
        // Count is no button and falls through to the empty label. With no default case, compilers
        // can warn when a new enumerator is left out.
        case eButton::Count: break;
    }
    return {};
}

void TovScreenDebug::OnButton(debugoverlay::eButton button) {
    using debugoverlay::eButton;
    // Null without a game manager or stage manager, which turns the four record buttons into
    // no-ops.
    TovStageManager* records = GameManager ? GameManager->StageManager.get() : nullptr;
    switch (button) {
        case eButton::PrevStage: MoveStage(-1); break;
        case eButton::NextStage: MoveStage(1); break;
        case eButton::ToggleGrid:
            if (TopUI) TopUI->ToggleGridShow();
            break;
        case eButton::Camera:
            if (MainCamera) {
                // Saved before the change, while m_NowMode still names the mode being left.
                MainCamera->SaveNowCameraInfo();
                MainCamera->ChangeCamera(NextCameraMode(MainCamera->m_NowMode));
            }
            break;
        case eButton::ExecMode:
            if (!AppProcess) break;
            if (AppProcess->ExecuteMode == eExecMode::Game) AppProcess->SetUpEditorMode();
            else AppProcess->SetUpGameMode();
            break;
        case eButton::TitleScene:
            if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->StopBGM();
            engine().LoadScene(scenes::kTitleScene);
            break;
        case eButton::SaveToFile:
            if (records) records->SaveStageInfoAll_ToFile();
            break;
        case eButton::LoadToFile:
            if (records) records->LoadStageInfoAll_FromFile();
            break;
        case eButton::ClearAll:
            if (records) records->GameClearAll_Debug();
            break;
        case eButton::ResetAll:
            if (records) records->CreateData_AtFirstTime();
            break;
        case eButton::UUID:
            // Each click puts one more P in front, so "ab" becomes "Pab", then "PPab". Only the
            // value in memory changes; TovProcess::Awake sets it from the device again.
            if (TovProcess::Instance) TovProcess::Instance->UUID = "P" + TovProcess::Instance->UUID;
            break;
        case eButton::Count: break;
    }
}

void TovScreenDebug::OnGUI() {
    if (!IsShowDebug) return;
    using platform::Gui;
    // Taken once, so a click that changes the mode or a switch does not move the remaining
    // controls within this pass.
    const debugoverlay::Layout layout = CurrentLayout();
    if (FullGUI == eTestGUI::Hide) {
        if (Gui::Button(layout.hideShow, "Show")) FullGUI = eTestGUI::Show;
        return;
    }
    // After a click on Hide the rest of this pass is still drawn in full; the collapsed form
    // starts with the next one.
    if (Gui::Button(layout.hideShow, "Hide")) FullGUI = eTestGUI::Hide;
    platform::GuiStyle button = platform::GuiStyle::Button();
    button.fontSize = layout.fontSize;
    // Handled in the order the overlay has always run them, whatever the card's order.
    using debugoverlay::eButton;
    // A new button must be listed here as well as in ButtonText and OnButton, or it is never
    // drawn.
    constexpr eButton kOrder[] = {eButton::PrevStage, eButton::ToggleGrid, eButton::SaveToFile, eButton::LoadToFile,
                                  eButton::Camera,    eButton::ExecMode,   eButton::ClearAll,   eButton::ResetAll,
                                  eButton::NextStage, eButton::TitleScene, eButton::UUID};
    for (eButton b : kOrder)
        if (Gui::Button(layout.buttons[static_cast<int>(b)], ButtonText(b), button)) {
            OnButton(b);
            if (b == eButton::TitleScene) return;  // this scene is on its way out
        }
    platform::GuiStyle box = platform::GuiStyle::Box();
    box.alignment = platform::TextAnchor::UpperLeft;
    box.fontSize = layout.fontSize;
    box.wordWrap = true;  // the record defaults are long numbers
    // Built after the buttons have run, so the figures already reflect a click made in this pass.
    Gui::Box(layout.infoBox, InfoText(), box);
}
