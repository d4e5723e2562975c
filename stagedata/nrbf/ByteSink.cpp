#include "stagedata/nrbf/ByteSink.h"

#include <limits>
#include <string>

#include "stagedata/nrbf/Errors.h"
#include "stagedata/nrbf/Utf8.h"

namespace nrbf {

void ByteSink::reserve(std::size_t count) {
    if (count > limit_ - bytes_.size())
        throw WriteError("the stream would take more than " + std::to_string(limit_) + " bytes");
}

void ByteSink::unsignedLE(std::uint64_t value, std::size_t width) {
    reserve(width);
    for (std::size_t i = 0; i < width; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void ByteSink::string(std::string_view text) {
    if (!isValidUtf8(text)) throw WriteError("string is not valid UTF-8");
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw WriteError("string is longer than 2^31 - 1 bytes");
    auto length = static_cast<std::uint32_t>(text.size());
    do {
        const auto group = static_cast<std::uint8_t>(length & 0x7F);
        length >>= 7;
        u8(length ? group | 0x80 : group);
    } while (length);
    reserve(text.size());
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void ByteSink::utf8Char(char32_t c) {
    if (c > 0xFFFF || !isUnicodeScalar(c))
        throw WriteError("Char value " + std::to_string(static_cast<std::uint32_t>(c)) +
                         " is not a single UTF-16 code unit");
    std::string encoded;
    appendUtf8(encoded, c);
    reserve(encoded.size());
    bytes_.insert(bytes_.end(), encoded.begin(), encoded.end());
}

void ByteSink::append(const std::vector<std::uint8_t>& bytes) {
    reserve(bytes.size());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

}  // namespace nrbf
