// bloomlight-stage blend: a stage loaded as the game loads it, one colour
// rebuild and the completion test, printed exactly.
#ifdef BLOOMLIGHT_STAGE_TOOL
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/tools/StageToolFixtures.h"

namespace stagetooltest {
namespace {

using D = eUnitDirection;
using C = eUnitColor;

// A red ray source at (1, 0) shooting Top and Right; a mirror at (1, 4)
// turns the Top ray Right into a red target at (5, 4). A blue spread at
// (3, 5) paints its neighbours: the ray's cell (3, 4) below it (red mixed
// with blue: purple) and a blue target at (4, 5). A green target at (8, 8)
// gets nothing.
std::vector<PlacedCell> RayMirrorSpreadStage() {
    TovUnitInfo_ToSave_V2 ray = V2Cell(eUnitType::ColorRay, C::Red);
    ray.RayDirs = {D::Top, D::Right, D::None, D::None};
    return {{1, 0, ray},
            {1, 4, V2Cell(eUnitType::Reflector, C::None, D::Right, false, true)},
            {5, 4, V2Cell(eUnitType::Colorable, C::Red)},
            {3, 5, V2Cell(eUnitType::ColorSpread, C::Blue, D::None, true)},
            {4, 5, V2Cell(eUnitType::Colorable, C::Blue)},
            {8, 8, V2Cell(eUnitType::Colorable, C::Green)}};
}

struct Tile {
    const char* color = "None";
    bool blocked = false;
    bool colorizeAndBlock = false;
    const char* reflect = "None";
    std::array<const char*, 4> slots{"None", "None", "None", "None"};  // Top, Left, Right, Bottom
};

std::string B(bool b) { return b ? "true" : "false"; }

std::string TileLine(int x, int y, const Tile& t) {
    return "{\"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + ", \"Color\": \"" + t.color +
           "\", \"IsBlocked\": " + B(t.blocked) + ", \"IsColorizeAndBlock\": " + B(t.colorizeAndBlock) +
           ", \"ReflectDir\": \"" + t.reflect + "\", \"Slots\": [\"" + t.slots[0] + "\", \"" + t.slots[1] + "\", \"" +
           t.slots[2] + "\", \"" + t.slots[3] + "\"]}";
}

// Worked out by hand from the blending rules.
std::string ExpectedBlend() {
    std::map<std::pair<int, int>, Tile> tiles;
    const Tile redGoingRight{"Red", false, false, "None", {"None", "None", "Red", "None"}};
    const Tile redGoingTop{"Red", false, false, "None", {"Red", "None", "None", "None"}};
    tiles[{1, 0}] = {"Red", true, true};
    for (int x = 2; x <= 9; ++x) tiles[{x, 0}] = redGoingRight;
    for (int y = 1; y <= 3; ++y) tiles[{1, y}] = redGoingTop;
    tiles[{1, 4}] = {"Red", false, false, "Right", {"Red", "None", "None", "None"}};
    tiles[{2, 4}] = redGoingRight;
    tiles[{3, 4}] = {"Purple", false, false, "None", {"None", "None", "Red", "Blue"}};
    tiles[{4, 4}] = redGoingRight;
    tiles[{5, 4}] = {"Red", false, true, "None", {"None", "None", "Red", "None"}};
    tiles[{2, 5}] = {"Blue", false, false, "None", {"None", "Blue", "None", "None"}};
    tiles[{3, 5}] = {"Blue", true, true};
    tiles[{4, 5}] = {"Blue", false, true, "None", {"None", "None", "Blue", "None"}};
    tiles[{3, 6}] = {"Blue", false, false, "None", {"Blue", "None", "None", "None"}};
    tiles[{8, 8}] = {"None", false, true};

    std::string text = "{\n  \"size\": [10, 10],\n  \"tiles\": [\n";
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            auto it = tiles.find({x, y});
            text +=
                "    " + TileLine(x, y, it == tiles.end() ? Tile{} : it->second) + (x == 9 && y == 9 ? "\n" : ",\n");
        }
    text +=
        "  ],\n"
        "  \"rays\": [\n"
        "    {\"x\": 1, \"y\": 0, \"ray\": 0, \"RayColor\": \"Red\", \"points\": [[1, 0], [1, 4], [5, 4]]},\n"
        "    {\"x\": 1, \"y\": 0, \"ray\": 1, \"RayColor\": \"Red\", \"points\": [[1, 0], [9, 0]]},\n"
        "    {\"x\": 1, \"y\": 0, \"ray\": 2, \"RayColor\": \"Red\", \"points\": []},\n"
        "    {\"x\": 1, \"y\": 0, \"ray\": 3, \"RayColor\": \"Red\", \"points\": []}\n"
        "  ],\n"
        "  \"targets\": [\n"
        "    {\"x\": 5, \"y\": 4, \"UnitColor\": \"Red\", \"satisfied\": true},\n"
        "    {\"x\": 4, \"y\": 5, \"UnitColor\": \"Blue\", \"satisfied\": true},\n"
        "    {\"x\": 8, \"y\": 8, \"UnitColor\": \"Green\", \"satisfied\": false}\n"
        "  ],\n"
        "  \"IsColorableExist\": true,\n"
        "  \"IsCompleteAllUnits\": false\n"
        "}\n";
    return text;
}

TEST(StageToolBlend, PrintsTilesRaysAndTargetsOfOneRebuild) {
    ScratchDir dir;
    const std::string stage = WriteStage(dir, "stage.tvp", StageIn("TovDataHandler_V3", RayMirrorSpreadStage()));
    const ToolResult r = RunTool({"blend", stage}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, ExpectedBlend());
    EXPECT_EQ(r.err, "");

    // The stage's JSON blends the same.
    const std::string json = (dir / "stage.json").string();
    WriteText(json, RunTool({"export", stage}, dir).out);
    EXPECT_EQ(RunTool({"blend", json}, dir).out, r.out);
}

TEST(StageToolBlend, LoadsEachFormatAsItsOwnLoaderDoes) {
    ScratchDir dir;
    auto blend = [&dir](const std::string& format) {
        const std::string path = WriteStage(dir, format + ".tvp", StageIn(format, RayMirrorSpreadStage()));
        const ToolResult r = RunTool({"blend", path}, dir);
        EXPECT_EQ(r.exitCode, 0) << format << ": " << r.err;
        return r.out;
    };
    const std::string current = blend("TovDataHandler_V3");
    EXPECT_EQ(blend("TovDataHandler_V2"), current);
    // The oldest format hands its stored description to the factory as it is.
    EXPECT_EQ(blend("TovDataManager"), current);
    // The first format stores no ray directions: the source shoots nothing
    // and the mirrored target stays dark.
    const std::string first = blend("TovDataHandler");
    EXPECT_NE(first.find(R"({"x": 1, "y": 0, "ray": 0, "RayColor": "Red", "points": []})"), std::string::npos) << first;
    EXPECT_NE(first.find(R"({"x": 5, "y": 4, "UnitColor": "Red", "satisfied": false})"), std::string::npos) << first;
}

TEST(StageToolBlend, ColoursComeFromTheStageNotFromTheFactorysLastColour) {
    // Two spreads of one kind in different colours: each cell's stored colour
    // goes to the factory's table right before its unit is made. Yellow,
    // emitted first, then red arriving on (2, 0) mix to orange.
    ScratchDir dir;
    const std::string stage =
        WriteStage(dir, "two.tvp",
                   StageIn("TovDataHandler_V3", {{1, 0, V2Cell(eUnitType::ColorSpread, C::Yellow)},
                                                 {3, 0, V2Cell(eUnitType::ColorSpread, C::Red)},
                                                 {2, 0, V2Cell(eUnitType::Colorable, C::Orange)}}));
    const ToolResult r = RunTool({"blend", stage}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const std::string& line : {TileLine(1, 0, {"Yellow", true, true}), TileLine(3, 0, {"Red", true, true}),
                                    TileLine(2, 0, {"Orange", false, true, "None", {"None", "Red", "Yellow", "None"}}),
                                    std::string(R"({"x": 2, "y": 0, "UnitColor": "Orange", "satisfied": true})"),
                                    std::string("\"IsCompleteAllUnits\": true")})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST(StageToolBlend, DropsUnitsOutsideTheBoardWithAWarning) {
    ScratchDir dir;
    const std::string stage = WriteStage(
        dir, "wide.tvp",
        StageIn("TovDataHandler_V3",
                {{11, 0, V2Cell(eUnitType::ColorSpread, C::Red)}, {9, 0, V2Cell(eUnitType::Colorable, C::Red)}}, {}, 12,
                10));
    const ToolResult r = RunTool({"blend", stage}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("ColorSpread at (11, 0) lies outside the 10 x 10 board"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find(R"({"x": 9, "y": 0, "UnitColor": "Red", "satisfied": false})"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\"x\": 11"), std::string::npos);
}

TEST(StageToolBlend, RefusesADamagedFileWithNothingOnStdout) {
    ScratchDir dir;
    std::vector<uint8_t> bytes = StageRecords::Encode(StageIn("TovDataHandler_V3", RayMirrorSpreadStage()));
    bytes.resize(bytes.size() / 2);
    const std::string path = (dir / "half.tvp").string();
    WriteBytes(path, bytes);
    const ToolResult r = RunTool({"blend", path}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("half.tvp: "), std::string::npos) << r.err;
}

}  // namespace
}  // namespace stagetooltest
#endif  // BLOOMLIGHT_STAGE_TOOL
