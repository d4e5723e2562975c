// The save file against an independent implementation of its format: Mono's
// BinaryFormatter with the game's own classes (tests/progress/peer/SavePeer.cs).
// Saves Mono writes load at start-up as the records they hold; saves the game
// writes read back in Mono as the same records. Skipped without mcs and mono
// (failed under CI=true).
#include <array>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/RequiredTools.h"
#include "tests/interop/MonoPeer.h"
#include "tests/progress/ProgressTestSupport.h"

namespace {

using namespace progress_test;
using interop::RunCommand;

// Trades save files with a Mono program in both directions. The suite starts that program once and
// has it write its saves; the first two tests copy one of its .bin files to where the game loads
// from, launch a game and look at the records it then holds. The last test plays four games,
// copies each save aside and has the peer describe them all in one run. Whole saves are compared
// as text, and ReadText supplies the peer's descriptions, giving an empty string for a file it
// cannot read.
std::string ReadText(const fs::path& path) {
    auto bytes = platform::ReadFileBytes(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

class SaveInterop : public ScratchDirTest {
protected:
    // Runs once for the whole suite, so the tests share one set of peer saves. A failure here is
    // reported later, by SetUp in each test.
    static void SetUpTestSuite() {
        if (interop::HaveMono() && session_.Start("bloomlight-save-peer", "tests/progress/peer/SavePeer.cs"))
            session_.Run("write " + session_.dir.string(), "write its saves");
    }
    static void TearDownTestSuite() { session_.Finish(); }
    void SetUp() override {
        REQUIRE_TOOL(interop::HaveMono(), "mcs and mono are needed for the save interop tests");
        ASSERT_TRUE(session_.error.empty()) << session_.error;
        ScratchDirTest::SetUp();
        inScratch_ = true;
    }
    // GoogleTest calls TearDown even after a SetUp that skipped or failed. On those early exits
    // the base SetUp has not run, so its TearDown must not run either.
    void TearDown() override {
        if (inScratch_) ScratchDirTest::TearDown();
    }

    static const std::string& Peer() { return session_.program; }

    static interop::PeerSession session_;  // the saves the peer writes
    bool inScratch_ = false;
};

interop::PeerSession SaveInterop::session_;

// What a game of `stages` holds after loading a save that Mono describes as
// `monoText`: the save's records where it has them, fresh records elsewhere.
std::string ExpectedAfterLoad(const std::string& monoText, int stages) {
    std::istringstream lines(monoText);
    std::string line;
    std::getline(lines, line);
    // Skips the five characters of "last ", so "last 4" gives 4. On an empty text substr throws,
    // so a missing description cannot pass as an empty save.
    const int last = std::stoi(line.substr(5));
    std::vector<std::string> rows;
    const TovStageInfoArray fresh = FreshRecords(stages);
    // Slot 0 gets a row too, which makes the row position equal the stage number: 5 stages give
    // six rows.
    for (int i = 0; i <= stages; ++i) rows.push_back(std::to_string(i) + ": " + Describe(fresh[i].get()));
    while (std::getline(lines, line)) {
        const size_t colon = line.find(": ");
        const size_t i = std::stoul(line.substr(0, colon));
        // A null slot keeps its fresh row, and slots past the game's last stage are dropped: with
        // 5 stages, slot 6 fails 6 < 6.
        if (line.substr(colon + 2) != "null" && i < rows.size()) rows[i] = line;
    }
    std::string text = "last " + std::to_string(last) + "\n";
    for (const auto& row : rows) text += row + "\n";
    return text;
}

TEST_F(SaveInterop, MonoSavesLoadAtStartUpAsTheirRecords) {
    struct Case {
        const char* name;
        bool loads;
    };
    const Case cases[] = {{"fresh", true},  {"played", true},  {"shared", true}, {"shorter", true},
                          {"holes", true},  {"longer", false}, {"noarray", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // copy_file throws when the target exists, and a damaged-1 file left by "longer" would
        // satisfy the check for "noarray".
        fs::remove_all("Save");
        fs::create_directory("Save");
        fs::copy_file(session_.dir / (std::string(c.name) + ".bin"), saveFile());
        // The index is static and outlives a game. 99 shows that the value compared below was set
        // by this launch.
        TovStageManager::LastStageIndex = 99;
        Launch game(ePlatform::Steam, prefsFile(), 5);
        const std::string loaded = Describe(TovStageManager::LastStageIndex, game.manager->StageInfoAll);
        if (c.loads) {
            EXPECT_TRUE(game.Errors().empty());
            EXPECT_EQ(loaded, ExpectedAfterLoad(ReadText(session_.dir / (std::string(c.name) + ".txt")), 5));
        } else {
            // Refused as a whole: kept aside, fresh progress.
            EXPECT_EQ(game.Errors().size(), 2u);
            EXPECT_EQ(loaded, Describe(1, FreshRecords(5)));
            EXPECT_TRUE(fs::exists(fs::path("Save") / "gamedata.tvs.damaged-1"));
        }
    }
}

TEST_F(SaveInterop, RecordsSharedInAMonoSaveAreSeparateAfterLoading) {
    fs::create_directory("Save");
    fs::copy_file(session_.dir / "shared.bin", saveFile());
    Launch game(ePlatform::Steam, prefsFile(), 5);
    // The time 4 is below the 9 of stage 5, so if both stages still pointed to one record, the
    // last check would read 4.
    game.manager->SaveStageInfo(3, true, 4, 1);
    EXPECT_EQ(game.manager->GetStageInfo(3)->TimesToClearMin, 4);
    EXPECT_EQ(game.manager->GetStageInfo(5)->TimesToClearMin, 9);  // stage 5 keeps its own record
}

TEST_F(SaveInterop, MonoReadsOurSavesAsTheSameRecords) {
    struct Case {
        const char* name;
        int stages;
        void (*play)(TovStageManager&);
    };
    const Case cases[] = {
        {"fresh", 5, [](TovStageManager&) {}},
        {"played", 5,
         [](TovStageManager& stages) {
             stages.SaveLastStageIndex(4);
             stages.SaveStageInfo(4, true, 45, 10);
             stages.SaveStageInfo(4, true, 30.25f, 12);
             // This is the live record, so the writes below bypass the update rule and reach the
             // disk only through the explicit save at the end.
             auto odd = stages.GetStageInfo(2);
             odd->TimesToClearMin = std::bit_cast<float>(0x00000001u);  // smallest denormal
             odd->TimesToClearMax = std::bit_cast<float>(0x7fc12345u);  // NaN with a payload
             odd->TimesToClearAve = -0.0f;
             odd->MovesToClearMax = INT32_MIN;
             stages.SaveStageInfoAll_ToFile();
         }},
        {"many stages", 300,
         [](TovStageManager& stages) {
             // Clears 43 stages (1, 8, 15 up to 295), with times such as 1/3 that have no exact
             // binary form.
             for (int i = 1; i <= 300; i += 7) stages.SaveStageInfo(i, true, static_cast<float>(i) / 3, i);
             stages.SaveLastStageIndex(295);
         }},
        {"all cleared", 12, [](TovStageManager& stages) { stages.GameClearAll_Debug(); }},
    };
    std::string command = "mono " + Peer() + " read";
    std::map<std::string, std::string> expected;
    int n = 0;
    for (const Case& c : cases) {
        fs::remove_all("Save");
        fs::remove(prefsFile());
        Launch game(ePlatform::Steam, prefsFile(), c.stages);
        c.play(*game.manager);
        // The next turn deletes the Save folder, so each save is copied out under its own number.
        const fs::path copy = dir() / ("ours_" + std::to_string(n++) + ".tvs");
        fs::copy_file(saveFile(), copy);
        command += " " + copy.string();
        // Taken while this game is current, since the next launch changes the static index.
        expected[copy.string()] = Describe(TovStageManager::LastStageIndex, game.manager->StageInfoAll);
    }
    const auto output = RunCommand(command);
    ASSERT_TRUE(output);
    std::map<std::string, std::string> read;
    std::istringstream lines(*output);
    std::string line, current;
    while (std::getline(lines, line)) {
        // A "== path" line opens the section of one file. Output before the first such line lands
        // under an empty key, which is not in the expected map, so it fails the comparison.
        if (line.rfind("== ", 0) == 0)
            current = line.substr(3);
        else
            read[current] += line + "\n";
    }
    EXPECT_EQ(read, expected);
}

}  // namespace
