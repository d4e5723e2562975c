#include "app/TovScreenDebug.h"

#include <clocale>
#include <cstdio>
#include <locale>
#include <sstream>

#include "app/TovGameManager.h"
#include "app/NumberFormat.h"
#include "app/TovProcess.h"
#include "camera/TovCamera.h"
#include "editor/TovTopUI.h"
#include "input/TovUserInput.h"
#include "platform/Engine.h"
#include "platform/Gui.h"
#include "progress/TovStageInfo.h"
#include "progress/TovStageManager.h"
#include "ui/SceneNames.h"
#include "ui/TovSoundPlayer.h"

namespace {

// Two decimals with digit grouping: 12,345.68.
std::string TwoDecimals(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value < 0 ? -value : value);
    std::string digits(buffer);
    const size_t point = digits.find('.');
    std::string whole = digits.substr(0, point), grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    return (value < 0 ? "-" : "") + grouped + digits.substr(point);
}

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
    if (TovProcess::Instance && TovProcess::Instance->IsDevBuild) IsShowDebug = true;
}

void TovScreenDebug::Update() {
    if (!TovProcess::Instance || !TovProcess::Instance->IsDevBuild) return;
    const platform::Input& input = engine().input();
    if (input.GetKeyUp(platform::KeyCode::BackQuote)) IsShowDebug = !IsShowDebug;
    if (IsShowDebug && input.GetKeyDown(platform::KeyCode::Space) && AppProcess) {
        if (AppProcess->ExecuteMode == eExecMode::Game) AppProcess->SetUpEditorMode();
        else AppProcess->SetUpGameMode();
    }
}

void TovScreenDebug::MoveStage(int step) {
    if (!GameManager) return;
    int32_t n = GameManager->StageIndexNow + step;
    if (n > GameManager->StageIndexMax) n = 1;
    if (n < 1) n = GameManager->StageIndexMax;
    GameManager->StageIndexNow = n;
    GameManager->LoadStage(nullptr);
}

std::string TovScreenDebug::InfoText() const {
    const float w = static_cast<float>(engine().screen().width), h = static_cast<float>(engine().screen().height);
    std::string text;
    if (MainCamera) {
        const platform::Vector3 p = MainCamera->transform().position();
        text += "CameraPos : " + TwoDecimals(p.x) + "/" + TwoDecimals(p.y) + "/" + TwoDecimals(p.z);
        text += "\nCameraZoom : " + FormatFloat(MainCamera->GetCameraInfo(eCameraMode::InGameIso).OrthographicSize);
    } else {
        text += "CameraPos : \nCameraZoom : ";
    }
    text += "\nScreenRes : " + std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h));
    text += std::string("\nInputMode : ") + (UserInput ? InputModeName(UserInput->NowInputMode) : "");
    text += "\nStage : " + (GameManager ? std::to_string(GameManager->StageIndexNow) : std::string());
    text += "\nFileName : " + (TopUI ? TopUI->LastLoadedFileName : std::string());
    std::shared_ptr<TovStageInfo> info = GameManager ? const_cast<TovGameManager&>(*GameManager).GetNowStageInfo() : nullptr;
    text += "\nMoves : " + (GameManager ? std::to_string(GameManager->MovesToClear) : std::string()) + "/" +
            (info ? std::to_string(info->MovesToClearMin) : std::string()) + "/" +
            (info ? std::to_string(info->MovesToClearMax) : std::string());
    const double elapsed = GameManager ? engine().time().time - GameManager->StartedTime : 0;
    text += "\nTimes : " + TwoDecimals(elapsed) + "/" + (info ? TwoDecimals(info->TimesToClearMin) : std::string()) + "/" +
            (info ? TwoDecimals(info->TimesToClearMax) : std::string());
    return text;
}

void TovScreenDebug::OnGUI() {
    if (!IsShowDebug) return;
    using platform::Gui;
    const float W = static_cast<float>(engine().screen().width), H = static_cast<float>(engine().screen().height);
    if (FullGUI == eTestGUI::Hide) {
        if (Gui::Button({W - 50, 0, 50, 50}, "Show")) FullGUI = eTestGUI::Show;
        return;
    }
    if (Gui::Button({W - 50, 0, 50, 50}, "Hide")) FullGUI = eTestGUI::Hide;
    if (Gui::Button({100, H - 50, 100, 50}, "PrevStage")) MoveStage(-1);
    if (Gui::Button({200, H - 50, 100, 50}, "ToggleGrid") && TopUI) TopUI->ToggleGridShow();
    if (Gui::Button({200, H - 100, 100, 50}, "SaveToFile\nTest") && GameManager && GameManager->StageManager)
        GameManager->StageManager->SaveStageInfoAll_ToFile();
    if (Gui::Button({300, H - 100, 100, 50}, "LoadToFile\nTest") && GameManager && GameManager->StageManager)
        GameManager->StageManager->LoadStageInfoAll_FromFile();
    const std::string camera = MainCamera ? CameraModeName(MainCamera->m_NowMode) : "";
    if (Gui::Button({300, H - 50, 100, 50}, "Camera\n" + camera) && MainCamera) {
        MainCamera->SaveNowCameraInfo();
        MainCamera->ChangeCamera(NextCameraMode(MainCamera->m_NowMode));
    }
    const eExecMode mode = AppProcess ? AppProcess->ExecuteMode : eExecMode::Game;
    if (Gui::Button({400, H - 50, 100, 50}, std::string("ExecMode\n") + ExecModeText(mode)) && AppProcess) {
        if (mode == eExecMode::Game) AppProcess->SetUpEditorMode();
        else AppProcess->SetUpGameMode();
    }
    if (Gui::Button({500, H - 50, 100, 50}, "ClearAll\nStageInfo") && GameManager && GameManager->StageManager)
        GameManager->StageManager->GameClearAll_Debug();
    if (Gui::Button({600, H - 50, 100, 50}, "ResetAll\nStageInfo") && GameManager && GameManager->StageManager)
        GameManager->StageManager->CreateData_AtFirstTime();
    if (Gui::Button({700, H - 50, 100, 50}, "NextStage")) MoveStage(1);
    if (Gui::Button({700, H - 100, 100, 50}, "TitleScene")) {
        if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->StopBGM();
        engine().LoadScene(scenes::kTitleScene);
    }
    if (Gui::Button({700, H - 150, 100, 50}, "UUID++") && TovProcess::Instance)
        TovProcess::Instance->UUID = "P" + TovProcess::Instance->UUID;
    platform::GuiStyle box = platform::GuiStyle::Box();
    box.alignment = platform::TextAnchor::UpperLeft;
    box.fontSize = 12;
    Gui::Box({W - 200, H - 200, 200, 200}, InfoText(), box);
}
