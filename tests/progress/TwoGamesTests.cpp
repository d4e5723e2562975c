// Two games running at once on the same progress (the preferences file or
// the save file): neither loses what the other saved. Each keeps playing on
// what it read at its start; every write merges what is on disk.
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

}  // namespace
