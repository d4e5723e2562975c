#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace nrbf {

// Bounds-checked little-endian reads over a byte span. Every read names what
// it is reading, so a short stream fails with "truncated: ... at byte N".
class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return bytes_.size() - offset_; }
    bool atEnd() const { return offset_ == bytes_.size(); }

    std::uint8_t u8(std::string_view what);
    std::int32_t i32(std::string_view what);
    std::uint64_t u64(std::string_view what);
    // Fixed-width little-endian value of 1, 2, 4 or 8 bytes.
    std::uint64_t unsignedLE(std::size_t width, std::string_view what);
    // A length-prefixed UTF-8 string.
    std::string string(std::string_view what);
    // One UTF-8 encoded UTF-16 code unit (a Char).
    char32_t utf8Char(std::string_view what);

    [[noreturn]] void fail(const std::string& message, std::size_t at) const;

private:
    void require(std::size_t count, std::string_view what) const;
    std::int32_t lengthPrefix(std::string_view what);

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

}  // namespace nrbf
