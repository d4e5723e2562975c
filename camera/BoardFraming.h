#pragma once
// Board framing: every block of the stage shows whole inside the window, with
// a margin, and clear of the HUD's widgets, at any window size and shape. A
// stage's stored in-game view is kept as it is wherever it already does this;
// otherwise it keeps its direction and is panned, and widened only as far as
// needed, until the blocks fit the largest part of the window the HUD leaves
// free. Pure maths on orthographic views; TovCamera applies it.
#include <vector>

#include "platform/Math.h"

namespace framing {

// An axis-aligned box in the world (a block and what stands on it).
struct WorldBox {
    platform::Vector3 min, max;
};

// An orthographic view: where the camera stands, where it looks and half the
// view's height in world units.
struct OrthoView {
    platform::Vector3 position;
    platform::Quaternion rotation;
    float orthographicSize = 5;
};

// Screen box of a world box seen through `view` (pixels, origin top-left).
platform::Rect ProjectBox(const WorldBox& box, const OrthoView& view, float screenWidth, float screenHeight);

// The margin kept round every block: a little of the window's shorter side.
float MarginPixels(float screenWidth, float screenHeight);

// Whether every box, grown by `margin` pixels on each side, lies inside the
// window and overlaps none of the `keepOut` boxes (pixels, origin top-left).
bool ShowsAll(const std::vector<WorldBox>& boxes, const OrthoView& view, float screenWidth, float screenHeight,
              const std::vector<platform::Rect>& keepOut, float margin);

// The view that shows every box: `stored` itself when it already does;
// otherwise `stored` panned as little as possible and widened only when
// panning is not enough (it never zooms in). No boxes, or a window without
// area, keep `stored`.
OrthoView FitView(const std::vector<WorldBox>& boxes, const OrthoView& stored, float screenWidth, float screenHeight,
                  const std::vector<platform::Rect>& keepOut, float margin);

}  // namespace framing
