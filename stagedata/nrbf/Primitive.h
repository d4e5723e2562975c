#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "stagedata/nrbf/TypeInfo.h"

namespace nrbf {

// A decimal travels as its invariant-culture text ("-12.50").
struct Decimal {
    std::string text;
    bool operator==(const Decimal&) const = default;
};

struct TimeSpan {
    std::int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};

// The raw 64 bits: ticks in the low 62, the kind in the top two.
struct DateTime {
    std::uint64_t raw = 0;
    bool operator==(const DateTime&) const = default;
};

// One alternative per primitive type; the alternative decides the type.
using Primitive = std::variant<bool, std::uint8_t, char32_t, Decimal, double, std::int16_t,
                               std::int32_t, std::int64_t, std::int8_t, float, TimeSpan,
                               DateTime, std::uint16_t, std::uint32_t, std::uint64_t>;

template <class T>
inline constexpr bool isPrimitiveAlternative =
    std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t> || std::is_same_v<T, char32_t> ||
    std::is_same_v<T, Decimal> || std::is_same_v<T, double> || std::is_same_v<T, std::int16_t> ||
    std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> ||
    std::is_same_v<T, std::int8_t> || std::is_same_v<T, float> || std::is_same_v<T, TimeSpan> ||
    std::is_same_v<T, DateTime> || std::is_same_v<T, std::uint16_t> ||
    std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::uint64_t>;

PrimitiveType primitiveTypeOf(const Primitive& value);

template <class T>
constexpr PrimitiveType primitiveTypeFor() {
    if constexpr (std::is_same_v<T, bool>) return PrimitiveType::Boolean;
    else if constexpr (std::is_same_v<T, std::uint8_t>) return PrimitiveType::Byte;
    else if constexpr (std::is_same_v<T, char32_t>) return PrimitiveType::Char;
    else if constexpr (std::is_same_v<T, Decimal>) return PrimitiveType::Decimal;
    else if constexpr (std::is_same_v<T, double>) return PrimitiveType::Double;
    else if constexpr (std::is_same_v<T, std::int16_t>) return PrimitiveType::Int16;
    else if constexpr (std::is_same_v<T, std::int32_t>) return PrimitiveType::Int32;
    else if constexpr (std::is_same_v<T, std::int64_t>) return PrimitiveType::Int64;
    else if constexpr (std::is_same_v<T, std::int8_t>) return PrimitiveType::SByte;
    else if constexpr (std::is_same_v<T, float>) return PrimitiveType::Single;
    else if constexpr (std::is_same_v<T, TimeSpan>) return PrimitiveType::TimeSpan;
    else if constexpr (std::is_same_v<T, DateTime>) return PrimitiveType::DateTime;
    else if constexpr (std::is_same_v<T, std::uint16_t>) return PrimitiveType::UInt16;
    else if constexpr (std::is_same_v<T, std::uint32_t>) return PrimitiveType::UInt32;
    else return PrimitiveType::UInt64;
}

// Bit-exact equality (floats compare by their bits, so NaNs and -0 survive).
bool samePrimitive(const Primitive& a, const Primitive& b);

// "-12.50" style: optional sign, digits, optional fraction.
bool isDecimalText(const std::string& text);

inline constexpr std::uint64_t kDateTimeMaxTicks = 3155378975999999999ULL;

}  // namespace nrbf
