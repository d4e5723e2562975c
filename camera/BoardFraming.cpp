#include "camera/BoardFraming.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/CameraMath.h"

namespace framing {
namespace {

using platform::Rect;
using platform::Vector3;

// Past this many keep-out boxes only the first ones shape the free part (the
// HUD has a handful; each adds a factor of four to the search).
constexpr size_t kMaxKeepOut = 7;

std::array<Vector3, 8> Corners(const WorldBox& box) {
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[static_cast<size_t>(i)] = {(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                                           (i & 4) ? box.max.z : box.min.z};
    return corners;
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// Edges of a part of the screen, pixels, y up from the bottom.
struct Span {
    float left, bottom, right, top;
    float width() const { return right - left; }
    float height() const { return top - bottom; }
};

// The HUD's boxes that reach into the window, y up.
std::vector<Span> KeepOutSpans(const std::vector<Rect>& keepOut, float width, float height) {
    std::vector<Span> spans;
    for (const Rect& r : keepOut) {
        if (spans.size() == kMaxKeepOut) break;
        const Span s{std::max(0.f, r.x), std::max(0.f, height - r.yMax()), std::min(width, r.xMax()),
                     std::min(height, height - r.y)};
        if (s.width() > 0 && s.height() > 0) spans.push_back(s);
    }
    return spans;
}

// Every part of the window that clears each keep-out box by lying wholly to
// its left, to its right, under it or over it.
std::vector<Span> FreeParts(const std::vector<Span>& keepOut, float width, float height) {
    std::vector<Span> parts;
    size_t combinations = 1;
    for (size_t i = 0; i < keepOut.size(); ++i) combinations *= 4;
    for (size_t choice = 0; choice < combinations; ++choice) {
        Span part{0, 0, width, height};
        size_t c = choice;
        for (const Span& k : keepOut) {
            switch (c % 4) {
                case 0: part.right = std::min(part.right, k.left); break;
                case 1: part.left = std::max(part.left, k.right); break;
                case 2: part.top = std::min(part.top, k.bottom); break;
                default: part.bottom = std::max(part.bottom, k.top); break;
            }
            c /= 4;
        }
        if (part.width() > 0 && part.height() > 0) parts.push_back(part);
    }
    return parts;
}

// How far (pixels) the content [low, high] must move to lie in [from, to];
// it fits in width.
float ShiftInto(float low, float high, float from, float to) {
    if (low < from) return from - low;
    if (high > to) return to - high;
    return 0;
}

}  // namespace

Rect ProjectBox(const WorldBox& box, const OrthoView& view, float screenWidth, float screenHeight) {
    platform::CameraProjection projection;
    projection.orthographic = true;
    projection.orthographicSize = view.orthographicSize;
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    float top = left, bottom = right;  // top-left origin: top is the smallest y
    for (const Vector3& corner : Corners(box)) {
        const Vector3 p =
            platform::WorldToScreenPoint(corner, view.position, view.rotation, projection, screenWidth, screenHeight);
        const float y = screenHeight - p.y;
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    return {left, top, right - left, bottom - top};
}

float MarginPixels(float screenWidth, float screenHeight) {
    return std::max(4.f, 0.02f * std::min(screenWidth, screenHeight));
}

bool ShowsAll(const std::vector<WorldBox>& boxes, const OrthoView& view, float screenWidth, float screenHeight,
              const std::vector<Rect>& keepOut, float margin) {
    for (const WorldBox& box : boxes) {
        const Rect r = Grown(ProjectBox(box, view, screenWidth, screenHeight), margin);
        if (r.x < 0 || r.y < 0 || r.xMax() > screenWidth || r.yMax() > screenHeight) return false;
        for (const Rect& k : keepOut)
            if (Overlaps(r, k)) return false;
    }
    return true;
}

OrthoView FitView(const std::vector<WorldBox>& boxes, const OrthoView& stored, float screenWidth, float screenHeight,
                  const std::vector<Rect>& keepOut, float margin) {
    if (boxes.empty() || screenWidth < 1 || screenHeight < 1 || !(stored.orthographicSize > 0)) return stored;
    if (ShowsAll(boxes, stored, screenWidth, screenHeight, keepOut, margin)) return stored;

    // The blocks in the view's own plane, world units from the view's centre.
    const Vector3 right = stored.rotation * Vector3{1, 0, 0}, up = stored.rotation * Vector3{0, 1, 0};
    float x0 = std::numeric_limits<float>::max(), x1 = std::numeric_limits<float>::lowest();
    float y0 = x0, y1 = x1;
    for (const WorldBox& box : boxes)
        for (const Vector3& corner : Corners(box)) {
            const Vector3 d = corner - stored.position;
            x0 = std::min(x0, platform::Dot(d, right));
            x1 = std::max(x1, platform::Dot(d, right));
            y0 = std::min(y0, platform::Dot(d, up));
            y1 = std::max(y1, platform::Dot(d, up));
        }
    const float contentWidth = std::max(x1 - x0, 1e-3f), contentHeight = std::max(y1 - y0, 1e-3f);
    const float storedScale = screenHeight / (2 * stored.orthographicSize);  // pixels per world unit

    // Aimed a little inside the margin, so rounding never leaves a block on it.
    const float aim = margin + 0.5f;
    // The free part that lets the blocks show largest, then the one that
    // moves them least.
    float bestScale = 0, bestShift = 0, bestDx = 0, bestDy = 0;
    for (const Span& part : FreeParts(KeepOutSpans(keepOut, screenWidth, screenHeight), screenWidth, screenHeight)) {
        const float fitScale =
            std::min((part.width() - 2 * aim) / contentWidth, (part.height() - 2 * aim) / contentHeight);
        if (!(fitScale > 0)) continue;
        const float scale = std::min(storedScale, fitScale);
        const float dx = ShiftInto(screenWidth / 2 + x0 * scale - aim, screenWidth / 2 + x1 * scale + aim,
                                   part.left, part.right);
        const float dy = ShiftInto(screenHeight / 2 + y0 * scale - aim, screenHeight / 2 + y1 * scale + aim,
                                   part.bottom, part.top);
        const float shift = std::abs(dx) + std::abs(dy);
        if (scale > bestScale * 1.0001f || (scale >= bestScale * 0.9999f && shift < bestShift)) {
            bestScale = scale;
            bestShift = shift;
            bestDx = dx;
            bestDy = dy;
        }
    }
    if (bestScale <= 0) return stored;
    // Moving the picture by (dx, dy) pixels moves the camera the other way.
    OrthoView fitted = stored;
    fitted.orthographicSize = screenHeight / (2 * bestScale);
    fitted.position = stored.position - right * (bestDx / bestScale) - up * (bestDy / bestScale);
    return fitted;
}

}  // namespace framing
