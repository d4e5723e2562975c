// The world map on a real headless main scene: the buttons' looks from the
// records and the stage being played, their places and colours, a touch on
// a cleared and on a blocked stage, pages for long stage lists, and the back
// key's order over the map, the menu and the quit dialog.
#include <gtest/gtest.h>

#include <string>

#include "platform/UiRoot.h"
#include "progress/TovBestMoves.h"
#include "tests/app/GameFlowFixture.h"
#include "ui/TovStageButton.h"
#include "ui/TovUIScreenButton.h"
#include "ui/TovWorldMap.h"

using namespace gameflow;

namespace {

using S = TovSoundPlayer;

// Drives the world map through a started game, mostly by clicking widgets where they are drawn,
// and reads back looks, pages, sounds and the current stage. StartWith writes the stages and the
// saved position, starts the game and fetches the UI and the map; OpenMap then goes through the
// menu as a player would. Stage records live in the stage manager, and the buttons take them up
// when the map is shown, so a test that changes a record shows the map again before looking.
// Loading a chosen stage takes simulated time behind the curtain, hence the RunFor calls.
class WorldMap : public GameFlow {
protected:
    // The window size, the stage files and the saved stage must all be in place before Start,
    // which brings up the scene that uses them. The ui and map pointers are valid only after it.
    void StartWith(int stageCount, int resumeAt, int width = 1280, int height = 720) {
        host.engine().ui().SetScreenSize(width, height);
        host.engine().screen().width = width;
        host.engine().screen().height = height;
        // The same board serves for every number, as these tests look at records and buttons and
        // not at what a stage contains.
        for (int n = 1; n <= stageCount; ++n) SetStage(n, stages::Playground());
        SetSavedStage(resumeAt);
        Start(stageCount);
        ui = TovUIInGame::Instance;
        ASSERT_NE(ui, nullptr);
        map = ui->WorldMap.get();
        ASSERT_NE(map, nullptr);
    }
    // The array is indexed by the stage number itself, so stage must have a button: elements 0 and
    // max + 1 are empty and cannot be dereferenced.
    TovStageButton& Button(int stage) { return *map->StageButtions[stage]; }
    std::string Look(int stage) { return Button(stage).StageState->spriteName; }
    bool NumberShown(int stage) { return Button(stage).StageIndex->activeSelf(); }
    // Clicks the middle of a widget as drawn.
    void ClickWidget(const platform::UiWidget& widget) {
        host.Step();  // lay out at the current state
        const platform::Rect r = widget.screenRect();
        // screenRect measures y down from the top, while Click takes it up from the bottom. In a
        // window 720 high, a widget at y 100 with height 40 has its middle at 120, so the click
        // goes to 600.
        const float height = host.engine().ui().screenSize().y;
        host.Click(r.x + r.width * 0.5f, height - (r.y + r.height * 0.5f));
    }
    void ClickObject(platform::GameObject* object) {
        auto* button = object->GetComponent<TovUIScreenButton>();
        ASSERT_TRUE(button && button->Button);
        ClickWidget(*button->Button);
    }
    // The map button is reached through the menu, so after this both the menu and the map are
    // open.
    void OpenMap() {
        ClickObject(&ui->MenuButton->gameObject());
        ASSERT_TRUE(ui->WorldMapCall && ui->WorldMapCall->activeInHierarchy());
        ClickObject(ui->WorldMapCall.get());
        ASSERT_TRUE(map->IsActive);
    }

    TovUIInGame* ui = nullptr;
    TovWorldMap* map = nullptr;
};

TEST_F(WorldMap, OneButtonPerStageWhoseLookFollowsTheRecordsAndTheStageBeingPlayed) {
    StartWith(3, 1);
    // Three stages give five elements: 0 to 4, with buttons in 1 to 3.
    ASSERT_EQ(map->StageButtions.size(), 5u) << "elements 0 and max + 1 stay empty";
    EXPECT_FALSE(map->StageButtions[0]);
    EXPECT_FALSE(map->StageButtions[4]);
    OpenMap();
    EXPECT_EQ(Look(1), "StageButton_Now");
    EXPECT_FALSE(NumberShown(1));
    for (int stage : {2, 3}) {
        EXPECT_EQ(Look(stage), "StageButton_Blocked");
        EXPECT_FALSE(NumberShown(stage));
    }
    // Clear stage 1 and move on to stage 2: the records behind the map change.
    gm->StageManager->SaveStageInfo(1, true, 12, 4);
    gm->GoToStage(nullptr, 2);
    // Hiding and showing again makes the buttons take up the saved record and the new current
    // stage.
    ui->ShowWorldMap(false);
    ui->ShowWorldMap(true);
    EXPECT_EQ(Look(1), "StageButton");
    EXPECT_TRUE(NumberShown(1));
    EXPECT_EQ(Button(1).StageIndex->text, "1");
    EXPECT_EQ(Look(2), "StageButton_Now");
    EXPECT_FALSE(NumberShown(2));
    EXPECT_EQ(Look(3), "StageButton_Blocked");
    // A cleared stage being played shows the "now" look with its number.
    gm->StageManager->SaveStageInfo(2, true, 12, 4);
    // Showing a map that is already open refreshes it as well, with no need to hide it first.
    ui->ShowWorldMap(true);
    EXPECT_EQ(Look(2), "StageButton_Now");
    EXPECT_TRUE(NumberShown(2));
    ASSERT_TRUE(map->Summary);
    EXPECT_EQ(map->Summary->text, "2 of 3 cleared");
}

TEST_F(WorldMap, RecordsReplacedWhileTheMapIsHiddenShowTheNextTimeItOpens) {
    StartWith(3, 1);
    OpenMap();
    ui->ShowWorldMap(false);
    gm->StageManager->GameClearAll_Debug();  // replaces every record object
    ui->ShowWorldMap(true);
    for (int stage = 1; stage <= 3; ++stage) {
        // Compares the record objects themselves, not their contents: a button still holding the
        // old record would miss later changes.
        EXPECT_EQ(Button(stage).StageInfo, gm->StageManager->StageInfoAll[stage]) << "bound to the record now in the array";
        EXPECT_TRUE(NumberShown(stage));
    }
    // Stage 1 is the one being played, so stage 2 has the plain cleared look.
    EXPECT_EQ(Look(2), "StageButton");
}

// The expected column is the stage modulo the row length and the row is their quotient, with rows
// going down. For stage 74 with 10 per row and a margin of 72, column 4 gives x = 288 and row 7
// gives y = -504.
TEST_F(WorldMap, ButtonPlacesFollowTheRowFormula) {
    StartWith(3, 1);
    TovStageButton& button = Button(1);
    struct Case {
        float originX, originY, margin;
        int perRow, stage;
        platform::Vector2 expected;
    } cases[] = {
        {-400, 200, 50, 20, 1, {-350, 200}},  // the defaults: row 0 starts in column 1
        {-400, 200, 50, 20, 19, {550, 200}},
        {-400, 200, 50, 20, 20, {-400, 150}},  // each later row starts with a multiple of the row length
        {-400, 200, 50, 20, 41, {-350, 100}},
        {-400, 200, 50, 0, 10, {-400, 150}},  // 0 per row means 10
        {0, 0, 72, 10, 74, {288, -504}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        button.OriginX = c.originX;
        button.OriginY = c.originY;
        button.Margin = c.margin;
        // Set afresh for each case, because SetPosition overwrites a row length of 0 with 10.
        button.NumbersInRow = c.perRow;
        button.SetPosition(c.stage);
        EXPECT_EQ(button.localPosition(), c.expected);
        EXPECT_EQ(button.transform().localPosition.z, 0);
        if (c.perRow == 0) {
            EXPECT_EQ(button.NumbersInRow, 10) << "the replacement is kept";
        }
    }
}

// The cases sit mostly at the edges of the colour groups: 21 is still white and 22 already peach,
// 100 is violet and 101 pink. From 107 on the colour is lime, with 500 standing for far larger
// numbers.
TEST_F(WorldMap, EachStageTakesItsGroupColour) {
    StartWith(3, 1);
    TovStageButton& button = Button(2);
    const platform::Color white{1, 1, 1, 1}, peach{1, 0.647f, 0.38f, 1}, gold{0.996f, 0.89f, 0.352f, 1},
        lime{0.8f, 0.964f, 0.38f, 1}, navy{0.25f, 0.34f, 0.77f, 1}, violet{0.804f, 0.482f, 1, 1},
        pink{0.98f, 0.43f, 0.98f, 1}, sky{0, 0.807f, 0.996f, 1};
    struct Case {
        int stage;
        platform::Color color;
    } cases[] = {{1, white},   {21, white}, {22, peach}, {33, peach}, {34, gold},   {43, gold},   {44, lime},
                 {76, sky},    {77, navy},  {89, navy},  {90, gold},  {91, violet}, {100, violet}, {101, pink},
                 {106, pink},  {107, lime}, {500, lime}};
    // One button, made for stage 2, serves for all numbers: the colour depends on the argument and
    // not on the button's own stage.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        button.SetStageColor(c.stage);
        EXPECT_EQ(button.StageState->color, c.color);
    }
    // No stage number: the colour stays as it was.
    button.SetStageColor(0);
    // The last case, 500, left the button lime, so lime must survive both zero and a negative
    // number.
    button.SetStageColor(-4);
    EXPECT_EQ(button.StageState->color, lime);
}

// Stage 2 is being played and stage 3 has no cleared record, which makes 3 blocked.
TEST_F(WorldMap, ATouchOnABlockedStageDoesNothingAtAll) {
    StartWith(3, 2);
    OpenMap();
    // Both counts are taken after the map is open, since opening it makes click sounds of its own.
    const int clicks = Played(&S::MenuClick);
    const size_t lines = host.logLines().size();
    ClickWidget(*Button(3).StageState);
    // Longer than a whole stage change behind the curtain, so a load started by mistake would have
    // shown by now.
    host.RunFor(2.5);
    EXPECT_EQ(Played(&S::MenuClick), clicks) << "not even a sound";
    EXPECT_EQ(host.logLines().size(), lines);
    EXPECT_TRUE(map->IsActive);
    EXPECT_EQ(gm->StageIndexNow, 2);
    EXPECT_FALSE(ui->BlackCurtain->gameObject().activeSelf());
}

TEST_F(WorldMap, ATouchOnAClearedStageClosesTheMenuAndLoadsItBehindTheCurtain) {
    StartWith(3, 3);
    // Saved before the map opens, so that the button for stage 1 is already bound to a cleared
    // record when it is touched.
    gm->StageManager->SaveStageInfo(1, true, 12, 4);
    OpenMap();
    ClickWidget(*Button(1).StageState);
    EXPECT_FALSE(map->IsActive);
    EXPECT_FALSE(map->gameObject().activeSelf());
    EXPECT_EQ(ui->MenuMode, TovUIInGame::eMenuMode::Closed);
    EXPECT_TRUE(ui->BlackCurtain->gameObject().activeSelf());
    EXPECT_EQ(gm->StageIndexNow, 3) << "the load waits for the curtain";
    // The change has two halves: within the first 1.1 seconds the curtain closes and the stage is
    // switched, and within the second it opens and is put away.
    host.RunFor(1.1);
    EXPECT_EQ(gm->StageIndexNow, 1);
    host.RunFor(1.1);
    EXPECT_FALSE(ui->BlackCurtain->gameObject().activeSelf());
    EXPECT_EQ(TovStageManager::LastStageIndex, 1);
}

TEST_F(WorldMap, TheMapButtonTogglesTheMapAndItsCloseButtonAndTheMenuHideIt) {
    StartWith(3, 1);
    EXPECT_FALSE(map->gameObject().activeSelf()) << "hidden on creation";
    OpenMap();
    EXPECT_TRUE(map->widget()->activeInHierarchy());
    // While open, the map's backdrop covers the board and the HUD: a touch on
    // the map button behind it does nothing; the map's own close button closes it.
    const int clicks = Played(&S::MenuClick);
    ClickObject(ui->WorldMapCall.get());
    EXPECT_TRUE(map->IsActive);
    EXPECT_EQ(Played(&S::MenuClick), clicks);
    // The close button is looked up by its widget name, so renaming that widget breaks this test.
    auto close = host.engine().ui().Find("WorldMapClose");
    ASSERT_TRUE(close);
    ClickWidget(*close);
    EXPECT_FALSE(map->IsActive);
    EXPECT_EQ(Played(&S::MenuClick), clicks + 1);
    // Calls the handler directly, because a click would be stopped by the open map's backdrop.
    ui->OnClickWorldMapCall();
    EXPECT_TRUE(map->IsActive);
    ui->OnClickWorldMapCall();
    EXPECT_FALSE(map->IsActive);
    // One sound from the close button and two from the direct calls make three; the covered click
    // added none.
    EXPECT_EQ(Played(&S::MenuClick), clicks + 3);
    ui->ShowWorldMap(true);
    // The menu is still open from OpenMap, so this call closes it.
    ui->OnClickMenu();  // closing the menu always hides the map
    EXPECT_EQ(ui->MenuMode, TovUIInGame::eMenuMode::Closed);
    EXPECT_FALSE(map->IsActive);
    EXPECT_FALSE(map->widget()->activeInHierarchy());
}

// Each row gives the state after one more press, and the presses build on each other: the order of
// the rows matters.
TEST_F(WorldMap, TheBackKeyClosesTheMapThenTheMenuThenTogglesTheQuitDialog) {
    StartWith(3, 1);
    OpenMap();
    struct Step {
        const char* name;
        bool map, menuOpen, dialog;
    } steps[] = {{"the map closes", false, true, false},
                 {"then the menu", false, false, false},
                 {"then the quit dialog opens", false, false, true},
                 {"and closes", false, false, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ui->OnBackButtonClicked();
        EXPECT_EQ(map->IsActive, step.map);
        EXPECT_EQ(ui->MenuMode == TovUIInGame::eMenuMode::Open, step.menuOpen);
        EXPECT_EQ(ui->ExitMenu->IsActive(), step.dialog);
    }
    // With the dialog shown, the back key answers the dialog even over an open map.
    ui->OpenMenu(true);
    ui->ShowWorldMap(true);
    // Now the dialog, the menu and the map are all open, and a single press may close only the
    // dialog.
    ui->ExitMenu->ToggleOnOff();
    ui->OnBackButtonClicked();
    EXPECT_FALSE(ui->ExitMenu->IsActive());
    EXPECT_TRUE(map->IsActive);
}

// With ten numbers to a row, the first row holds 1 to 9 and each later one starts at a multiple of
// ten. Six rows fill the first page up to 59, and 60 to 74 go on the second.
TEST_F(WorldMap, LongStageListsArePagedAndStayLegibleAtEveryWindowSize) {
    struct Size {
        int width, height;
    } sizes[] = {{1280, 720}, {960, 720}, {800, 600}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // The game is started once per window size within a single test, so the instance left by
        // the round before is dropped first.
        TovProcess::Instance = nullptr;
        StartWith(74, 67, size.width, size.height);
        OpenMap();
        ASSERT_EQ(map->pageCount(), 2);
        // page() counts from 0 while the label counts from 1, so page 1 reads "Page 2 of 2".
        EXPECT_EQ(map->page(), 1) << "opens on the page of the stage being played";
        EXPECT_TRUE(ui->WorldMap->PageLabel->activeInHierarchy());
        EXPECT_EQ(map->PageLabel->text, "Page 2 of 2");
        // Collects the stages whose button is really visible now, in rising order, so front and
        // back give the range of the page. Call it after a host step.
        auto shown = [&] {
            std::vector<int> stages;
            for (int i = 1; i <= 74; ++i)
                if (Button(i).StageState->activeInHierarchy()) stages.push_back(i);
            return stages;
        };
        host.Step();
        std::vector<int> second = shown();
        ASSERT_FALSE(second.empty());
        EXPECT_EQ(second.front(), 60);
        EXPECT_EQ(second.back(), 74);
        ClickWidget(*map->PrevPage);
        EXPECT_EQ(map->page(), 0);
        host.Step();
        std::vector<int> first = shown();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first.front(), 1);
        EXPECT_EQ(first.back(), 59);
        // Every shown button lies inside the window and the map's card, big
        // enough to read and to hit, and no two overlap.
        const platform::Rect screen{0, 0, float(size.width), float(size.height)};
        // The card is the parent of the map's content, and its rectangle bounds the buttons.
        const platform::Rect card = map->content()->parent()->screenRect();
        auto inside = [](const platform::Rect& outer, const platform::Rect& r) {
            return r.x >= outer.x && r.y >= outer.y && r.xMax() <= outer.xMax() && r.yMax() <= outer.yMax();
        };
        EXPECT_TRUE(inside(screen, card));
        platform::Rect previous{};
        for (int stage : first) {
            const platform::Rect r = Button(stage).StageState->screenRect();
            EXPECT_TRUE(inside(card, r)) << "stage " << stage;
            EXPECT_GE(r.width, 32) << "stage " << stage;
            // The font size is in layout units, so it is multiplied by the UI scale to get the
            // height on the screen, which shrinks with the window.
            EXPECT_GE(Button(stage).StageIndex->fontSize * host.engine().ui().scale(), 14);
            // Only neighbours within a row are compared. A multiple of ten starts a new row at the
            // left, so stage 20 lies left of stage 19 and would fail the check.
            if (stage > 1 && stage % 10 != 0) {
                EXPECT_GE(r.x, previous.xMax()) << "stage " << stage;
            }
            previous = r;
        }
        // The wheel turns the pages too.
        host.engine().input().Scroll(0, -1);
        // The scroll is only queued as input; the step lets the map act on it.
        host.Step();
        EXPECT_EQ(map->page(), 1);
        // A stage on the first page is chosen with one touch after turning back.
        gm->StageManager->SaveStageInfo(5, true, 3, 3);
        ClickWidget(*map->PrevPage);
        // The refresh also takes up the record just saved for stage 5, without which its button
        // would still be blocked. It returns to the page of stage 67, so the page has to be turned
        // back once more.
        ui->ShowWorldMap(true);  // refreshed: the map opens on the page of the stage being played
        ClickWidget(*map->PrevPage);
        ClickWidget(*Button(5).StageState);
        // Covers both halves of the curtain, 1.1 seconds each.
        host.RunFor(2.2);
        EXPECT_EQ(gm->StageIndexNow, 5);
    }
}

// Does the start by hand instead of calling StartWith, because the template has to be replaced
// between registering the content and loading the scene.
TEST_F(WorldMap, AStageButtonTemplateThatCannotBeMadeLogsAndLeavesThatStageOut) {
    for (int n = 1; n <= 2; ++n) SetStage(n, stages::Playground());
    SetSavedStage(1);
    GameSettings settings;
    settings.StageIndexMax = 2;
    content::RegisterContent(host.engine(), settings);
    // A template without the button component.
    host.engine().RegisterTemplate(TovStageButton::kTemplatePath, [](platform::Engine& e) { return e.CreateObject("NotAButton"); });
    ASSERT_TRUE(host.engine().LoadSceneNow("MainScene"));
    host.Step();
    // One message for each of the two stages: a failed button does not stop the loop from trying
    // the next.
    EXPECT_EQ(CountLog("PreFab isn't _newStageButton !\nMayBe wrong prefab"), 2);
    TovUIInGame* ui = TovUIInGame::Instance;
    ui->OpenMenu(true);
    ui->ShowWorldMap(true);  // opens without buttons, and play goes on
    EXPECT_TRUE(ui->WorldMap->IsActive);
    EXPECT_EQ(host.engine().Find("NotAButton"), nullptr) << "the unusable instances are not left in the scene";
}

}  // namespace

// The star needs both a mark in the preferences and a record that says cleared. Stage 1 has both,
// stage 2 only the record and stage 3 only the mark, so only stage 1 shows it.
TEST_F(WorldMap, AStarMarksEveryStageClearedInTheFewestMoves) {
    StartWith(3, 3);
    auto& prefs = host.engine().prefs();
    gm->StageManager->SaveStageInfo(1, true, 12, 4);
    gm->StageManager->SaveStageInfo(2, true, 12, 9);
    best_moves::RememberClearedInBest(prefs, host.engine().log(), 1);
    best_moves::RememberClearedInBest(prefs, host.engine().log(), 3);  // marked, but its record says not cleared
    // Opened after the records and marks are written, so that the buttons show them.
    OpenMap();
    struct Case {
        int stage;
        bool star;
    } cases[] = {{1, true}, {2, false}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        // The star object exists on every button checked here, and one without a star has it
        // switched off.
        ASSERT_TRUE(Button(c.stage).BestStar);
        EXPECT_EQ(Button(c.stage).BestStar->activeSelf(), c.star);
    }
}
