#include "stagedata/nrbf/Primitive.h"

#include <bit>
#include <cctype>

namespace nrbf {

PrimitiveType primitiveTypeOf(const Primitive& value) {
    // The alternatives are listed in wire-code order, skipping the unused code 4.
    const auto index = static_cast<int>(value.index());
    return static_cast<PrimitiveType>(index < 3 ? index + 1 : index + 2);
}

bool samePrimitive(const Primitive& a, const Primitive& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    if (const auto* d = std::get_if<double>(&a))
        return std::bit_cast<std::uint64_t>(*d) == std::bit_cast<std::uint64_t>(std::get<double>(b));
    return a == b;
}

bool isDecimalText(const std::string& text) {
    std::size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        return i > start;
    };
    if (!digits()) return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    return i == text.size();
}

}  // namespace nrbf
