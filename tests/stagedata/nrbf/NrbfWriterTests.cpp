#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "stagedata/nrbf/Nrbf.h"
#include "tests/stagedata/nrbf/NrbfTestSupport.h"

namespace {

using namespace nrbf;
using nrbf_test::Bytes;
using nrbf_test::StreamBuilder;

bool endsWith(const Bytes& bytes, const Bytes& tail) {
    return bytes.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), bytes.rbegin());
}

bool contains(const Bytes& bytes, const Bytes& part) {
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

// A root that nests an enumeration value, references one array twice and
// itself once, and holds a string: every id rule of the .NET writer at once.
TEST(NrbfWriter, WritesAHandWorkedGraphByteForByte) {
    const auto dirsType = TypeInfo::ofClass("eUnitDirection[]");
    auto layout = ClassLayout::make("Mini", {{"Kind", TypeInfo::ofClass("eUnitType")},
                                             {"Dirs", dirsType},
                                             {"Again", dirsType},
                                             {"Next", TypeInfo::ofClass("Mini")},
                                             {"Name", TypeInfo::ofString()}});
    Graph graph;
    auto& root = graph.addClass(layout);
    auto& dirs = graph.addArray(ArrayKind::Single, {2}, TypeInfo::ofClass("eUnitDirection"));
    dirs.set(0, graph.addEnum("eUnitDirection", 2));
    dirs.set(1, graph.addEnum("eUnitDirection", 3));
    root.set("Kind", graph.addEnum("eUnitType", 4));
    root.set("Dirs", dirs);
    root.set("Again", dirs);
    root.set("Next", root);
    root.set("Name", graph.addString("Mini"));
    graph.setRoot(root);

    const Bytes expected =
        StreamBuilder()
            .header(1)
            .library(2)
            .u8(5).i32(1).str("Mini").i32(5)
            .str("Kind").str("Dirs").str("Again").str("Next").str("Name")
            .raw({4, 4, 4, 4, 1})
            .str("eUnitType").i32(2).str("eUnitDirection[]").i32(2).str("eUnitDirection[]").i32(2)
            .str("Mini").i32(2)
            .i32(2)                                // the class's library
            .enumRecord(-3, "eUnitType", 4)        // nested: the next counter value, negated
            .ref(4)                                // first reference numbers the array
            .ref(4)                                // a repeat of the last lookup costs nothing
            .ref(1)                                // an older object: its id, but the counter moves on
            .u8(6).i32(6).str("Mini")              // a string is written where first used
            .u8(7).i32(4).u8(0).i32(1).i32(2).u8(4).str("eUnitDirection").i32(2)
            .enumRecord(-7, "eUnitDirection", 2)
            .enumWithId(-8, -7, 3)                 // a repeated class is a ClassWithId
            .end();
    const Bytes written = write(graph);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(dump(read(written)), dump(graph));
}

TEST(NrbfWriter, EncodesNullRunsOfOneDimensionalArraysByLength) {
    struct Case {
        int nulls;
        Bytes tail;
    };
    const Case cases[] = {
        {1, {10}},
        {2, {13, 2}},
        {255, {13, 255}},
        {256, {14, 0x00, 0x01, 0x00, 0x00}},
        {1000, {14, 0xE8, 0x03, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        const Graph graph = nrbf_test::makeSave(1, std::vector<std::optional<nrbf_test::StageRecord>>(c.nulls));
        Bytes tail = c.tail;
        tail.push_back(11);
        EXPECT_TRUE(endsWith(write(graph), tail)) << c.nulls << " nulls";
    }
}

TEST(NrbfWriter, WritesEveryEmptyCellOfRectangularAndJaggedArraysAsItsOwnNull) {
    const Bytes board = write(nrbf_test::makeStage({}, {}, 3, 4));
    EXPECT_TRUE(contains(board, StreamBuilder()
                                    .str("TovUnit+TovUnitInfo_ToSave_V2").i32(2)
                                    .raw(Bytes(12, 10))
                                    .u8(5))) // the camera record follows the twelve nulls
        << "a 3 x 4 empty board";

    Graph graph;
    auto& jagged = graph.addArray(ArrayKind::Jagged, {3},
                                  TypeInfo::ofPrimitiveArray(PrimitiveType::Int32));
    graph.setRoot(jagged);
    EXPECT_TRUE(endsWith(write(graph), {10, 10, 10, 11}));
}

TEST(NrbfWriter, ReportsGraphsItCannotEncode) {
    struct Case {
        const char* name;
        std::function<void(Graph&)> build;
        const char* message;
    };
    const auto holder = [](Graph& g, TypeInfo type, Value value) {
        auto& object = g.addClass(ClassLayout::make("Holder", {{"M", std::move(type)}}));
        object.setValueAt(0, std::move(value));
        g.setRoot(object);
    };
    const Case cases[] = {
        {"no root", [](Graph&) {}, "no root"},
        {"primitive of the wrong type",
         [&](Graph& g) { holder(g, TypeInfo::ofPrimitive(PrimitiveType::Single), std::int32_t{3}); },
         "Holder.M: expected Single, found Int32"},
        {"missing primitive",
         [&](Graph& g) { holder(g, TypeInfo::ofPrimitive(PrimitiveType::Int32), Value()); },
         "expected Int32, found null"},
        {"object where a string is declared",
         [&](Graph& g) { holder(g, TypeInfo::ofString(), g.addArray(ArrayKind::Single, {0}, TypeInfo::ofObject())); },
         "array found where System.String is declared"},
        {"boxed primitive where a class is declared",
         [&](Graph& g) { holder(g, TypeInfo::ofClass("Item"), true); },
         "primitive found where Item is declared"},
        {"invalid UTF-8",
         [&](Graph& g) { holder(g, TypeInfo::ofString(), g.addString("\xC0\x80")); }, "not valid UTF-8"},
        {"surrogate char",
         [&](Graph& g) { holder(g, TypeInfo::ofPrimitive(PrimitiveType::Char), char32_t{0xD800}); },
         "not a single UTF-16 code unit"},
        {"bad decimal",
         [&](Graph& g) { holder(g, TypeInfo::ofPrimitive(PrimitiveType::Decimal), Decimal{"1e5"}); },
         "invalid Decimal text"},
        {"unset primitive array item",
         [](Graph& g) {
             auto& array = g.addArray(ArrayKind::Single, {2}, TypeInfo::ofPrimitive(PrimitiveType::Int32));
             array.set(0, std::int32_t{1});
             g.setRoot(array);
         },
         "item 1: a primitive array item must be set"},
        {"value-type cycle",
         [](Graph& g) {
             auto& point = g.addValueType(ClassLayout::make("Loop", {{"Self", TypeInfo::ofClass("Loop")}}));
             point.set("Self", point);
             auto& root = g.addClass(ClassLayout::make("Root", {{"P", TypeInfo::ofClass("Loop")}}));
             root.set("P", point);
             g.setRoot(root);
         },
         "nest deeper than 64"},
    };
    for (const Case& c : cases) {
        Graph graph;
        c.build(graph);
        try {
            write(graph);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const WriteError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

}  // namespace
