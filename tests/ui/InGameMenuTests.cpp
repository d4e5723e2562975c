// The in-game HUD and menu on a real headless main scene: what shows when,
// what the player's clicks on the widgets do, and what they sound like.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "content/ColorSymbols.h"
#include "platform/Input.h"
#include "platform/UiRoot.h"
#include "tests/app/GameFlowFixture.h"
#include "ui/TovPlayerSettings.h"
#include "ui/TovUIOnOffButton.h"
#include "ui/TovUIScreenButton.h"
#include "ui/TovUIScreenLabel.h"

using namespace gameflow;

namespace {

using S = TovSoundPlayer;

bool Shown(platform::GameObject* object) { return object && object->activeInHierarchy(); }
template <class T>
bool Shown(const platform::Ref<T>& component) {
    return component && component->gameObject().activeInHierarchy();
}

class InGameMenu : public GameFlow {
protected:
    // Three stages of the never-complete playground, resumed at stage 2.
    void StartAtStageTwo() {
        for (int n = 1; n <= 3; ++n) SetStage(n, stages::Playground());
        SetSavedStage(2);
        Start(3);
        ui = TovUIInGame::Instance;
        ASSERT_NE(ui, nullptr);
    }
    // The player clicks the middle of a screen button, as drawn.
    void ClickOn(platform::GameObject* object) {
        ASSERT_TRUE(Shown(object)) << "not on the screen";
        auto* button = object->GetComponent<TovUIScreenButton>();
        ASSERT_TRUE(button && button->Button);
        const platform::Rect r = button->Button->screenRect();
        const float height = host.engine().ui().screenSize().y;
        host.Click(r.x + r.width * 0.5f, height - (r.y + r.height * 0.5f));
    }
    // The button of a toggle that is shown now.
    platform::GameObject* ShownPiece(TovUIOnOffButton& toggle) {
        return toggle.OnOffFlag ? toggle.OnButton.get() : toggle.OffButton.get();
    }
    std::pair<bool, bool> Arrows() const { return {Shown(ui->LeftArrow.get()), Shown(ui->RightArrow.get())}; }
    bool MenuControlsShown() const {
        const bool build = Shown(ui->BuildNumber), sound = Shown(ui->SoundOnOffButton), music = Shown(ui->BGMOnOffButton),
                   reload = Shown(ui->ReloadButton.get()), exit = Shown(ui->ExitButton.get());
        EXPECT_TRUE(build == sound && sound == music && music == reload && reload == exit) << "menu shown in part";
        return build;
    }
    std::string MenuSprite() const {
        EXPECT_EQ(ui->MenuButton->Button->spriteName, ui->MenuButton->SpriteName);
        return ui->MenuButton->Button->spriteName;
    }

    TovUIInGame* ui = nullptr;
};

TEST_F(InGameMenu, TheStageLabelShowsTheStageNumberDuringPlay) {
    StartAtStageTwo();
    ASSERT_TRUE(ui->StageIndex && ui->StageIndex->Label);
    EXPECT_TRUE(Shown(ui->StageIndex));
    EXPECT_EQ(ui->StageIndex->Label->text, "2");
    gm->GoToStage(nullptr, 3);
    EXPECT_EQ(ui->StageIndex->Label->text, "3");
    gm->GoToNextStage(nullptr);  // wraps round
    EXPECT_EQ(ui->StageIndex->Label->text, "1");
    EXPECT_TRUE(Shown(ui->StageIndex));
    EXPECT_TRUE(Shown(ui->MenuButton));
    EXPECT_FALSE(MenuControlsShown());
    EXPECT_EQ(ui->BuildNumber->text(), TovProcess::Instance->BuildNumberManual);
}

TEST_F(InGameMenu, TheMenuButtonOpensAndClosesTheMenu) {
    StartAtStageTwo();
    EXPECT_EQ(MenuSprite(), "Menu");
    struct Step {
        TovUIInGame::eMenuMode mode;
        const char* sprite;
    } steps[] = {{TovUIInGame::eMenuMode::Open, "Menu_Open"}, {TovUIInGame::eMenuMode::Closed, "Menu"}};
    int clicks = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.sprite);
        ClickOn(&ui->MenuButton->gameObject());
        ++clicks;
        EXPECT_EQ(ui->MenuMode, step.mode);
        EXPECT_EQ(MenuSprite(), step.sprite);
        EXPECT_EQ(MenuControlsShown(), step.mode == TovUIInGame::eMenuMode::Open);
        EXPECT_EQ(CountLog("OnClickMenu"), clicks) << "one log line per click, and no cancel from the board behind";
        EXPECT_EQ(Played(&S::MenuClick), clicks);
        EXPECT_TRUE(Shown(ui->StageIndex));
    }
    EXPECT_EQ(CountLog("OnClickMenuCancel"), 0);
}

TEST_F(InGameMenu, ArrowsShowTowardsReachableStagesOnlyWhileTheMenuIsOpen) {
    StartAtStageTwo();
    struct Case {
        const char* name;
        bool stage1Clear, stage2Clear;
        std::pair<bool, bool> arrows;
    } cases[] = {{"nothing cleared", false, false, {false, false}},
                 {"stage 1 cleared", true, false, {true, false}},
                 {"stages 1 and 2 cleared", true, true, {true, true}},
                 {"only stage 2 cleared", false, true, {false, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gm->StageManager->GetStageInfo(1)->IsClear = c.stage1Clear;
        gm->StageManager->GetStageInfo(2)->IsClear = c.stage2Clear;
        ClickOn(&ui->MenuButton->gameObject());  // open
        EXPECT_EQ(Arrows(), c.arrows);
        ClickOn(&ui->MenuButton->gameObject());  // closed
        EXPECT_EQ(Arrows(), std::make_pair(false, false));
    }
}

TEST_F(InGameMenu, AnArrowChangesTheStageBehindTheCurtainWithInputLocked) {
    StartAtStageTwo();
    gm->StageManager->SaveStageInfo(1, true, 10, 3);
    gm->StageManager->SaveStageInfo(2, true, 10, 3);
    ClickOn(&ui->MenuButton->gameObject());
    struct Case {
        const char* name;
        bool left;
        int expected;
        std::pair<bool, bool> arrowsAfter;
    } cases[] = {{"left arrow, from 2 to 1", true, 1, {false, true}},  // back onto the uncleared stage 3 is shut
                 {"right arrow, from 1 to 2", false, 2, {true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int clicks = Played(&S::MenuClick);
        const int loads = CountLog("LoadStage() - file path");
        const int from = gm->StageIndexNow;
        ClickOn(c.left ? ui->LeftArrow.get() : ui->RightArrow.get());
        EXPECT_EQ(Played(&S::MenuClick), clicks + 1);
        EXPECT_EQ(ui->InputMode, TovUIInGame::eInputMode::Locked);
        EXPECT_TRUE(ui->BlackCurtain->gameObject().activeSelf());

        // While the curtain falls: the board is out of reach, the menu does
        // not move, a second arrow only clicks.
        host.RunFor(0.4);
        EXPECT_EQ(gm->StageIndexNow, from);
        Tap(2, 2);
        EXPECT_EQ(play->SelectMode, TovInput_InGame::eInGameSelectMode::StandBy);
        ui->OnClickMenu();
        EXPECT_EQ(ui->MenuMode, TovUIInGame::eMenuMode::Open);
        ui->OnClickRightArrow();
        EXPECT_EQ(Played(&S::MenuClick), clicks + 3);

        host.RunFor(0.7);  // the curtain is down: the new stage is loaded behind it
        EXPECT_EQ(gm->StageIndexNow, c.expected);
        EXPECT_EQ(ui->StageIndex->Label->text, std::to_string(c.expected));
        EXPECT_TRUE(ui->BlackCurtain->gameObject().activeSelf());
        EXPECT_EQ(ui->InputMode, TovUIInGame::eInputMode::Locked);

        host.RunFor(1.1);  // and lifted again
        EXPECT_FALSE(ui->BlackCurtain->gameObject().activeSelf());
        EXPECT_EQ(ui->InputMode, TovUIInGame::eInputMode::Normal);
        EXPECT_EQ(gm->StageIndexNow, c.expected) << "the second arrow click changed nothing";
        EXPECT_EQ(CountLog("LoadStage() - file path"), loads + 1);
        EXPECT_EQ(ui->MenuMode, TovUIInGame::eMenuMode::Open);
        EXPECT_EQ(Arrows(), c.arrowsAfter);
    }
}

TEST_F(InGameMenu, ReloadPutsTheSameStageBackAsItWasLoaded) {
    StartAtStageTwo();
    Tap(2, 2);
    Tap(8, 4);  // swap the blue spread with the plain block
    FinishSwap();
    ASSERT_EQ(UnitAt(2, 2)->UnitInfo.UnitType, eUnitType::Disabled);
    ClickOn(&ui->MenuButton->gameObject());
    const int clicks = Played(&S::MenuClick);
    ClickOn(ui->ReloadButton.get());
    EXPECT_EQ(Played(&S::MenuClick), clicks + 1);
    EXPECT_TRUE(ui->BlackCurtain->gameObject().activeSelf());
    host.RunFor(2.2);
    EXPECT_FALSE(ui->BlackCurtain->gameObject().activeSelf());
    EXPECT_EQ(gm->StageIndexNow, 2);
    EXPECT_EQ(CountLog("LoadStage() - file path"), 2);
    ASSERT_NE(UnitAt(2, 2), nullptr);
    EXPECT_EQ(UnitAt(2, 2)->UnitInfo.UnitType, eUnitType::ColorSpread);
    EXPECT_EQ(gm->MovesToClear, 0);
    EXPECT_EQ(ui->MenuMode, TovUIInGame::eMenuMode::Open);
}

TEST_F(InGameMenu, TheRKeyReloadsBehindTheCurtainOncePerReload) {
    StartAtStageTwo();
    Tap(2, 2);
    Tap(8, 4);  // swap the blue spread with the plain block
    FinishSwap();
    ASSERT_EQ(UnitAt(2, 2)->UnitInfo.UnitType, eUnitType::Disabled);
    host.TapKey(platform::KeyCode::R);
    EXPECT_TRUE(ui->BlackCurtain->gameObject().activeSelf()) << "the reload runs behind the curtain";
    host.TapKey(platform::KeyCode::R);  // pressed again while the curtain falls: the same reload
    host.RunFor(2.2);
    EXPECT_FALSE(ui->BlackCurtain->gameObject().activeSelf());
    EXPECT_EQ(gm->StageIndexNow, 2);
    EXPECT_EQ(CountLog("LoadStage() - file path"), 2) << "one reload, not two";
    ASSERT_NE(UnitAt(2, 2), nullptr);
    EXPECT_EQ(UnitAt(2, 2)->UnitInfo.UnitType, eUnitType::ColorSpread);

    // Nothing reloads under the quit dialog or the world map.
    ui->ExitMenu->gameObject().SetActive(true);
    host.TapKey(platform::KeyCode::R);
    ui->ExitMenu->gameObject().SetActive(false);
    ui->ShowWorldMap(true);
    host.TapKey(platform::KeyCode::R);
    ui->ShowWorldMap(false);
    host.RunFor(2.2);
    EXPECT_EQ(CountLog("LoadStage() - file path"), 2);
}

TEST_F(InGameMenu, ExitAsksBeforeQuitting) {
    StartAtStageTwo();
    ClickOn(&ui->MenuButton->gameObject());
    ASSERT_FALSE(ui->ExitMenu->IsActive());
    const int clicks = Played(&S::MenuClick);
    ClickOn(ui->ExitButton.get());
    EXPECT_TRUE(ui->ExitMenu->IsActive());
    EXPECT_EQ(Played(&S::MenuClick), clicks + 1);
    EXPECT_FALSE(host.engine().application().quitRequested);
}

TEST_F(InGameMenu, TheSoundToggleSwitchesEffectsAndClicksOnlyOnTheWayOff) {
    StartAtStageTwo();
    ClickOn(&ui->MenuButton->gameObject());
    TovUIOnOffButton& toggle = *ui->SoundOnOffButton;
    ASSERT_TRUE(toggle.OnOffFlag);
    EXPECT_TRUE(Shown(toggle.OnButton.get()));
    EXPECT_FALSE(Shown(toggle.OffButton.get()));

    int clicks = Played(&S::MenuClick);
    ClickOn(ShownPiece(toggle));
    EXPECT_FALSE(S::Instance->IsSoundOn);
    EXPECT_FALSE(toggle.OnOffFlag);
    EXPECT_FALSE(Shown(toggle.OnButton.get()));
    EXPECT_TRUE(Shown(toggle.OffButton.get()));
    EXPECT_EQ(Played(&S::MenuClick), ++clicks) << "the last click before silence";

    ClickOn(ShownPiece(toggle));
    EXPECT_TRUE(S::Instance->IsSoundOn);
    EXPECT_TRUE(toggle.OnOffFlag);
    EXPECT_EQ(Played(&S::MenuClick), clicks) << "switching effects on is silent";
}

TEST_F(InGameMenu, TheMusicToggleStopsAndRestartsTheMusic) {
    StartAtStageTwo();
    ClickOn(&ui->MenuButton->gameObject());
    ASSERT_TRUE(S::Instance->BGM->isPlaying());
    TovUIOnOffButton& toggle = *ui->BGMOnOffButton;
    const int clicks = Played(&S::MenuClick);
    ClickOn(ShownPiece(toggle));
    EXPECT_FALSE(S::Instance->BGM->isPlaying());
    EXPECT_FALSE(S::Instance->IsBGMOn);
    EXPECT_TRUE(S::Instance->IsSoundOn) << "effects are not touched";
    ClickOn(ShownPiece(toggle));
    EXPECT_TRUE(S::Instance->BGM->isPlaying());
    EXPECT_TRUE(S::Instance->IsBGMOn);
    EXPECT_EQ(Played(&S::MenuClick), clicks + 2);
}

TEST_F(InGameMenu, AfterAClearNothingOfTheHudShowsEvenWhenTheBackKeyClosesTheMenu) {
    SetStage(1, stages::Playground());
    SetStage(2, stages::CompleteOnLoad());
    SetStage(3, stages::Playground());
    SetSavedStage(1);
    Start(3);
    ui = TovUIInGame::Instance;
    ClickOn(&ui->MenuButton->gameObject());
    gm->GoToStage(nullptr, 2);
    ASSERT_TRUE(StepUntilJudged());
    auto nothingShown = [&] {
        EXPECT_FALSE(Shown(ui->StageIndex));
        EXPECT_FALSE(Shown(ui->MenuButton));
        EXPECT_FALSE(MenuControlsShown());
        EXPECT_EQ(Arrows(), std::make_pair(false, false));
    };
    nothingShown();
    ui->OnBackButtonClicked();
    EXPECT_EQ(ui->MenuMode, TovUIInGame::eMenuMode::Closed);
    nothingShown();
    host.RunFor(1.1);
    ASSERT_TRUE(ui->TouchToNextStage->activeSelf());
    host.Click(640, 360);
    host.RunFor(2.2);
    EXPECT_EQ(gm->StageIndexNow, 3);
    EXPECT_TRUE(Shown(ui->StageIndex));
    EXPECT_TRUE(Shown(ui->MenuButton));
    EXPECT_EQ(MenuSprite(), "Menu");
    EXPECT_FALSE(MenuControlsShown());
}

TEST_F(InGameMenu, DevelopmentBuildsChangeStageWithTheArrowKeysAtOnce) {
    StartAtStageTwo();
    struct Case {
        const char* name;
        bool dev;
        platform::KeyCode key;
        int expected;
    } cases[] = {{"not a development build", false, platform::KeyCode::RightArrow, 2},
                 {"right arrow, onto an uncleared stage", true, platform::KeyCode::RightArrow, 3},
                 {"left arrow", true, platform::KeyCode::LeftArrow, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TovProcess::Instance->IsDevBuild = c.dev;
        host.TapKey(c.key);
        host.Step();
        EXPECT_EQ(gm->StageIndexNow, c.expected);
        EXPECT_FALSE(ui->BlackCurtain->gameObject().activeSelf());
        EXPECT_EQ(ui->InputMode, TovUIInGame::eInputMode::Normal);
    }
}

TEST_F(InGameMenu, TheCrossPromotionOpensOnlyASetStoreAddress) {
    StartAtStageTwo();
    auto& opened = host.engine().application().openedUrls;
    ui->OnClickGetMossvale();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(host.LogContains("OnClickGetMossvale : no store address is set"));
    ui->StoreAddress = "https://example.com/store/mossvale";
    ui->OnClickGetMossvale();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.com/store/mossvale");
}

}  // namespace

namespace {

// The menu keeps to the screen's edges: with all of it shown, no widget lies
// over any cell of the board in the stage's own view.
void ExpectEveryCellTappableWithTheWholeMenuShown(platform::HeadlessHost& host, TovGameManager& gm, TovUIInGame& ui,
                                                   int stageCount, int from, int to) {
    for (int n = 1; n <= stageCount; ++n) gm.StageManager->GetStageInfo(n)->IsClear = true;
    ui.OpenMenu(true);
    for (int n = from; n <= to; ++n) {
        SCOPED_TRACE("stage " + std::to_string(n));
        gm.GoToStage(nullptr, n);
        host.Step();
        ASSERT_TRUE(ui.LeftArrow->activeInHierarchy() && ui.RightArrow->activeInHierarchy());
        ASSERT_TRUE(ui.ReloadButton->activeInHierarchy() && ui.SoundOnOffButton->gameObject().activeInHierarchy());
        const TovGrid& grid = *gm.Grid;
        int reached = 0;
        for (int y = 0; y < grid.GridSizeY; ++y)
            for (int x = 0; x < grid.GridSizeX; ++x) {
                auto point = TovInput_InGame::FindTapPoint_Debug(host.engine(), grid, {x, y});
                if (!point) continue;  // a view that leaves a cell off the screen is the stage's own affair
                ++reached;
                auto widget = host.engine().ui().RaycastAt(*point);
                EXPECT_FALSE(widget) << "cell " << x << "," << y << " lies under " << widget->name;
            }
        EXPECT_GT(reached, grid.GridSizeX * grid.GridSizeY / 2);
    }
}

TEST_F(InGameMenu, WithTheWholeMenuOpenEveryCellOfTheBoardCanStillBeTapped) {
    StartAtStageTwo();
    ExpectEveryCellTappableWithTheWholeMenuShown(host, *gm, *ui, 3, 2, 2);
}

TEST_F(InGameMenu, WithTheWholeMenuOpenEveryCellOfEveryShippedStageCanStillBeTapped) {
    const fs::path shipped = fs::path(BLOOMLIGHT_BINARY_DIR) / "data" / "StreamingAssets";
    int count = 0;
    while (fs::exists(shipped / ("Stage_" + std::to_string(count + 1) + ".tvp"))) ++count;
    ASSERT_GT(count, 0) << "no shipped stages in " << shipped;
    host.engine().application().streamingAssetsPath = shipped.string();
    Start(count);
    ui = TovUIInGame::Instance;
    ExpectEveryCellTappableWithTheWholeMenuShown(host, *gm, *ui, count, 1, count);
}

TEST_F(InGameMenu, TheEditorShowsNothingOfTheHud) {
    GameSettings settings;
    settings.ExecuteMode = eExecMode::Editor;
    settings.StageIndexMax = 1;
    content::RegisterContent(host.engine(), settings);
    ASSERT_TRUE(host.engine().LoadSceneNow("MainScene"));
    host.Step();
    // Made with the scene, then hidden with the menu's object.
    for (const char* name : {"StageIndex", "MenuButton", "BuildNumber", "LeftArrow", "RightArrow"}) {
        SCOPED_TRACE(name);
        auto widget = host.engine().ui().Find(name);
        ASSERT_TRUE(widget);
        EXPECT_FALSE(widget->activeInHierarchy());
    }
    // Hidden from creation on: not made until first shown.
    for (const char* name : {"ReloadButton", "ExitButton", "SoundOnOffButton_On", "BGMOnOffButton_On"}) {
        SCOPED_TRACE(name);
        auto widget = host.engine().ui().Find(name);
        EXPECT_FALSE(widget && widget->activeInHierarchy());
    }
}

}  // namespace

// The switches are the player's: each click is stored at once, and a game
// started on those preferences begins with the switches as they were left.
TEST_F(InGameMenu, TheSoundAndMusicSwitchesAreRememberedForTheNextRun) {
    StartAtStageTwo();
    ClickOn(&ui->MenuButton->gameObject());
    platform::Preferences& prefs = host.engine().prefs();
    EXPECT_FALSE(prefs.HasKey(player_settings::kSoundOnKey)) << "nothing stored before the player chooses";
    ClickOn(ShownPiece(*ui->SoundOnOffButton));
    ClickOn(ShownPiece(*ui->BGMOnOffButton));
    EXPECT_EQ(prefs.GetInt(player_settings::kSoundOnKey, -1), 0);
    EXPECT_EQ(prefs.GetInt(player_settings::kMusicOnKey, -1), 0);
    ClickOn(ShownPiece(*ui->SoundOnOffButton));
    EXPECT_EQ(prefs.GetInt(player_settings::kSoundOnKey, -1), 1);
    EXPECT_EQ(prefs.GetInt(player_settings::kMusicOnKey, -1), 0);
}

// Colour-blind mode starts off, and the menu's switch turns the board's
// colour symbols on and off at once, storing each choice.
TEST_F(InGameMenu, TheColourBlindSwitchStartsOffAndShowsTheColourSymbolsWhileOn) {
    StartAtStageTwo();
    platform::Preferences& prefs = host.engine().prefs();
    auto symbolsShown = [&] {
        int shown = 0;
        for (auto* mark : host.engine().FindObjectsOfType<content::ColorSymbolMark>())
            shown += mark->shownColor() != eUnitColor::None;
        return shown;
    };
    ASSERT_NE(ui->ColorBlindOnOffButton, nullptr);
    EXPECT_FALSE(ui->ColorBlindOnOffButton->OnOffFlag);
    EXPECT_EQ(symbolsShown(), 0);
    ClickOn(&ui->MenuButton->gameObject());
    EXPECT_TRUE(Shown(ui->ColorBlindOnOffButton->OffButton.get())) << "the open menu holds the switch";
    EXPECT_FALSE(prefs.HasKey(player_settings::kColorBlindKey)) << "nothing stored before the player chooses";
    ClickOn(ShownPiece(*ui->ColorBlindOnOffButton));
    host.Step();
    EXPECT_EQ(prefs.GetInt(player_settings::kColorBlindKey, -1), 1);
    EXPECT_GT(symbolsShown(), 0);
    ClickOn(ShownPiece(*ui->ColorBlindOnOffButton));
    host.Step();
    EXPECT_EQ(prefs.GetInt(player_settings::kColorBlindKey, -1), 0);
    EXPECT_EQ(symbolsShown(), 0);
    EXPECT_EQ(prefs.GetInt(player_settings::kSoundOnKey, 1), 1) << "the other switches are not touched";
}

struct RememberedSwitches {
    bool soundOn, musicOn, colorBlind;
};

class InGameMenuRemembered : public InGameMenu, public testing::WithParamInterface<RememberedSwitches> {};

TEST_P(InGameMenuRemembered, AGameStartsWithTheSwitchesAsTheyWereLeft) {
    const RememberedSwitches c = GetParam();
    host.engine().prefs().SetInt(player_settings::kSoundOnKey, c.soundOn ? 1 : 0);
    host.engine().prefs().SetInt(player_settings::kMusicOnKey, c.musicOn ? 1 : 0);
    host.engine().prefs().SetInt(player_settings::kColorBlindKey, c.colorBlind ? 1 : 0);
    StartAtStageTwo();
    EXPECT_EQ(S::Instance->IsSoundOn, c.soundOn);
    EXPECT_EQ(S::Instance->IsBGMOn, c.musicOn);
    EXPECT_EQ(S::Instance->BGM->isPlaying(), c.musicOn) << "music switched off stays silent from the start";
    EXPECT_EQ(ui->SoundOnOffButton->OnOffFlag, c.soundOn);
    EXPECT_EQ(ui->BGMOnOffButton->OnOffFlag, c.musicOn);
    EXPECT_EQ(ui->ColorBlindOnOffButton->OnOffFlag, c.colorBlind);
    ClickOn(&ui->MenuButton->gameObject());
    EXPECT_EQ(Shown(ui->SoundOnOffButton->OnButton.get()), c.soundOn);
    EXPECT_EQ(Shown(ui->ColorBlindOnOffButton->OnButton.get()), c.colorBlind);
    EXPECT_EQ(Shown(ui->BGMOnOffButton->OffButton.get()), !c.musicOn);
    const int clicks = Played(&S::MenuClick);
    ClickOn(&ui->MenuButton->gameObject());
    EXPECT_EQ(Played(&S::MenuClick), clicks + (c.soundOn ? 1 : 0)) << "effects follow the remembered switch";
}

INSTANTIATE_TEST_SUITE_P(Switches, InGameMenuRemembered,
                         testing::Values(RememberedSwitches{false, false, true}, RememberedSwitches{true, false, false},
                                         RememberedSwitches{false, true, true}, RememberedSwitches{true, true, false}));
