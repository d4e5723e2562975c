// libFuzzer target for the tool's JSON reader: any bytes either fail with
// json::Error or give a value that writes and reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "json/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    json::Value value;
    try {
        value = json::Parse(text);
    } catch (const json::Error&) {
        return 0;
    }
    const std::string written = json::Write(value);
    const std::string again = json::Write(json::Parse(written));
    if (again != written) std::abort();
    return 0;
}
