#pragma once
// Ray travel on the byte boards of the fast passes (the move rebuild's flat
// layer and the clear judge): directions by their eUnitDirection values and
// the turn a mirror gives, the same turns as Blend's.
#include <cstdint>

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

}  // namespace rules::flat
