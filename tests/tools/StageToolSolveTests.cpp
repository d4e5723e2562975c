// bloomlight-stage solve: the JSON it prints, its solution played through
// the game by `play`, the one-line-per-stage form of --all, and the answers
// to bad arguments and bad files.
#ifdef BLOOMLIGHT_STAGE_TOOL
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "json/Json.h"
#include "tests/tools/StageToolFixtures.h"

namespace stagetooltest {
namespace {

namespace fs = std::filesystem;
const fs::path kSources = fs::path(BLOOMLIGHT_SOURCE_DIR) / "data" / "stages" / "src";

TEST(StageToolSolve, PrintsTheOptimumAndASolutionThatClearsTheStageInTheGame) {
    ScratchDir scratch;
    const std::string stage = (kSources / "Stage_16.json").string();
    const ToolResult solved = RunTool({"solve", stage, "--threads", "2"}, scratch);
    ASSERT_EQ(solved.exitCode, 0) << solved.err;
    const json::Value report = json::Parse(solved.out);
    ASSERT_EQ(report.keys(), (std::vector<std::string>{"solvable", "optimal", "moves", "solution", "states", "seconds"}));
    EXPECT_TRUE(report.find("solvable")->boolValue());
    EXPECT_TRUE(report.find("optimal")->boolValue());
    EXPECT_EQ(report.find("moves")->text(), "7");
    EXPECT_GT(json::ToInt32(*report.find("states"), "states"), 1);

    const ToolResult played = RunTool({"play", stage, "--moves", report.find("solution")->text()}, scratch);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const json::Value outcome = json::Parse(played.out);
    EXPECT_TRUE(outcome.find("cleared")->boolValue()) << played.out;
    EXPECT_EQ(outcome.find("moves")->text(), "7");
}

TEST(StageToolSolve, AnUnsolvableStageAndARunOutLimitAreAnswersNotErrors) {
    ScratchDir scratch;
    const std::string unsolvable = WriteStage(
        scratch, "blue.tvp",
        StageIn("TovDataHandler_V3", {{0, 0, V2Cell(eUnitType::ColorSpread, eUnitColor::Blue)},
                                      {3, 3, V2Cell(eUnitType::Colorable, eUnitColor::Red, eUnitDirection::None, true)},
                                      {4, 4, V2Cell(eUnitType::Disabled, eUnitColor::None, eUnitDirection::None, true)}}));
    const ToolResult none = RunTool({"solve", unsolvable}, scratch);
    ASSERT_EQ(none.exitCode, 0) << none.err;
    const json::Value a = json::Parse(none.out);
    EXPECT_FALSE(a.find("solvable")->boolValue());
    EXPECT_TRUE(a.find("solvable")->isBool());
    EXPECT_FALSE(a.find("optimal")->boolValue());
    EXPECT_TRUE(a.find("moves")->isNull());
    EXPECT_TRUE(a.find("solution")->isNull());

    const ToolResult cut = RunTool({"solve", unsolvable, "--max-states", "1"}, scratch);
    ASSERT_EQ(cut.exitCode, 0) << cut.err;
    const json::Value b = json::Parse(cut.out);
    EXPECT_TRUE(b.find("solvable")->isNull());
    EXPECT_FALSE(b.find("optimal")->boolValue());
}

TEST(StageToolSolve, AllSolvesEveryStageFileInStageOrderWithATotal) {
    // A few stages are enough for the listing's order and total; every shipped
    // stage's optimum is proven by the per-stage tests.
    ScratchDir scratch;
    const std::filesystem::path pack = scratch / "pack";
    std::filesystem::create_directories(pack);
    for (const char* name : {"Stage_1.json", "Stage_2.json", "Stage_10.json", "Stage_11.json"})
        std::filesystem::copy_file(kSources / name, pack / name);
    const ToolResult r = RunTool({"solve", "--all", pack.string()}, scratch);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(r.out.substr(at, end - at));
    ASSERT_EQ(lines.size(), 5u) << r.out;
    EXPECT_EQ(lines[0].rfind("Stage_1.json: moves 1, optimal true, states ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Stage_2.json: ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("Stage_10.json: ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("Stage_11.json: ", 0), 0u) << lines[3];
    const size_t stages = lines.size() - 1;
    EXPECT_EQ(lines.back().rfind("total: " + std::to_string(stages) + " stages, " + std::to_string(stages) +
                                     " solved, " + std::to_string(stages) + " optimal, 0 unknown, states ",
                                 0),
              0u)
        << lines.back();
}

TEST(StageToolSolve, BadArgumentsAreUsageErrorsAndBadFilesFail) {
    ScratchDir scratch;
    const std::string stage = (kSources / "Stage_1.json").string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"solve"}, {"solve", stage, "--threads", "0"}, {"solve", stage, "--max-states", "x"},
          {"solve", stage, "--threads"}, {"solve", stage, stage}, {"solve", "--all", kSources.string(), stage},
          {"solve", stage, "--max-states", "5", "--max-states", "6"}}) {
        const ToolResult r = RunTool(args, scratch);
        EXPECT_EQ(r.exitCode, 2) << args.size() << ": " << r.err;
    }
    WriteText(scratch / "broken.json", "{\"format\": ");
    EXPECT_EQ(RunTool({"solve", (scratch / "broken.json").string()}, scratch).exitCode, 1);
    EXPECT_EQ(RunTool({"solve", "--all", (scratch / "missing").string()}, scratch).exitCode, 1);
}

}  // namespace
}  // namespace stagetooltest
#endif
