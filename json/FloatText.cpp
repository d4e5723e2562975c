/*
 * Formats and parses 32-bit floats with the locale-independent charconv calls, and handles the
 * non-finite values by name.
 */
#include "json/FloatText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace json {

std::string FloatToText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Nine digits, sign, point and an exponent such as e-38 come to 15 characters, so the buffer
    // cannot run out.
    char buffer[32];
    // to_chars without a format is the shortest round-trip form.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<float> NumberTextToFloat(std::string_view text) {
    float value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use: "1.5x" gives 1.5 with ptr short of
    // the end.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> SpecialFloatName(std::string_view text) {
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<float>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

}  // namespace json
