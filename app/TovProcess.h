#pragma once
// TovProcess: the one application object of the main scene. At creation it
// records the build's store platform and makes sure the sound player exists;
// when the scene starts it builds the grid and enters game or editor mode;
// every frame it turns the device's back, home and menu keys into menu actions.
#include <optional>
#include <string>

#include "app/BuildPlatform.h"
#include "camera/TovCamera.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class TovGrid;
class TovEditorManager;
class TovGameManager;
class TovScreenDebug;

class TovProcess : public platform::Component {
public:
    eExecMode ExecuteMode = eExecMode::Game;
    bool IsDevBuild = false;
    ePlatform Platform = ePlatform::NonSteamPC;
    // The build platform for every folder: the same value as TovBuildPlatform::Current.
    static inline ePlatform& GetPlatform = TovBuildPlatform::Current;
    std::string UUID;
    int32_t GridSize = 10;
    platform::Ref<TovGrid> Floor;
    platform::Ref<TovEditorManager> EditorManager;
    platform::Ref<TovGameManager> GameManager;
    platform::Ref<TovScreenDebug> ScreenDebug;
    std::string BuildNumberManual;
    static inline TovProcess* Instance = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override { CheckButtonInputs(); }
    void OnDestroy() override;

    void SetUpEditorMode();
    void SetUpGameMode();
    void CheckButtonInputs();
    // The desktop's keys: F11 and Alt+Enter for full screen, Enter/Y and N in
    // the quit dialog, R to start the stage over. True when one was used.
    bool CheckShortcutKeys();
    void CheckPlatform() {}
    // Play runs on the board brought over from the editor.
    bool IsPlayingEditorBoard() const { return m_PlayingEditorBoard; }

private:
    bool m_PlayingEditorBoard = false;
    // The editor's camera as the author left it for a test play.
    std::optional<TovCamera::View> m_EditorView;
};
