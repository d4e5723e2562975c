// bloomlight-stage export and import: the JSON contract, exact round trips
// in every stage format, and import's refusals (which must write nothing).
#ifdef BLOOMLIGHT_STAGE_TOOL
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/tools/StageToolFixtures.h"

namespace stagetooltest {
namespace {

// Three cells that use every member: a rotatable ray source with an
// unusual blend type, a multi-colour source, a movable target.
std::vector<PlacedCell> SampleCells() {
    TovUnitInfo_ToSave_V2 ray = V2Cell(eUnitType::ColorRay, eUnitColor::Red, eUnitDirection::None, false, true);
    ray.BlendType = eBlendType::Additive;
    ray.RayDirs = {eUnitDirection::Top, eUnitDirection::None, eUnitDirection::Right, eUnitDirection::None};
    TovUnitInfo_ToSave_V2 multi = V2Cell(eUnitType::MultipleColorSpread, eUnitColor::Gray, eUnitDirection::Left);
    multi.RayDirs = {eUnitDirection::Left, eUnitDirection::Top, eUnitDirection::Right, eUnitDirection::Bottom};
    multi.MultipleColors = {eUnitColor::Red, eUnitColor::Blue, eUnitColor::None, eUnitColor::Green};
    TovUnitInfo_ToSave_V2 target = V2Cell(eUnitType::Colorable, eUnitColor::Marine, eUnitDirection::None, true);
    return {{2, 0, ray}, {0, 5, multi}, {7, 9, target}};
}

// Floats that only an exact printer keeps: NaN and infinity, -0, the
// smallest denormal, values with no short binary form; and a camera mode
// that has no name.
TovCameraInfo_ToSave SampleCamera() {
    TovCameraInfo_ToSave camera;
    camera.CameraMode = static_cast<eCameraMode>(7);
    camera.PosX = 5;
    camera.PosY = std::numeric_limits<float>::quiet_NaN();
    camera.PosZ = -std::numeric_limits<float>::infinity();
    camera.RotW = 0.9063078f;
    camera.RotX = 0.42261827f;
    camera.RotY = -0.0f;
    camera.RotZ = std::numeric_limits<float>::denorm_min();
    camera.IsOrthographic = true;
    camera.OrthographicSize = 0.1f;
    return camera;
}

const char* const kCells8[] = {
    R"({"x": 2, "y": 0, "UnitType": "ColorRay", "UnitColor": "Red", "UnitDirection": "None", "IsMovable": false, "IsRotatable": true, "BlendType": "Additive", "RayDirs": ["Top", "None", "Right", "None"], "MultipleColors": ["None", "None", "None", "None"]})",
    R"({"x": 0, "y": 5, "UnitType": "MultipleColorSpread", "UnitColor": "Gray", "UnitDirection": "Left", "IsMovable": false, "IsRotatable": false, "BlendType": "Middle", "RayDirs": ["Left", "Top", "Right", "Bottom"], "MultipleColors": ["Red", "Blue", "None", "Green"]})",
    R"({"x": 7, "y": 9, "UnitType": "Colorable", "UnitColor": "Marine", "UnitDirection": "None", "IsMovable": true, "IsRotatable": false, "BlendType": "Middle", "RayDirs": ["None", "None", "None", "None"], "MultipleColors": ["None", "None", "None", "None"]})"};
const char* const kCells5[] = {
    R"({"x": 2, "y": 0, "UnitType": "ColorRay", "UnitColor": "Red", "UnitDirection": "None", "IsMovable": false, "IsRotatable": true})",
    R"({"x": 0, "y": 5, "UnitType": "MultipleColorSpread", "UnitColor": "Gray", "UnitDirection": "Left", "IsMovable": false, "IsRotatable": false})",
    R"({"x": 7, "y": 9, "UnitType": "Colorable", "UnitColor": "Marine", "UnitDirection": "None", "IsMovable": true, "IsRotatable": false})"};
const char* const kCamera =
    R"({"CameraMode": 7, "PosX": 5, "PosY": "NaN", "PosZ": "-Infinity", "RotW": 0.9063078, "RotX": 0.42261827, "RotY": -0, "RotZ": 1e-45, "IsOrthographic": true, "OrthographicSize": 0.1})";

std::string ExpectedExport(const std::string& format) {
    const bool five = format == "TovDataHandler";
    std::string text = "{\n  \"format\": \"" + format + "\",\n  \"size\": [10, 10],\n  \"cells\": [\n";
    for (int i = 0; i < 3; ++i) text += std::string("    ") + (five ? kCells5[i] : kCells8[i]) + (i < 2 ? ",\n" : "\n");
    text += "  ]";
    if (format == "TovDataHandler_V3") text += ",\n  \"camera\": " + std::string(kCamera);
    return text + "\n}\n";
}

class StageToolExport : public ::testing::TestWithParam<std::string> {};

TEST_P(StageToolExport, PrintsTheContractJsonAndRoundTripsByteForByte) {
    ScratchDir dir;
    const std::string format = GetParam();
    const std::string original = WriteStage(dir, "original.tvp", StageIn(format, SampleCells(), SampleCamera()));

    const ToolResult exported = RunTool({"export", original}, dir);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out, ExpectedExport(format));
    EXPECT_EQ(exported.err, "");

    const std::string json = (dir / "stage.json").string();
    WriteText(json, exported.out);
    const std::string rebuilt = (dir / "rebuilt.tvp").string();
    const ToolResult imported = RunTool({"import", json, rebuilt}, dir);
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out, "");
    EXPECT_EQ(ReadBytes(rebuilt), ReadBytes(original));

    // The JSON itself is a FILE too.
    EXPECT_EQ(RunTool({"export", json}, dir).out, exported.out);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, StageToolExport, ::testing::ValuesIn(AllFormats()),
                         [](const auto& info) { return info.param; });

TEST(StageToolImport, FillsWhatTheJsonLeavesOutWithANewRecordsValues) {
    ScratchDir dir;
    const std::string json = (dir / "short.json").string();
    WriteText(json, R"({"cells": [{"x": 3, "y": 4, "UnitType": "ColorSpread", "UnitColor": 7,
                                   "RayDirs": [1, "Top", 3, "None"]}]})");
    const std::string out = (dir / "short.tvp").string();
    const ToolResult r = RunTool({"import", json, out}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const auto stage = StageRecords::DecodeAs<TovDataHandler_V3>(ReadBytes(out));
    ASSERT_TRUE(stage.SavedGridInfo);
    EXPECT_EQ(stage.SavedGridInfo->SizeX(), 10);
    EXPECT_EQ(stage.SavedGridInfo->SizeY(), 10);
    ASSERT_EQ(stage.SavedGridInfo->CellCount(), 1u);
    TovUnitInfo_ToSave_V2 expected = V2Cell(eUnitType::ColorSpread, eUnitColor::Blue);
    expected.RayDirs = {eUnitDirection::Left, eUnitDirection::Top, eUnitDirection::Right, eUnitDirection::None};
    ASSERT_NE(stage.SavedGridInfo->Get(3, 4), nullptr);
    EXPECT_EQ(*stage.SavedGridInfo->Get(3, 4), expected);
    EXPECT_EQ(stage.CameraInfo, TovCameraInfo_ToSave{});
}

TEST(StageToolImport, WritesTheFormatAndSizeAsked) {
    ScratchDir dir;
    const std::string json = (dir / "old.json").string();
    WriteText(json,
              R"({"format": "TovDataHandler", "size": [3, 12], "cells": [{"x": 2, "y": 11, "UnitType": "Disabled"}]})");
    const std::string out = (dir / "old.tvp").string();
    ASSERT_EQ(RunTool({"import", json, out}, dir).exitCode, 0);
    const auto stage = StageRecords::DecodeAs<TovDataHandler>(ReadBytes(out));
    ASSERT_TRUE(stage.SavedGridInfo);
    EXPECT_EQ(stage.SavedGridInfo->SizeX(), 3);
    EXPECT_EQ(stage.SavedGridInfo->SizeY(), 12);
    ASSERT_NE(stage.SavedGridInfo->Get(2, 11), nullptr);
    EXPECT_EQ(stage.SavedGridInfo->Get(2, 11)->UnitType, eUnitType::Disabled);
}

struct BadImport {
    const char* name;
    std::string json;
    const char* reason;  // part of the message
};
// Test names show the case, not its bytes.
void PrintTo(const BadImport& c, std::ostream* os) { *os << c.name; }

class StageToolBadImport : public ::testing::TestWithParam<BadImport> {};

TEST_P(StageToolBadImport, SaysWhyAndWritesNothing) {
    const BadImport& c = GetParam();
    ScratchDir dir;
    const std::string json = (dir / "bad.json").string();
    WriteText(json, c.json);
    const std::string fresh = (dir / "fresh.tvp").string();
    const ToolResult r = RunTool({"import", json, fresh}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("error: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(fresh));

    // An existing stage file stays as it was.
    const std::string existing = WriteStage(dir, "existing.tvp", StageIn("TovDataHandler_V3", SampleCells()));
    const std::vector<uint8_t> before = ReadBytes(existing);
    EXPECT_EQ(RunTool({"import", json, existing}, dir).exitCode, 1);
    EXPECT_EQ(ReadBytes(existing), before);
    // No temporary file is left beside it.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StageToolBadImport,
    ::testing::Values(
        BadImport{"UnknownRootKey", R"({"cels": []})", "unknown key \"cels\""},
        BadImport{"UnknownCellKey", R"({"cells": [{"x": 0, "y": 0, "Colour": "Red"}]})", "unknown key \"Colour\""},
        BadImport{"FiveMemberCellGetsABlendType",
                  R"({"format": "TovDataHandler", "cells": [{"x": 0, "y": 0, "BlendType": "Middle"}]})",
                  "unknown key \"BlendType\""},
        BadImport{"UnknownCameraKey", R"({"camera": {"Zoom": 2}})", "unknown key \"Zoom\""},
        BadImport{"CameraOnAnOldFormat", R"({"format": "TovDataHandler_V2", "camera": {}})", "camera"},
        BadImport{"UnknownFormat", R"({"format": "TovDataHandler_V4"})", "TovDataHandler_V4"},
        BadImport{"BadEnumName", R"({"cells": [{"x": 0, "y": 0, "UnitColor": "Crimson"}]})", "Crimson"},
        BadImport{"EnumNumberWithoutName", R"({"cells": [{"x": 0, "y": 0, "UnitType": 12}]})",
                  "cells[0].UnitType is no eUnitType value: 12"},
        BadImport{"EnumOfTheWrongKind", R"({"cells": [{"x": 0, "y": 0, "UnitDirection": true}]})",
                  "cells[0].UnitDirection"},
        BadImport{"ZeroSize", R"({"size": [0, 10]})", "size[0] must be 1 to 100"},
        BadImport{"NegativeSize", R"({"size": [10, -3]})", "size[1] must be 1 to 100"},
        BadImport{"HugeSize", R"({"size": [100000, 100000]})", "size[0] must be 1 to 100"},
        BadImport{"OneSide", R"({"size": [10]})", "size must be [X, Y]"},
        BadImport{"SizeAsText", R"({"size": "10x10"})", "size must be an array"},
        BadImport{"FractionalSize", R"({"size": [10.5, 10]})", "size[0] must be an integer"},
        BadImport{"CellOutsideTheBoard", R"({"cells": [{"x": 10, "y": 0}]})", "outside the board"},
        BadImport{"CellTwice", R"({"cells": [{"x": 1, "y": 1}, {"x": 1, "y": 1}]})", "repeats cell (1, 1)"},
        BadImport{"CellWithoutPosition", R"({"cells": [{"UnitType": "Disabled"}]})", "needs \"x\" and \"y\""},
        BadImport{"ThreeRayDirections", R"({"cells": [{"x": 0, "y": 0, "RayDirs": ["Top", "Top", "Top"]}]})",
                  "must have 4 items"},
        BadImport{"FloatOutOfRange", R"({"camera": {"PosX": 1e39}})", "outside the range of a 32-bit float"},
        BadImport{"FloatAsWord", R"({"camera": {"PosX": "far"}})", "camera.PosX"},
        BadImport{"TrailingComma", R"({"cells": [],})", "JSON line 1"},
        BadImport{"DuplicateKey", R"({"size": [10, 10], "size": [5, 5]})", "duplicate key"},
        BadImport{"DeepNesting", "{\"cells\": " + std::string(100000, '[') + "}", "nesting deeper"},
        BadImport{"NotAnObject", R"([1, 2])", "neither a stage file"}, BadImport{"Empty", "", "empty"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StageToolExport, AResultThatCannotBeWrittenIsAFailure) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    ScratchDir dir;
    const std::string stage = WriteStage(dir, "stage.tvp", StageIn("TovDataHandler_V3", SampleCells()));
    const ToolResult r = RunTool({"export", stage}, dir, "/dev/full");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write the result"), std::string::npos) << r.err;
}

TEST(StageToolImport, RefusesAMissingInput) {
    ScratchDir dir;
    const std::string out = (dir / "out.tvp").string();
    const ToolResult r = RunTool({"import", (dir / "missing.json").string(), out}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("missing.json: no such file"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out));
}

struct BadCall {
    const char* name;
    std::vector<std::string> args;
};
// Test names show the case, not its bytes.
void PrintTo(const BadCall& c, std::ostream* os) { *os << c.name; }

class StageToolUsage : public ::testing::TestWithParam<BadCall> {};

TEST_P(StageToolUsage, ExitsWithStatusTwoAndTheUsage) {
    ScratchDir dir;
    const ToolResult r = RunTool(GetParam().args, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("usage: bloomlight-stage"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, StageToolUsage,
                         ::testing::Values(BadCall{"NoCommand", {}}, BadCall{"UnknownCommand", {"unsolve", "a.tvp"}},
                                           BadCall{"ExportWithoutFile", {"export"}},
                                           BadCall{"ExportTwoFiles", {"export", "a", "b"}},
                                           BadCall{"ImportWithoutOutput", {"import", "a.json"}},
                                           BadCall{"UnknownOption", {"blend", "--fast", "a.tvp"}},
                                           BadCall{"ValidateNothing", {"validate"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StageToolUsage, HelpListsEveryCommandOnStdout) {
    ScratchDir dir;
    const ToolResult r = RunTool({"help"}, dir);
    EXPECT_EQ(r.exitCode, 0);
    for (const char* command : {"export FILE", "import FILE.json OUT.tvp", "validate FILE...", "blend FILE"})
        EXPECT_NE(r.out.find(command), std::string::npos) << command;
    EXPECT_EQ(RunTool({"export", "--help"}, dir).out.rfind("usage: bloomlight-stage export FILE", 0), 0u);
}

}  // namespace
}  // namespace stagetooltest
#endif  // BLOOMLIGHT_STAGE_TOOL
