#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nrbf {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// Decodes one scalar from the front of `bytes`; nullopt when it is not a
// complete valid sequence. `length` receives the bytes it takes.
std::optional<char32_t> decodeUtf8(std::string_view bytes, std::size_t& length);
// Number of bytes of the sequence that starts with `lead`; 0 for a bad lead.
std::size_t utf8SequenceLength(std::uint8_t lead);

bool isUnicodeScalar(char32_t c);
void appendUtf8(std::string& out, char32_t c);

}  // namespace nrbf
