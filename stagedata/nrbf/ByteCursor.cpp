#include "stagedata/nrbf/ByteCursor.h"

#include "stagedata/nrbf/Errors.h"
#include "stagedata/nrbf/Utf8.h"

namespace nrbf {

void ByteCursor::fail(const std::string& message, std::size_t at) const {
    throw FormatError(message, at);
}

void ByteCursor::require(std::size_t count, std::string_view what) const {
    if (remaining() < count)
        fail("truncated stream: " + std::string(what) + " needs " + std::to_string(count) +
                 " bytes, " + std::to_string(remaining()) + " left",
             offset_);
}

std::uint64_t ByteCursor::unsignedLE(std::size_t width, std::string_view what) {
    require(width, what);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{bytes_[offset_ + i]} << (8 * i);
    offset_ += width;
    return value;
}

std::uint8_t ByteCursor::u8(std::string_view what) {
    return static_cast<std::uint8_t>(unsignedLE(1, what));
}

std::int32_t ByteCursor::i32(std::string_view what) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(unsignedLE(4, what)));
}

std::uint64_t ByteCursor::u64(std::string_view what) { return unsignedLE(8, what); }

std::int32_t ByteCursor::lengthPrefix(std::string_view what) {
    const std::size_t start = offset_;
    std::uint32_t length = 0;
    for (int group = 0; group < 5; ++group) {
        const std::uint8_t b = u8(what);
        if (group == 4 && b > 0x07) fail("bad length prefix of " + std::string(what), start);
        length |= std::uint32_t{b & 0x7Fu} << (7 * group);
        if ((b & 0x80) == 0) return static_cast<std::int32_t>(length);
    }
    fail("bad length prefix of " + std::string(what), start);
}

std::string ByteCursor::string(std::string_view what) {
    const std::size_t start = offset_;
    const auto length = static_cast<std::size_t>(lengthPrefix(what));
    require(length, what);
    std::string text(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
    if (!isValidUtf8(text)) fail("invalid UTF-8 in " + std::string(what), start);
    offset_ += length;
    return text;
}

char32_t ByteCursor::utf8Char(std::string_view what) {
    const std::size_t start = offset_;
    require(1, what);
    const std::size_t length = utf8SequenceLength(bytes_[offset_]);
    if (length == 0 || length > 3) fail("invalid UTF-8 in " + std::string(what), start);
    require(length, what);
    std::size_t used = 0;
    const auto c = decodeUtf8(
        std::string_view(reinterpret_cast<const char*>(bytes_.data() + offset_), length), used);
    if (!c) fail("invalid UTF-8 in " + std::string(what), start);
    offset_ += length;
    return *c;
}

}  // namespace nrbf
