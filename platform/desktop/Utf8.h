#pragma once
// Typed characters from GLFW arrive as code points; the GUI takes UTF-8.
// Shared by the desktop and browser hosts.
#include <string>

namespace platform {

// The UTF-8 bytes of code point `c`; empty for a lone surrogate or a value
// past U+10FFFF, which are not characters.
inline std::string EncodeUtf8(unsigned int c)
{
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        if (c >= 0xD800 && c <= 0xDFFF) return {};
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace platform
