#include "units/SwapArc.h"

#include <cmath>

namespace swap_arc {

platform::Vector3 Offset(platform::Vector3 moveVec, float ratio, bool over) {
    const float r = platform::Clamp01(ratio);
    const float bulge = 4 * r * (1 - r);  // 0 at the ends, 1 at the middle
    // Right of the travel, in the board's plane (x across, z along the rows).
    platform::Vector3 right{moveVec.z, 0, -moveVec.x};
    const float length = std::sqrt(right.x * right.x + right.z * right.z);
    right = length > 1e-6f ? right * (1 / length) : platform::Vector3{};
    const float height = over ? kOverHeight : kUnderHeight;
    return platform::Vector3{0, height * bulge, 0} + right * (kSideStep * bulge);
}

}  // namespace swap_arc
