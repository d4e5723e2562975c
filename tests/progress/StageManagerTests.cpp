// The stage records: the update rule, the highest cleared stage, the gates of
// the menu's arrows, bad stage numbers, and the debug overlay's operations.
#include <climits>

#include "tests/progress/ProgressTestSupport.h"

namespace {

using namespace progress_test;

// Launches games on a scratch folder, drives them through their stage manager and compares the
// records in memory, in the save file and after another launch. Records are compared through
// Describe, which turns them into text, against values built with Cleared and FreshRecords.
// LastStageIndex is static and so shared by all games in the process; tests that check a reload
// first set it to 99, so that a value left over from the earlier game cannot pass. Tests that
// count log lines call ClearLog just before the calls they check.
class StageRecords : public ScratchDirTest {};

TEST_F(StageRecords, RecordKeepsExtremesAndLatestOverSeveralClears) {
    struct Clear {
        float t;
        int m;
    };
    struct Case {
        const char* name;
        std::vector<Clear> clears;
        TovStageInfo expected;
    };
    // Cleared takes the stage, then lowest, highest and latest time, then the same three for
    // moves. In the second case the clears {45, 10} and {30, 12} give times 30, 45, 30 and moves
    // 10, 12, 12. The last case shows that 0 counts as a real result and not as an unset one.
    const Case cases[] = {
        {"first clear replaces every sentinel", {{45, 10}}, Cleared(3, 45, 45, 45, 10, 10, 10)},
        {"faster with more moves", {{45, 10}, {30, 12}}, Cleared(3, 30, 45, 30, 10, 12, 12)},
        {"latest is the last, not an average", {{20, 5}, {80, 50}, {40, 9}}, Cleared(3, 20, 80, 40, 5, 50, 9)},
        {"repeating a value changes nothing but the latest", {{7, 3}, {7, 3}}, Cleared(3, 7, 7, 7, 3, 3, 3)},
        {"zero moves and zero time", {{12, 4}, {0, 0}}, Cleared(3, 0, 12, 0, 0, 4, 0)},
    };
    Launch game(ePlatform::Steam, prefsFile(), 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts fresh records back, so the extremes of one case do not leak into the next.
        game.manager->CreateData_AtFirstTime();
        for (const Clear& clear : c.clears) game.manager->SaveStageInfo(3, true, clear.t, clear.m);
        EXPECT_EQ(Describe(game.manager->GetStageInfo(3).get()), Describe(c.expected));
        // The record of the save file is the record in memory.
        auto saved = SaveOnDisk(saveFile());
        ASSERT_TRUE(saved);
        EXPECT_EQ(Describe(saved->StageInfoAll.at(3).get()), Describe(c.expected));
    }
}

TEST_F(StageRecords, UpdateRecordOnItsOwnFollowsTheSameRule) {
    TovStageInfo record;
    // The stage number passed in becomes the record's Index, 6 here, and Reset below takes it back
    // to the default of 1.
    record.UpdateRecord(6, true, 45, 10);
    record.UpdateRecord(6, true, 30, 12);
    EXPECT_EQ(Describe(record), Describe(Cleared(6, 30, 45, 30, 10, 12, 12)));
    record.Reset();
    EXPECT_EQ(Describe(record), Describe(TovStageInfo()));
    EXPECT_EQ(record.Index, 1);
}

TEST_F(StageRecords, MaxClearStageIndexIsTheHighestCleared) {
    {
        Launch game(ePlatform::Steam, prefsFile(), 9);
        EXPECT_EQ(game.manager->MaxClearStageIndex, 0);
        game.manager->SaveStageInfo(7, true, 10, 10);
        game.manager->SaveStageInfo(2, true, 10, 10);
        EXPECT_EQ(game.manager->MaxClearStageIndex, 7);
        game.manager->SaveStageInfo(3, true, 10, 10);  // a lower stage leaves it
        EXPECT_EQ(game.manager->MaxClearStageIndex, 7);
        game.manager->SaveStageInfo(8, false, 10, 10);  // an uncleared record never raises it
        EXPECT_EQ(game.manager->MaxClearStageIndex, 7);
    }
    // The first game has ended, so 7 has to come from the loaded records: 2, 3 and 7 are cleared,
    // while 8 was saved uncleared.
    Launch again(ePlatform::Steam, prefsFile(), 9);
    EXPECT_EQ(again.manager->MaxClearStageIndex, 7);
}

TEST_F(StageRecords, EveryRecordedClearReportsTheHighestClearedStage) {
    // Declared before the game, so it outlives the callback that holds a reference to it.
    std::vector<int> checked;
    Launch game(ePlatform::NonGoogleAndroid, prefsFile(), 5);
    game.manager->CheckStageClearAchievements = [&](int value) { checked.push_back(value); };
    game.manager->SaveStageInfo(4, true, 1, 1);
    game.manager->SaveStageInfo(2, true, 1, 1);
    game.manager->SaveStageInfo(5, false, 1, 1);  // no clear: nothing to report
    // The clear of stage 2 reports 4 again, because the value passed is the highest cleared stage
    // and not the one just played.
    EXPECT_EQ(checked, (std::vector<int>{4, 4}));
}

// CanMoveNext asks whether the given stage is cleared, CanMovePrev whether the one before it is,
// with stage 1 looking round to the last stage.
TEST_F(StageRecords, NavigationGates) {
    Launch game(ePlatform::NonSteamPC, prefsFile(), 5);
    TovStageManager& stages = *game.manager;
    stages.SaveStageInfo(1, true, 9, 9);
    EXPECT_TRUE(stages.CanMoveNext(1));   // on from a cleared stage
    EXPECT_FALSE(stages.CanMovePrev(1));  // back from 1 looks at the last stage, not cleared
    EXPECT_TRUE(stages.CanMovePrev(2));   // back onto cleared stage 1
    EXPECT_FALSE(stages.CanMoveNext(2));
    // Stage 2, the one before, is not cleared.
    EXPECT_FALSE(stages.CanMovePrev(3));
    EXPECT_FALSE(stages.CanMoveNext(5));

    stages.SaveStageInfo(5, true, 9, 9);
    EXPECT_TRUE(stages.CanMovePrev(1));  // wraps onto the last stage, now cleared
    EXPECT_TRUE(stages.CanMoveNext(5));  // the flow then wraps to stage 1
    // Clearing stage 5 does not open the way back from it, since that depends on stage 4.
    EXPECT_FALSE(stages.CanMovePrev(5));
    EXPECT_TRUE(game.Errors().empty());

    // The numbers just outside 1 to 5, and the extremes, where stepping to a neighbour before the
    // range check would overflow an int.
    for (int bad : {0, -1, 6, 7, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(bad);
        game.ClearLog();
        EXPECT_FALSE(stages.CanMoveNext(bad));
        EXPECT_FALSE(stages.CanMovePrev(bad));
        // One line from each gate, which is why the log is cleared on every turn.
        EXPECT_EQ(game.Errors(), (std::vector<std::string>{"nowStageIndex is wrong\n", "nowStageIndex is wrong\n"}));
    }
}

TEST_F(StageRecords, BadStageNumbersChangeNothing) {
    Launch game(ePlatform::Steam, prefsFile(), 4);
    const std::string before = Describe(TovStageManager::LastStageIndex, game.manager->StageInfoAll);
    // The raw bytes are kept as well, so a refused call that altered the file would show even if
    // memory stayed the same.
    const auto fileBefore = platform::ReadFileBytes(saveFile());
    for (int bad : {0, -1, 5, 6, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(bad);
        game.ClearLog();
        game.manager->SaveStageInfo(bad, true, 3, 3);
        EXPECT_EQ(game.manager->GetStageInfo(bad), nullptr);
        TovStageInfo stray = Cleared(bad, 3, 3, 3, 3, 3, 3);  // a record naming no stage
        game.manager->SaveStageInfo(stray);
        const std::string line = "Wrong stage number : " + std::to_string(bad);
        // One line for each of the three refused calls: saving by number, looking up, and saving a
        // record whose Index names no stage.
        EXPECT_EQ(game.Errors(), (std::vector<std::string>{line, line, line}));
    }
    EXPECT_EQ(Describe(TovStageManager::LastStageIndex, game.manager->StageInfoAll), before);
    EXPECT_EQ(platform::ReadFileBytes(saveFile()), fileBefore);
    EXPECT_EQ(game.manager->MaxClearStageIndex, 0);
    // The last stage itself is still accepted, so the upper bound is inclusive: 4 is valid and 5
    // is not.
    ASSERT_NE(game.manager->GetStageInfo(4), nullptr);
    EXPECT_EQ(game.manager->GetStageInfo(4)->Index, 4);
}

TEST_F(StageRecords, SavedResumeStageIsRestoredOnBothBackEnds) {
    // NonSteamPC keeps its progress in the preferences file and Steam in the save file, so the
    // same steps cover both.
    for (ePlatform platformValue : {ePlatform::NonSteamPC, ePlatform::Steam}) {
        SCOPED_TRACE(static_cast<int>(platformValue));
        {
            Launch game(platformValue, prefsFile(), 6);
            game.manager->SaveLastStageIndex(3);
            // The later save replaces the earlier one, and 6 is also the last valid stage.
            game.manager->SaveLastStageIndex(6);
        }
        // Without this, the 6 still in memory from the first game would pass even if nothing had
        // been loaded.
        TovStageManager::LastStageIndex = 99;
        Launch again(platformValue, prefsFile(), 6);
        EXPECT_EQ(TovStageManager::LastStageIndex, 6);
    }
}

TEST_F(StageRecords, ClearAllAndResetAllReplaceRecordsAndSave) {
    for (ePlatform platformValue : {ePlatform::NonSteamPC, ePlatform::Steam}) {
        SCOPED_TRACE(static_cast<int>(platformValue));
        {
            Launch game(platformValue, prefsFile(), 4);
            game.manager->SaveLastStageIndex(3);
            game.manager->SaveStageInfo(2, true, 5, 5);
            // Holding the pointer keeps the old record alive, so it can be compared after the
            // manager has replaced it.
            auto heldBefore = game.manager->GetStageInfo(2);

            game.manager->GameClearAll_Debug();
            TovStageInfoArray allClear = FreshRecords(4);
            // Only the flag differs from a fresh record, so the time and moves of 5 saved for
            // stage 2 are expected to be gone.
            for (int i = 1; i <= 4; ++i) allClear[i]->IsClear = true;
            EXPECT_EQ(Describe(TovStageManager::LastStageIndex, game.manager->StageInfoAll), Describe(3, allClear));
            EXPECT_EQ(game.manager->MaxClearStageIndex, 2);  // left as it was
            // New record objects: a holder of the old one sees the old values.
            EXPECT_NE(game.manager->GetStageInfo(2), heldBefore);
            EXPECT_EQ(heldBefore->TimesToClearMin, 5);
        }
        {
            TovStageManager::LastStageIndex = 99;
            Launch again(platformValue, prefsFile(), 4);
            for (int i = 1; i <= 4; ++i) EXPECT_TRUE(again.manager->GetStageInfo(i)->IsClear) << i;
            EXPECT_EQ(TovStageManager::LastStageIndex, 3);
            // The highest cleared stage is worked out again at start-up from the loaded flags,
            // which gives 4 in place of the 2 left behind above.
            EXPECT_EQ(again.manager->MaxClearStageIndex, 4);

            // Resets the resume stage to 1 along with the records. The third launch then shows
            // that this reached the disk and not just memory.
            again.manager->CreateData_AtFirstTime();
            EXPECT_EQ(Describe(TovStageManager::LastStageIndex, again.manager->StageInfoAll), Describe(1, FreshRecords(4)));
        }
        TovStageManager::LastStageIndex = 99;
        Launch third(platformValue, prefsFile(), 4);
        EXPECT_EQ(Describe(TovStageManager::LastStageIndex, third.manager->StageInfoAll), Describe(1, FreshRecords(4)));
        // Removes the progress of both back ends, so the next platform starts from nothing.
        fs::remove_all("Save");
        fs::remove(prefsFile());
    }
}

TEST_F(StageRecords, DebugSaveAndReloadGoThroughTheSaveFile) {
    Launch first(ePlatform::Steam, prefsFile(), 3);
    // Started before the clear below, so its own copy of stage 3 is still uncleared until it
    // reloads.
    Launch second(ePlatform::Steam, prefsFile(), 3);
    first.manager->SaveStageInfo(3, true, 2.5f, 8);
    // Set directly, so it is the full save on the next line that has to carry the 2 to the file.
    TovStageManager::LastStageIndex = 2;
    first.manager->SaveStageInfoAll_ToFile();

    TovStageManager::LastStageIndex = 99;
    // Kept across the reload to show that loading swaps in new objects and does not write into
    // this one.
    auto heldBefore = second.manager->GetStageInfo(3);
    second.manager->LoadStageInfoAll_FromFile();
    TovStageInfoArray expected = FreshRecords(3);
    *expected[3] = Cleared(3, 2.5f, 2.5f, 2.5f, 8, 8, 8);
    EXPECT_EQ(Describe(TovStageManager::LastStageIndex, second.manager->StageInfoAll), Describe(2, expected));
    EXPECT_FALSE(heldBefore->IsClear);  // the loaded records are new objects

    // A save damaged while the game runs: reported, kept aside, records kept.
    ASSERT_TRUE(platform::WriteFileAtomically(saveFile(), std::string("xx")));
    second.ClearLog();
    second.manager->LoadStageInfoAll();
    // The failed load leaves both the records and the resume stage as the last good load set them.
    EXPECT_EQ(Describe(TovStageManager::LastStageIndex, second.manager->StageInfoAll), Describe(2, expected));
    // Must stop the test on a mismatch, since the next line indexes the second error.
    ASSERT_EQ(second.Errors().size(), 2u);
    EXPECT_NE(second.Errors()[1].find("keeping the progress in memory"), std::string::npos);
    EXPECT_TRUE(fs::exists(fs::path("Save") / "gamedata.tvs.damaged-1"));
}

TEST_F(StageRecords, DumpWritesResumeStageAndEveryFlag) {
    Launch game(ePlatform::NonSteamPC, prefsFile(), 3);
    game.manager->SaveStageInfo(2, true, 1, 1);
    game.manager->SaveLastStageIndex(3);
    // Drops whatever launching and saving logged, so the lines compared are those of the dump
    // alone.
    game.ClearLog();
    game.manager->DumpStageInfoAll();
    // One line for the resume stage, then one for each stage from 1; slot 0 of the array is not
    // listed.
    EXPECT_EQ(game.Lines(), (std::vector<std::string>{"LastStageIndex : 3", "Stage_1 - IsClear : False",
                                                      "Stage_2 - IsClear : True", "Stage_3 - IsClear : False"}));
}

TEST_F(StageRecords, TheArrayIsSharedWithTheBackEnd) {
    Launch game(ePlatform::Steam, prefsFile(), 2);
    // The address is compared, not the contents: clearing and loading may replace the records, but
    // the array object must stay the same one.
    const TovStageInfoArray* shared = &game.manager->StageInfoAll;
    game.manager->GameClearAll_Debug();
    game.manager->LoadStageInfoAll();
    EXPECT_EQ(&game.manager->StageInfoAll, shared);
    // What the back-end wrote is what the manager holds, without any copy step.
    game.manager->StageInfoAll[1]->TimesToClearAve = 77;
    game.manager->SaveStageInfoAll_ToFile();
    EXPECT_EQ(SaveOnDisk(saveFile())->StageInfoAll.at(1)->TimesToClearAve, 77);
}

}  // namespace
