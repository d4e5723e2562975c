#pragma once
// units/: the vocabulary every block of the board shares — kinds,
// directions, colours, blend types, the cell coordinate — plus the unit base
// class, its kinds, the factory and the unit animation.
// May include: platform/, rules/, grid/, ui/TovSoundPlayer.h.
// To add a unit kind: extend eUnitType, add its row to the kind table
// (rules/TovUnitKindTraits.cpp: how it blocks, emits, turns and sounds),
// derive from TovUnit for its look, and give content/UnitTemplates.cpp its
// template builder.
#include <cstdint>

// Values are stored in stage files: never renumber.
enum class eUnitType : int32_t {
    None = 0, Disabled = 1, ColorSpread = 2, Colorable = 3, ColorRay = 4, ColorChange = 5,
    MultipleColorSpread = 6, Reflector = 7, GrowSpread = 8, DrawPaint = 9, RainbowColorable = 10,
    RainbowSpread = 11, CountMax = 12
};

// The direction a colour travels in; turning order Left, Top, Right, Bottom.
enum class eUnitDirection : int32_t {
    None = 0, Left = 1, Top = 2, Right = 3, Bottom = 4, End = 5, Check1 = 6, Check2 = 7
};

// 1..10 form the colour wheel; the odd ones are the mixable colours.
enum class eUnitColor : int32_t {
    None = 0, Red = 1, Orange = 2, Yellow = 3, Lime = 4, Green = 5, Emerald = 6, Blue = 7, Marine = 8,
    Purple = 9, Magenta = 10, Reserved = 11, Transparent = 12, Black = 13, White = 14, Gray = 15, Max = 16
};

// Stored and copied only; colours always mix by the one colour-wheel rule.
enum class eBlendType : int32_t { Middle = 0, WatwerPaints = 1, Additive = 2, Subtract = 3, OilPaints = 4 };

constexpr int kUnitColorCount = static_cast<int>(eUnitColor::Max);
constexpr int kUnitTypeCount = static_cast<int>(eUnitType::CountMax);

// The next direction in the turning order: Bottom becomes Left, any other
// value v becomes v + 1 (so None becomes Left).
constexpr eUnitDirection NextDirection(eUnitDirection d) {
    return d == eUnitDirection::Bottom ? eUnitDirection::Left
                                       : static_cast<eUnitDirection>(static_cast<int32_t>(d) + 1);
}

// Where the four side directions sit in the four-slot arrays of tiles and
// direction pieces: Top 0, Left 1, Right 2, Bottom 3; -1 for any other value.
constexpr int SideSlot(eUnitDirection d) {
    switch (d) {
        case eUnitDirection::Top: return 0;
        case eUnitDirection::Left: return 1;
        case eUnitDirection::Right: return 2;
        case eUnitDirection::Bottom: return 3;
        default: return -1;
    }
}

const char* UnitTypeName(eUnitType type);
const char* UnitColorName(eUnitColor color);
const char* UnitDirectionName(eUnitDirection direction);
const char* BlendTypeName(eBlendType type);
