// The shipped stages played through the game itself: `bloomlight-stage play`
// loads each stage into a headless main scene and taps its recorded solution
// onto the blocks under the stage's camera. Every stage clears on its last
// move, and none is cleared as it loads or one move short. Also the moves the
// game refuses, on a small board of our own.
#ifdef BLOOMLIGHT_STAGE_TOOL
#include <gtest/gtest.h>

#include "tests/stages/StageSource.h"
#include "tests/tools/StageToolRunner.h"

namespace fs = std::filesystem;
using namespace stagesource;
using stagetooltest::RunTool;
using stagetooltest::ScratchDir;
using stagetooltest::ToolResult;

namespace {

// A build-time macro gives the root of the source tree, so the tests read the stage sources
// themselves rather than a copy packed for the game.
const fs::path kSourceDir = fs::path(BLOOMLIGHT_SOURCE_DIR) / "data" / "stages" / "src";

// Pairs the raw run with its parsed output. When the tool fails or prints something that is not
// JSON, result stays a default value, so callers assert on run.exitCode before they look into it.
struct Played {
    ToolResult run;
    Json result;
};

Played Play(const fs::path& stage, const std::string& moves) {
    ScratchDir scratch;
    Played played{RunTool({"play", stage.string(), "--moves", moves}, scratch), {}};
    // Output is parsed only after a successful exit. A refused play prints nothing to standard
    // output, and parsing that would bury the real failure under a second one. The check inside is
    // an EXPECT because GoogleTest's ASSERT macros cannot be used in a function that returns a
    // value.
    if (played.run.exitCode == 0) {
        std::string error;
        auto parsed = ParseJson(played.run.out, error);
        EXPECT_TRUE(parsed) << error << "\n" << played.run.out;
        if (parsed) played.result = *parsed;
    }
    return played;
}

// A member that is missing or not a boolean records a failure and then reads as false. Without
// that recorded failure, an EXPECT_FALSE on a misspelt name would pass unnoticed.
bool Flag(const Json& result, const char* name) {
    const Json* v = result.find(name);
    EXPECT_TRUE(v && v->isBool()) << name << " missing";
    return v && v->boolValue();
}

// The moves text without its last move.
std::string AllButLast(const std::string& moves) {
    std::string error;
    auto parsed = ParseMoves(moves, error);
    std::string text;
    // Three moves give the first two, each followed by "; ". A single move, or text that does not
    // parse, gives an empty string. The condition is written i + 1 < size() because size() - 1
    // would wrap round to a huge number for an empty list.
    for (size_t i = 0; parsed && i + 1 < parsed->size(); ++i) text += (*parsed)[i].text + "; ";
    return text;
}

// The parameter is the stage number, and both the board and its solution are found from it: 7
// means Stage_7.json and Stage_7.moves.
class PlayedStage : public ::testing::TestWithParam<int> {
protected:
    fs::path Source() const { return kSourceDir / ("Stage_" + std::to_string(GetParam()) + ".json"); }
    std::string Moves() const {
        // A missing solution file reads as empty text, which leaves the one-move-short test with
        // only its as-loaded half.
        return ReadText(kSourceDir / ("Stage_" + std::to_string(GetParam()) + ".moves")).value_or("");
    }
};

TEST_P(PlayedStage, ItsSolutionClearsItInTheGame) {
    const std::string moves = Moves();
    std::string error;
    auto parsed = ParseMoves(moves, error);
    ASSERT_TRUE(parsed) << error;
    const Played played = Play(Source(), moves);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
    const Json* count = played.result.find("moves");
    ASSERT_NE(count, nullptr);
    // The text is parsed here as well as by the tool, so the two counts can be compared: a move
    // the tool dropped or counted twice shows up even if the board still clears.
    EXPECT_EQ(static_cast<size_t>(Number(*count)), parsed->size());
    EXPECT_TRUE(Flag(played.result, "cleared")) << played.run.out;
    EXPECT_TRUE(Flag(played.result, "IsCompleteAllUnits"));
    const Json* targets = played.result.find("targets");
    ASSERT_NE(targets, nullptr);
    // The loop below would pass without checking anything on an empty list, so the list has to
    // hold at least one target first.
    EXPECT_FALSE(targets->items().empty());
    for (const Json& t : targets->items()) EXPECT_TRUE(t.find("satisfied")->boolValue()) << played.run.out;
}

TEST_P(PlayedStage, IsNotClearedAsItLoadsNorOneMoveShort) {
    // An empty move list taps nothing, so the result describes the board just as it loads.
    const Played loaded = Play(Source(), "");
    ASSERT_EQ(loaded.run.exitCode, 0) << loaded.run.err;
    EXPECT_FALSE(Flag(loaded.result, "cleared"));
    EXPECT_FALSE(Flag(loaded.result, "IsCompleteAllUnits"));

    const std::string shortOfOne = AllButLast(Moves());
    if (shortOfOne.empty()) return;  // a one-move stage: the same as loaded
    const Played almost = Play(Source(), shortOfOne);
    ASSERT_EQ(almost.run.exitCode, 0) << almost.run.err;
    EXPECT_FALSE(Flag(almost.result, "cleared")) << shortOfOne;
}

INSTANTIATE_TEST_SUITE_P(Shipped, PlayedStage, ::testing::ValuesIn(ShippedStageNumbers(kSourceDir)),
                         [](const ::testing::TestParamInfo<int>& info) { return "Stage_" + std::to_string(info.param); });
// With no Stage_1.json the list of numbers is empty, and GoogleTest would otherwise report a
// parameterized suite without instances as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PlayedStage);

// Row 5: a red target, a movable blue and a movable red spread, a blue target;
// beside them a fixed rotatable mirror, a rotatable disabled block and two
// movable disabled blocks; the standard in-game view.
constexpr const char* kBoard = R"({
  "format": "TovDataHandler_V3", "size": [10, 10],
  "cells": [
    {"x": 2, "y": 2, "UnitType": "Disabled", "IsMovable": true},
    {"x": 3, "y": 2, "UnitType": "Disabled", "IsMovable": true},
    {"x": 6, "y": 2, "UnitType": "Reflector", "UnitDirection": "Left", "IsRotatable": true},
    {"x": 7, "y": 2, "UnitType": "Disabled", "IsRotatable": true},
    {"x": 3, "y": 5, "UnitType": "Colorable", "UnitColor": "Red"},
    {"x": 4, "y": 5, "UnitType": "ColorSpread", "UnitColor": "Blue", "IsMovable": true},
    {"x": 5, "y": 5, "UnitType": "ColorSpread", "UnitColor": "Red", "IsMovable": true},
    {"x": 6, "y": 5, "UnitType": "Colorable", "UnitColor": "Blue"}
  ],
  "camera": {"CameraMode": "Perspective", "PosX": 1, "PosY": 6, "PosZ": 1, "RotW": 0.853553, "RotX": 0.353553,
             "RotY": 0.353553, "RotZ": -0.146447, "IsOrthographic": true, "OrthographicSize": 5}
})";

// Each test gets its own scratch folder with the small board already written into it.
class PlayRefusal : public ::testing::Test {
protected:
    void SetUp() override {
        // The stream is a temporary, closed at the end of this statement, so the whole board is on
        // disk before the tool is started.
        std::ofstream(board) << kBoard;
    }
    // Must stay declared before board: members are initialised in declaration order, and the path
    // of board is built from scratch.
    ScratchDir scratch;
    const fs::path board = scratch / "board.json";
};

TEST_F(PlayRefusal, MovesTheRulesRefuseAreErrorsNamingTheMove) {
    // Each message is looked for as a part of the error output, so an entry may give only the
    // telling words. In the last case the swap puts red at 4,5 beside the red target at 3,5 and
    // blue at 5,5 beside the blue target at 6,5; that clears the board, so the third move is
    // refused. Moves are numbered from 1.
    struct Case {
        const char* moves;
        const char* message;
    } cases[] = {
        {"turn 4,5", "move 1 (turn 4,5): the block at 4,5 is movable"},
        {"turn 3,5", "move 1 (turn 3,5): the block at 3,5 cannot be turned"},
        {"turn 7,2", "move 1 (turn 7,2): the block at 7,2 cannot be turned"},
        {"swap 3,5 4,5", "move 1 (swap 3,5 4,5): the block at 3,5 is not movable"},
        {"swap 4,5 10,5", "move 1 (swap 4,5 10,5): 10,5 is outside the 10 x 10 board"},
        {"turn -1,0", "move 1 (turn -1,0): -1,0 is outside"},
        {"swap 4,5 0,0", "move 1 (swap 4,5 0,0): there is no block at 0,0"},
        {"swap 4,5 4,5", "a block cannot be swapped with itself"},
        {"swap 2,2 3,2", "two disabled blocks cannot be swapped"},
        {"turn 6,2; swap 4,5 5,5; turn 6,2", "move 3 (turn 6,2): the stage was already cleared"},
    };
    for (const Case& c : cases) {
        const ToolResult run = RunTool({"play", board.string(), "--moves", c.moves}, scratch);
        EXPECT_EQ(run.exitCode, 1) << c.moves;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.moves << ": " << run.err;
        // A refusal leaves no partial result behind, even when earlier moves in the list were
        // accepted, as in the last case.
        EXPECT_EQ(run.out, "") << c.moves;
    }
}

// Exit code 2 marks a command line that cannot be understood, against 1 for a well-formed move the
// rules refuse. The texts cover an unknown verb, too few cells, too many, cells that are not
// numbers, and a semicolon that splits one move into two broken ones.
TEST_F(PlayRefusal, MovesThatDoNotReadAsMovesAreUsageErrors) {
    for (const char* moves : {"jump 1,1", "swap 1,1", "turn 1,1 2,2", "turn x,y", "turn 1;2"}) {
        const ToolResult run = RunTool({"play", board.string(), "--moves", moves}, scratch);
        EXPECT_EQ(run.exitCode, 2) << moves;
        EXPECT_NE(run.err.find("bad move"), std::string::npos) << moves << ": " << run.err;
    }
    // The same code covers the arguments themselves: no move list, no stage file, and a move list
    // given twice.
    EXPECT_EQ(RunTool({"play", board.string()}, scratch).exitCode, 2);
    EXPECT_EQ(RunTool({"play", "--moves", "turn 6,2"}, scratch).exitCode, 2);
    EXPECT_EQ(RunTool({"play", board.string(), "--moves", "turn 6,2", "--moves", "turn 6,2"}, scratch).exitCode, 2);
}

TEST_F(PlayRefusal, AStageOfAnOlderFormatIsNotPlayed) {
    std::ofstream(scratch / "old.json")
        << R"({"format": "TovDataHandler_V2", "size": [10, 10], "cells": [{"x": 1, "y": 1, "UnitType": "Colorable"}]})";
    // The move list is empty, so the failure can only come from the stage, and the message has to
    // name the format that was found.
    const ToolResult run = RunTool({"play", (scratch / "old.json").string(), "--moves", ""}, scratch);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("TovDataHandler_V2"), std::string::npos) << run.err;
}

// The first swap brings blue to 2,2 and the disabled block to 4,5. The second then exchanges that
// blue with the red at 5,5. Blue ends beside its target at 6,5, but red sits at 2,2, away from the
// red target at 3,5, so both moves count and the board stays uncleared.
TEST_F(PlayRefusal, ASwapNamingADisabledBlockFirstIsTappedInThePlayersOrder) {
    // A disabled block is floor to a first tap, so the spread is picked up first.
    Played played = Play(board, "swap 2,2 4,5; swap 2,2 5,5");
    ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
    EXPECT_EQ(Number(*played.result.find("moves")), 2);
    EXPECT_FALSE(Flag(played.result, "cleared"));
}

}  // namespace
#endif
