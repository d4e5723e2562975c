// The cards over the board on a real headless main scene: a stage that cannot
// be played says so and what to do; the first stage with a new kind of block
// explains it in one line until the first tap, remembers that in the
// preferences, and the menu's help shows it again. Also the shipped teaching
// stages: every kind they use is explained by one of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/UiRoot.h"
#include "tests/app/GameFlowFixture.h"
#include "ui/TovUIScreenButton.h"
#include "ui/TovUIStageNotes.h"

using namespace gameflow;

namespace {

class StageNotes : public GameFlow {
protected:
    void StartWith(int stageCount) {
        Start(stageCount);
        ui = TovUIInGame::Instance;
        ASSERT_TRUE(ui && ui->StageNotes);
        notes = ui->StageNotes.get();
        host.Step();
    }
    bool Shown(const platform::Ref<TovUIScreenLabel>& card) const {
        return card && card->gameObject().activeInHierarchy() && card->Panel && card->Panel->activeInHierarchy();
    }
    std::string Title(const platform::Ref<TovUIScreenLabel>& card) const { return card->Caption; }
    std::string LessonShown() const {
        const auto* lesson = notes->ShownLesson();
        return Shown(notes->ExplanationCard) && lesson ? lesson->name : "";
    }
    int Seen(const std::string& lesson) { return host.engine().prefs().GetInt("ExplanationSeen_" + lesson, 0); }
    // A tap on an empty corner of the board.
    void TapAside() {
        host.Click(640, 360);
        host.Step();
    }
    void ClickOn(platform::GameObject* object) {
        ASSERT_TRUE(object && object->activeInHierarchy()) << "not on the screen";
        auto* button = object->GetComponent<TovUIScreenButton>();
        ASSERT_TRUE(button && button->Button);
        const platform::Rect r = button->Button->screenRect();
        host.Click(r.x + r.width * 0.5f, host.engine().ui().screenSize().y - (r.y + r.height * 0.5f));
        host.Step();
    }

    TovUIInGame* ui = nullptr;
    TovUIStageNotes* notes = nullptr;
};

// Never complete, never new: a spread far from a target of another colour.
Stage Unsolved() {
    return {{0, 0, eUnitType::ColorSpread, eUnitColor::Blue, true}, {5, 5, eUnitType::Colorable, eUnitColor::Red}};
}

TEST_F(StageNotes, AStageThatCannotBePlayedSaysWhyAndWhatToDo) {
    SetStage(1, Unsolved());
    SetStage(3, {{2, 2, eUnitType::ColorSpread, eUnitColor::Red}});  // nothing to bloom
    std::ofstream(dataDir / "StreamingAssets" / "Stage_4.tvp", std::ios::binary) << "not a stage";
    SetSavedStage(1);
    StartWith(4);
    ASSERT_FALSE(Shown(notes->ProblemCard)) << "a good stage shows no problem";
    struct Case {
        int stage;
        const char* title;
        const char* advice;
    } cases[] = {
        {2, "STAGE 2 IS MISSING", "pick another stage"},
        {3, "NOTHING TO SOLVE ON STAGE 3", "Pick another stage"},
        {4, "STAGE 4 COULD NOT BE READ", "Reinstall the game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        gm->GoToStage(nullptr, c.stage);
        host.Step();
        ASSERT_TRUE(Shown(notes->ProblemCard));
        EXPECT_EQ(Title(notes->ProblemCard), c.title);
        EXPECT_NE(notes->ProblemCard->text().find(c.advice), std::string::npos) << notes->ProblemCard->text();
        EXPECT_FALSE(Shown(notes->ExplanationCard)) << "an explanation over a stage that cannot be played";
        // A tap does not take the problem away: it holds until another stage starts.
        TapAside();
        EXPECT_TRUE(Shown(notes->ProblemCard));
        // The menu is there to go elsewhere.
        EXPECT_TRUE(ui->MenuButton->gameObject().activeInHierarchy());
        gm->GoToStage(nullptr, 1);
        host.Step();
        EXPECT_FALSE(Shown(notes->ProblemCard)) << "the problem outlives its stage";
    }
}

TEST_F(StageNotes, AMissingStageFolderIsSaidOnScreen) {
    SetStage(1, Unsolved());
    SetSavedStage(1);
    const fs::path gone = dataDir / "no-such-folder" / "StreamingAssets";
    host.engine().application().streamingAssetsPath = gone.string();
    StartWith(1);
    ASSERT_TRUE(Shown(notes->ProblemCard));
    EXPECT_EQ(Title(notes->ProblemCard), "THE GAME'S STAGES ARE MISSING");
    EXPECT_NE(notes->ProblemCard->text().find(gone.string()), std::string::npos) << "where it looked";
    EXPECT_NE(notes->ProblemCard->text().find("--data"), std::string::npos) << "how to point it elsewhere";
    EXPECT_TRUE(host.LogContains("LoadStage() : stage 1 could not be read : ")) << "the log line stays";
}

TEST_F(StageNotes, AFetchedStageThatFailsAsksForAReload) {
    const auto problem = TovUIStageNotes::LoadProblem(7, "https://example.invalid/StreamingAssets", true);
    EXPECT_EQ(problem.title, "STAGE 7 COULD NOT BE LOADED");
    EXPECT_NE(problem.text.find("Reload the page"), std::string::npos);
}

TEST_F(StageNotes, TheFirstStageWithANewKindExplainsItUntilTheFirstTap) {
    SetStage(1, stages::OneSwap());
    SetSavedStage(1);
    StartWith(1);
    // A spread and a target: how to play comes first, one card at a time.
    EXPECT_EQ(LessonShown(), "Colorable");
    EXPECT_EQ(Title(notes->ExplanationCard), "HOW TO PLAY");
    EXPECT_EQ(Seen("Colorable"), 0);
    host.StepFrames(30);
    EXPECT_EQ(LessonShown(), "Colorable") << "the card went away on its own";
    // The first tap puts it away, and goes on to the board: here it picks the spread.
    Tap(0, 0);
    host.Step();
    EXPECT_EQ(LessonShown(), "");
    EXPECT_EQ(Seen("Colorable"), 1);
    EXPECT_EQ(play->SelectMode, TovInput_InGame::eInGameSelectMode::FirstSelected) << "the tap was swallowed";
    // The same stage again: each next new thing once, then nothing.
    std::vector<std::string> later;
    for (int i = 0; i < 10; ++i) {
        gm->GoToStage(nullptr, 1);
        host.Step();
        if (LessonShown().empty()) break;
        later.push_back(LessonShown());
        TapAside();
        EXPECT_EQ(Seen(later.back()), 1);
    }
    EXPECT_EQ(later, (std::vector<std::string>{"ColorSpread", "Disabled"}));
    EXPECT_EQ(LessonShown(), "") << "an explanation seen is shown again by itself";
}

TEST_F(StageNotes, TheMenusHelpShowsEveryKindOnTheBoardAgainOnePerTap) {
    SetStage(1, stages::Playground());
    SetSavedStage(1);
    for (const auto& lesson : TovUIStageNotes::Lessons()) host.engine().prefs().SetInt(std::string("ExplanationSeen_") + lesson.name, 1);
    StartWith(1);
    ASSERT_EQ(LessonShown(), "");
    EXPECT_FALSE(ui->HelpButton->activeInHierarchy()) << "help shows with the menu";
    ui->OnClickMenu();
    host.Step();
    ClickOn(ui->HelpButton.get());
    EXPECT_EQ(ui->MenuMode, TovUIInGame::eMenuMode::Closed) << "the menu stays over the card";
    std::vector<std::string> shown;
    for (int i = 0; i < 20 && !LessonShown().empty(); ++i) {
        shown.push_back(LessonShown());
        // The caption counts the cards: "HOW TO PLAY  ·  1 OF 7".
        EXPECT_NE(Title(notes->ExplanationCard).find(std::to_string(i + 1) + " OF 7"), std::string::npos)
            << Title(notes->ExplanationCard);
        TapAside();
    }
    const std::vector<std::string> expected{"Colorable", "ColorSpread", "ColorRay", "Reflector", "Turnable", "ColorChange", "Disabled"};
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(Shown(notes->ExplanationCard));
}

TEST_F(StageNotes, TheExplanationMakesRoomForTheInvitationWhenTheStageIsCleared) {
    SetStage(1, stages::CompleteOnLoad());
    SetStage(2, Unsolved());
    SetSavedStage(1);
    StartWith(2);
    ASSERT_TRUE(StepUntilJudged());
    host.RunFor(1.5);
    EXPECT_TRUE(ui->TouchToNextStage->activeSelf());
    EXPECT_FALSE(Shown(notes->ExplanationCard));
}

// ---------------------------------------------------------------- the shipped teaching stages

TEST(ShippedTeachingStages, EveryKindTheyUseIsExplainedByOneOfThemToAPlayerGoingInOrder) {
    const fs::path pack = fs::path(BLOOMLIGHT_BINARY_DIR) / "data" / "StreamingAssets";
    constexpr int kTeachingStages = 16;
    ASSERT_TRUE(fs::exists(pack / ("Stage_" + std::to_string(kTeachingStages) + ".tvp")));
    platform::HeadlessHost host;
    host.engine().application().streamingAssetsPath = pack.string();
    host.engine().application().runtimePlatform = platform::RuntimePlatform::LinuxPlayer;
    GameSettings settings;
    settings.StageIndexMax = kTeachingStages;
    content::RegisterContent(host.engine(), settings);
    ASSERT_TRUE(host.engine().LoadSceneNow("MainScene"));
    host.Step();
    TovGameManager* gm = TovProcess::Instance->GameManager.get();
    TovUIInGame* ui = TovUIInGame::Instance;
    TovUIStageNotes* notes = ui->StageNotes.get();
    std::set<std::string> used, explained;
    for (int stage = 1; stage <= kTeachingStages; ++stage) {
        // The game's own steps of a stage load, without the optimum search
        // a load starts beside them.
        gm->StageIndexNow = stage;
        ui->SetStageIndex(stage);
        TovUnitManager::Instance->RemoveAllUnit();
        gm->Grid->ResetGridSystem();
        TovDataHandler_V3 loader;
        ASSERT_NO_THROW(loader.LoadFromFile((pack / ("Stage_" + std::to_string(stage) + ".tvp")).string(),
                                            *gm->Grid->PickingPlane, *gm->MainCamera));
        ui->OnStageLoaded();
        host.Step();
        std::vector<const TovUnit*> units;
        for (const auto& unit : TovUnitManager::Instance->GetUnitList())
            if (unit) units.push_back(unit.get());
        for (const auto* lesson : TovUIStageNotes::LessonsFor(units)) used.insert(lesson->name);
        EXPECT_FALSE(notes->IsProblemShown()) << "stage " << stage;
        if (const auto* lesson = notes->ShownLesson()) {
            explained.insert(lesson->name);
            host.Click(5, 5);  // the corner: the card goes, nothing on the board is touched
            host.Step();
            EXPECT_EQ(notes->ShownLesson(), nullptr);
        }
    }
    EXPECT_EQ(explained, used);
    EXPECT_GE(used.size(), 5u) << "the teaching stages teach little";
}

}  // namespace
