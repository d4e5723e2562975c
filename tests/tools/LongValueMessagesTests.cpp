// A message that quotes a value from outside (a file, a document, the
// command line) quotes a short prefix and says how long the value was, so a
// huge value never makes a huge message.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/CommandLine.h"
#include "json/Json.h"
#include "stagedata/nrbf/Nrbf.h"
#include "tests/stagedata/nrbf/NrbfTestSupport.h"
#ifdef BLOOMLIGHT_STAGE_TOOL
#include "tests/tools/StageToolFixtures.h"
#endif

namespace {

const std::string kHuge(1'000'000, 'X');
constexpr size_t kShortMessage = 400;

void ExpectShortAndSized(const std::string& message, const char* what) {
    EXPECT_LT(message.size(), kShortMessage) << what;
    EXPECT_NE(message.find("(1000000 bytes)"), std::string::npos) << what << ": " << message.substr(0, 300);
    EXPECT_TRUE(message.find("XXXX") != std::string::npos || message.find("10000") != std::string::npos)
        << what << ": the value's beginning is shown";
}

std::string MessageOf(const std::function<void()>& fails) {
    try {
        fails();
    } catch (const std::exception& e) {
        return e.what();
    }
    ADD_FAILURE() << "no error";
    return "";
}

TEST(LongValueMessages, QuoteAPrefixAndTheLength) {
    const struct {
        const char* what;
        std::function<std::string()> message;
    } cases[] = {
        {"a stream's unexpected class",
         [] {
             nrbf::Graph graph;
             auto layout = nrbf::ClassLayout::make(kHuge, {{"A", nrbf::TypeInfo::ofPrimitive(nrbf::PrimitiveType::Int32)}},
                                                   "Lib");
             auto& root = graph.addClass(layout);
             root.set("A", std::int32_t{1});
             graph.setRoot(root);
             const auto bytes = nrbf::write(graph);
             return MessageOf([&] { nrbf::read(bytes, {.allowedClasses = &nrbf_test::gameClassNames()}); });
         }},
        {"a stream's member declared twice",
         [] {
             nrbf::Graph graph;
             const auto int32 = nrbf::TypeInfo::ofPrimitive(nrbf::PrimitiveType::Int32);
             const std::string first = kHuge.substr(1) + "Z", second = kHuge.substr(1) + "Y";
             auto layout = nrbf::ClassLayout::make("C", {{first, int32}, {second, int32}}, "Lib");
             auto& root = graph.addClass(layout);
             root.set(first, std::int32_t{1});
             root.set(second, std::int32_t{2});
             graph.setRoot(root);
             auto bytes = nrbf::write(graph);
             *std::find(bytes.begin(), bytes.end(), 'Y') = 'Z';  // the second name becomes the first
             return MessageOf([&] { nrbf::read(bytes); });
         }},
        {"a document's duplicate key",
         [] { return MessageOf([] { json::Parse("{\"" + kHuge + "\": 1, \"" + kHuge + "\": 2}"); }); }},
        {"a document's number out of range",
         [] { return MessageOf([] { json::ToInt32(json::Parse("1" + std::string(999'999, '0')), "size[0]"); }); }},
        {"a document's odd float name",
         [] { return MessageOf([] { json::ToFloat(json::Parse("\"" + kHuge + "\""), "camera.PosX"); }); }},
        {"an unknown command-line option", [] { return ParseCommandLine({"--" + kHuge.substr(2)}).error; }},
    };
    for (const auto& c : cases) ExpectShortAndSized(c.message(), c.what);
}

#ifdef BLOOMLIGHT_STAGE_TOOL
TEST(LongValueMessages, TheStageToolQuotesAPrefixToo) {
    using namespace stagetooltest;
    ScratchDir dir;
    const struct {
        const char* name;
        std::string document;
    } cases[] = {
        {"colour.json", R"({"cells": [{"x": 0, "y": 0, "UnitType": "Colorable", "UnitColor": ")" + kHuge + "\"}]}"},
        {"key.json", R"({"cells": [{"x": 0, "y": 0, ")" + kHuge + "\": 1}]}"},
        {"format.json", R"({"format": ")" + kHuge + "\"}"},
        {"root-key.json", "{\"" + kHuge + "\": 1}"},
    };
    for (const auto& c : cases) {
        const std::string path = (dir / c.name).string();
        WriteBytes(path, std::vector<uint8_t>(c.document.begin(), c.document.end()));
        const ToolResult r = RunTool({"validate", path}, dir);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        ExpectShortAndSized(r.out, c.name);
    }
    const ToolResult r = RunTool({"validate", "--" + kHuge.substr(0, 100'000)}, dir);
    EXPECT_LT(r.err.size(), 2000u);
    EXPECT_NE(r.err.find("(100002 bytes)"), std::string::npos) << r.err.substr(0, 300);
}
#endif

}  // namespace
