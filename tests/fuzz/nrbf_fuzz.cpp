// libFuzzer target for the stage and save file serializer. Any input must
// either fail with nrbf::FormatError or give a graph that the writer encodes
// and the reader reads back unchanged; anything else aborts.

#include <cstdio>
#include <cstdlib>

#include "stagedata/nrbf/Nrbf.h"
#include "tests/stagedata/nrbf/NrbfTestSupport.h"

namespace {

// Rewriting and dumping walk every array item, nulls included; keep that cheap.
constexpr std::int64_t kMaxItemsToRewrite = 1 << 16;

std::int64_t totalItems(const nrbf::Graph& graph) {
    std::int64_t items = 0;
    for (const auto& object : graph.objects())
        if (const auto* array = dynamic_cast<const nrbf::ArrayObject*>(object.get())) items += array->size();
    return items;
}

[[noreturn]] void fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "nrbf fuzz fault: %s: %s\n", what, detail.c_str());
    std::abort();
}

void checkRoundTrip(const nrbf::Graph& graph) {
    if (totalItems(graph) > kMaxItemsToRewrite) return;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = nrbf::write(graph);
    } catch (const std::exception& e) {
        fault("the writer refused a graph the reader accepted", e.what());
    }
    try {
        const nrbf::Graph again = nrbf::read(bytes);
        if (nrbf::dump(again) != nrbf::dump(graph)) fault("round trip changed the graph", "");
        if (nrbf::write(again) != bytes) fault("rewriting is not stable", "");
    } catch (const nrbf::FormatError& e) {
        fault("the reader refused the writer's bytes", e.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        checkRoundTrip(nrbf::read(bytes));
    } catch (const nrbf::FormatError&) {
    }
    try {
        nrbf::read(bytes, {.allowedClasses = &nrbf_test::gameClassNames()});
    } catch (const nrbf::FormatError&) {
    }
    return 0;
}
