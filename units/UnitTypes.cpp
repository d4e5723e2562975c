#include "units/UnitTypes.h"

#include <cstddef>

namespace {
template <size_t N>
const char* NameOf(const char* const (&names)[N], int32_t value) {
    return value >= 0 && static_cast<size_t>(value) < N ? names[value] : nullptr;
}
}  // namespace

const char* UnitTypeName(eUnitType type) {
    static const char* const names[] = {"None", "Disabled", "ColorSpread", "Colorable", "ColorRay", "ColorChange",
                                        "MultipleColorSpread", "Reflector", "GrowSpread", "DrawPaint",
                                        "RainbowColorable", "RainbowSpread", "CountMax"};
    return NameOf(names, static_cast<int32_t>(type));
}

const char* UnitColorName(eUnitColor color) {
    static const char* const names[] = {"None", "Red", "Orange", "Yellow", "Lime", "Green", "Emerald", "Blue", "Marine",
                                        "Purple", "Magenta", "Reserved", "Transparent", "Black", "White", "Gray", "Max"};
    return NameOf(names, static_cast<int32_t>(color));
}

const char* UnitDirectionName(eUnitDirection direction) {
    static const char* const names[] = {"None", "Left", "Top", "Right", "Bottom", "End", "Check1", "Check2"};
    return NameOf(names, static_cast<int32_t>(direction));
}

const char* BlendTypeName(eBlendType type) {
    static const char* const names[] = {"Middle", "WatwerPaints", "Additive", "Subtract", "OilPaints"};
    return NameOf(names, static_cast<int32_t>(type));
}
