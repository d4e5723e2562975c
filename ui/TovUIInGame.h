#pragma once
// ui/: the game's interface — in-game menu and HUD, world map, scenes and
// fades, clear effect, sound player. Screen components derive from
// TovUIElement (TovUIElement.h says how to add one).
// May include: platform/, units/, rules/, camera/, progress/, services/,
// app/BuildPlatform.h, app/TovGameManager.h, app/TovProcess.h.
//
// TovUIInGame: the in-game menu and HUD. During play the stage number and
// the menu button are shown; the open menu adds the stage arrows, the build
// number, the sound, music and colour-blind toggles, reload, undo, hint, exit, the platform button
// (sign-in and achievements) and the world map button. After a clear it
// shows the full-screen TouchToNextStage target instead. Every stage change
// it starts runs behind the black curtain: fade out, the game manager's
// load, fade in.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "ui/TovFadeOut.h"
#include "ui/TovUIExitMenu.h"
#include "ui/TovUIOnOffButton.h"
#include "ui/TovUIScreenButton.h"
#include "ui/TovUIScreenLabel.h"
#include "ui/TovUIStageNotes.h"
#include "ui/TovWorldMap.h"

class TovGameManager;
class TovStageManager;

class TovUIInGame : public platform::Component {
public:
    enum class eInputMode : int32_t { Normal = 0, Locked = 1 };
    enum class eMenuMode : int32_t { Closed = 0, Open = 1 };

    static inline TovUIInGame* Instance = nullptr;
    // Set while a screen over everything is open (the achievement list): the
    // back key closes it first. Answers whether it closed something.
    static inline std::function<bool()> CloseModalScreen;

    platform::Ref<TovGameManager> GameManager;
    // Screen objects: shown or hidden with SetActive.
    platform::Ref<platform::GameObject> TouchToNextStage;
    // On the clear invitation: the moves taken and the stage's optimum.
    platform::Ref<TovUIScreenLabel> ClearCard;
    platform::Ref<platform::GameObject> LeftArrow;
    platform::Ref<platform::GameObject> RightArrow;
    // Shows sprite "Menu" while the menu is closed, "Menu_Open" while open.
    platform::Ref<TovUIScreenButton> MenuButton;
    platform::Ref<TovUIScreenLabel> StageIndex;
    platform::Ref<TovUIScreenLabel> BuildNumber;
    platform::Ref<TovUIOnOffButton> BGMOnOffButton;
    platform::Ref<TovUIOnOffButton> SoundOnOffButton;
    // Colour-blind mode: symbols on every colour of the board.
    platform::Ref<TovUIOnOffButton> ColorBlindOnOffButton;
    platform::Ref<platform::GameObject> ReloadButton;
    platform::Ref<platform::GameObject> ExitButton;
    platform::Ref<platform::GameObject> PlatformButton;
    platform::Ref<platform::GameObject> WorldMapCall;
    platform::Ref<platform::GameObject> UndoButton;
    // Shows the explanations of the blocks on the board again.
    platform::Ref<platform::GameObject> HelpButton;
    // The explanation and problem cards over the board.
    platform::Ref<TovUIStageNotes> StageNotes;
    // Takes the last move back (the play input's undo), wired by the scene.
    std::function<void()> UndoMove;
    // The hint: its button shows whether a hint can be given now ("Hint"),
    // is being worked out ("Hint_Busy") or is not offered on this stage
    // ("Hint_Off", greyed and deaf, with the reason under it).
    enum class eHintLook { Ready, Busy, Off };
    struct HintState {
        eHintLook look = eHintLook::Ready;
        std::string reason;  // when Off
    };
    platform::Ref<TovUIScreenButton> HintButton;
    platform::Ref<TovUIScreenLabel> HintReason;
    // Wired by the scene to the play hint.
    std::function<void()> AskHint;
    std::function<HintState()> HintNow;
    platform::Ref<TovWorldMap> WorldMap;
    // Cross-promotion: hidden on creation, and nothing shows it again.
    platform::Ref<platform::GameObject> AdButton;
    std::string StoreAddress;  // the store page OnClickGetMossvale opens
    platform::Ref<TovUIExitMenu> ExitMenu;
    platform::Ref<TovFadeOut> BlackCurtain;
    float FadeInOutTime = 1;  // seconds, each half of a stage change
    eInputMode InputMode = eInputMode::Normal;
    eMenuMode MenuMode = eMenuMode::Closed;
    // Widgets over the board that no block may hide behind (the camera keeps
    // the board out from under them, shown or not).
    std::vector<platform::Ref<TovUIElement>> KeepBoardClearOf;
    std::string BuildNumberText;
    std::string StageIndexText;
    bool IsMenuAndStageIndexShown = false;

    void Awake() override;
    void OnDestroy() override;
    // Development builds: the arrow keys change stage at once.
    void Update() override;

    // By the game manager when it is created.
    void Initialize();
    void SetStageIndex(int index);
    void SetBuildNumber(const std::string& buildNumber);
    void ShowMenuAndStageIndex(bool isShow);
    void ShowArrows(bool isPrevMovable, bool isNextMovable);
    void CreateWorldMap(TovStageManager* stageManager);
    void OpenMenu(bool isOpen);
    void RestoreMenu() { OpenMenu(MenuMode == eMenuMode::Open); }
    void OnClickMenu();
    void OnClickMenuCancel();
    void OnBackButtonClicked();

    void OnClickLeftArrow();
    void OnClickRightArrow();
    void OnClickReload();
    // Whether a reload from the keyboard makes sense now: during play, with
    // no stage change running and nothing open over the board.
    bool CanReloadNow() const;
    void GoToStage_FadeOut(int stageIndex);
    void OnClickSoundOnOff(bool flag);
    void OnClickBGMOnOff(bool flag);
    void OnClickColorBlindOnOff(bool flag);
    void OnClickExit();
    void OnClickGetMossvale();
    void OnClickPlatform();
    void OnClickUndo();
    void OnClickHint();
    // Whether the hint key may ask now: as for a reload, and with the game's own view (the
    // developers' free-flight cameras keep H for turning).
    bool CanHintNow() const;
    // The screen boxes of KeepBoardClearOf at the current screen size (pixels, origin top-left).
    std::vector<platform::Rect> KeepBoardClearBoxes() const;

    void ShowWorldMap(bool isShow);
    void OnClickWorldMapCall();
    void OnWorldMapCancel();

    // The TouchToNextStage target: shown after a clear, hidden at every stage start.
    void ShowTouchToNextStage(bool isShow);
    // The clear card's text: "7 moves / best 5", "5 moves / the best" or, with
    // no optimum known, "7 moves".
    void SetClearResult(int moves, std::optional<int> best);
    static std::string ClearResultText(int moves, std::optional<int> best);
    void OnClickNextStage();
    // The stage being loaded could not be read: lifts the curtain if it is
    // down, and says so on screen.
    void OnStageLoadFailed();
    // The stage is on the board (by the game manager).
    void OnStageLoaded();
    void OnClickHelp();

    // Stage changes behind the curtain.
    void FadeOut(std::function<void()> callback);
    void FadeIn(std::function<void()> onFadeInEnd);
    void onStageMoveEnd();

private:
    void SetMenuSprite(const std::string& spriteName);
    void RefreshHintButton();
    // The menu's own controls (not the arrows, which follow the stage gates).
    void ShowMenuControls(bool isShow);
    // The completion handed to a stage change: lifts the curtain once loaded.
    std::function<void()> StageMoveEnd();
    // Fade out, then `change` with StageMoveEnd().
    void ChangeStageBehindCurtain(void (*change)(TovGameManager&, std::function<void()>, int), int stageIndex);
    platform::Routine FadeOutRoutine(std::function<void()> callback);
    platform::Routine FadeInRoutine(std::function<void()> onFadeInEnd);
    // From the fade-out of a stage change until its fade-in starts.
    bool m_IsStageChangeBehindCurtain = false;
};
