#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace nrbf {

// Little-endian appends to a growing byte buffer. Strings must be valid
// UTF-8; anything else throws WriteError.
class ByteSink {
public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void i32(std::int32_t value) { unsignedLE(static_cast<std::uint32_t>(value), 4); }
    void unsignedLE(std::uint64_t value, std::size_t width);
    // A length-prefixed UTF-8 string.
    void string(std::string_view text);
    void utf8Char(char32_t c);
    void append(const std::vector<std::uint8_t>& bytes);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace nrbf
