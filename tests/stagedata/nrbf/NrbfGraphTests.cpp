#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "stagedata/nrbf/Nrbf.h"
#include "tests/stagedata/nrbf/NrbfTestSupport.h"

namespace {

using namespace nrbf;
using nrbf_test::Bytes;

Graph roundTrip(const Graph& graph) { return read(write(graph)); }

TEST(NrbfGraph, StageAndSaveGraphsSurviveARoundTrip) {
    nrbf_test::Cell multi{.x = 9, .y = 0, .unitType = 6, .isMovable = true, .blendType = 4,
                          .rayDirs = {1, 0, 3, 4}, .multipleColors = {1, 0, 5, 3}};
    nrbf_test::Camera camera;
    camera.pos[0] = -0.0f;
    camera.rot[1] = std::numeric_limits<float>::quiet_NaN();
    camera.orthographicSize = std::numeric_limits<float>::denorm_min();
    nrbf_test::StageRecord cleared{.index = 2, .isClear = true, .timesMin = 12.5f, .movesMin = 7};
    const Graph graphs[] = {
        nrbf_test::makeStage({{}, multi}, camera),
        nrbf_test::makeStage({}, {}, 0, 3),
        nrbf_test::makeSave(2, {nrbf_test::StageRecord{}, std::nullopt, cleared}),
    };
    for (const Graph& graph : graphs) {
        const Bytes bytes = write(graph);
        const Graph back = read(bytes, {.allowedClasses = &nrbf_test::gameClassNames()});
        EXPECT_EQ(dump(back), dump(graph));
        EXPECT_EQ(write(back), bytes);
    }
}

TEST(NrbfGraph, EveryPrimitiveTypeAndSharedObjectsSurviveARoundTrip) {
    const std::vector<Primitive> values = {
        true, std::uint8_t{255}, char32_t{0x20AC}, Decimal{"-79228162514264337593543950335"},
        std::bit_cast<double>(0x7FF4000000000001ULL), std::int16_t{-32768}, std::int32_t{-1},
        std::numeric_limits<std::int64_t>::min(), std::int8_t{-128},
        std::bit_cast<float>(0xFFC00001U), TimeSpan{-1}, DateTime{0x4000000000000001ULL | kDateTimeMaxTicks},
        std::uint16_t{65535}, std::uint32_t{4294967295U}, std::numeric_limits<std::uint64_t>::max()};
    std::vector<MemberInfo> members;
    for (const Primitive& value : values)
        members.push_back({std::string(primitiveName(primitiveTypeOf(value))),
                           TypeInfo::ofPrimitive(primitiveTypeOf(value))});
    members.push_back({"Boxed", TypeInfo::ofObjectArray()});
    members.push_back({"Text", TypeInfo::ofString()});
    members.push_back({"Same", TypeInfo::ofString()});
    members.push_back({"Self", TypeInfo::ofObject()});

    Graph graph;
    auto& root = graph.addClass(ClassLayout::make("AllTypes", members));
    auto& boxed = graph.addArray(ArrayKind::Single, {static_cast<std::int32_t>(values.size()) + 300},
                                 TypeInfo::ofObject());
    for (std::size_t i = 0; i < values.size(); ++i) {
        root.setValueAt(i, values[i]);
        boxed.set(static_cast<std::int32_t>(i), values[i]);
    }
    auto& text = graph.addString("caf\xC3\xA9 \xF0\x9F\x8C\xB8");
    boxed.set(boxed.size() - 1, graph.addEnum("eUnitColor", 12));
    root.set("Boxed", boxed);
    root.set("Text", text);
    root.set("Same", text);
    root.set("Self", root);
    graph.setRoot(root);

    const Graph back = roundTrip(graph);
    EXPECT_EQ(dump(back), dump(graph));
    const auto& backRoot = static_cast<const ClassObject&>(*back.root());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_TRUE(samePrimitive(*backRoot.valueAt(i).primitive(), values[i])) << members[i].name;
    EXPECT_EQ(backRoot.member("Text").object(), backRoot.member("Same").object());
    EXPECT_EQ(backRoot.member("Self").object(), &backRoot);
}

TEST(NrbfGraph, TypedAccessorsReadAStage) {
    nrbf_test::Cell cell{.x = 9, .y = 9, .unitType = 4, .unitColor = 7, .isMovable = true, .rayDirs = {2, 0, 0, 0}};
    const Graph graph = roundTrip(nrbf_test::makeStage({cell}));
    const ClassObject& root = graph.rootClass("TovDataHandler_V3");
    const ArrayObject* board = root.getArray("SavedGridInfo");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->lengths(), (std::vector<std::int32_t>{10, 10}));
    EXPECT_EQ(board->at(0, 0).asClass("cell"), nullptr);
    const ClassObject* unit = board->at(9, 9).asClass("cell", "TovUnit+TovUnitInfo_ToSave_V2");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->getEnum("UnitType", "eUnitType"), 4);
    EXPECT_EQ(unit->getEnum("UnitColor"), 7);
    EXPECT_TRUE(unit->get<bool>("IsMovable"));
    EXPECT_EQ(unit->getArray("RayDirs")->at(0).asEnum("ray", "eUnitDirection"), 2);
    EXPECT_FLOAT_EQ(root.getClass("CameraInfo", "TovCameraInfo_ToSave")->get<float>("OrthographicSize"), 3.0f);
}

TEST(NrbfGraph, TypedAccessorsReportTheWrongShapeWithItsPlace) {
    const Graph graph = roundTrip(nrbf_test::makeStage({{}}));
    const ClassObject& root = graph.rootClass("TovDataHandler_V3");
    const ClassObject& camera = *root.getClass("CameraInfo");
    const ClassObject& cell = *root.getArray("SavedGridInfo")->at(0, 0).asClass("cell");
    struct Case {
        const char* name;
        std::function<void()> access;
        const char* message;
    };
    const Case cases[] = {
        {"root of another class", [&] { graph.rootClass("TovDataHandler_Save"); },
         "the root object is of class TovDataHandler_V3, expected TovDataHandler_Save"},
        {"missing member", [&] { camera.member("Zoom"); }, "class TovCameraInfo_ToSave has no member \"Zoom\""},
        {"primitive of another type", [&] { camera.get<std::int32_t>("IsOrthographic"); },
         "TovCameraInfo_ToSave.IsOrthographic (record at byte"},
        {"primitive of another type says both", [&] { camera.get<std::int32_t>("IsOrthographic"); },
         "expected Int32, found Boolean"},
        {"enum expected", [&] { cell.getEnum("IsMovable"); }, "expected enumeration value, found Boolean"},
        {"enum of another type", [&] { cell.getEnum("UnitType", "eUnitColor"); },
         "expected eUnitColor, found class eUnitType"},
        {"class of another name", [&] { root.getClass("CameraInfo", "TovStageInfo"); },
         "expected TovStageInfo, found class TovCameraInfo_ToSave"},
        {"array expected", [&] { root.getArray("CameraInfo"); }, "expected array, found class"},
        {"class expected", [&] { root.getClass("SavedGridInfo"); }, "expected class object, found array"},
    };
    for (const Case& c : cases) {
        try {
            c.access();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

}  // namespace
