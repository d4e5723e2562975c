// The achievement table: what the reader takes from each line, where a bad
// line stops it, and that the shipped table reads whole and fits the stages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "services/TovAchievement.h"

namespace {

namespace fs = std::filesystem;

// Tests ParseAchievementTable on text written here and then on the shipped data file. The reader
// returns rows together with an optional error, and both can be present: a bad line sets the error
// and ends the reading, and the rows before it stay. Tests on good input therefore check that the
// error is absent before they look at the rows. The last test goes beyond the format and compares
// the rows with the stage files on disk.
TEST(AchievementTable, ReadsEveryCellOfEveryLineInOrder) {
    const std::string text =
        "7,key.seven,1,1,10,1,Title Seven,Clear stage 10\r\n"
        "\r\n"
        " -3 , key with spaces ,0,+2, 20 ,2\r\n"
        "9,k9,2,1,30,1,T9,D9,ignored,also ignored\r\n";
    const TovAchievementTable table = ParseAchievementTable(text);
    EXPECT_FALSE(table.error) << *table.error;
    // Four lines give three rows, since the blank one is passed over.
    ASSERT_EQ(table.rows.size(), 3u);
    const TovAchievementInfo& a = table.rows[0];
    EXPECT_EQ(a.UniqueIndex, 7);
    EXPECT_EQ(a.PlatformKey, "key.seven");
    EXPECT_TRUE(a.IsHidden);
    EXPECT_EQ(a.ConditionCheckIndex, 1);
    EXPECT_EQ(a.ConditionValue, 10);
    EXPECT_EQ(a.ProgressType, 1);
    EXPECT_EQ(a.Title, "Title Seven");
    EXPECT_EQ(a.Description, "Clear stage 10");
    const TovAchievementInfo& b = table.rows[1];
    // Number cells may have spaces around them and a sign: " -3 " reads as -3 and "+2" as 2.
    EXPECT_EQ(b.UniqueIndex, -3);
    EXPECT_EQ(b.PlatformKey, " key with spaces ") << "the key is taken verbatim";
    EXPECT_FALSE(b.IsHidden);
    EXPECT_EQ(b.ConditionCheckIndex, 2);
    EXPECT_EQ(b.ConditionValue, 20);
    EXPECT_EQ(b.ProgressType, 2);
    // This line has only the six required cells; title and description may be left out.
    EXPECT_TRUE(b.Title.empty());
    EXPECT_FALSE(table.rows[2].IsHidden) << "only 1 means hidden";
}

TEST(AchievementTable, ABadLineEndsTheLoadAndKeepsTheLinesBeforeIt) {
    struct Case {
        const char* name;
        std::string text;
        size_t rowsKept;
        // Only the start of the message is fixed, so its wording after the line number can change
        // freely.
        std::string errorStart;
    } cases[] = {
        {"fewer than six cells", "1,a,0,1,1,1\r\n2,b,0,1,2,1\r\n3,c,0,1\r\n4,d,0,1,4,1\r\n", 2, "line 3:"},
        {"a number cell that is not a number", "1,a,0,1,1,1\r\n2,b,0,1,two,1\r\n", 1, "line 2:"},
        {"a hidden cell that is not a number", "1,a,yes,1,1,1\r\n", 0, "line 1:"},
        {"a number with trailing letters", "1,a,0,1,1x,1\r\n", 0, "line 1:"},
        {"a number too big for 32 bits", "1,a,0,1,2147483648,1\r\n", 0, "line 1:"},
        {"a repeated unique index", "1,a,0,1,1,1\r\n2,b,0,1,2,1\r\n1,c,0,1,3,1\r\n", 2, "line 3:"},
        {"lines ending in LF alone", "1,a,0,1,10,1\n2,b,0,1,20,1\n", 0, "line 1:"},
        {"empty lines still count", "1,a,0,1,1,1\r\n\r\n\r\nbad\r\n", 1, "line 4:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TovAchievementTable table = ParseAchievementTable(c.text);
        EXPECT_EQ(table.rows.size(), c.rowsKept);
        ASSERT_TRUE(table.error);
        // rfind with position 0 can match only at the start of the text, so this is a test for a
        // prefix.
        EXPECT_EQ(table.error->rfind(c.errorStart, 0), 0u) << *table.error;
    }
}

TEST(AchievementTable, AnEmptyTableHasNoRowsAndNoError) {
    // A line break with nothing before it is an empty line, not a row short of cells.
    for (const std::string text : {"", "\r\n", "\r\n\r\n"}) {
        const TovAchievementTable table = ParseAchievementTable(text);
        EXPECT_TRUE(table.rows.empty());
        EXPECT_FALSE(table.error);
    }
}

// The shipped table must read whole, and its "every stage" achievement must
// be the last shipped stage: a stage pack that grows needs the table to follow.
TEST(AchievementTable, TheShippedTableReadsWholeAndFitsTheShippedStages) {
    const fs::path source(BLOOMLIGHT_SOURCE_DIR);
    // Binary mode keeps the CR LF line ends as they are on every system; the reader does not split
    // lines at LF alone.
    std::ifstream in(source / "data" / "Text" / "achievementdata", std::ios::binary);
    ASSERT_TRUE(in) << "data/Text/achievementdata is missing";
    std::stringstream text;
    text << in.rdbuf();
    const TovAchievementTable table = ParseAchievementTable(text.str());
    ASSERT_FALSE(table.error) << *table.error;

    // Counts up from Stage_1 to the first number without a file, so a gap in the numbering would
    // end the count there.
    int stages = 0;
    while (fs::exists(source / "data" / "stages" / "src" / ("Stage_" + std::to_string(stages + 1) + ".json"))) ++stages;
    // Zero would mean that the stages were not found, and the comparisons below would be
    // meaningless.
    ASSERT_GT(stages, 0);

    std::set<std::string> keys;
    bool lastStage = false, firstStage = false, stepped = false;
    std::set<int> moves;
    for (const auto& row : table.rows) {
        SCOPED_TRACE(row.PlatformKey);
        // insert reports false in `second` when the key is already in the set.
        EXPECT_TRUE(keys.insert(row.PlatformKey).second) << "a service identifier is used twice";
        EXPECT_FALSE(row.Title.empty());
        EXPECT_FALSE(row.Description.empty());
        // The reader takes the key verbatim, so a stray space or tab would become part of the
        // identifier sent to the service.
        EXPECT_EQ(row.PlatformKey.find_first_of(" \t"), std::string::npos);
        const bool unlock = row.ProgressType == static_cast<int>(eAchievementProgress::Unlock);
        if (row.ConditionCheckIndex == static_cast<int>(eAchievementCondition::StageClear)) {
            // The flags gather over all rows: one matching row is enough, and later rows cannot
            // clear them.
            firstStage |= unlock && row.ConditionValue == 1;
            lastStage |= unlock && row.ConditionValue == stages;
            if (!unlock) {
                stepped = true;
                EXPECT_EQ(row.ConditionValue, stages) << "a stepped row counts up to the last stage";
            }
        }
        if (row.ConditionCheckIndex == static_cast<int>(eAchievementCondition::MoveCount)) moves.insert(row.ConditionValue);
    }
    EXPECT_TRUE(firstStage);
    EXPECT_TRUE(lastStage) << "no achievement for clearing stage " << stages << ", the last shipped stage";
    EXPECT_TRUE(stepped);
    // The sets must be equal, so a missing move count fails and so does an extra one.
    EXPECT_EQ(moves, (std::set<int>{20, 50})) << "the move counts the game checks";
}

}  // namespace
