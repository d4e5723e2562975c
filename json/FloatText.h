#pragma once
// 32-bit floats as text that reads back bit for bit: the shortest decimal
// that rounds to the same value ("0.1", "3", "1e-45", "-0"). NaN and the
// infinities have no JSON number, so they travel as "NaN", "Infinity" and
// "-Infinity" (every NaN reads back as the one quiet NaN).
#include <optional>
#include <string>
#include <string_view>

namespace json {

std::string FloatToText(float value);

// The float a JSON number's text rounds to (correctly rounded, from the text
// itself); nothing when it lies outside the float range or underflows.
std::optional<float> NumberTextToFloat(std::string_view text);

// "NaN", "Infinity", "-Infinity" -> the value; nothing for any other text.
std::optional<float> SpecialFloatName(std::string_view text);

}  // namespace json
