/*
 * Plays the game's flow from end to end on the headless host: loading a stage, swapping blocks,
 * judging the clear, the waits after it, and the way to the next stage or the ending. Most tests
 * write their stage files and the saved progress first, then start the main scene, since the scene
 * reads both as it starts. From there they drive the game by taps, by game time or by direct calls
 * on the manager, and read state, log lines and sounds. Timed checks look shortly before and
 * shortly after the expected moment.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "camera/TovCamera.h"
#include "platform/Camera.h"
#include "services/TovAchievement.h"

#include "tests/app/GameFlowFixture.h"
#include "ui/TovEndingScene.h"
#include "ui/TovUIScreenButton.h"
#include "ui/TovUIScreenLabel.h"

using namespace gameflow;

// The two stages differ at (0,0): OneSwap has a red spread there and Playground has nothing, so
// the unit found proves that stage 2 was built and not stage 1.
TEST_F(GameFlow, DesktopLoadsTheSavedStageInTheFirstFrame) {
    SetStage(1, stages::Playground());
    SetStage(2, stages::OneSwap());
    SetSavedStage(2);
    Start(2);
    EXPECT_EQ(gm->StageIndexNow, 2);
    EXPECT_EQ(gm->GameState, eGameState::Playing);
    EXPECT_EQ(input->NowInputMode, eInputMode::eInGame);
    ASSERT_NE(UnitAt(0, 0), nullptr);
    EXPECT_EQ(UnitAt(0, 0)->UnitInfo.UnitType, eUnitType::ColorSpread);
    EXPECT_EQ(UnitAt(0, 0)->UnitInfo.UnitColor, eUnitColor::Red);
    EXPECT_TRUE(host.LogContains("LoadStage() - file path :\n" + (dataDir / "StreamingAssets" / "Stage_2.tvp").string()));
    // The stage's own view is the in-game view, and the camera shows it,
    // framed so the block in the board's corner shows too: the same
    // direction, moved and never closer.
    TovCamera* camera = gm->MainCamera.get();
    EXPECT_EQ(camera->m_NowMode, eCameraMode::InGameIso);
    const TovCameraInfo& view = camera->GetCameraInfo(eCameraMode::InGameIso);
    // These values went through the stage file, so equality also shows that encoding and decoding
    // keep the camera exactly.
    EXPECT_EQ(view.Position, TestStageCamera().Position);
    EXPECT_EQ(view.OrthographicSize, TestStageCamera().OrthographicSize);
    EXPECT_EQ(camera->transform().rotation(), TestStageCamera().Rotation);
    auto* lens = camera->GetComponent<platform::Camera>();
    EXPECT_TRUE(lens->orthographic);
    // Framing may move the camera back or widen the view to take in the corner block, so the size
    // has only a lower bound, the stage's own 6.
    EXPECT_GE(lens->orthographicSize, 6.0f);  // a 16:9 screen is not widened for tablets
}

TEST_F(GameFlow, OneSwapClearsTheStage) {
    StartOneSwapStage();
    Tap(0, 0);
    EXPECT_EQ(play->SelectMode, TovInput_InGame::eInGameSelectMode::FirstSelected);
    Tap(5, 4);
    // Input is blocked while the swap runs. FinishSwap relies on this: it waits for the block to
    // go, so it would return at once if the second tap had started nothing.
    EXPECT_EQ(input->NowInputMode, eInputMode::eBlocked);
    FinishSwap();
    host.Step();
    EXPECT_EQ(gm->GameState, eGameState::Clear);
    EXPECT_EQ(UnitAt(5, 4)->UnitInfo.UnitType, eUnitType::ColorSpread);
}

namespace {

// Records the checks the flow asks for instead of evaluating a table.
class RecordingAchievement : public TovAchievement {
public:
    struct Check {
        eAchievementCondition condition;
        int value;
        bool allowGreaterValue;
    };
    std::vector<Check> checks;
    // The arguments are stored in the order of the calls, so a test can check both how often the
    // flow asked and with what.
    void CheckAllCondition(eAchievementCondition condition, int value, bool allowGreaterValue) override {
        checks.push_back({condition, value, allowGreaterValue});
    }
};

// Puts the recorder in place of the scene's own achievement object. Loading a scene builds that
// object anew, so this has to be called again after each load, and before the event under test.
// The pointer is good only while the recorder's object lives.
RecordingAchievement* ReplaceAchievements(platform::Engine& engine) {
    if (auto* existing = engine.FindObjectOfType<TovAchievement>()) engine.Destroy(&existing->gameObject());
    return engine.CreateObject("RecordingAchievement")->AddComponent<RecordingAchievement>();
}

}  // namespace

TEST_F(GameFlow, TheSavedStageNumberWrapsOnStart) {
    // A number past either end goes to the opposite end and is not reduced by modulo: with three
    // stages, 5 becomes 1 and not 2, and -2 becomes 3 and not 1.
    struct Case {
        int saved, expected;
    } cases[] = {{5, 1}, {4, 1}, {0, 3}, {-2, 3}, {2, 2}, {3, 3}};
    for (int n = 1; n <= 3; ++n) SetStage(n, stages::Playground());
    bool started = false;
    for (const auto& c : cases) {
        SCOPED_TRACE("saved " + std::to_string(c.saved));
        SetSavedStage(c.saved);
        // Start registers the content with its settings, so it runs for the first case; the later
        // ones load the scene again. That makes a new manager, so gm is fetched anew. The
        // fixture's grid, input and play are not, and must not be used in this loop.
        if (!started) {
            Start(3);
            started = true;
        } else {
            ASSERT_TRUE(host.engine().LoadSceneNow("MainScene"));
            host.Step();
            gm = TovProcess::Instance->GameManager.get();
        }
        EXPECT_EQ(gm->StageIndexNow, c.expected);
        EXPECT_EQ(gm->GameState, eGameState::Playing);
        // The stage started is the one play resumes at next time.
        EXPECT_EQ(host.engine().prefs().GetInt("LastStageIndex"), c.expected);
    }
}

TEST_F(GameFlow, NavigationWrapsAroundBothEnds) {
    for (int n = 1; n <= 3; ++n) SetStage(n, stages::Playground());
    SetSavedStage(3);
    Start(3);
    // The steps build on one another, starting at stage 3: 3 to 1, 1 to 3, 3 to 2, 2 to 3, 3 to 1.
    // Changing their order changes the expected numbers.
    struct Step {
        const char* name;
        void (*move)(TovGameManager&);
        int expected;
    } steps[] = {
        {"next from the last", [](TovGameManager& g) { g.GoToNextStage(nullptr); }, 1},
        {"previous from the first", [](TovGameManager& g) { g.GoToPrevStage(nullptr); }, 3},
        {"previous", [](TovGameManager& g) { g.GoToPrevStage(nullptr); }, 2},
        {"next", [](TovGameManager& g) { g.GoToNextStage(nullptr); }, 3},
        {"to stage 1", [](TovGameManager& g) { g.GoToStage(nullptr, 1); }, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.move(*gm);
        EXPECT_EQ(gm->StageIndexNow, s.expected);
        EXPECT_EQ(host.engine().prefs().GetInt("LastStageIndex"), s.expected);
        // All stages hold the same number of units, so a larger count would mean that units of the
        // board before were left behind.
        EXPECT_EQ(TovUnitManager::Instance->GetUnitList().size(), stages::Playground().size());
    }
    // A number outside the stages is refused and changes nothing.
    for (int wrong : {0, 4}) {
        // The log is cleared so that the missing "LoadStage()" line speaks for this call and not
        // for the loads above.
        host.ClearLog();
        gm->GoToStage(nullptr, wrong);
        EXPECT_TRUE(host.LogContains("wrong stage index \n" + std::to_string(wrong)));
        EXPECT_FALSE(host.LogContains("LoadStage()"));
        EXPECT_EQ(gm->StageIndexNow, 1);
    }
    // StageNumberCheck applies the rule without loading.
    gm->StageIndexNow = 7;
    host.ClearLog();
    gm->StageNumberCheck();
    EXPECT_EQ(gm->StageIndexNow, 1);
    EXPECT_FALSE(host.LogContains("LoadStage()"));
}

TEST_F(GameFlow, NavigationRunsTheCompletionCallbackAfterTheBoardIsBuilt) {
    SetStage(1, stages::Playground());
    SetStage(2, stages::CompleteOnLoad());
    SetSavedStage(1);
    Start(2);
    int calls = 0;
    bool completeWhenCalled = false;
    // On the desktop the load runs within the call, so the callback has come before GoToNextStage
    // returns. The flag it reads is true only for a finished CompleteOnLoad board; no step is made
    // in between, as the clear check would reset the flag.
    gm->GoToNextStage([&] {
        ++calls;
        completeWhenCalled = gm->Grid->IsCompleteAllUnits;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(completeWhenCalled);
}

TEST_F(GameFlow, MoveCountAchievementsAtTwentyAndFifty) {
    // The platform decides whether checks are made at all: the three first ones report at moves 20
    // and 50, the last two stay silent through all 80 moves.
    struct Case {
        ePlatform platform;
        std::vector<int> checkedAt;
    } cases[] = {{ePlatform::GooglePlay, {20, 50}}, {ePlatform::NonSteamPC, {20, 50}}, {ePlatform::Steam, {20, 50}},
                 {ePlatform::iOS, {}}, {ePlatform::NonGoogleAndroid, {}}};
    SetStage(1, stages::Playground());
    for (const auto& c : cases) {
        SCOPED_TRACE(PlatformName(c.platform));
        TovProcess::Instance = nullptr;
        GameSettings settings;
        settings.Platform = c.platform;
        content::RegisterContent(host.engine(), settings);
        ASSERT_TRUE(host.engine().LoadSceneNow("MainScene"));
        host.Step();
        gm = TovProcess::Instance->GameManager.get();
        RecordingAchievement* achievements = ReplaceAchievements(host.engine());
        std::vector<int> checkedAt;
        for (int move = 1; move <= 80; ++move) {
            gm->OnMoveCompleted();
            // A grown list means that this very move caused a check. Its value must equal the
            // move's number, so a check repeated at move 21 would be recorded and fail the
            // comparison with {20, 50} below.
            if (!achievements->checks.empty() && checkedAt.size() < achievements->checks.size()) {
                const auto& check = achievements->checks.back();
                EXPECT_EQ(check.condition, eAchievementCondition::MoveCount);
                EXPECT_EQ(check.value, move);
                EXPECT_TRUE(check.allowGreaterValue);
                checkedAt.push_back(move);
            }
        }
        EXPECT_EQ(checkedAt, c.checkedAt);
        EXPECT_EQ(gm->MovesToClear, 80);
        // A new stage counts from zero and crosses the thresholds again.
        gm->ResetGame();
        // The recorder keeps the checks of the first run, so it is emptied before counting the
        // second. Twenty moves reach the first threshold and not the second: one check, or none on
        // the silent platforms.
        achievements->checks.clear();
        for (int move = 1; move <= 20; ++move) gm->OnMoveCompleted();
        EXPECT_EQ(achievements->checks.size(), c.checkedAt.empty() ? 0u : 1u);
    }
}

TEST_F(GameFlow, SignInReevaluatesClearedStagesWhereAchievementsAreReported) {
    SetStage(1, stages::Playground());
    for (ePlatform platform : {ePlatform::GooglePlay, ePlatform::NonSteamPC, ePlatform::iOS}) {
        SCOPED_TRACE(PlatformName(platform));
        GameSettings settings;
        settings.Platform = platform;
        content::RegisterContent(host.engine(), settings);
        ASSERT_TRUE(host.engine().LoadSceneNow("MainScene"));
        host.Step();
        gm = TovProcess::Instance->GameManager.get();
        RecordingAchievement* achievements = ReplaceAchievements(host.engine());
        // The highest cleared stage is set by hand, though just one stage file exists, so that the
        // 7 seen below can come from nowhere else.
        gm->StageManager->MaxClearStageIndex = 7;
        gm->OnLoginPlatform();
        if (platform != ePlatform::iOS) {
            ASSERT_EQ(achievements->checks.size(), 1u);
            EXPECT_EQ(achievements->checks[0].condition, eAchievementCondition::StageClear);
            EXPECT_EQ(achievements->checks[0].value, 7);
            // Sign-in catches up on everything cleared so far, so greater values are allowed: 7
            // also satisfies a condition set at a lower stage. A single clear asks for an exact
            // match instead.
            EXPECT_TRUE(achievements->checks[0].allowGreaterValue);
        } else {
            EXPECT_TRUE(achievements->checks.empty());
        }
    }
}

TEST_F(GameFlow, AStageCompleteOnLoadClearsAtTheFirstFixedStepWithNoMoves) {
    SetStage(1, stages::CompleteOnLoad());
    SetStage(2, stages::Playground());
    SetSavedStage(1);
    Start(2);
    // The first frame loaded the stage before any fixed step ran.
    ASSERT_EQ(host.engine().time().fixedStepCount, 0);
    EXPECT_EQ(gm->GameState, eGameState::Playing);
    EXPECT_TRUE(grid->IsCompleteAllUnits);
    // Taken before the step that clears the stage, to work out the expected clear time below.
    const float started = gm->StartedTime;
    host.Step();
    ASSERT_EQ(host.engine().time().fixedStepCount, 1);
    EXPECT_EQ(gm->GameState, eGameState::Clear);
    // The flag is used up by the clear. The board still stands complete, yet it is not judged a
    // second time.
    EXPECT_FALSE(grid->IsCompleteAllUnits);
    auto record = gm->StageManager->GetStageInfo(1);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->IsClear);
    EXPECT_EQ(record->MovesToClearAve, 0);
    // The record is measured on the fixed clock, since the clear is judged in a fixed step; the
    // frame clock could differ by part of a step.
    EXPECT_FLOAT_EQ(record->TimesToClearAve, static_cast<float>(host.engine().time().fixedTime) - started);
    EXPECT_EQ(Played(&TovSoundPlayer::Clear), 1);
}

TEST_F(GameFlow, TheClearSequenceRecordsWaitsAndLeadsOnBehindTheCurtain) {
    StartOneSwapStage();
    TovUIInGame* ui = TovUIInGame::Instance;
    // These two seconds must show up in the recorded time, which is checked to be above 2 further
    // down.
    host.RunFor(2.0);  // the player thinks a while
    Tap(0, 0);
    Tap(5, 4);
    FinishSwap();
    EXPECT_TRUE(grid->IsCompleteAllUnits);
    // The board knows it is complete as soon as the swap ends, but the state changes in the next
    // fixed step. Both facts can be seen together only here, before StepUntilJudged moves the
    // clock.
    EXPECT_EQ(gm->GameState, eGameState::Playing);
    ASSERT_TRUE(StepUntilJudged());
    // Later waits are measured from this moment on the frame clock, while the record just below
    // uses the fixed clock.
    const double detectedAt = host.engine().time().time;
    const float clearTime = static_cast<float>(host.engine().time().fixedTime) - gm->StartedTime;

    auto record = gm->StageManager->GetStageInfo(1);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->IsClear);
    EXPECT_EQ(record->MovesToClearAve, 1);
    EXPECT_FLOAT_EQ(record->TimesToClearAve, clearTime);
    EXPECT_GT(record->TimesToClearAve, 2.0f);
    EXPECT_EQ(input->NowInputMode, eInputMode::eBlocked);
    EXPECT_FALSE(ui->IsMenuAndStageIndexShown);
    EXPECT_TRUE(gm->ScreenEffect->IsActive);
    EXPECT_EQ(Played(&TovSoundPlayer::Clear), 1);
    EXPECT_FALSE(ui->TouchToNextStage->activeSelf());

    // One second on, the invitation to go on; input stays blocked.
    host.RunFor(0.9);
    EXPECT_FALSE(ui->TouchToNextStage->activeSelf());
    // Subtracting the time already gone lands the check 1.05 s after the clear, however the
    // earlier runs were rounded to whole frames. If 0.92 s have passed, 0.13 s remain.
    host.RunFor(1.05 - (host.engine().time().time - detectedAt));
    EXPECT_TRUE(ui->TouchToNextStage->activeSelf());
    EXPECT_EQ(CountLog("GameManager - ClearRoutine : after WaitForSeconds(1)"), 1);
    EXPECT_EQ(input->NowInputMode, eInputMode::eBlocked);
    EXPECT_EQ(gm->StageIndexNow, 1);
    // About 1.65 s after the clear, the darkening of the background has ended and stands at full
    // alpha, which the touch below must take away again.
    host.RunFor(0.6);
    EXPECT_TRUE(host.LogContains("Light transition complete"));
    EXPECT_FLOAT_EQ(gm->ScreenEffect->BGColor.a, 1.0f);

    // A touch anywhere: the effect goes, the curtain falls, the next stage loads behind it.
    host.Click(640, 360);
    EXPECT_FALSE(ui->TouchToNextStage->activeSelf());
    EXPECT_EQ(ui->InputMode, TovUIInGame::eInputMode::Locked);
    EXPECT_FLOAT_EQ(gm->ScreenEffect->BGColor.a, 0.0f);
    ASSERT_TRUE(ui->BlackCurtain->gameObject().activeSelf());
    // The old stage stays loaded while the curtain is still see-through. It is checked at the
    // touch and again half a second later; the change comes once the curtain has closed, about one
    // second after the touch.
    EXPECT_EQ(gm->StageIndexNow, 1);
    host.RunFor(0.5);
    EXPECT_GT(ui->BlackCurtain->alpha(), 0.3f);
    EXPECT_EQ(gm->StageIndexNow, 1);
    host.RunFor(0.55);
    EXPECT_EQ(gm->StageIndexNow, 2);
    EXPECT_EQ(gm->GameState, eGameState::Playing);
    EXPECT_EQ(gm->MovesToClear, 0);
    EXPECT_EQ(input->NowInputMode, eInputMode::eInGame);
    EXPECT_TRUE(ui->IsMenuAndStageIndexShown);
    EXPECT_EQ(ui->StageIndexText, "2");
    EXPECT_EQ(ui->InputMode, TovUIInGame::eInputMode::Locked);  // until the curtain has lifted
    // Lifting takes about another second, and the interface accepts input again after that. The
    // tap on stage 2 has to come later than this.
    host.RunFor(1.05);
    EXPECT_FALSE(ui->BlackCurtain->gameObject().activeSelf());
    EXPECT_EQ(ui->BlackCurtain->alpha(), 0.0f);
    EXPECT_EQ(ui->InputMode, TovUIInGame::eInputMode::Normal);
    // Stage 2 plays: its blocks take taps.
    Tap(2, 2);
    EXPECT_EQ(play->SelectMode, TovInput_InGame::eInGameSelectMode::FirstSelected);
}

TEST_F(GameFlow, ClearingTheLastStageEndsTheGameSixSecondsLater) {
    SetStage(1, stages::Playground());
    SetStage(2, stages::CompleteOnLoad());
    SetSavedStage(2);
    Start(2);
    // The last stage is complete on load, so no taps are needed and the six seconds start at this
    // clear.
    ASSERT_TRUE(StepUntilJudged());
    const double detectedAt = host.engine().time().time;
    TovUIInGame* ui = TovUIInGame::Instance;
    host.RunFor(5.9);
    EXPECT_EQ(host.engine().activeSceneName(), "MainScene");
    // After the last stage there is no invitation to go on; the flow waits and changes the scene
    // by itself.
    EXPECT_FALSE(ui->TouchToNextStage->activeSelf());
    EXPECT_TRUE(TovSoundPlayer::Instance->BGM->isPlaying());
    host.RunFor(6.1 - (host.engine().time().time - detectedAt));
    EXPECT_EQ(host.engine().activeSceneName(), "EndingScene");
    EXPECT_FALSE(TovSoundPlayer::Instance->BGM->isPlaying());
    // The process object went away with the main scene, so the fixture's pointers into it, such as
    // gm and grid, must not be used from here on.
    EXPECT_EQ(TovProcess::Instance, nullptr);
    // The real ending: once it has faded in, its back key leads on to the
    // title, so the player is never stuck.
    host.Step();
    EXPECT_NE(host.engine().FindObjectOfType<TovEndingScene>(), nullptr);
    // The back key is pressed after the fade-in, for which 4.1 s are allowed; another 3.2 s cover
    // the way to the title scene.
    host.RunFor(4.1);
    host.TapKey(platform::KeyCode::Escape);
    host.RunFor(3.2);
    EXPECT_EQ(host.engine().activeSceneName(), "TitleScene");
}

TEST_F(GameFlow, PhonesAndBrowsersFetchTheStageAcrossFrames) {
    struct Case {
        platform::RuntimePlatform platform;
        const char* routine;
    } cases[] = {{platform::RuntimePlatform::Android, "LoadFromAndroid"},
                 {platform::RuntimePlatform::IPhonePlayer, "LoadFromAndroid"},
                 {platform::RuntimePlatform::WebGLPlayer, "LoadFromWebGL"}};
    SetStage(1, stages::OneSwap());
    // No progress is saved here, so each scene starts at stage 1. The platform is set before each
    // load, because the load chooses its routine by it.
    content::RegisterContent(host.engine(), GameSettings{});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.routine);
        host.ClearLog();
        host.engine().application().runtimePlatform = c.platform;
        ASSERT_TRUE(host.engine().LoadSceneNow("MainScene"));
        host.Step();  // the scene starts: the fetch begins
        gm = TovProcess::Instance->GameManager.get();
        grid = gm->Grid.get();
        EXPECT_TRUE(host.LogContains(std::string(c.routine) + "() - file path :\n" +
                                     (dataDir / "StreamingAssets" / "Stage_1.tvp").string()));
        EXPECT_TRUE(host.LogContains(std::string("LoadStage()\nPlatform : ") + platform::RuntimePlatformName(c.platform)));
        EXPECT_EQ(UnitAt(0, 0), nullptr);
        // Clear also serves as the state before a stage is in play, although nothing has been
        // cleared. It lasts through the frame that builds the units, so the board is never judged
        // or played half built.
        EXPECT_EQ(gm->GameState, eGameState::Clear);
        host.Step();  // the fetch has completed: the units are built
        EXPECT_NE(UnitAt(0, 0), nullptr);
        EXPECT_EQ(gm->GameState, eGameState::Clear);
        EXPECT_TRUE(host.LogContains("elapsed time : "));
        host.Step();  // one frame later the stage is in play
        EXPECT_EQ(gm->GameState, eGameState::Playing);
        EXPECT_EQ(TovUnitManager::Instance->GetUnitList().size(), stages::OneSwap().size());
    }
}

TEST_F(GameFlow, AnEmptyFetchedStageIsRefusedAndPlayNeverStarts) {
    // Opening the stream for writing is enough to create the empty file; the temporary closes it
    // at the end of the statement.
    std::ofstream(dataDir / "StreamingAssets" / "Stage_1.tvp", std::ios::binary);  // zero bytes
    host.engine().application().runtimePlatform = platform::RuntimePlatform::Android;
    Start(1);
    // A good fetch is in play after three frames, so five leave room to spare and the Clear state
    // below is not merely a load still under way.
    host.StepFrames(5);
    EXPECT_TRUE(host.LogContains("Failed to deserialize. Reason: "));
    EXPECT_TRUE(host.LogContains("elapsed time : "));
    EXPECT_EQ(gm->GameState, eGameState::Clear);
    EXPECT_TRUE(TovUnitManager::Instance->GetUnitList().empty());
}

TEST_F(GameFlow, ALoadStartedWhileAFetchRunsOwnsTheBoard) {
    SetStage(1, stages::OneSwap());
    SetStage(2, stages::Playground());
    SetSavedStage(1);
    host.engine().application().runtimePlatform = platform::RuntimePlatform::Android;
    Start(2);
    // Start has made one step, which began the fetch of stage 1 without building anything. The
    // second load must win even though the first fetch may still complete.
    gm->GoToStage(nullptr, 2);  // before stage 1's fetch has come back
    host.StepFrames(5);
    EXPECT_EQ(gm->StageIndexNow, 2);
    EXPECT_EQ(gm->GameState, eGameState::Playing);
    EXPECT_EQ(TovUnitManager::Instance->GetUnitList().size(), stages::Playground().size());
    EXPECT_EQ(UnitAt(0, 0), nullptr);  // stage 1's spread was never built
    // Both fetches did begin, so the right board comes from dropping the first result and not from
    // skipping its fetch.
    EXPECT_EQ(CountLog("LoadFromAndroid() - file path :"), 2);
}

TEST_F(GameFlow, AMissingStageFileLeavesAnEmptyBoardAndTheStateAsItWas) {
    SetStage(1, stages::Playground());
    SetSavedStage(1);
    Start(3);  // stages 2 and 3 do not exist
    ASSERT_EQ(gm->GameState, eGameState::Playing);
    // Counts the callbacks of all three loads below. The two failing ones leave it at 0, and the
    // good one at the end brings it to 1.
    int finished = 0;
    gm->GoToStage([&] { ++finished; }, 2);
    EXPECT_TRUE(host.LogContains("LoadStage() : stage 2 could not be read : "));
    EXPECT_EQ(finished, 0);
    // The old units are gone although the new file could not be read, while the state stays
    // Playing, as it was before the call. A load that fails therefore leaves a board without units
    // in play.
    EXPECT_EQ(gm->GameState, eGameState::Playing);
    EXPECT_TRUE(TovUnitManager::Instance->GetUnitList().empty());
    host.StepFrames(3);
    EXPECT_EQ(gm->GameState, eGameState::Playing);  // an empty board is never complete
    // A damaged file says why.
    std::ofstream(dataDir / "StreamingAssets" / "Stage_3.tvp", std::ios::binary) << "not a stage";
    gm->GoToStage([&] { ++finished; }, 3);
    EXPECT_TRUE(host.LogContains("Failed to deserialize. Reason: "));
    EXPECT_EQ(finished, 0);
    // And a good stage loads again afterwards.
    gm->GoToStage([&] { ++finished; }, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(TovUnitManager::Instance->GetUnitList().size(), stages::Playground().size());
}

TEST_F(GameFlow, ANextStageThatCannotBeReadStillLiftsTheCurtain) {
    SetStage(1, stages::OneSwap());
    // The file exists but cannot be decoded, so the failure comes when the next stage is loaded
    // behind the closed curtain, not earlier.
    std::ofstream(dataDir / "StreamingAssets" / "Stage_2.tvp", std::ios::binary) << "not a stage";
    SetSavedStage(1);
    Start(2);
    TovUIInGame* ui = TovUIInGame::Instance;
    Tap(0, 0);
    Tap(5, 4);
    FinishSwap();
    ASSERT_TRUE(test_support::StepUntil(host, [&] { return ui->TouchToNextStage->activeSelf(); }, 10,
                                        "the invitation to the next stage"));
    host.Click(640, 360);
    // The curtain needs about one second each way, so 1.1 s reach the failed load and another 1.1
    // s the lifted curtain.
    host.RunFor(1.1);  // the curtain is down and the load has failed
    EXPECT_TRUE(host.LogContains("LoadStage() : stage 2 could not be read : "));
    host.RunFor(1.1);
    EXPECT_FALSE(ui->BlackCurtain->gameObject().activeSelf()) << "the player is left before a black screen";
    EXPECT_EQ(ui->InputMode, TovUIInGame::eInputMode::Normal);
}

TEST_F(GameFlow, EveryStageChangeBehindTheCurtainLiftsItWhenTheStageCannotBeRead) {
    struct Case {
        const char* name;
        void (*change)(TovUIInGame&);
    } cases[] = {
        {"reload", [](TovUIInGame& ui) { ui.OnClickReload(); }},
        {"a jump to a stage", [](TovUIInGame& ui) { ui.GoToStage_FadeOut(2); }},
        {"the next-stage arrow", [](TovUIInGame& ui) { ui.OnClickRightArrow(); }},
    };
    SetStage(1, stages::Playground());
    SetStage(2, stages::Playground());
    SetSavedStage(2);
    Start(2);
    TovUIInGame* ui = TovUIInGame::Instance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round begins with a good load of stage 2, so a failed change in one case does not
        // carry over into the next. The files are damaged after it and written anew at the end of
        // the round.
        gm->GoToStage(nullptr, 2);
        // Both stages are damaged once the current one has loaded.
        for (int n : {1, 2})
            std::ofstream(dataDir / "StreamingAssets" / ("Stage_" + std::to_string(n) + ".tvp"), std::ios::binary) << "not a stage";
        host.ClearLog();
        // Reload and the jump read stage 2, while the arrow wraps from the last stage to stage 1,
        // which is why both files are damaged.
        c.change(*ui);
        host.RunFor(1.1);  // the curtain is down and the load has failed
        EXPECT_TRUE(host.LogContains("could not be read : "));
        host.RunFor(1.1);
        EXPECT_FALSE(ui->BlackCurtain->gameObject().activeSelf()) << "the player is left before a black screen";
        EXPECT_EQ(ui->BlackCurtain->alpha(), 0.0f);
        EXPECT_EQ(ui->InputMode, TovUIInGame::eInputMode::Normal);
        SetStage(1, stages::Playground());
        SetStage(2, stages::Playground());
    }
}

TEST_F(GameFlow, StageArrowsFollowTheGatesWhileTheMenuIsOpen) {
    SetStage(1, stages::CompleteOnLoad());
    SetStage(2, stages::Playground());
    SetStage(3, stages::Playground());
    SetSavedStage(2);
    Start(3);
    TovUIInGame* ui = TovUIInGame::Instance;
    // The pair is left arrow, then right arrow, read anew at each call.
    auto arrows = [ui] { return std::make_pair(ui->LeftArrow->activeSelf(), ui->RightArrow->activeSelf()); };
    ui->OpenMenu(true);
    EXPECT_EQ(arrows(), std::make_pair(false, false));  // nothing cleared yet
    // A cleared stage 1 opens the way back from stage 2. The right arrow stays hidden, as stage 2
    // itself is not cleared.
    gm->StageManager->SaveStageInfo(1, true, 10, 3);
    ui->OpenMenu(true);
    EXPECT_EQ(arrows(), std::make_pair(true, false));  // back onto the cleared stage 1
    ui->OpenMenu(false);
    EXPECT_EQ(arrows(), std::make_pair(false, false));

    // With the menu open, a clear hides the whole HUD; the next stage start shows the menu again.
    ui->OpenMenu(true);
    gm->GoToStage(nullptr, 1);
    EXPECT_EQ(arrows(), std::make_pair(false, true));  // from stage 1: the last stage is not cleared
    // Stage 1 is complete on load, so this needs no taps. The clear hides the arrows but not the
    // menu's mode: it is still Open when the next stage starts, which brings the arrows back.
    ASSERT_TRUE(StepUntilJudged());
    EXPECT_EQ(arrows(), std::make_pair(false, false));
    EXPECT_FALSE(ui->IsMenuAndStageIndexShown);
    gm->GoToNextStage(nullptr);
    EXPECT_EQ(ui->MenuMode, TovUIInGame::eMenuMode::Open);
    EXPECT_TRUE(ui->IsMenuAndStageIndexShown);
    EXPECT_EQ(arrows(), std::make_pair(true, false));
}

TEST_F(GameFlow, AClearChecksTheStageClearAchievementsWhereTheyAreReported) {
    SetStage(1, stages::CompleteOnLoad());
    SetSavedStage(1);
    for (ePlatform platform : {ePlatform::GooglePlay, ePlatform::NonGoogleAndroid, ePlatform::Steam, ePlatform::iOS}) {
        SCOPED_TRACE(PlatformName(platform));
        Start(1, platform);
        RecordingAchievement* achievements = ReplaceAchievements(host.engine());
        // The stage is loaded again after the recorder is in place, so that the clear being
        // checked is one the recorder can see.
        gm->GoToStage(nullptr, 1);
        ASSERT_TRUE(StepUntilJudged());
        // The expectation follows the program's own platform rule, so this test checks that the
        // flow obeys the rule, not which platforms it names.
        if (!PlatformReportsAchievements(platform)) {
            EXPECT_TRUE(achievements->checks.empty());
            continue;
        }
        ASSERT_EQ(achievements->checks.size(), 1u);
        EXPECT_EQ(achievements->checks[0].condition, eAchievementCondition::StageClear);
        EXPECT_EQ(achievements->checks[0].value, 1);
        EXPECT_FALSE(achievements->checks[0].allowGreaterValue);  // after a clear: exact match only
    }
}

TEST_F(GameFlow, AStageLoadedDuringTheClearWaitsEndsTheSequence) {
    SetStage(1, stages::Playground());
    SetStage(2, stages::CompleteOnLoad());
    SetSavedStage(2);
    Start(2);
    TovUIInGame* ui = TovUIInGame::Instance;
    // The two moments fall into different waits of the clear sequence: 0.5 s is inside the first
    // second, and 3.0 s is inside the six seconds before the ending.
    struct Case {
        const char* name;
        double loadAfter;  // seconds after the clear
    } cases[] = {{"during the first second", 0.5}, {"while the ending waits", 3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gm->GoToStage(nullptr, 2);  // the last stage, complete at once
        ASSERT_TRUE(StepUntilJudged());
        host.RunFor(c.loadAfter);
        gm->GoToStage(nullptr, 1);
        // Seven seconds are longer than the whole wait for the ending, so a sequence that had
        // survived the load would have changed the scene by now.
        host.RunFor(7.0);
        EXPECT_EQ(host.engine().activeSceneName(), "MainScene");
        EXPECT_FALSE(ui->TouchToNextStage->activeSelf());
        EXPECT_EQ(input->NowInputMode, eInputMode::eInGame);
        EXPECT_EQ(gm->GameState, eGameState::Playing);
        EXPECT_TRUE(TovSoundPlayer::Instance->BGM->isPlaying());
    }
    // Stage 1 is not the last: its sequence would have shown the target.
    SetStage(1, stages::CompleteOnLoad());
    gm->GoToStage(nullptr, 1);
    ASSERT_TRUE(StepUntilJudged());
    host.RunFor(0.5);
    // The file is replaced while the first load of stage 1 is in its clear sequence. Without this
    // the second load would be complete at once, clear again and rightly show the invitation.
    SetStage(1, stages::Playground());
    gm->GoToStage(nullptr, 1);
    host.RunFor(2.0);
    EXPECT_FALSE(ui->TouchToNextStage->activeSelf());
    // The log was not cleared, so this covers the whole test. The last stage's sequence does not
    // write the line either, even when it runs for 3 s.
    EXPECT_EQ(CountLog("GameManager - ClearRoutine : after WaitForSeconds(1)"), 0);
}

// The clear card and the invitation to go on come in the same frame and stay
// together, however the frames are timed: steady, with stalls longer than a
// frame may count, or with frames too short to move the clock much. Each
// frame is looked at as it would be drawn (widgets and their parents active).
struct FramePattern {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Must hold at least one entry, as the frame number is taken modulo its size: with three
    // entries, frame 4 uses the second.
    std::vector<double> seconds;  // repeated in turn
};

// The name of a parameterized test contains slashes; the fixture's SetUp turns them into
// underscores for the data directory, so each pattern has its own.
class ClearCardFrames : public GameFlow, public ::testing::WithParamInterface<FramePattern> {};

TEST_P(ClearCardFrames, TheCardShowsInEveryFrameThatShowsTheInvitationAndInNoOther) {
    StartOneSwapStage();
    TovUIInGame* ui = TovUIInGame::Instance;
    ASSERT_TRUE(ui && ui->TouchToNextStage && ui->ClearCard);
    auto* invitation = ui->TouchToNextStage->GetComponent<TovUIScreenButton>();
    ASSERT_TRUE(invitation && invitation->CaptionLabel && ui->ClearCard->Label);
    // A widget counts as shown if it and its parents are active and it has some width; a label
    // without width would not be seen on the screen.
    auto shown = [](const platform::UiWidget* w) { return w && w->activeInHierarchy() && w->screenRect().width > 0; };
    // The card says whether the clear was the best one once the background
    // search knows the optimum.
    WaitForOptimum();

    Tap(0, 0);
    Tap(5, 4);
    FinishSwap();
    const std::vector<double>& pattern = GetParam().seconds;
    int framesInvited = 0;
    // Stops after 20 frames with the invitation, enough to see the two stay together, or after 600
    // in all. At a steady 60 Hz that is 10 s, well past the one second before the invitation.
    for (size_t frame = 0; frame < 600 && framesInvited < 20; ++frame) {
        host.Step(pattern[frame % pattern.size()]);
        const bool invited = shown(invitation->CaptionLabel.get());
        // Compared in both directions in each frame, so a card that comes a frame early fails as
        // surely as one that comes late.
        ASSERT_EQ(shown(ui->ClearCard->Label.get()), invited)
            << "frame " << frame << " after the swap, at " << host.engine().time().time << " s";
        framesInvited += invited;
    }
    // Without an invitation both would stay hidden and the loop above would pass without having
    // tested anything.
    ASSERT_GT(framesInvited, 0) << "no invitation after the clear";
    EXPECT_EQ(gm->GameState, eGameState::Clear);
    EXPECT_EQ(ui->ClearCard->text(), TovUIInGame::ClearResultText(1, gm->OptimalMovesNow()));
}

// The last argument names each instance after its pattern, so a failure reports the timing instead
// of an index.
INSTANTIATE_TEST_SUITE_P(Timings, ClearCardFrames,
                         ::testing::Values(FramePattern{"Steady60Hz", {1.0 / 60}},
                                           FramePattern{"StallsLongerThanAFrameMayCount", {1.0 / 60, 0.9, 1.0 / 30}},
                                           FramePattern{"TinyAndLongFramesMixed", {0.001, 0.25, 0.0005, 1.0 / 60}}),
                         [](const auto& info) { return std::string(info.param.name); });
