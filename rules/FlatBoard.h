#pragma once
// The byte boards of the fast passes (the move rebuild's flat layer and the
// clear judge): a frame of one cell all round, directions by their
// eUnitDirection values, the turn a mirror gives and the colour mixing, the
// same as Blend's, looked up instead of computed.
#include <array>
#include <cstddef>
#include <cstdint>

#include "rules/TovColorLayer.h"
#include "units/UnitTypes.h"

namespace rules::flat {

inline constexpr uint8_t kLeft = 1, kTop = 2, kRight = 3, kBottom = 4;

// The direction a ray leaves a mirror cell in. `rising`: the mirror runs from
// lower left to upper right; otherwise from upper left to lower right.
constexpr uint8_t Reflect(bool rising, uint8_t incoming) {
    if (rising) {
        switch (incoming) {
            case kTop: return kRight;
            case kRight: return kTop;
            case kLeft: return kBottom;
            default: return kLeft;
        }
    }
    switch (incoming) {
        case kTop: return kLeft;
        case kRight: return kBottom;
        case kLeft: return kTop;
        default: return kRight;
    }
}

// Whether a colour has a place in the tables (a damaged file may hold any value).
inline bool ColorInTable(eUnitColor c) { return static_cast<uint32_t>(c) < static_cast<uint32_t>(kUnitColorCount); }

using MixTable = std::array<std::array<uint8_t, kUnitColorCount>, kUnitColorCount>;
// Every pair of colours in the table, mixed by the one mixing rule; made once.
inline const MixTable& Mix() {
    static const MixTable table = [] {
        MixTable mix{};
        for (int a = 0; a < kUnitColorCount; ++a)
            for (int b = 0; b < kUnitColorCount; ++b)
                mix[a][b] = static_cast<uint8_t>(rules::BlendingColor(static_cast<eUnitColor>(a), static_cast<eUnitColor>(b)));
        return mix;
    }();
    return table;
}

// The tile offsets of one step Left, Top, Right and Bottom (indexed by the
// directions above) on a framed board stored column by column, Top being y + 1.
inline void FrameSteps(int32_t sizeY, std::ptrdiff_t (&step)[5]) {
    const auto column = static_cast<std::ptrdiff_t>(sizeY + 2);
    step[0] = 0;
    step[kLeft] = -column, step[kRight] = column, step[kTop] = 1, step[kBottom] = -1;
}

}  // namespace rules::flat
