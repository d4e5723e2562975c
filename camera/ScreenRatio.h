#pragma once
// Width over height of the screen. A zero height (a minimised window) reads
// as a wide screen instead of dividing by zero.
#include "platform/Application.h"

constexpr float kWideScreenRatio = 1.77f;

inline float ScreenRatio(int width, int height) {
    return height == 0 ? kWideScreenRatio : static_cast<float>(width) / static_cast<float>(height);
}
inline float ScreenRatio(const platform::Screen& screen) { return ScreenRatio(screen.width, screen.height); }
