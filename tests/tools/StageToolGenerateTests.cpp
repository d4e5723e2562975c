// bloomlight-stage generate: the stages it writes read back, are not clear
// as laid out, and their recorded solution is an optimum the solver agrees
// with; the same seed makes the same stages; bad arguments are usage errors.
#ifdef BLOOMLIGHT_STAGE_TOOL
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "json/Json.h"
#include "tests/tools/StageToolFixtures.h"

namespace stagetooltest {
namespace {

namespace fs = std::filesystem;

TEST(StageToolGenerate, WritesStagesWhoseSolutionsAreTheSolversOptimum) {
    ScratchDir scratch;
    fs::create_directories(scratch / "a");
    fs::create_directories(scratch / "b");
    for (const char* dir : {"a", "b"}) {
        const ToolResult r = RunTool({"generate", "--out", (scratch / dir).string(), "--first", "5", "--count", "3",
                                      "--seed", "3", "--tier", "2"},
                                     scratch);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out.rfind("Stage_5: tier 2, units ", 0), 0u) << r.out;
    }
    for (int n = 5; n <= 7; ++n) {
        const std::string name = "Stage_" + std::to_string(n);
        const fs::path source = scratch / "a" / (name + ".json");
        ASSERT_TRUE(fs::exists(source)) << name;
        EXPECT_EQ(ReadText(source), ReadText(scratch / "b" / (name + ".json"))) << "the same seed, the same stage";
        std::string moves = ReadText(scratch / "a" / (name + ".moves"));
        while (!moves.empty() && moves.back() == '\n') moves.pop_back();

        const ToolResult validated = RunTool({"validate", source.string()}, scratch);
        EXPECT_EQ(validated.out, source.string() + ": ok\n") << "no warnings, not clear as it loads";
        const json::Value solved = json::Parse(RunTool({"solve", source.string()}, scratch).out);
        EXPECT_TRUE(solved.find("optimal")->boolValue()) << name;
        const int optimum = json::ToInt32(*solved.find("moves"), "moves");
        EXPECT_GE(optimum, 4) << name;
        EXPECT_LE(optimum, 7) << name;
        EXPECT_EQ(static_cast<int>(std::count(moves.begin(), moves.end(), ';')) + 1, optimum) << moves;
        const ToolResult played = RunTool({"play", source.string(), "--moves", moves}, scratch);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        EXPECT_TRUE(json::Parse(played.out).find("cleared")->boolValue()) << name << ": " << moves;
    }
}

// The cells of a written stage: kind name, movable, x, y.
struct WrittenCell {
    std::string kind;
    bool movable;
    int x, y;
};
std::vector<WrittenCell> CellsOf(const fs::path& source) {
    std::vector<WrittenCell> cells;
    const json::Value stage = json::Parse(ReadText(source));
    for (const json::Value& cell : stage.find("cells")->items()) {
        const json::Value* movable = cell.find("IsMovable");
        cells.push_back({cell.find("UnitType")->text(), movable && movable->boolValue(),
                         json::ToInt32(*cell.find("x"), "x"), json::ToInt32(*cell.find("y"), "y")});
    }
    return cells;
}

TEST(StageToolGenerate, SymmetricLayoutsKeepTheirFixedBlocksInMirrorPairs) {
    ScratchDir scratch;
    const ToolResult r = RunTool({"generate", "--out", scratch.path().string(), "--first", "1", "--count", "2", "--seed",
                                  "4", "--tier", "2", "--symmetric"},
                                 scratch);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (int n = 1; n <= 2; ++n) {
        // Swaps move only movable blocks, so the fixed ones still stand as laid out.
        const auto cells = CellsOf(scratch / ("Stage_" + std::to_string(n) + ".json"));
        int fixed = 0;
        for (const WrittenCell& cell : cells) {
            if (cell.movable) continue;
            ++fixed;
            const bool paired = std::any_of(cells.begin(), cells.end(), [&](const WrittenCell& other) {
                return !other.movable && other.kind == cell.kind && other.x == 9 - cell.x && other.y == cell.y;
            });
            EXPECT_TRUE(paired) << "Stage_" << n << ": " << cell.kind << " at " << cell.x << "," << cell.y;
        }
        EXPECT_GE(fixed, 2) << "Stage_" << n;
    }
}

TEST(StageToolGenerate, TierOneAddsAnotherKindOfUnitInTurn) {
    ScratchDir scratch;
    const ToolResult r = RunTool({"generate", "--out", scratch.path().string(), "--first", "1", "--count", "4", "--seed",
                                  "9", "--tier", "1"},
                                 scratch);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const char* featured[] = {"Reflector", "ColorChange", "MultipleColorSpread", "GrowSpread"};
    for (int n = 1; n <= 4; ++n) {
        const auto cells = CellsOf(scratch / ("Stage_" + std::to_string(n) + ".json"));
        EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [&](const WrittenCell& c) { return c.kind == featured[n - 1]; }))
            << "Stage_" << n << " has no " << featured[n - 1];
    }
}

TEST(StageToolGenerate, BadArgumentsAreUsageErrors) {
    ScratchDir scratch;
    const std::string out = scratch.path().string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"generate"}, {"generate", "--out", out, "--first", "1"},
          {"generate", "--out", out, "--first", "0", "--count", "1"},
          {"generate", "--out", out, "--first", "1", "--count", "1", "--tier", "5"},
          {"generate", "--out", out, "--first", "1", "--count", "x"}, {"generate", "--out"},
          {"generate", "--out", out, "--first", "1", "--count", "1", "--colour", "red"}}) {
        EXPECT_EQ(RunTool(args, scratch).exitCode, 2) << args.size();
    }
    EXPECT_EQ(RunTool({"generate", "--out", (scratch / "missing").string(), "--first", "1", "--count", "1"}, scratch)
                  .exitCode,
              1);
}

}  // namespace
}  // namespace stagetooltest
#endif
