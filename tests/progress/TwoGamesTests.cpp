// Two games running at once on the same progress (the preferences file or
// the save file): neither loses what the other saved. Each keeps playing on
// what it read at its start; every write merges what is on disk.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/progress/ProgressTestSupport.h"

namespace {

using namespace progress_test;

class TwoGames : public ScratchDirTest {};

TEST_F(TwoGames, OnOnePreferencesFileClearedStagesStayCleared) {
    { Launch first(ePlatform::NonSteamPC, prefsFile(), 4); }  // the progress exists
    Launch first(ePlatform::NonSteamPC, prefsFile(), 4);
    Launch second(ePlatform::NonSteamPC, prefsFile(), 4);
    first.manager->SaveLastStageIndex(2);
    first.manager->SaveStageInfo(2, true, 10, 5);
    second.manager->SaveLastStageIndex(3);  // the newer resume stage
    second.manager->SaveStageInfo(3, true, 12, 6);
    first.manager->SaveStageInfo(4, true, 9, 4);  // first still has stage 3 uncleared in memory
    EXPECT_TRUE(first.Errors().empty());
    EXPECT_TRUE(second.Errors().empty());

    const auto prefs = PrefsOnDisk(prefsFile());
    EXPECT_EQ(prefs.at("Stage_1_IsClear"), 0);
    EXPECT_EQ(prefs.at("Stage_2_IsClear"), 1);
    EXPECT_EQ(prefs.at("Stage_3_IsClear"), 1);
    EXPECT_EQ(prefs.at("Stage_4_IsClear"), 1);
    EXPECT_EQ(prefs.at("LastStageIndex"), 3);
}

TEST_F(TwoGames, OnOneSaveFileRecordsCombineAndTheNewerResumeStageWins) {
    { Launch first(ePlatform::Steam, prefsFile(), 4); }
    Launch first(ePlatform::Steam, dir() / "first-prefs", 4);
    Launch second(ePlatform::Steam, dir() / "second-prefs", 4);
    first.manager->SaveStageInfo(1, true, 30, 12);
    first.manager->SaveStageInfo(2, true, 45, 10);
    second.manager->SaveStageInfo(2, true, 20, 14);  // both cleared stage 2
    second.manager->SaveStageInfo(3, true, 8, 3);
    second.manager->SaveLastStageIndex(3);
    first.manager->SaveStageInfo(4, true, 50, 20);  // first knows nothing of stage 3
    EXPECT_TRUE(first.Errors().empty());
    EXPECT_TRUE(second.Errors().empty());

    auto saved = SaveOnDisk(saveFile());
    ASSERT_TRUE(saved);
    TovStageInfoArray expected = FreshRecords(4);
    expected[1] = std::make_shared<TovStageInfo>(Cleared(1, 30, 30, 30, 12, 12, 12));
    // Best and worst of both clears; the latest clear is second's.
    expected[2] = std::make_shared<TovStageInfo>(Cleared(2, 20, 45, 20, 10, 14, 14));
    expected[3] = std::make_shared<TovStageInfo>(Cleared(3, 8, 8, 8, 3, 3, 3));
    expected[4] = std::make_shared<TovStageInfo>(Cleared(4, 50, 50, 50, 20, 20, 20));
    EXPECT_EQ(Describe(saved->LastStageIndex, saved->StageInfoAll), Describe(3, expected));

    // A third start reads the combined progress.
    Launch third(ePlatform::Steam, dir() / "third-prefs", 4);
    EXPECT_EQ(Describe(TovStageManager::LastStageIndex, third.manager->StageInfoAll), Describe(3, expected));
}

TEST_F(TwoGames, AGameThatStartsAgainAfterAnotherSavedKeepsItsOwnLaterChanges) {
    { Launch first(ePlatform::Steam, prefsFile(), 3); }
    Launch game(ePlatform::Steam, prefsFile(), 3);
    game.manager->SaveStageInfo(1, true, 5, 5);
    game.manager->SaveLastStageIndex(2);
    game.manager->SaveLastStageIndex(1);  // its own change back is no conflict
    auto saved = SaveOnDisk(saveFile());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->LastStageIndex, 1);
    EXPECT_TRUE(saved->StageInfoAll[1]->IsClear);
}

// Two processes saving at the same moment, on the same save file and the
// same preferences file: the folder lock keeps each merge whole, so every
// clear of either stays.
TEST_F(TwoGames, SavingAtTheSameMomentFromTwoProcessesLosesNoClear) {
    constexpr int kManyStages = 24;
    { Launch first(ePlatform::Steam, dir() / "first-prefs", kManyStages); }
    { Launch first(ePlatform::NonSteamPC, prefsFile(), kManyStages); }
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] != 0) continue;
        close(go[1]);
        char start;
        if (read(go[0], &start, 1) < 0) _exit(2);  // both begin together, when the pipe closes
        bool quiet = false;
        {
            Launch onSave(ePlatform::Steam, dir() / ("own-prefs-" + std::to_string(c)), kManyStages);
            Launch onPrefs(ePlatform::NonSteamPC, prefsFile(), kManyStages);
            for (int stage = 1 + c; stage <= kManyStages; stage += 2) {
                onSave.manager->SaveStageInfo(stage, true, static_cast<float>(stage), stage);
                onPrefs.manager->SaveStageInfo(stage, true, static_cast<float>(stage), stage);
            }
            quiet = onSave.Errors().empty() && onPrefs.Errors().empty();
        }
        _exit(quiet ? 0 : 1);
    }
    close(go[0]);
    close(go[1]);
    for (pid_t child : children) {
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                ADD_FAILURE() << "a saving process did not finish";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    auto saved = SaveOnDisk(saveFile());
    ASSERT_TRUE(saved);
    const auto prefs = PrefsOnDisk(prefsFile());
    for (int stage = 1; stage <= kManyStages; ++stage) {
        EXPECT_TRUE(saved->StageInfoAll[stage]->IsClear) << "the save lost stage " << stage;
        EXPECT_EQ(saved->StageInfoAll[stage]->MovesToClearAve, stage);
        EXPECT_EQ(prefs.at("Stage_" + std::to_string(stage) + "_IsClear"), 1) << "the preferences lost stage " << stage;
    }
}

}  // namespace
