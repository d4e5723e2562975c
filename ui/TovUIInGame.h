#pragma once
// ui/: the game's interface — in-game menu and HUD, world map, scenes and
// fades, clear effect, sound player. Depends on app/, grid/ and the engine
// layer's UI toolkit.
//
// TovUIInGame: the in-game menu and HUD.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "ui/TovUIExitMenu.h"

class TovUIInGame : public platform::Component {
public:
    enum class eInputMode : int32_t { Normal = 0, Locked = 1 };
    enum class eMenuMode : int32_t { Closed = 0, Open = 1 };

    static inline TovUIInGame* Instance = nullptr;

    platform::Ref<TovUIExitMenu> ExitMenu;
    eInputMode InputMode = eInputMode::Normal;
    eMenuMode MenuMode = eMenuMode::Closed;
    std::string BuildNumberText;
    std::string StageIndexText;
    bool IsMenuAndStageIndexShown = false;

    void Awake() override;
    void OnDestroy() override;

    void Initialize() {}
    void SetStageIndex(int index) { StageIndexText = std::to_string(index); }
    void SetBuildNumber(const std::string& buildNumber) { BuildNumberText = buildNumber; }
    void ShowMenuAndStageIndex(bool isShow) { IsMenuAndStageIndexShown = isShow; }
    void OpenMenu(bool isOpen);
    void OnClickMenu();
    void OnBackButtonClicked();
};
