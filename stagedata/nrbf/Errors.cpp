#include "stagedata/nrbf/Errors.h"

namespace nrbf {

namespace {
constexpr std::size_t kShownBytes = 48;

// At most kShownBytes, cut back to the start of a UTF-8 sequence.
std::string_view prefix(std::string_view text) {
    std::size_t end = kShownBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}
}  // namespace

std::string shown(std::string_view text) {
    if (text.size() <= kShownBytes) return std::string(text);
    return std::string(prefix(text)) + "\u2026 (" + std::to_string(text.size()) + " bytes)";
}

std::string quoted(std::string_view text) {
    if (text.size() <= kShownBytes) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(prefix(text)) + "\u2026\" (" + std::to_string(text.size()) + " bytes)";
}

FormatError::FormatError(const std::string& message) : std::runtime_error(message) {}

FormatError::FormatError(const std::string& message, std::size_t offset)
    : std::runtime_error(message + " at byte " + std::to_string(offset)), offset_(offset) {}

}  // namespace nrbf
