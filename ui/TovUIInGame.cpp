/*
 * Drives the in-game menu, the HUD and the stage changes started from them. MenuMode remembers
 * whether the menu is open, and InputMode holds back presses while a change started by an arrow or
 * the next-stage target runs. Such a change goes through ChangeStageBehindCurtain: FadeOut, then a
 * GameManager call that receives StageMoveEnd(), then FadeIn, whose end sets InputMode back to
 * Normal. m_IsStageChangeBehindCurtain marks the stretch before the fade-in, so that a failed load
 * can lift the curtain by the same path.
 */
#include "ui/TovUIInGame.h"

#include "app/TovGameManager.h"
#include "app/TovProcess.h"
#include "camera/TovCamera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UiRoot.h"
#include "services/APIManager.h"
#include "ui/TovPlayerSettings.h"
#include "ui/TovScreenEffect.h"
#include "ui/TovSoundPlayer.h"

namespace {

void PlayClick() {
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayMenuClick();
}

// A Ref to a GameObject fits both overloads, and the non-template one wins. Both pass over an
// empty Ref, so a control the scene leaves unset needs no test at the call.
template <class T>
void Show(const platform::Ref<T>& component, bool isShow) {
    if (component) component->gameObject().SetActive(isShow);
}

void Show(const platform::Ref<platform::GameObject>& object, bool isShow) {
    if (object) object->SetActive(isShow);
}

}  // namespace

void TovUIInGame::Awake() {
    Instance = this;
    InputMode = eInputMode::Normal;
    MenuMode = eMenuMode::Closed;
    if (WorldMap) {
        WorldMap->IsActive = false;
        WorldMap->gameObject().SetActive(false);
    }
    Show(SoundOnOffButton, false);
    Show(BGMOnOffButton, false);
    // The toggles keep these callbacks after Awake returns, so each holds a Ref and tests it
    // instead of a bare pointer.
    const platform::Ref<TovUIInGame> self(this);
    if (SoundOnOffButton) SoundOnOffButton->CallBack = [self](bool flag) {
        if (self) self->OnClickSoundOnOff(flag);
    };
    if (BGMOnOffButton) BGMOnOffButton->CallBack = [self](bool flag) {
        if (self) self->OnClickBGMOnOff(flag);
    };
    Show(ColorBlindOnOffButton, false);
    if (ColorBlindOnOffButton) ColorBlindOnOffButton->CallBack = [self](bool flag) {
        if (self) self->OnClickColorBlindOnOff(flag);
    };
    Show(ReloadButton, false);
    Show(UndoButton, false);
    Show(HintButton, false);
    Show(HintReason, false);
    Show(HelpButton, false);
    Show(ExitButton, false);
    Show(PlatformButton, false);
    Show(AdButton, false);
    if (ExitMenu) ExitMenu->gameObject().SetActive(false);
}

void TovUIInGame::OnDestroy() {
    // Only the registered HUD clears the pointer, so the late destruction of an older one leaves a
    // newer one in place.
    if (Instance == this) Instance = nullptr;
}

void TovUIInGame::Update() {
    // Stands before the development check, so the hint button follows its state in every build.
    RefreshHintButton();
    // Developers jump between stages with the arrow keys: no curtain, no lock, no gates.
    if (!TovProcess::Instance || !TovProcess::Instance->IsDevBuild || !GameManager) return;
    const auto& input = engine().input();
    if (input.GetKeyDown(platform::KeyCode::LeftArrow)) {
        GameManager->GoToPrevStage(nullptr);
    } else if (input.GetKeyDown(platform::KeyCode::RightArrow)) {
        GameManager->GoToNextStage(nullptr);
    }
}

void TovUIInGame::Initialize() {
    if (TouchToNextStage) TouchToNextStage->SetActive(false);
    if (BlackCurtain) {
        BlackCurtain->gameObject().SetActive(false);
        BlackCurtain->SetAlpha(0);
    }
}

void TovUIInGame::SetStageIndex(int index) {
    StageIndexText = std::to_string(index);
    if (StageIndex) StageIndex->SetText(StageIndexText);
    if (StageNotes) StageNotes->OnStageStart();
}

void TovUIInGame::SetBuildNumber(const std::string& buildNumber) {
    BuildNumberText = buildNumber;
    if (BuildNumber) BuildNumber->SetText(BuildNumberText);
}

void TovUIInGame::ShowMenuControls(bool isShow) {
    Show(BuildNumber, isShow);
    Show(SoundOnOffButton, isShow);
    Show(BGMOnOffButton, isShow);
    Show(ColorBlindOnOffButton, isShow);
    Show(ReloadButton, isShow);
    Show(ExitButton, isShow);
    Show(PlatformButton, isShow);
    Show(WorldMapCall, isShow);
    Show(UndoButton, isShow);
    Show(HintButton, isShow);
    // Must follow the change to HintButton, because it reads that button's active flag to decide
    // whether the reason may show.
    RefreshHintButton();
    Show(HelpButton, isShow);
}

void TovUIInGame::ShowMenuAndStageIndex(bool isShow) {
    // Set before OpenMenu runs, which stops early while this is false and would leave the controls
    // hidden.
    IsMenuAndStageIndexShown = isShow;
    Show(StageIndex, isShow);
    ShowMenuControls(isShow);
    if (isShow) {
        OpenMenu(MenuMode == eMenuMode::Open);  // the menu as the player left it
        return;
    }
    // Hiding leaves MenuMode untouched, which is what lets a later showing bring an open menu
    // back.
    Show(MenuButton, false);
    ShowArrows(false, false);
    if (StageNotes) StageNotes->OnStageCleared();
}

void TovUIInGame::ShowArrows(bool isPrevMovable, bool isNextMovable) {
    if (LeftArrow) LeftArrow->SetActive(isPrevMovable);
    if (RightArrow) RightArrow->SetActive(isNextMovable);
}

void TovUIInGame::CreateWorldMap(TovStageManager* stageManager) {
    if (WorldMap) WorldMap->CreateWorldMap(stageManager);
}

void TovUIInGame::SetMenuSprite(const std::string& spriteName) {
    if (!MenuButton) return;
    // The name is kept on the element even when it has no toolkit button to pass it to.
    MenuButton->SpriteName = spriteName;
    if (MenuButton->Button) MenuButton->Button->spriteName = spriteName;
}

void TovUIInGame::OpenMenu(bool isOpen) {
    MenuMode = isOpen ? eMenuMode::Open : eMenuMode::Closed;
    SetMenuSprite(isOpen ? "Menu_Open" : "Menu");
    // Stands before the early return below, so closing the menu also closes the world map while
    // the HUD is hidden.
    if (!isOpen) ShowWorldMap(false);
    // After a clear the HUD stays hidden until the next stage starts, even
    // when the back key closes the menu meanwhile: nothing may appear over
    // the invitation to the next stage.
    if (!IsMenuAndStageIndexShown) return;
    Show(MenuButton, true);
    // The arrows show only while the menu is open, each behind its gate.
    if (GameManager) GameManager->ShowStageMoveArrows(isOpen);
    ShowMenuControls(isOpen);
}

void TovUIInGame::OnClickMenu() {
    engine().log().Info("OnClickMenu");
    PlayClick();
    // The click has already sounded: a locked press is heard but changes nothing.
    if (InputMode == eInputMode::Locked) return;
    OpenMenu(MenuMode == eMenuMode::Closed);
}

void TovUIInGame::OnClickMenuCancel() {
    engine().log().Info("OnClickMenuCancel");
    OpenMenu(false);
}

// Each press undoes one layer. With the dialog hidden, the world map closes first, then the open
// menu, and only a press with neither open brings up the dialog. While the dialog is shown both
// branches are skipped, so the press toggles it away and leaves the map and menu beneath as they
// were.
void TovUIInGame::OnBackButtonClicked() {
    const bool dialogHidden = !ExitMenu || !ExitMenu->IsActive();
    if (dialogHidden && WorldMap && WorldMap->IsActive) {
        ShowWorldMap(false);
        return;
    }
    if (dialogHidden && MenuMode == eMenuMode::Open) {
        OpenMenu(false);
        return;
    }
    if (ExitMenu) ExitMenu->ToggleOnOff();
}

std::function<void()> TovUIInGame::StageMoveEnd() {
    return [self = platform::Ref<TovUIInGame>(this)] {
        if (self) self->onStageMoveEnd();
    };
}

// `change` is a plain function pointer, so the lambdas given to it can capture nothing and the
// stage index travels as an argument. The arrows and the next-stage target pass 0, which their
// lambdas ignore. The flag goes up before the fade, so CanReloadNow already refuses while the
// screen darkens.
void TovUIInGame::ChangeStageBehindCurtain(void (*change)(TovGameManager&, std::function<void()>, int), int stageIndex) {
    m_IsStageChangeBehindCurtain = true;
    const platform::Ref<TovUIInGame> self(this);
    FadeOut([self, change, stageIndex] {
        if (self && self->GameManager) change(*self->GameManager, self->StageMoveEnd(), stageIndex);
    });
}

void TovUIInGame::OnClickLeftArrow() {
    PlayClick();
    if (InputMode == eInputMode::Locked) return;
    // Stays locked until the fade-in has ended, so a second arrow press cannot start another
    // change on top of this one.
    InputMode = eInputMode::Locked;
    ChangeStageBehindCurtain([](TovGameManager& gm, std::function<void()> done, int) { gm.GoToPrevStage(std::move(done)); }, 0);
}

void TovUIInGame::OnClickRightArrow() {
    PlayClick();
    if (InputMode == eInputMode::Locked) return;
    InputMode = eInputMode::Locked;
    ChangeStageBehindCurtain([](TovGameManager& gm, std::function<void()> done, int) { gm.GoToNextStage(std::move(done)); }, 0);
}

void TovUIInGame::ShowTouchToNextStage(bool isShow) { Show(TouchToNextStage, isShow); }

std::string TovUIInGame::ClearResultText(int moves, std::optional<int> best) {
    std::string text = std::to_string(moves) + (moves == 1 ? " move" : " moves");
    if (!best) return text;
    // Beating the known optimum counts as reaching it: 1 move against a best of 3 reads "1 move /
    // the best", while 4 moves read "4 moves / best 3".
    if (moves <= *best) return text + " / the best";
    return text + " / best " + std::to_string(*best);
}

void TovUIInGame::SetClearResult(int moves, std::optional<int> best) {
    if (ClearCard) ClearCard->SetText(ClearResultText(moves, best));
}

void TovUIInGame::OnClickNextStage() {
    if (InputMode == eInputMode::Locked) return;
    InputMode = eInputMode::Locked;
    if (GameManager && GameManager->ScreenEffect) GameManager->ScreenEffect->Reset();
    ShowTouchToNextStage(false);
    ChangeStageBehindCurtain([](TovGameManager& gm, std::function<void()> done, int) { gm.GoToNextStage(std::move(done)); }, 0);
}

void TovUIInGame::OnClickReload() {
    PlayClick();
    if (GameManager) GoToStage_FadeOut(GameManager->StageIndexNow);
}

bool TovUIInGame::CanReloadNow() const {
    const bool mapShown = WorldMap && WorldMap->IsActive;
    // InputMode and the curtain flag cover different stretches, so both are tested. A reload or a
    // map jump does not lock InputMode, and only the flag shows it. After an arrow press the flag
    // drops when the fade-in starts, while InputMode stays Locked until it ends.
    return GameManager && IsMenuAndStageIndexShown && InputMode == eInputMode::Normal && !m_IsStageChangeBehindCurtain &&
           !mapShown && !(ExitMenu && ExitMenu->IsActive());
}

void TovUIInGame::GoToStage_FadeOut(int stageIndex) {
    ChangeStageBehindCurtain(
        [](TovGameManager& gm, std::function<void()> done, int index) { gm.GoToStage(std::move(done), index); }, stageIndex);
}

void TovUIInGame::OnClickSoundOnOff(bool flag) {
    // The click plays under the old setting: switching effects off still clicks, switching them on is silent.
    PlayClick();
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->IsSoundOn = flag;
    player_settings::RememberSwitch(engine().prefs(), engine().log(), player_settings::kSoundOnKey, flag);
}

void TovUIInGame::OnClickBGMOnOff(bool flag) {
    PlayClick();
    if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->SetBGMOnOff(flag);
    player_settings::RememberSwitch(engine().prefs(), engine().log(), player_settings::kMusicOnKey, flag);
}

void TovUIInGame::OnClickColorBlindOnOff(bool flag) {
    PlayClick();
    player_settings::RememberSwitch(engine().prefs(), engine().log(), player_settings::kColorBlindKey, flag);
}

void TovUIInGame::OnClickExit() {
    PlayClick();
    if (ExitMenu) ExitMenu->ToggleOnOff();
}

void TovUIInGame::OnClickGetMossvale() {
    PlayClick();
    if (StoreAddress.empty()) {
        engine().log().Warning("OnClickGetMossvale : no store address is set");
        return;
    }
    engine().application().OpenURL(StoreAddress);
}

void TovUIInGame::OnClickPlatform() {
    PlayClick();
    APIManager* api = APIManager::Instance;
    if (!api) return;
    if (api->IsAuthenticated()) {
        engine().log().Info("OnClickPlatform : signed in, showing the achievements");
        // The start-up sign-in evaluates nothing: bring the stage achievements
        // up to date first, so the list shows every stage cleared (the
        // service ignores repeats).
        if (GameManager) GameManager->OnLoginPlatform();
        api->ShowAchievementsUI();
        return;
    }
    engine().log().Info("OnClickPlatform : not signed in, signing in");
    // This callback brings the achievements up to date but does not open the list; that takes
    // another press once signed in.
    api->Authenticate(
        [self = platform::Ref<TovUIInGame>(this)] {
            if (self && self->GameManager) self->GameManager->OnLoginPlatform();
        },
        false);
}

void TovUIInGame::OnClickUndo() {
    engine().log().Info("OnClickUndo");
    if (InputMode == eInputMode::Locked) return;
    if (UndoMove) UndoMove();  // the move's own sound plays, not the click
}

void TovUIInGame::OnClickHint() {
    engine().log().Info("OnClickHint");
    // Tested before the click, so a locked press is silent here, unlike one on the menu button.
    if (InputMode == eInputMode::Locked) return;
    PlayClick();
    if (AskHint) AskHint();
}

bool TovUIInGame::CanHintNow() const {
    const TovCamera* camera = GameManager ? GameManager->MainCamera.get() : nullptr;
    // With no game manager CanReloadNow already refuses; with a manager but no camera, the view is
    // taken to be the game's own.
    return CanReloadNow() && (!camera || camera->m_NowMode == eCameraMode::InGameIso);
}

void TovUIInGame::RefreshHintButton() {
    if (!HintButton) return;
    // With no HintNow wired, the default state is Ready with an empty reason, so the button is
    // offered.
    const HintState state = HintNow ? HintNow() : HintState{};
    // Indexed by the value of eHintLook, so the names must keep the enum's order: Busy is 1 and
    // picks "Hint_Busy". A new look needs its entry here, or the index runs past the end.
    static constexpr const char* kSprites[] = {"Hint", "Hint_Busy", "Hint_Off"};
    const std::string sprite = kSprites[static_cast<int>(state.look)];
    const bool offered = state.look != eHintLook::Off;
    HintButton->SpriteName = sprite;
    if (HintButton->Button) {
        HintButton->Button->spriteName = sprite;
        HintButton->Button->interactable = offered;
    }
    const bool shown = HintButton->gameObject().activeSelf();
    if (HintReason) {
        // Set only when it differs, since this runs on every update.
        if (HintReason->text() != state.reason) HintReason->SetText(state.reason);
        // The reason is a separate object, so it has to be hidden along with the button when the
        // menu closes.
        Show(HintReason, shown && !offered && !state.reason.empty());
    }
}

void TovUIInGame::ShowWorldMap(bool isShow) {
    if (!WorldMap) return;
    // The flag and the object change together, because the back key, CanReloadNow and the map
    // button read the flag to learn whether the map is open.
    WorldMap->IsActive = isShow;
    WorldMap->gameObject().SetActive(isShow);
    if (isShow) WorldMap->RefreshWorldMap();
}

void TovUIInGame::OnClickWorldMapCall() {
    PlayClick();
    // A missing map counts as closed, and ShowWorldMap then returns without doing anything.
    ShowWorldMap(!(WorldMap && WorldMap->IsActive));
}

void TovUIInGame::OnWorldMapCancel() {
    PlayClick();
    ShowWorldMap(false);
}

void TovUIInGame::FadeOut(std::function<void()> callback) { StartCoroutine(FadeOutRoutine(std::move(callback))); }

void TovUIInGame::FadeIn(std::function<void()> onFadeInEnd) { StartCoroutine(FadeInRoutine(std::move(onFadeInEnd))); }

std::vector<platform::Rect> TovUIInGame::KeepBoardClearBoxes() const {
    platform::UiRoot& root = engine().ui();
    // Laid out for the screen as it is now, which may be ahead of the last drawn frame.
    root.SetScreenSize(engine().screen().width, engine().screen().height);
    // Empty references and elements without a widget add no box, so the result can be shorter than
    // KeepBoardClearOf and its indices need not match. Calling widget() may make a widget that
    // does not exist yet.
    std::vector<platform::Rect> boxes;
    for (const platform::Ref<TovUIElement>& element : KeepBoardClearOf)
        if (element)
            if (platform::UiWidget* widget = element->widget()) boxes.push_back(root.ScreenRectOf(*widget));
    return boxes;
}

void TovUIInGame::OnStageLoadFailed() {
    // The stage behind the curtain could not be read: show the board as it
    // is rather than leave the player before a black screen. Every change
    // behind the curtain counts, whether it locked the menu (arrows, next
    // stage) or not (reload, a jump from the world map).
    if (m_IsStageChangeBehindCurtain) onStageMoveEnd();
    if (StageNotes && GameManager) StageNotes->OnStageLoadFailed(GameManager->StageIndexNow);
}

void TovUIInGame::OnStageLoaded() {
    if (StageNotes && GameManager) StageNotes->OnStageLoaded(GameManager->StageIndexNow);
}

void TovUIInGame::OnClickHelp() {
    PlayClick();
    OpenMenu(false);  // the board, and the card over it
    if (StageNotes) StageNotes->ShowHelp();
}

void TovUIInGame::onStageMoveEnd() {
    // Cleared before the fade-in, so a load failure reported from here on does not start a second
    // one through OnStageLoadFailed.
    m_IsStageChangeBehindCurtain = false;
    const platform::Ref<TovUIInGame> self(this);
    FadeIn([self] {
        // Runs after FadeInRoutine has hidden the curtain, so input returns only once the board is
        // in full view.
        if (self) self->InputMode = eInputMode::Normal;
    });
}

// The callback is taken by value because a coroutine keeps its parameters in its own frame; a
// reference could dangle once the caller has returned during the wait.
platform::Routine TovUIInGame::FadeOutRoutine(std::function<void()> callback) {
    if (BlackCurtain) {
        BlackCurtain->gameObject().SetActive(true);
        BlackCurtain->DoFadeOut(FadeInOutTime);
    }
    // Outside the null test, so without a curtain the callback still comes after the same delay.
    // With FadeInOutTime at 1, a stage change takes two seconds plus the load.
    co_await platform::WaitForSeconds{FadeInOutTime};
    if (callback) callback();
}

platform::Routine TovUIInGame::FadeInRoutine(std::function<void()> onFadeInEnd) {
    if (BlackCurtain) BlackCurtain->DoFadeIn(FadeInOutTime);
    co_await platform::WaitForSeconds{FadeInOutTime};
    if (BlackCurtain) {
        // The end state is set outright, so it does not depend on the curtain's own fade finishing
        // exactly with this wait. The curtain is hidden before the callback, which may unlock
        // input.
        BlackCurtain->SetAlpha(0);
        BlackCurtain->gameObject().SetActive(false);
    }
    if (onFadeInEnd) onFadeInEnd();
}
