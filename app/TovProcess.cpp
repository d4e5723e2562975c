#include "app/TovProcess.h"

#include <chrono>

#include "app/NumberFormat.h"
#include "app/TovGameManager.h"
#include "app/TovScreenDebug.h"
#include "editor/TovEditorManager.h"
#include "grid/TovGrid.h"
#include "platform/Engine.h"
#include "ui/TovSoundPlayer.h"
#include "ui/TovUIInGame.h"

void TovProcess::Awake() {
    Instance = this;
    GetPlatform = Platform;
    TovSoundPlayer::EnsureInstance(engine());
    UUID = engine().application().deviceUniqueIdentifier;
}

void TovProcess::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TovProcess::Start() {
    auto& app = engine().application();
    app.targetFrameRate = 60;
    app.vSyncCount = (Platform == ePlatform::Steam || Platform == ePlatform::NonSteamPC) ? 1 : 0;

    const auto started = std::chrono::steady_clock::now();
    if (Floor) Floor->InitializeGrid(GridSize);
    const float seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
    engine().log().Info("Floor.InitializeGrid()\nLoad Time : " + FormatFloat(seconds));

    if (ExecuteMode == eExecMode::Game) SetUpGameMode();
    else if (ExecuteMode == eExecMode::Editor) SetUpEditorMode();
}

void TovProcess::SetUpEditorMode() {
    if (ScreenDebug) {
        ScreenDebug->IsShowDebug = true;
        ScreenDebug->FullGUI = eTestGUI::Show;
    }
    if (EditorManager) {
        EditorManager->ActiveUI(true);
        EditorManager->SetInitState();
        // Back from a test play: the board as the author built it.
        if (m_PlayingEditorBoard) EditorManager->RestoreBoardAfterPlay();
    }
    if (GameManager) {
        if (GameManager->InGameUI) GameManager->InGameUI->gameObject().SetActive(false);
        GameManager->SetEnabled(false);  // no clear detection in the editor
        // Whatever a clear had started (its light, its invitation, its waits) ends with play.
        if (ExecuteMode == eExecMode::Game) GameManager->LeavePlay();
        // Back from a test play: the camera as the author left it.
        if (m_PlayingEditorBoard && m_EditorView && GameManager->MainCamera) GameManager->MainCamera->ShowView(*m_EditorView);
    }
    m_PlayingEditorBoard = false;
    m_EditorView.reset();
    ExecuteMode = eExecMode::Editor;
}

void TovProcess::SetUpGameMode() {
    if (ScreenDebug) ScreenDebug->FullGUI = eTestGUI::Hide;
    // From the editor, play tests the board being built instead of loading a stage.
    m_PlayingEditorBoard = ExecuteMode == eExecMode::Editor && EditorManager;
    if (m_PlayingEditorBoard) {
        EditorManager->KeepBoardForPlay();
        if (GameManager && GameManager->MainCamera) m_EditorView = GameManager->MainCamera->CurrentView();
    }
    if (EditorManager) EditorManager->ActiveUI(false);
    if (GameManager) {
        GameManager->SetEnabled(true);
        if (GameManager->InGameUI) {
            GameManager->InGameUI->gameObject().SetActive(true);
            GameManager->InGameUI->SetBuildNumber(BuildNumberManual);
        }
        GameManager->Initialize();
        GameManager->ResetGame();
        // The editor's board is played as it stands; otherwise the saved stage is loaded.
        if (m_PlayingEditorBoard) GameManager->PlayBoardAsIs();
        else GameManager->LoadSavedStage();
    }
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayBGM(false);
    ExecuteMode = eExecMode::Game;
}

bool TovProcess::CheckShortcutKeys() {
    const auto& input = engine().input();
    const bool alt = input.GetKey(platform::KeyCode::LeftAlt) || input.GetKey(platform::KeyCode::RightAlt);
    const bool enter = input.GetKeyDown(platform::KeyCode::Return);
    if (input.GetKeyDown(platform::KeyCode::F11) || (alt && enter)) {
        platform::Screen& screen = engine().screen();
        screen.fullScreen = !screen.fullScreen;
        return true;
    }
    TovUIInGame* ui = TovUIInGame::Instance;
    if (!ui) return false;
    // The quit dialog answers its own keys while it asks.
    if (ui->ExitMenu && ui->ExitMenu->IsActive()) {
        if (enter || input.GetKeyDown(platform::KeyCode::Y)) {
            ui->ExitMenu->OnClickYes();
            return true;
        }
        if (input.GetKeyDown(platform::KeyCode::N)) {
            ui->ExitMenu->OnClickNo();
            return true;
        }
        return false;
    }
    // R starts the stage over, as the menu's reload does; the editor keeps R for its own turn.
    if (ExecuteMode == eExecMode::Game && input.GetKeyDown(platform::KeyCode::R) && ui->CanReloadNow()) {
        ui->OnClickReload();
        return true;
    }
    // H asks for a hint, as the menu's hint button does.
    if (ExecuteMode == eExecMode::Game && input.GetKeyDown(platform::KeyCode::H) && ui->CanHintNow()) {
        ui->OnClickHint();
        return true;
    }
    return false;
}

void TovProcess::CheckButtonInputs() {
    if (CheckShortcutKeys()) return;
    const auto& input = engine().input();
    const bool back = input.GetKeyDown(platform::KeyCode::Escape) || input.GetKeyDown(platform::KeyCode::Home);
    TovUIInGame* ui = TovUIInGame::Instance;
    if (back) {
        if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayMenuClick();
        // A screen over everything (the achievement list) closes before any menu reacts.
        if (TovUIInGame::CloseModalScreen && TovUIInGame::CloseModalScreen()) return;
        switch (engine().application().runtimePlatform) {
            case platform::RuntimePlatform::WindowsPlayer:
            case platform::RuntimePlatform::WindowsEditor:
            case platform::RuntimePlatform::Android:
                if (ui) ui->OnBackButtonClicked();
                break;
            case platform::RuntimePlatform::IPhonePlayer:
                break;
            default:
                if (ui && ui->ExitMenu) ui->ExitMenu->ToggleOnOff();
                break;
        }
        return;
    }
    if (input.GetKeyDown(platform::KeyCode::Menu) && ui) ui->OnClickMenu();
}
