#pragma once
// ui/: the game's interface — in-game menu and HUD, world map, scenes and
// fades, clear effect, sound player. Depends on app/, grid/ and the engine
// layer's UI toolkit.
//
// TovUIInGame: the in-game menu and HUD. After a clear it shows the
// full-screen TouchToNextStage target; every stage change it starts runs
// behind the black curtain: fade out, the game manager's load, fade in.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "ui/TovFadeOut.h"
#include "ui/TovUIExitMenu.h"

class TovGameManager;
class TovStageManager;

class TovUIInGame : public platform::Component {
public:
    enum class eInputMode : int32_t { Normal = 0, Locked = 1 };
    enum class eMenuMode : int32_t { Closed = 0, Open = 1 };

    static inline TovUIInGame* Instance = nullptr;

    platform::Ref<TovGameManager> GameManager;
    // Screen objects: shown or hidden with SetActive.
    platform::Ref<platform::GameObject> TouchToNextStage;
    platform::Ref<platform::GameObject> LeftArrow;
    platform::Ref<platform::GameObject> RightArrow;
    platform::Ref<TovUIExitMenu> ExitMenu;
    platform::Ref<TovFadeOut> BlackCurtain;
    float FadeInOutTime = 1;  // seconds, each half of a stage change
    eInputMode InputMode = eInputMode::Normal;
    eMenuMode MenuMode = eMenuMode::Closed;
    std::string BuildNumberText;
    std::string StageIndexText;
    bool IsMenuAndStageIndexShown = false;

    void Awake() override;
    void OnDestroy() override;

    // By the game manager when it is created.
    void Initialize();
    void SetStageIndex(int index) { StageIndexText = std::to_string(index); }
    void SetBuildNumber(const std::string& buildNumber) { BuildNumberText = buildNumber; }
    void ShowMenuAndStageIndex(bool isShow);
    void ShowArrows(bool isPrevMovable, bool isNextMovable);
    void CreateWorldMap(TovStageManager* stageManager);
    void OpenMenu(bool isOpen);
    void RestoreMenu() { OpenMenu(MenuMode == eMenuMode::Open); }
    void OnClickMenu();
    void OnClickMenuCancel();
    void OnBackButtonClicked();

    // The TouchToNextStage target.
    void OnClickNextStage();
    // The stage being loaded could not be read: lifts the curtain if it is down.
    void OnStageLoadFailed();

    // Stage changes behind the curtain.
    void FadeOut(std::function<void()> callback);
    void FadeIn(std::function<void()> onFadeInEnd);
    void onStageMoveEnd();

private:
    platform::Routine FadeOutRoutine(std::function<void()> callback);
    platform::Routine FadeInRoutine(std::function<void()> onFadeInEnd);
};
