// Evaluating the achievements: which rows a value meets after a clear (exact
// stage) and after a sign-in (that stage or below), what reaches the service
// and on which platforms anything is reported at all.
#include <gtest/gtest.h>

#include "tests/services/ServicesFixture.h"

using namespace services_test;

namespace {

// Calls TovAchievement::CheckAllCondition with chosen values and compares the calls that reach the
// recording service with the ones expected. Evaluation prepares this small table, a manager and
// the component, then empties the call list, so each test sees only what it causes itself. The
// last two tests use the plain Services fixture instead, because they need a faulty table or none
// at all when the component is created.
const std::vector<std::string> kRows = {"1,A,0,1,10,1", "2,B,0,1,20,1", "3,STEPS,0,1,99,2", "4,MOVES,0,2,20,1"};

class Evaluation : public Services {
protected:
    void SetUp() override {
        Services::SetUp();
        // The table must exist before AddAchievements, because the component reads it when it is
        // created. The cells are unique index, key, hidden flag, condition, value and progress
        // type.
        WriteTable(Table(kRows));
        AddManager();
        achievements = AddAchievements();
        host.Step();
        // Drops whatever the start-up frame above may have reported.
        service->calls.clear();
        // The platform is shared by the whole process and one test changes it, so each test starts
        // by setting one that reports.
        TovProcess::GetPlatform = ePlatform::GooglePlay;
    }
    TovAchievement* achievements = nullptr;
};

TEST_F(Evaluation, TheTableIsReadWhenTheComponentIsCreated) {
    ASSERT_EQ(achievements->ACHs.size(), kRows.size());
    EXPECT_EQ(achievements->ACHs[1].PlatformKey, "B");
    ASSERT_NE(achievements->GetAchievementInfo(3), nullptr);
    // The lookup goes by unique index, not by position: index 3 is the third row, ACHs[2].
    EXPECT_EQ(achievements->GetAchievementInfo(3)->PlatformKey, "STEPS");
    EXPECT_EQ(achievements->GetAchievementInfo(42), nullptr);
    EXPECT_EQ(CountLog("no achievement 42"), 1);
}

TEST_F(Evaluation, AClearMeetsTheExactStageAndASignInEveryStageBelow) {
    struct Step {
        const char* name;
        int value;
        bool allowGreater;
        std::vector<std::string> calls;
    } steps[] = {
        {"highest cleared 10 after a clear", 10, false, {"UnlockAchievement A", "SetStepsAtLeastAchievement STEPS 10"}},
        {"highest cleared 15 after a clear", 15, false, {"SetStepsAtLeastAchievement STEPS 15"}},
        {"a sign-in with 25", 25, true, {"UnlockAchievement A", "UnlockAchievement B", "SetStepsAtLeastAchievement STEPS 25"}},
        {"a sign-in with 9", 9, true, {"SetStepsAtLeastAchievement STEPS 9"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        service->calls.clear();
        // An unlock row needs an equal value, or with allowGreater one no higher than the value.
        // So 15 after a clear unlocks nothing, while 25 at a sign-in unlocks A (10) and B (20).
        // The STEPS row passes the value on each time, although its own value is 99.
        achievements->CheckAllCondition(eAchievementCondition::StageClear, step.value, step.allowGreater);
        EXPECT_EQ(service->calls, step.calls);
    }
}

TEST_F(Evaluation, MoveCountRowsAnswerOnlyToMoveCounts) {
    // A and B hold 10 and 20 and would pass the comparison, so only their condition keeps them
    // out.
    achievements->CheckAllCondition(eAchievementCondition::MoveCount, 20, true);
    EXPECT_EQ(service->calls, (std::vector<std::string>{"UnlockAchievement MOVES"}));
}

TEST_F(Evaluation, TheServicesAnswersAreLogged) {
    service->answer = false;
    achievements->CheckAllCondition(eAchievementCondition::StageClear, 10, false);
    EXPECT_EQ(CountLog("UnlockAchievement : A (success:False)"), 1);
    EXPECT_EQ(CountLog("TryUpdateAchievement : STEPS (success:False)"), 1);
    service->answer = true;
    achievements->CheckAllCondition(eAchievementCondition::StageClear, 10, false);
    // The log still holds the earlier lines, but the success text differs, so the count is one.
    EXPECT_EQ(CountLog("UnlockAchievement : A (success:True)"), 1);
}

TEST_F(Evaluation, OnlyPlatformsThatReportAchievementsReachTheService) {
    struct Case {
        ePlatform platform;
        bool reports;
    } cases[] = {{ePlatform::GooglePlay, true}, {ePlatform::Steam, true},           {ePlatform::NonSteamPC, true},
                 {ePlatform::iOS, false},       {ePlatform::Web_Kongregate, false}, {ePlatform::NonGoogleAndroid, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(PlatformName(c.platform));
        TovProcess::GetPlatform = c.platform;
        service->calls.clear();
        // Value 10 makes two calls on a platform that reports, so an empty list can only come from
        // the platform.
        achievements->CheckAllCondition(eAchievementCondition::StageClear, 10, false);
        EXPECT_EQ(service->calls.empty(), !c.reports);
    }
}

TEST_F(Evaluation, WithoutAManagerNothingIsReportedAndNothingBreaks) {
    host.engine().Destroy(&APIManager::Instance->gameObject());
    // The frame lets the destruction take effect before Instance is checked.
    host.Step();
    EXPECT_EQ(APIManager::Instance, nullptr);
    achievements->CheckAllCondition(eAchievementCondition::StageClear, 10, false);
    EXPECT_EQ(CountLog("UnlockAchievement"), 0);
}

TEST_F(Services, ABrokenTableKeepsTheRowsBeforeTheFaultAndSaysWhere) {
    WriteTable(Table({"1,A,0,1,1,1", "2,B,0,1,2,1", "3,C,0,1,x,1", "4,D,0,1,4,1"}));
    TovAchievement* achievements = AddAchievements();
    host.Step();
    // Row D is well formed but comes after the fault, so it is not loaded either.
    ASSERT_EQ(achievements->ACHs.size(), 2u);
    EXPECT_EQ(CountLog("Text/achievementdata, line 3"), 1);
}

TEST_F(Services, AMissingTableLeavesNoAchievementsAndSaysSo) {
    TovAchievement* achievements = AddAchievements();
    host.Step();
    EXPECT_TRUE(achievements->ACHs.empty());
    EXPECT_EQ(CountLog("Achievement table Text/achievementdata could not be read"), 1);
    // The call must also be harmless with an empty list.
    achievements->CheckAllCondition(eAchievementCondition::StageClear, 1, true);  // nothing to meet
}

}  // namespace
