#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace nrbf {

// Little-endian appends to a growing byte buffer of at most `limit` bytes.
// Strings must be valid UTF-8; anything else, or an append past the limit,
// throws WriteError.
class ByteSink {
public:
    explicit ByteSink(std::size_t limit = SIZE_MAX) : limit_(limit) {}

    void u8(std::uint8_t value) {
        reserve(1);
        bytes_.push_back(value);
    }
    // Throws WriteError unless `count` more bytes fit under the limit; callers
    // about to append many bytes ask first, so nothing grows past the limit.
    void reserve(std::size_t count);
    void i32(std::int32_t value) { unsignedLE(static_cast<std::uint32_t>(value), 4); }
    void unsignedLE(std::uint64_t value, std::size_t width);
    // A length-prefixed UTF-8 string.
    void string(std::string_view text);
    void utf8Char(char32_t c);
    void append(const std::vector<std::uint8_t>& bytes);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::size_t limit_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace nrbf
