// The two save back-ends as a launch of the game sees them: what a first
// start writes, what a clear writes, what a restart brings back, and what a
// damaged save does at start-up.
#include "tests/progress/ProgressTestSupport.h"

namespace {

using namespace progress_test;

class SaveBackends : public ScratchDirTest {};

TEST_F(SaveBackends, FirstStartOnPreferencesWritesFlagsAndResumeStage) {
    Launch game(ePlatform::NonSteamPC, prefsFile(), 12);
    EXPECT_EQ(game.prefsLoad, platform::Preferences::LoadResult::Missing);

    std::map<std::string, int> expected = {{"IsStageDataExist", 1}, {"LastStageIndex", 1}};
    for (int n = 1; n <= 12; ++n) expected["Stage_" + std::to_string(n) + "_IsClear"] = 0;
    EXPECT_EQ(PrefsOnDisk(prefsFile()), expected);  // flushed at once; no flag for stage 0
    EXPECT_TRUE(expected.count("Stage_12_IsClear"));

    EXPECT_EQ(Describe(TovStageManager::LastStageIndex, game.manager->StageInfoAll), Describe(1, FreshRecords(12)));
    EXPECT_EQ(game.manager->MaxClearStageIndex, 0);
    EXPECT_FALSE(fs::exists("Save"));
    EXPECT_TRUE(game.Errors().empty());
}

TEST_F(SaveBackends, FirstStartOnSaveFileWritesTheWholeFile) {
    Launch game(ePlatform::Steam, prefsFile(), 5);
    const std::vector<std::string> expectedLog = {
        "Last path doesn't exist :\n./Save",  // IsDataExist
        "Last path found :\n./Save",          // SaveAllData after MakeDataFirstTime made the folder
        "SaveToFile\n",
        "stageInfo : 6\n",
        "filePath : ./Save/gamedata.tvs\n",
    };
    EXPECT_EQ(game.Lines(), expectedLog);

    auto saved = SaveOnDisk(saveFile());
    ASSERT_TRUE(saved);
    EXPECT_EQ(Describe(saved->LastStageIndex, saved->StageInfoAll), Describe(1, FreshRecords(5)));
    EXPECT_EQ(Describe(TovStageManager::LastStageIndex, game.manager->StageInfoAll), Describe(1, FreshRecords(5)));
    EXPECT_TRUE(PrefsOnDisk(prefsFile()).empty());  // the preferences are not this back-end's
    // Nothing but the save itself in the folder: the write went through a renamed temporary.
    EXPECT_EQ(std::distance(fs::directory_iterator("Save"), fs::directory_iterator()), 1);
}

TEST_F(SaveBackends, SaveFolderWithoutFileIsReportedAndGetsAFreshFile) {
    fs::create_directory("Save");
    Launch game(ePlatform::Steam, prefsFile(), 3);
    const auto lines = game.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Last path found :\n./Save");
    EXPECT_EQ(lines[1], "Save file doesn't exist :\n./Save");
    auto saved = SaveOnDisk(saveFile());
    ASSERT_TRUE(saved);
    EXPECT_EQ(Describe(saved->LastStageIndex, saved->StageInfoAll), Describe(1, FreshRecords(3)));
}

TEST_F(SaveBackends, ClearOnPreferencesWritesOnlyItsFlagAndRestartForgetsTimes) {
    {
        Launch game(ePlatform::NonSteamPC, prefsFile(), 8);
        game.manager->SaveLastStageIndex(5);
        auto before = PrefsOnDisk(prefsFile());
        game.manager->SaveStageInfo(5, true, 41.5f, 17);
        auto after = PrefsOnDisk(prefsFile());
        before["Stage_5_IsClear"] = 1;
        EXPECT_EQ(after, before);
        EXPECT_EQ(Describe(game.manager->GetStageInfo(5).get()), Describe(Cleared(5, 41.5f, 41.5f, 41.5f, 17, 17, 17)));
    }
    TovStageManager::LastStageIndex = 99;
    Launch again(ePlatform::NonSteamPC, prefsFile(), 8);
    TovStageInfoArray expected = FreshRecords(8);
    expected[5]->IsClear = true;  // flag only: times and moves back at their defaults
    EXPECT_EQ(Describe(TovStageManager::LastStageIndex, again.manager->StageInfoAll), Describe(5, expected));
    EXPECT_EQ(again.manager->MaxClearStageIndex, 5);
}

TEST_F(SaveBackends, ClearOnSaveFileAndRestartRestoreEverythingExactly) {
    {
        Launch game(ePlatform::Steam, prefsFile(), 6);
        game.manager->SaveLastStageIndex(4);
        game.manager->SaveStageInfo(4, true, 45.0f, 10);
        game.manager->SaveStageInfo(4, true, 30.25f, 12);
        game.manager->SaveLastStageIndex(5);
        game.manager->SaveStageInfo(2, true, 1e-3f, 0);
    }
    TovStageManager::LastStageIndex = 99;
    Launch again(ePlatform::Steam, prefsFile(), 6);
    TovStageInfoArray expected = FreshRecords(6);
    *expected[4] = Cleared(4, 30.25f, 45.0f, 30.25f, 10, 12, 12);
    *expected[2] = Cleared(2, 1e-3f, 1e-3f, 1e-3f, 0, 0, 0);
    EXPECT_EQ(Describe(TovStageManager::LastStageIndex, again.manager->StageInfoAll), Describe(5, expected));
    EXPECT_EQ(again.manager->MaxClearStageIndex, 4);
    const std::vector<std::string> loadLines = {"Last path found :\n./Save", "Last path found :\n./Save", "LoadFromFile\n",
                                                "LoadGridData_FromGridInfo\n"};
    EXPECT_EQ(again.Lines(), loadLines);
}

TEST_F(SaveBackends, PreferencesWithOnlyTheExistFlagLoadAsFreshProgress) {
    {
        platform::Preferences prefs;
        prefs.Open(prefsFile());
        prefs.SetInt("IsStageDataExist", 0);  // presence is what counts, not the value
        prefs.SetInt("Stage_2_IsClear", 7);   // only 1 means cleared
        prefs.SetInt("Stage_3_IsClear", 1);
        ASSERT_TRUE(prefs.Flush());
    }
    Launch game(ePlatform::NonSteamPC, prefsFile(), 4);
    TovStageInfoArray expected = FreshRecords(4);
    expected[3]->IsClear = true;
    EXPECT_EQ(Describe(TovStageManager::LastStageIndex, game.manager->StageInfoAll), Describe(1, expected));
    EXPECT_EQ(game.manager->MaxClearStageIndex, 3);
}

TEST_F(SaveBackends, ShorterSaveFillsWhatItHas) {
    TovStageInfoArray old = FreshRecords(2);
    *old[2] = Cleared(2, 3, 9, 4, 5, 6, 7);
    fs::create_directory("Save");
    ASSERT_TRUE(platform::WriteFileAtomically(saveFile(), SaveRecords::Encode(2, old)));

    Launch game(ePlatform::Steam, prefsFile(), 5);
    TovStageInfoArray expected = FreshRecords(5);
    *expected[2] = *old[2];
    EXPECT_EQ(Describe(TovStageManager::LastStageIndex, game.manager->StageInfoAll), Describe(2, expected));
    EXPECT_TRUE(game.Errors().empty());
}

// Saves that exist but cannot be used: each is reported, kept beside the new
// one byte for byte, and play starts with fresh progress.
TEST_F(SaveBackends, UnreadableSaveIsKeptAsideAndPlayStartsAfresh) {
    TovStageInfoArray tooMany = FreshRecords(9);
    tooMany[7]->IsClear = true;
    const std::vector<uint8_t> valid = SaveRecords::Encode(3, FreshRecords(5));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, ""},
        {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'}, ""},
        {"truncated", std::vector<uint8_t>(valid.begin(), valid.begin() + valid.size() / 2), ""},
        {"more records than stages", SaveRecords::Encode(2, tooMany), "more than the 6 of this game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("Save");
        fs::create_directory("Save");
        ASSERT_TRUE(platform::WriteFileAtomically(saveFile(), c.bytes));
        // A file already set aside from an earlier start is never overwritten.
        ASSERT_TRUE(platform::WriteFileAtomically(fs::path("Save") / "gamedata.tvs.damaged-1", std::string("older")));

        Launch game(ePlatform::Steam, prefsFile(), 5);
        const auto errors = game.Errors();
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[0].rfind("Failed to deserialize. Reason: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_EQ(errors[1].rfind("The saved progress could not be read (", 0), 0u) << errors[1];
        EXPECT_NE(errors[1].find("kept as ./Save/gamedata.tvs.damaged-2; starting with fresh progress"),
                  std::string::npos)
            << errors[1];

        EXPECT_EQ(platform::ReadFileBytes(fs::path("Save") / "gamedata.tvs.damaged-2"), c.bytes);
        EXPECT_EQ(platform::ReadFileBytes(fs::path("Save") / "gamedata.tvs.damaged-1"),
                  std::vector<uint8_t>({'o', 'l', 'd', 'e', 'r'}));
        auto saved = SaveOnDisk(saveFile());
        ASSERT_TRUE(saved);
        EXPECT_EQ(Describe(saved->LastStageIndex, saved->StageInfoAll), Describe(1, FreshRecords(5)));
        EXPECT_EQ(Describe(TovStageManager::LastStageIndex, game.manager->StageInfoAll), Describe(1, FreshRecords(5)));
        EXPECT_EQ(game.manager->MaxClearStageIndex, 0);
    }
}

TEST_F(SaveBackends, SaveThatCannotBeMovedAsideIsNeverWrittenOver) {
    fs::create_directory("Save");
    const std::vector<uint8_t> damaged = {1, 2, 3};
    ASSERT_TRUE(platform::WriteFileAtomically(saveFile(), damaged));
    // Every aside name is taken, so the file has nowhere to go.
    for (int n = 1; n < 1000; ++n) fs::create_directory(fs::path("Save") / ("gamedata.tvs.damaged-" + std::to_string(n)));

    Launch game(ePlatform::Steam, prefsFile(), 3);
    game.manager->SaveStageInfo(1, true, 5, 5);
    EXPECT_EQ(platform::ReadFileBytes(saveFile()), damaged);
    EXPECT_TRUE(game.manager->GetStageInfo(1)->IsClear);  // play goes on in memory
    const auto errors = game.Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[1].find("could not be moved aside, so nothing is saved this session"), std::string::npos)
        << errors[1];
}

TEST_F(SaveBackends, UnwritableSaveIsReportedAndPlayGoesOn) {
    // A plain file where the save folder should be: nothing can be written.
    ASSERT_TRUE(platform::WriteFileAtomically("Save", std::string("in the way")));
    Launch game(ePlatform::Steam, prefsFile(), 3);
    game.manager->SaveStageInfo(2, true, 8, 3);
    EXPECT_TRUE(game.manager->GetStageInfo(2)->IsClear);
    EXPECT_EQ(game.manager->MaxClearStageIndex, 2);
    const auto errors = game.Errors();
    ASSERT_EQ(errors.size(), 2u);  // the first save and the clear
    for (const auto& error : errors) EXPECT_EQ(error.rfind("The progress could not be saved: ", 0), 0u) << error;
    EXPECT_EQ(platform::ReadFileBytes("Save"), std::vector<uint8_t>({'i', 'n', ' ', 't', 'h', 'e', ' ', 'w', 'a', 'y'}));
}

}  // namespace
