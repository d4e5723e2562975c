#pragma once
// The path a swapping block's looks take above its straight slide, so the two
// blocks of a swap pass over each other instead of through each other: the
// block that goes over rises high enough to clear a tall block, the other
// stays low, and both lean to their own right of the line they travel, so
// their sides part too. The slide itself (TovPosAni) stays straight; this is
// only added to what is drawn.
#include "platform/Math.h"

namespace swap_arc {

inline constexpr float kOverHeight = 0.95f;   // at the middle of the slide
inline constexpr float kUnderHeight = 0.06f;
inline constexpr float kSideStep = 0.22f;     // to the right of the travel

// The offset at slide progress `ratio` (0 at the start, 1 at the end) of a
// block sliding by `moveVec`: zero at both ends, largest at the middle. The
// two blocks of a swap slide by opposite vectors, so they lean to opposite
// sides.
platform::Vector3 Offset(platform::Vector3 moveVec, float ratio, bool over);

}  // namespace swap_arc
