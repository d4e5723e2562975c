// The platform service manager: the remembered sign-in result and the
// automatic sign-in it decides, the answer handler, the forwarders, and the
// two service bindings of the desktop: none, and the game's own achievements.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "services/TovLocalSocialService.h"
#include "tests/services/ServicesFixture.h"

using namespace services_test;

namespace {

TEST_F(Services, TheRememberedSignInDecidesTheAutomaticSignIn) {
    struct Case {
        const char* name;
        std::optional<int> remembered;
        bool signsIn;
    } cases[] = {{"first start ever", std::nullopt, true},
                 {"the last sign-in succeeded", 1, true},
                 {"the last sign-in failed", 0, false},
                 {"anything else", 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& prefs = host.engine().prefs();
        prefs.DeleteAll();
        if (c.remembered) prefs.SetInt("SavePlatformLogin", *c.remembered);
        APIManager* manager = AddManager();
        host.Step();  // the manager starts
        EXPECT_EQ(service->calls, c.signsIn ? std::vector<std::string>{"Authenticate silent=0"} : std::vector<std::string>{});
        host.engine().Destroy(&manager->gameObject());
        host.Step();
    }
}

TEST_F(Services, ASignInAnswerIsRememberedAndOnlySuccessRunsTheCallback) {
    APIManager* manager = AddManager();
    host.Step();
    ASSERT_TRUE(service->AnswerSignIn(false));  // the start-up sign-in is refused
    EXPECT_EQ(host.engine().prefs().GetInt("SavePlatformLogin", -1), 0);
    int ran = 0;
    manager->Authenticate([&] { ++ran; }, false);
    ASSERT_TRUE(service->AnswerSignIn(false));
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(host.engine().prefs().GetInt("SavePlatformLogin", -1), 0);
    manager->Authenticate([&] { ++ran; }, true);
    EXPECT_EQ(service->calls.back(), "Authenticate silent=1");
    ASSERT_TRUE(service->AnswerSignIn(true));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(host.engine().prefs().GetInt("SavePlatformLogin", -1), 1);
    EXPECT_TRUE(manager->IsAuthenticated());
    // The next start-up signs in by itself again.
    host.engine().Destroy(&manager->gameObject());
    host.Step();
    AddManager();
    host.Step();
    EXPECT_EQ(service->calls, std::vector<std::string>{"Authenticate silent=0"});
}

TEST_F(Services, AnAnswerAfterTheManagerIsGoneChangesNothing) {
    APIManager* manager = AddManager();
    host.Step();
    auto* recording = service;
    auto kept = std::move(manager->Service);  // the service outlives the manager here
    host.engine().Destroy(&manager->gameObject());
    host.Step();
    EXPECT_TRUE(recording->AnswerSignIn(true));
    EXPECT_FALSE(host.engine().prefs().HasKey("SavePlatformLogin"));
}

TEST_F(Services, EveryOperationIsForwardedWithItsArguments) {
    APIManager* manager = AddManager();
    host.engine().prefs().SetInt("SavePlatformLogin", 0);  // no sign-in at start-up
    host.Step();
    int answers = 0;
    auto count = [&](bool) { ++answers; };
    struct Case {
        std::function<void()> call;
        std::string recorded;
    } cases[] = {
        {[&] { manager->ShowAchievementsUI(); }, "ShowAchievementsUI"},
        {[&] { manager->UnlockAchievement("a", count); }, "UnlockAchievement a"},
        {[&] { manager->SetStepsAtLeastAchievement("b", 5, count); }, "SetStepsAtLeastAchievement b 5"},
        {[&] { manager->IncrementAchievement("c", 2, count); }, "IncrementAchievement c 2"},
        {[&] { manager->RevealAchievement("d", count); }, "RevealAchievement d"},
        {[&] { manager->ReportProgress("e", 50.5, count); }, "ReportProgress e 50.5"},
        {[&] { manager->LoadAchievements(nullptr); }, "LoadAchievements"},
        {[&] { manager->ShowLeaderboardUI(); }, "ShowLeaderboardUI"},
        {[&] { manager->ReportScore("board", 12345678901LL, count); }, "ReportScore board 12345678901"},
    };
    for (const Case& c : cases) {
        service->calls.clear();
        c.call();
        EXPECT_EQ(service->calls, std::vector<std::string>{c.recorded});
    }
    EXPECT_EQ(answers, 6);
}

TEST_F(Services, WithNoServiceSignInNeverAnswersAndTheRestAnswersAtOnce) {
    auto* manager = host.engine().CreateObject("APIManager")->AddComponent<APIManager>();
    host.Step();  // signs in at start-up: no answer ever comes
    for (int i = 0; i < 10; ++i) host.Step();
    EXPECT_FALSE(host.engine().prefs().HasKey("SavePlatformLogin"));
    EXPECT_FALSE(manager->IsAuthenticated());
    std::vector<bool> answers;
    auto record = [&](bool success) { answers.push_back(success); };
    manager->UnlockAchievement("a", record);
    manager->SetStepsAtLeastAchievement("a", 3, record);
    manager->IncrementAchievement("a", 1, record);
    manager->RevealAchievement("a", record);
    manager->ReportProgress("a", 100, record);
    manager->ReportScore("a", 1, record);
    EXPECT_EQ(answers, std::vector<bool>(6, false));
    bool listed = false;
    manager->LoadAchievements([&](const auto& list) { listed = list.empty(); });
    EXPECT_TRUE(listed);
    manager->ShowAchievementsUI();
    manager->ShowLeaderboardUI();
}

// ---------------------------------------------------------------- the game's own achievements

class Presenter : public TovAchievementPresenter {
public:
    std::vector<std::string> notices;
    std::vector<std::vector<TovAchievementEntry>> lists;
    void ShowNotice(const TovAchievementEntry& earned) override { notices.push_back(earned.title); }
    void ShowList(const std::vector<TovAchievementEntry>& entries) override { lists.push_back(entries); }
};

std::vector<TovAchievementInfo> LocalTable() {
    return ParseAchievementTable(Table({"1,first,0,1,1,1,First,Clear stage 1", "2,path,0,1,4,2,Path,Clear the stages",
                                        "3,moves,0,2,20,1,Moves,Make 20 moves"}))
        .rows;
}

TEST(LocalAchievements, AnUnlockIsKeptAndShownOnce) {
    platform::Preferences prefs;
    Presenter presenter;
    TovLocalSocialService service(prefs, LocalTable(), &presenter);
    std::vector<bool> answers;
    auto record = [&](bool success) { answers.push_back(success); };
    service.UnlockAchievement("first", record);
    service.UnlockAchievement("first", record);  // a repeat: no second notice
    service.UnlockAchievement("unknown", record);
    service.UnlockAchievement("path", record);   // a stepped achievement is earned by its steps
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(presenter.notices, std::vector<std::string>{"First"});
    EXPECT_EQ(prefs.GetInt("Achievement_first_Unlocked"), 1);
    EXPECT_FALSE(prefs.HasKey("Achievement_path_Unlocked"));
}

TEST(LocalAchievements, StepsOnlyRiseAndEarnTheAchievementAtTheTotal) {
    platform::Preferences prefs;
    Presenter presenter;
    TovLocalSocialService service(prefs, LocalTable(), &presenter);
    struct Step {
        std::function<void()> call;
        int steps;
        bool unlocked;
    } steps[] = {
        {[&] { service.SetStepsAtLeastAchievement("path", 2, nullptr); }, 2, false},
        {[&] { service.SetStepsAtLeastAchievement("path", 1, nullptr); }, 2, false},  // never lower
        {[&] { service.IncrementAchievement("path", 1, nullptr); }, 3, false},
        {[&] { service.SetStepsAtLeastAchievement("path", 9, nullptr); }, 4, true},   // capped at the total
        {[&] { service.SetStepsAtLeastAchievement("path", 9, nullptr); }, 4, true},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i].call();
        const auto entries = service.Entries();
        EXPECT_EQ(entries[1].steps, steps[i].steps);
        EXPECT_EQ(entries[1].totalSteps, 4);
        EXPECT_EQ(entries[1].unlocked, steps[i].unlocked);
    }
    EXPECT_EQ(presenter.notices, std::vector<std::string>{"Path"});
}

TEST(LocalAchievements, TheListShowsEveryAchievementEarnedOrNotAndSurvivesARestart) {
    platform::Preferences prefs;
    {
        TovLocalSocialService service(prefs, LocalTable(), nullptr);
        service.UnlockAchievement("moves", nullptr);
        service.SetStepsAtLeastAchievement("path", 3, nullptr);
    }
    Presenter presenter;
    TovLocalSocialService again(prefs, LocalTable(), &presenter);
    again.ShowAchievementsUI();
    ASSERT_EQ(presenter.lists.size(), 1u);
    const auto& list = presenter.lists[0];
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].title, "First");
    EXPECT_EQ(list[0].description, "Clear stage 1");
    EXPECT_FALSE(list[0].unlocked);
    EXPECT_EQ(list[1].steps, 3);
    EXPECT_FALSE(list[1].unlocked);
    EXPECT_TRUE(list[2].unlocked);
    EXPECT_TRUE(presenter.notices.empty());
}

TEST(LocalAchievements, SignInSucceedsAtOnceAndProgressOfAHundredEarns) {
    platform::Preferences prefs;
    Presenter presenter;
    TovLocalSocialService service(prefs, LocalTable(), &presenter);
    EXPECT_FALSE(service.IsAuthenticated());
    std::optional<bool> answer;
    service.Authenticate(false, [&](bool success) { answer = success; });
    EXPECT_EQ(answer, true);
    EXPECT_TRUE(service.IsAuthenticated());
    service.ReportProgress("first", 50, nullptr);
    EXPECT_TRUE(presenter.notices.empty());
    service.ReportProgress("first", 100, nullptr);
    service.ReportProgress("path", 100, nullptr);
    EXPECT_EQ(presenter.notices, (std::vector<std::string>{"First", "Path"}));
}

TEST(LocalAchievements, AnIdThatCannotBeAPreferenceKeyIsRefused) {
    platform::Preferences prefs;
    auto table = ParseAchievementTable(Table({"1,bad key,0,1,1,1,Bad,Has a space"})).rows;
    TovLocalSocialService service(prefs, table, nullptr);
    std::optional<bool> answer;
    service.UnlockAchievement("bad key", [&](bool success) { answer = success; });
    EXPECT_EQ(answer, false);
    EXPECT_TRUE(prefs.values().empty());
}

}  // namespace
