#include "content/MainScene.h"

#include "app/Logger.h"
#include "app/TovGameManager.h"
#include "app/TovProcess.h"
#include "app/TovScreenDebug.h"
#include "camera/TovCamera.h"
#include "content/Board.h"
#include "content/BoardFraming.h"
#include "content/ClearEffect.h"
#include "content/EditorTools.h"
#include "content/ExitDialog.h"
#include "content/HintGlow.h"
#include "content/InGameHud.h"
#include "content/UnitMaterials.h"
#include "content/WorldMapLook.h"
#include "editor/TovEditorManager.h"
#include "editor/TovInput_Create.h"
#include "editor/TovInput_Select.h"
#include "editor/TovTopUI.h"
#include "grid/TovBlendingSystem.h"
#include "grid/TovGrid.h"
#include "grid/TovPickingPlane.h"
#include "input/TovInput_InGame.h"
#include "input/TovPlayHover.h"
#include "input/TovUserInput.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Primitives.h"
#include "platform/Renderers.h"
#include "progress/TovStageManager.h"
#include "services/TovAchievement.h"
#include "ui/TovFadeOut.h"
#include "ui/TovScreenEffect.h"
#include "ui/TovUIExitMenu.h"
#include "ui/TovUIInGame.h"
#include "ui/TovUIScreenButton.h"
#include "units/TovUnitManager.h"

namespace content {

void BuildMainScene(platform::Engine& engine, const GameSettings& settings) {
    // The bootstrap is created first: the game manager's creation reads the
    // platform it records.
    platform::GameObject* processObject = engine.CreateObject("Process");
    auto* process = processObject->AddComponent<TovProcess>();
    process->ExecuteMode = settings.ExecuteMode;
    process->IsDevBuild = settings.IsDevBuild;
    process->Platform = settings.Platform;
    process->BuildNumberManual = settings.BuildNumberManual;
    process->GridSize = settings.GridSize;

    platform::GameObject* uiObject = engine.CreateObject("InGameUI");
    platform::GameObject* exitObject = engine.CreateObject("ExitMenu", uiObject);
    auto* exitMenu = exitObject->AddComponent<TovUIExitMenu>();
    BuildExitDialog(*exitMenu);
    auto* inGameUI = uiObject->AddComponent<TovUIInGame>();
    inGameUI->ExitMenu = exitMenu;
    // After a clear: one touch anywhere leads on to the next stage.
    platform::GameObject* touchObject = engine.CreateObject("TouchToNextStage", uiObject);
    auto* touch = touchObject->AddComponent<TovUIScreenButton>();
    // On the bottom card (the HUD puts the card behind it).
    touch->Caption = "Touch to next stage";
    touch->CaptionLayout = BottomCardLayout();
    touch->CaptionFontSize = 40;
    touch->Colors = platform::UiStateColors::All({0, 0, 0, 0});
    touch->DrawBackground = false;
    touch->Depth = 500;
    touch->OnClick = [ui = platform::Ref<TovUIInGame>(inGameUI)] {
        if (ui) ui->OnClickNextStage();
    };
    inGameUI->TouchToNextStage = touchObject;
    BuildInGameHud(*inGameUI);
    BuildWorldMap(*inGameUI, settings.StageIndexMax);
    inGameUI->BlackCurtain = engine.CreateObject("BlackCurtain", uiObject)->AddComponent<TovFadeOut>();

    // The unit factory and the colour tables register themselves at creation.
    platform::GameObject* unitManagers = engine.CreateObject("UnitManagers");
    auto* unitManager = unitManagers->AddComponent<TovUnitManager>();
    CreateUnitMaterialManager(engine, unitManagers);

    TovGrid* grid = BuildBoard(engine);

    platform::GameObject* cameraObject =
        CreateMainCameraObject(engine, {5.0f, 9.0f, -4.0f}, platform::Quaternion::Euler(50, 0, 0));
    auto* camera = cameraObject->GetComponent<TovCamera>();
    if (camera) camera->FactorToTablet = settings.FactorToTablet;
    if (camera) ConnectBoardFraming(*camera, *grid, *inGameUI);
    TovScreenEffect* screenEffect = BuildClearEffect(engine, cameraObject);

    // The pointer's one entry point and its three handlers, on one object.
    platform::GameObject* inputObject = engine.CreateObject("UserInput");
    auto* userInput = inputObject->AddComponent<TovUserInput>();
    inputObject->AddComponent<TovInput_Create>();
    inputObject->AddComponent<TovInput_Select>();
    auto* inputInGame = inputObject->AddComponent<TovInput_InGame>();
    inputInGame->Grid = grid;
    inputObject->AddComponent<TovPlayHover>();  // lights what a tap would move

    engine.CreateObject("Achievement")->AddComponent<TovAchievement>();

    platform::GameObject* managerObject = engine.CreateObject("GameManager");
    // The game manager finds the stage records on its own object when it is created.
    auto* stageManager = managerObject->AddComponent<TovStageManager>();
    stageManager->CheckStageClearAchievements = [](int32_t maxClearStageIndex) {
        TovAchievement::CheckOnThisPlatform(eAchievementCondition::StageClear, maxClearStageIndex, false);
    };
    auto* gameManager = managerObject->AddComponent<TovGameManager>();
    gameManager->StageIndexMax = settings.StageIndexMax;
    gameManager->Grid = grid;
    gameManager->MainCamera = camera;
    gameManager->InGameUI = inGameUI;
    gameManager->UserInput = userInput;
    gameManager->UnitManager = unitManager;
    gameManager->ScreenEffect = screenEffect;
    inGameUI->GameManager = gameManager;
    gameManager->OnStageLoadFailed = [ui = platform::Ref<TovUIInGame>(inGameUI)] {
        if (ui) ui->OnStageLoadFailed();
    };
    inputInGame->GameManager = gameManager;
    inputInGame->OnMoveCompleted = [gm = platform::Ref<TovGameManager>(gameManager)] {
        if (gm) gm->OnMoveCompleted();
    };
    inputInGame->OnClickMenuCancel = [ui = platform::Ref<TovUIInGame>(inGameUI)] {
        if (ui) ui->OnClickMenuCancel();
    };
    inGameUI->UndoMove = [play = platform::Ref<TovInput_InGame>(inputInGame)] {
        if (play) play->UndoLastMove();
    };
    BuildPlayHint(*inputObject, *gameManager, *inGameUI);

    platform::GameObject* editorObject = engine.CreateObject("EditorManager");
    auto* editor = editorObject->AddComponent<TovEditorManager>();
    editor->Grid = grid;
    BuildEditorTools(engine, grid, camera, userInput, editor);

    platform::GameObject* debugObject = engine.CreateObject("ScreenDebug");
    auto* screenDebug = debugObject->AddComponent<TovScreenDebug>();
    screenDebug->MainCamera = camera;
    screenDebug->Grid = grid;
    screenDebug->UserInput = userInput;
    screenDebug->TopUI = engine.FindObjectOfType<TovTopUI>();
    screenDebug->screenEffect = screenEffect;
    screenDebug->GameManager = gameManager;
    screenDebug->AppProcess = process;

    platform::GameObject* loggerObject = engine.CreateObject("Logger");
    auto* logger = loggerObject->AddComponent<Logger>();
    logger->ScreenDebug = screenDebug;
    // The on-screen log is for developers and level authors only.
    logger->SetEnabled(settings.IsDevBuild || settings.ExecuteMode == eExecMode::Editor);

    process->Floor = grid;
    process->EditorManager = editor;
    process->GameManager = gameManager;
    process->ScreenDebug = screenDebug;
}

}  // namespace content
