// bloomlight-stage validate: one verdict line per file, warnings after it,
// exit 0 only when every file is ok; damaged files never crash it.
#ifdef BLOOMLIGHT_STAGE_TOOL
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "stagedata/nrbf/ClassObject.h"
#include "stagedata/nrbf/Writer.h"
#include "tests/tools/StageToolFixtures.h"

namespace stagetooltest {
namespace {

using V2 = TovUnitInfo_ToSave_V2;

std::vector<PlacedCell> PlayableStage() {
    return {{0, 0, V2Cell(eUnitType::ColorSpread, eUnitColor::Gray)},
            {5, 5, V2Cell(eUnitType::Colorable, eUnitColor::Red)}};
}

// A camera looking straight ahead (a new record's rotation is all zeros).
TovCameraInfo_ToSave View() {
    TovCameraInfo_ToSave camera;
    camera.RotW = 1;
    return camera;
}

std::vector<uint8_t> PlayableBytes() {
    return StageRecords::Encode(StageIn("TovDataHandler_V3", PlayableStage(), View()));
}

// The stage with the first cell's Gray colour value rewritten in the graph.
std::vector<uint8_t> WithGrayAs(int32_t value) {
    nrbf::Graph graph = StageRecords::ToGraph(StageIn("TovDataHandler_V3", PlayableStage(), View()));
    for (const auto& object : graph.objects()) {
        auto* c = dynamic_cast<nrbf::ClassObject*>(object.get());
        if (!c || c->name() != "TovUnit+TovUnitInfo_ToSave_V2") continue;
        auto* color = const_cast<nrbf::ClassObject*>(c->getClass("UnitColor"));
        if (color && color->get<int32_t>("value__") == static_cast<int32_t>(eUnitColor::Gray))
            color->setValueAt(0, nrbf::Value(value));
    }
    return nrbf::write(graph);
}

struct Damaged {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    const char* reason;  // part of the message
};
// Test names show the case, not its bytes.
void PrintTo(const Damaged& c, std::ostream* os) { *os << c.name; }

class StageToolValidateDamaged : public ::testing::TestWithParam<Damaged> {};

TEST_P(StageToolValidateDamaged, ReportsAnErrorAndFails) {
    const Damaged& c = GetParam();
    ScratchDir dir;
    const std::string bad = (dir / "bad.tvp").string();
    WriteBytes(bad, c.bytes());
    const std::string good = WriteStage(dir, "good.tvp", StageIn("TovDataHandler_V3", PlayableStage(), View()));

    const ToolResult r = RunTool({"validate", good, bad}, dir);
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_EQ(r.out.rfind(good + ": ok\n", 0), 0u) << r.out;
    const std::string prefix = bad + ": error: ";
    const size_t at = r.out.find(prefix);
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
    EXPECT_GT(line.size(), prefix.size()) << "no reason given";
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_EQ(r.out.find(bad + ": ok"), std::string::npos);
}

TovCameraInfo_ToSave WithCameraOf(const std::function<void(TovCameraInfo_ToSave&)>& edit) {
    TovCameraInfo_ToSave camera = View();
    edit(camera);
    return camera;
}

// The playable stage under a camera changed by `edit`.
std::function<std::vector<uint8_t>()> WithCamera(std::function<void(TovCameraInfo_ToSave&)> edit) {
    return [edit] { return StageRecords::Encode(StageIn("TovDataHandler_V3", PlayableStage(), WithCameraOf(edit))); };
}

std::vector<uint8_t> Truncated(size_t keep) {
    std::vector<uint8_t> bytes = PlayableBytes();
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StageToolValidateDamaged,
    ::testing::Values(Damaged{"Empty", [] { return std::vector<uint8_t>{}; }, "empty"},
                      Damaged{"HeaderOnly", [] { return Truncated(17); }, ""},
                      Damaged{"CutInHalf", [] { return Truncated(PlayableBytes().size() / 2); }, ""},
                      Damaged{"LastByteMissing", [] { return Truncated(PlayableBytes().size() - 1); }, ""},
                      Damaged{"TrailingBytes",
                              [] {
                                  std::vector<uint8_t> bytes = PlayableBytes();
                                  bytes.push_back(0x0B);
                                  return bytes;
                              },
                              ""},
                      Damaged{"UnknownColourValue", [] { return WithGrayAs(99); }, "99 is not a value of eUnitColor"},
                      Damaged{"NotAStage",
                              [] {
                                  return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'};
                              },
                              "neither a stage file"},
                      Damaged{"CameraPositionNaN", WithCamera([](auto& c) { c.PosY = std::nanf(""); }),
                              "camera PosY is nan, not a finite number"},
                      Damaged{"CameraRotationInfinite", WithCamera([](auto& c) { c.RotX = -INFINITY; }),
                              "camera RotX is -inf, not a finite number"},
                      Damaged{"CameraRotationZero", WithCamera([](auto& c) { c.RotW = 0; }),
                              "camera rotation (RotW, RotX, RotY, RotZ) is zero"},
                      Damaged{"CameraOrthographicSizeZero",
                              WithCamera([](auto& c) {
                                  c.IsOrthographic = true;
                                  c.OrthographicSize = 0;
                              }),
                              "camera is orthographic with OrthographicSize 0"},
                      Damaged{"CameraOrthographicSizeNegative",
                              WithCamera([](auto& c) {
                                  c.IsOrthographic = true;
                                  c.OrthographicSize = -2;
                              }),
                              "OrthographicSize -2; it must be above 0"},
                      Damaged{"BadJson",
                              [] {
                                  const std::string text = R"({"cells": [{"x": 0, "y": 0, "UnitType": "Sprout"}]})";
                                  return std::vector<uint8_t>(text.begin(), text.end());
                              },
                              "Sprout"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StageToolValidate, EveryFileOkExitsZeroAndWarnsAboutWhatTheGameWouldNotLike) {
    ScratchDir dir;
    const V2 spread = V2Cell(eUnitType::ColorSpread, eUnitColor::Red);
    const V2 target = V2Cell(eUnitType::Colorable, eUnitColor::Red);
    struct Case {
        std::string name;
        TovStageObject stage;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"playable.tvp", StageIn("TovDataHandler_V3", PlayableStage(), View()), {}},
        {"no-targets.tvp",
         StageIn("TovDataHandler_V3", {{1, 1, spread}}, View()),
         {"no target blocks: the stage can never be cleared"}},
        {"legacy.tvp",
         StageIn("TovDataHandler_V2", PlayableStage()),
         {"legacy format TovDataHandler_V2: the game loads only TovDataHandler_V3 stages"}},
        {"solved.tvp",
         StageIn("TovDataHandler_V3", {{0, 0, spread}, {1, 0, target}}, View()),
         {"the stage is complete as loaded: it clears at once, with 0 moves"}},
        {"wide.tvp",
         StageIn("TovDataHandler_V3", {{5, 5, target}, {10, 0, V2Cell(eUnitType::Disabled, eUnitColor::None)}}, View(),
                 11, 10),
         {"the board is 11 x 10; the game's board is 10 x 10",
          "Disabled at (10, 0) lies outside the 10 x 10 board and was dropped"}},
        {"placeholders.tvp",
         StageIn("TovDataHandler_V3",
                 {{5, 5, target},
                  {2, 2, V2Cell(eUnitType::None, eUnitColor::Red)},
                  {3, 3, V2Cell(eUnitType::DrawPaint, eUnitColor::Red)}},  // a reserved kind loads as it is
                 View()),
         {"cell (2, 2) holds a record of kind None, which loading skips"}},
        {"turned-camera.tvp",
         StageIn("TovDataHandler_V3", PlayableStage(), WithCameraOf([](auto& c) { c.RotW = 2; })),
         {"camera rotation (RotW, RotX, RotY, RotZ) is not a unit quaternion"}},
        {"perspective-camera.tvp",
         StageIn("TovDataHandler_V3", PlayableStage(), WithCameraOf([](auto& c) { c.OrthographicSize = 0; })),
         {}},  // the size matters only to an orthographic view
    };
    std::vector<std::string> args = {"validate"};
    std::string expected;
    for (const Case& c : cases) {
        const std::string path = WriteStage(dir, c.name, c.stage);
        args.push_back(path);
        expected += path + ": ok\n";
        for (const std::string& w : c.warnings) expected += path + ": warning: " + w + "\n";
    }
    const ToolResult r = RunTool(args, dir);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out, expected);
}

TEST(StageToolValidate, AMissingFileOrAFolderIsAnError) {
    ScratchDir dir;
    const ToolResult r = RunTool({"validate", (dir / "missing.tvp").string(), dir.path().string()}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, (dir / "missing.tvp").string() + ": error: no such file\n" + dir.path().string() +
                         ": error: is a directory, not a file\n");
}

}  // namespace
}  // namespace stagetooltest
#endif  // BLOOMLIGHT_STAGE_TOOL
