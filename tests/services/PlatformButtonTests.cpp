// The platform button of the in-game menu and the achievements in play: a
// clear reports the stage's achievement, a sign-in from the menu catches up
// every achievement of the stages cleared, and a signed-in player gets the
// achievement list, which the back key closes before anything else.
#include <gtest/gtest.h>

#include "content/AchievementScreens.h"
#include "platform/RecordingSocialService.h"
#include "services/APIManager.h"
#include "services/TovLocalSocialService.h"
#include "tests/app/GameFlowFixture.h"

using namespace gameflow;

namespace {

class PlatformButton : public GameFlow {
protected:
    void StartWithService(ePlatform platform) {
        fs::create_directories(dataDir / "Text");
        ASSERT_TRUE(platform::WriteFileAtomically(dataDir / "Text" / "achievementdata",
                                                  std::string("1,one,0,1,1,1,One,Clear stage 1\r\n"
                                                              "2,two,0,1,2,1,Two,Clear stage 2\r\n"
                                                              "3,steps,0,1,2,2,Steps,Clear both\r\n")));
        host.engine().application().dataPath = dataDir.string();
        SetStage(1, stages::CompleteOnLoad());
        SetStage(2, stages::Playground());
        SetSavedStage(2);
        host.engine().prefs().SetInt("SavePlatformLogin", 0);  // no sign-in at start-up
        GameSettings settings;
        settings.Platform = platform;
        content::RegisterContent(host.engine(), settings);
        platform::GameObject* manager = host.engine().Instantiate(APIManager::kTemplatePath);
        ASSERT_NE(manager, nullptr);
        host.engine().DontDestroyOnLoad(manager);
        auto recording = std::make_unique<platform::RecordingSocialService>();
        service = recording.get();
        APIManager::Instance->Service = std::move(recording);
        Start(2, platform);
        ui = TovUIInGame::Instance;
    }
    platform::RecordingSocialService* service = nullptr;
    TovUIInGame* ui = nullptr;
};

TEST_F(PlatformButton, AClearReportsItsStageAndASignInFromTheMenuCatchesUp) {
    StartWithService(ePlatform::NonSteamPC);
    EXPECT_TRUE(service->calls.empty()) << "the last sign-in failed: none at start-up";
    // Stage 1 cleared (it is complete as it loads): its achievement and the steps.
    gm->GoToStage(nullptr, 1);
    ASSERT_TRUE(StepUntilJudged());
    EXPECT_EQ(service->calls, (std::vector<std::string>{"UnlockAchievement one", "SetStepsAtLeastAchievement steps 1"}));
    service->calls.clear();

    // Not signed in: the button signs in; success re-evaluates every stage cleared.
    gm->StageManager->MaxClearStageIndex = 2;
    ui->OnClickPlatform();
    EXPECT_EQ(service->calls, std::vector<std::string>{"Authenticate silent=0"});
    ASSERT_TRUE(service->AnswerSignIn(true));
    EXPECT_EQ(service->calls, (std::vector<std::string>{"Authenticate silent=0", "UnlockAchievement one", "UnlockAchievement two",
                                                        "SetStepsAtLeastAchievement steps 2"}));
    EXPECT_EQ(host.engine().prefs().GetInt("SavePlatformLogin"), 1);
    // Signed in: the button brings the achievements up to date and shows the list.
    service->calls.clear();
    ui->OnClickPlatform();
    EXPECT_EQ(service->calls, (std::vector<std::string>{"UnlockAchievement one", "UnlockAchievement two",
                                                        "SetStepsAtLeastAchievement steps 2", "ShowAchievementsUI"}));
}

TEST_F(PlatformButton, ARefusedSignInChangesNothingButTheRememberedAnswer) {
    StartWithService(ePlatform::NonSteamPC);
    ui->OnClickPlatform();
    ASSERT_TRUE(service->AnswerSignIn(false));
    EXPECT_EQ(service->calls, std::vector<std::string>{"Authenticate silent=0"});
    EXPECT_EQ(host.engine().prefs().GetInt("SavePlatformLogin", -1), 0);
}

TEST_F(PlatformButton, WithoutAManagerTheButtonOnlyClicks) {
    SetStage(1, stages::Playground());
    SetSavedStage(1);
    Start(1);
    ASSERT_EQ(APIManager::Instance, nullptr);
    const size_t lines = host.logLines().size();
    TovUIInGame::Instance->OnClickPlatform();
    EXPECT_EQ(host.logLines().size(), lines);
    EXPECT_EQ(Played(&TovSoundPlayer::MenuClick), 1);
}

TEST_F(PlatformButton, TheLocalListShowsEveryAchievementAndTheBackKeyClosesItFirst) {
    fs::create_directories(dataDir / "Text");
    std::string table;
    for (int i = 1; i <= 13; ++i)
        table += std::to_string(i) + ",a" + std::to_string(i) + ",0,1," + std::to_string(i) + ",1,Title " + std::to_string(i) + ",Clear stage " +
                 std::to_string(i) + "\r\n";
    ASSERT_TRUE(platform::WriteFileAtomically(dataDir / "Text" / "achievementdata", table));
    host.engine().application().dataPath = dataDir.string();
    host.engine().application().runtimePlatform = platform::RuntimePlatform::LinuxPlayer;
    SetStage(1, stages::Playground());
    SetSavedStage(1);
    GameSettings settings;
    settings.LocalAchievements = true;
    content::RegisterContent(host.engine(), settings);
    host.engine().DontDestroyOnLoad(host.engine().Instantiate(APIManager::kTemplatePath));
    Start(1);
    host.Step();  // the manager signs in at start-up: the local player is always there
    ASSERT_TRUE(APIManager::Instance->IsAuthenticated());
    auto* screens = APIManager::Instance->GetComponent<TovUIAchievementScreens>();
    ASSERT_NE(screens, nullptr);

    APIManager::Instance->UnlockAchievement("a3", nullptr);
    EXPECT_TRUE(screens->IsNoticeShown());
    host.RunFor(screens->NoticeSeconds + 0.2);
    EXPECT_FALSE(screens->IsNoticeShown()) << "the notice goes by itself";

    TovUIInGame::Instance->OnClickPlatform();
    ASSERT_TRUE(screens->IsListShown());
    EXPECT_EQ(screens->pageCount(), 2);
    EXPECT_EQ(screens->ShownTitles().size(), 10u);
    EXPECT_EQ(screens->ShownTitles().front(), "Title 1");
    screens->ShowPage(1);
    EXPECT_EQ(screens->ShownTitles(), (std::vector<std::string>{"Title 11", "Title 12", "Title 13"}));
    // The back key closes the list and nothing else (on every desktop the quit dialog stays shut).
    host.TapKey(platform::KeyCode::Escape);
    EXPECT_FALSE(screens->IsListShown());
    EXPECT_FALSE(TovUIInGame::Instance->ExitMenu->IsActive());
    host.TapKey(platform::KeyCode::Escape);
    EXPECT_TRUE(TovUIInGame::Instance->ExitMenu->IsActive());
}

}  // namespace
