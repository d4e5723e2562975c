#include <gtest/gtest.h>

#include <limits>

#include "stagedata/nrbf/Nrbf.h"
#include "tests/stagedata/nrbf/NrbfTestSupport.h"

namespace {

using namespace nrbf;
using nrbf_test::Bytes;
using nrbf_test::StreamBuilder;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

StreamBuilder start() { return StreamBuilder().header(1).library(2); }

// Item { V: Int32 }, its full record with the value.
StreamBuilder& item(StreamBuilder& b, std::int32_t id, std::int32_t v) {
    return b.u8(5).i32(id).str("Item").i32(1).str("V").u8(0).u8(8).i32(2).i32(v);
}

// Holder { A: Item, B: Item }: the record up to its values.
StreamBuilder& holder(StreamBuilder& b, std::int32_t library = 2) {
    return b.u8(5).i32(1).str("Holder").i32(2).str("A").str("B").u8(4).u8(4)
        .str("Item").i32(library).str("Item").i32(library).i32(library);
}

// Node { Next: Node }: the record up to its value.
StreamBuilder& node(StreamBuilder& b, std::int32_t id = 1) {
    return b.u8(5).i32(id).str("Node").i32(1).str("Next").u8(4).str("Node").i32(2).i32(2);
}

// A class of one member with the given type byte and extra info, up to its value.
StreamBuilder& one(StreamBuilder& b, std::uint8_t type, std::initializer_list<std::uint8_t> extra = {}) {
    return b.u8(5).i32(1).str("One").i32(1).str("M").u8(type).raw(extra).i32(2);
}

Bytes nestedNodes(int depth) {
    StreamBuilder b = start();
    node(b);
    for (int i = 2; i <= depth; ++i) b.u8(1).i32(i).i32(1);
    return b.null().end();
}

TEST(NrbfReader, AcceptsEveryEncodingOfTheSameGraph) {
    struct Case {
        const char* name;
        Bytes stream;
        const char* dump;
    };
    StreamBuilder b;
    const Case cases[] = {
        {"inline object referenced again",
         [] { auto b = start(); holder(b); item(b, 2, 7); return b.ref(2).end(); }(),
         "#1 Holder\n  A = #2\n  B = #2\n#2 Item\n  V = int32 7\n"},
        {"objects before the root, references forward and back",
         [] { auto b = start(); item(b, 2, 7); holder(b).ref(2).ref(3); return b.enumWithId(3, 2, 8).end(); }(),
         "#1 Holder\n  A = #2\n  B = #3\n#2 Item\n  V = int32 7\n#3 Item\n  V = int32 8\n"},
        {"libraries of any name declared late",
         [] {
             auto b = StreamBuilder().header(1).library(5, "Some.Other, Version=9.9.9.9");
             holder(b, 5).library(9, "Third").u8(5).i32(2).str("Item").i32(1).str("V").u8(0).u8(8).i32(9);
             return b.i32(7).null().end();
         }(),
         "#1 Holder\n  A = #2\n  B = null\n#2 Item\n  V = int32 7\n"},
        {"null runs in a rectangular array",
         [] {
             auto b = start().u8(7).i32(1).u8(2).i32(2).i32(2).i32(3).u8(4).str("Item").i32(2);
             b.u8(13).u8(4).ref(2).null();
             return item(b, 2, 7).end();
         }(),
         "#1 array Item[2,3]\n  [0] = null\n  [1] = null\n  [2] = null\n  [3] = null\n  [4] = #2\n"
         "  [5] = null\n#2 Item\n  V = int32 7\n"},
        {"a long null run across rows",
         [] {
             auto b = start().u8(7).i32(1).u8(2).i32(2).i32(2).i32(2).u8(4).str("Item").i32(2);
             b.ref(2).u8(14).i32(3);
             return item(b, 2, 7).end();
         }(),
         "#1 array Item[2,2]\n  [0] = #2\n  [1] = null\n  [2] = null\n  [3] = null\n#2 Item\n  V = int32 7\n"},
        {"an array written inline as a member",
         [] {
             auto b = StreamBuilder().header(1).library(2);
             one(b, 7, {8}).u8(15).i32(2).i32(2).u8(8).i32(5).i32(6);
             return b.end();
         }(),
         "#1 One\n  M = #2\n#2 array System.Int32[2]\n  [0] = int32 5\n  [1] = int32 6\n"},
        {"a primitive array as a BinaryArray",
         StreamBuilder().header(1).u8(7).i32(1).u8(0).i32(1).i32(2).u8(0).u8(8).i32(5).i32(6).end(),
         "#1 array System.Int32[2]\n  [0] = int32 5\n  [1] = int32 6\n"},
        {"a system class",
         StreamBuilder().header(1).u8(4).i32(1).str("Sys.Point").i32(1).str("X").u8(0).u8(8).i32(3).end(),
         "#1 Sys.Point\n  X = int32 3\n"},
        {"repeated negative ids of nested values",
         [] {
             auto b = start().u8(5).i32(1).str("Pair").i32(2).str("A").str("B").u8(4).u8(4)
                          .str("eX").i32(2).str("eX").i32(2).i32(2);
             return b.enumRecord(-5, "eX", 1).enumWithId(-5, -5, 2).end();
         }(),
         "#1 Pair\n  A = eX{value__ = int32 1}\n  B = eX{value__ = int32 2}\n"},
        {"boxed primitive and a shared string",
         [] {
             auto b = start().u8(5).i32(1).str("Mixed").i32(3).str("O").str("S").str("T").raw({2, 1, 1}).i32(2);
             return b.u8(8).u8(8).i32(42).u8(6).i32(2).str("hi").ref(2).end();
         }(),
         "#1 Mixed\n  O = int32 42\n  S = \"hi\"\n  T = \"hi\"\n"},
        {"a cycle", [] { auto b = start(); return node(b).ref(1).end(); }(), "#1 Node\n  Next = #1\n"},
    };
    for (const Case& c : cases) {
        try {
            EXPECT_EQ(dump(read(c.stream)), c.dump) << c.name;
        } catch (const FormatError& e) {
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
}

TEST(NrbfReader, RejectsMalformedStreamsSayingWhatAndWhere) {
    struct Case {
        const char* name;
        Bytes stream;
        const char* message;
    };
    const auto b = [] { return start(); };
    const Case cases[] = {
        {"empty stream", {}, "truncated stream: record type needs 1 bytes, 0 left at byte 0"},
        {"no header", StreamBuilder().end(), "does not start with a SerializationHeader"},
        {"other version", StreamBuilder().u8(0).i32(1).i32(-1).i32(2).i32(0).end(), "unsupported format version 2.0"},
        {"root id 0", StreamBuilder().header(0).end(), "root id 0 is not positive"},
        {"missing root", StreamBuilder().header(1).end(), "the root object #1 is missing"},
        {"bytes after the end", StreamBuilder().header(1).u8(6).i32(1).str("x").end().u8(0),
         "unexpected bytes after MessageEnd at byte 25"},
        {"ClassWithMembers", b().u8(3).i32(1).str("C").i32(0).i32(2).end(),
         "ClassWithMembers records carry no member types and are not supported"},
        {"SystemClassWithMembers", b().u8(2).i32(1).str("C").i32(0).end(),
         "SystemClassWithMembers records carry no member types"},
        {"remoting record", b().u8(21).end(), "remoting record BinaryMethodCall is not supported"},
        {"unknown record type", b().u8(0x7F).end(), "unknown record type 127"},
        {"reference at top level", b().ref(1).end(), "unexpected MemberReference record at top level"},
        {"bad bool", [&] { auto s = b(); return one(s, 0, {1}).u8(2).end(); }(), "invalid Boolean byte 2"},
        {"overlong UTF-8", b().u8(6).i32(1).str("\xC0\x80").end(), "invalid UTF-8 in string value"},
        {"UTF-8 surrogate", b().u8(6).i32(1).str("\xED\xA0\x80").end(), "invalid UTF-8 in string value"},
        {"bad UTF-8 in a class name", b().u8(5).i32(1).str("\xFF").end(), "invalid UTF-8 in class name"},
        {"length prefix too long", b().u8(6).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}).end(),
         "bad length prefix of string value"},
        {"length past the end", b().u8(6).i32(1).u8(16).raw({'a', 'b'}),
         "truncated stream: string value needs 16 bytes, 2 left"},
        {"huge primitive array in a tiny stream", b().u8(15).i32(1).i32(kMax).u8(8).end(),
         "truncated stream: at least 8589934588 bytes needed for array items"},
        {"rectangular lengths overflow", b().u8(7).i32(1).u8(2).i32(2).i32(65536).i32(65536).u8(2).end(),
         "array dimensions multiply to more than 2^31 - 1 items"},
        {"lower bound overflow", b().u8(7).i32(1).u8(3).i32(1).i32(10).i32(kMax).u8(2).end(),
         "array upper bound overflows"},
        {"huge member count", b().u8(5).i32(1).str("C").i32(kMax).end(),
         "at least 4294967294 bytes needed for the members of class C"},
        {"duplicate member names", b().u8(5).i32(1).str("C").i32(2).str("A").str("A").raw({2, 2}).i32(2).end(),
         "class C declares member \"A\" twice"},
        {"duplicate object id", b().u8(6).i32(1).str("x").u8(6).i32(1).str("y").end(), "duplicate object id 1"},
        {"object id 0", b().u8(6).i32(0).str("x").end(), "object id 0 is invalid"},
        {"missing reference target", [&] { auto s = b(); return node(s).ref(9).end(); }(),
         "reference to missing object #9"},
        {"reference to a negative id", [&] { auto s = b(); return node(s).ref(-3).end(); }(),
         "reference to id -3, which is not positive"},
        {"reference to the wrong kind", [&] { auto s = b(); return one(s, 1).ref(1).end(); }(),
         "class One found where System.String is declared"},
        {"inline string for a class", [&] { auto s = b(); return node(s).u8(6).i32(2).str("x").end(); }(),
         "string found where Node is declared"},
        {"array of the wrong elements", [&] { auto s = b(); return one(s, 7, {8}).u8(17).i32(2).i32(0).end(); }(),
         "array found where System.Int32[] is declared"},
        {"ClassWithId without its class", b().u8(1).i32(1).i32(5).end(),
         "ClassWithId refers to #5, which is no earlier class record"},
        {"undeclared library", StreamBuilder().header(1).u8(5).i32(1).str("C").i32(0).i32(7).end(),
         "library id 7 has not been declared"},
        {"duplicate library", b().library(2).end(), "duplicate library id 2"},
        {"library id 0", StreamBuilder().header(1).library(0).end(), "library id 0 is not positive"},
        {"nameless library", StreamBuilder().header(1).library(3, "").end(), "library 3 has an empty name"},
        {"unknown member type", [&] { auto s = b(); return one(s, 8).end(); }(), "unknown member type 8"},
        {"primitive type Null", [&] { auto s = b(); return one(s, 0, {17}).end(); }(), "invalid primitive type 17"},
        {"primitive type 4", b().u8(15).i32(1).i32(1).u8(4).end(), "invalid primitive type 4"},
        {"negative array length", b().u8(16).i32(1).i32(-1).end(), "negative array length -1"},
        {"rank 2 single array", b().u8(7).i32(1).u8(0).i32(2).end(), "array rank 2 does not fit array kind 0"},
        {"unknown array kind", b().u8(7).i32(1).u8(6).end(), "unknown array kind 6"},
        {"null run past the array", b().u8(16).i32(1).i32(3).u8(13).u8(4).end(),
         "null run of 4 items overruns the 3 items left in the array"},
        {"empty null run", b().u8(16).i32(1).i32(3).u8(14).i32(0).end(), "null run of 0 items"},
        {"null run as a member", [&] { auto s = b(); return node(s).u8(13).u8(2).end(); }(),
         "unexpected ObjectNullMultiple256 record as a value"},
        {"boxed primitive for a class", [&] { auto s = b(); return node(s).u8(8).u8(8).i32(1).end(); }(),
         "boxed primitive found where Node is declared"},
        {"bad decimal", [&] { auto s = b(); return one(s, 0, {5}).str("1.2.3").end(); }(),
         "invalid Decimal text \"1.2.3\""},
        {"char outside one UTF-16 unit", [&] { auto s = b(); return one(s, 0, {3}).raw({0xF0, 0x9F, 0x98, 0x80}).end(); }(),
         "invalid UTF-8 in Char"},
        {"objects nested too deep", nestedNodes(100), "objects nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        try {
            read(c.stream);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const FormatError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
            EXPECT_NE(message.find(" at byte "), std::string::npos) << c.name << ": " << message;
            ASSERT_TRUE(e.offset().has_value()) << c.name;
            EXPECT_LE(*e.offset(), c.stream.size()) << c.name;
        }
    }
}

TEST(NrbfReader, FailsCleanlyWhereverAStageStreamIsCut) {
    nrbf_test::Cell ray{.x = 3, .y = 4, .unitType = 4, .unitColor = 7, .unitDirection = 2, .isRotatable = true};
    nrbf_test::Cell multi{.x = 9, .y = 9, .unitType = 6, .rayDirs = {1, 2, 3, 4}, .multipleColors = {1, 3, 5, 7}};
    const Bytes stream = write(nrbf_test::makeStage({{}, ray, multi}));
    ASSERT_NO_THROW(read(stream, {.allowedClasses = &nrbf_test::gameClassNames()}));
    for (std::size_t length = 0; length < stream.size(); ++length) {
        const Bytes prefix(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(length));
        try {
            read(prefix);
            ADD_FAILURE() << "a prefix of " << length << " bytes was accepted";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("truncated stream"), std::string::npos) << e.what();
            EXPECT_LE(e.offset().value_or(length + 1), length);
        }
    }
}

TEST(NrbfReader, ReadsAHugeArrayOfNullsWithoutSizingIt) {
    const Bytes stream = StreamBuilder().header(1).u8(16).i32(1).i32(kMax).u8(14).i32(kMax).end();
    const Graph graph = read(stream);
    const auto& array = static_cast<const ArrayObject&>(*graph.root());
    EXPECT_EQ(array.size(), kMax);
    EXPECT_TRUE(array.entries().empty());
    EXPECT_TRUE(array.at(kMax - 1).isNull());
}

TEST(NrbfReader, AcceptsOnlyTheAllowedClasses) {
    const Bytes stage = write(nrbf_test::makeStage({{}}));
    EXPECT_NO_THROW(read(stage, {.allowedClasses = &nrbf_test::gameClassNames()}));

    ClassNameSet withoutCameraMode = nrbf_test::gameClassNames();
    withoutCameraMode.erase("eCameraMode");
    try {
        read(stage, {.allowedClasses = &withoutCameraMode});
        ADD_FAILURE() << "accepted";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("class \"eCameraMode\" is not expected"), std::string::npos) << e.what();
    }

    // Declared member and element classes count as well as class records.
    ClassNameSet withoutBoard = nrbf_test::gameClassNames();
    withoutBoard.erase("TovUnit+TovUnitInfo_ToSave_V2[,]");
    EXPECT_THROW(read(stage, {.allowedClasses = &withoutBoard}), FormatError);
}

}  // namespace
