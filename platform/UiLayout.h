#pragma once
// UiLayout: where a toolkit widget sits inside its parent (or the screen).
//
// Each of the four edges is a point along the parent's matching axis
// (relative: 0 = the parent's left/bottom edge, 1 = its right/top edge) plus
// an offset in reference pixels. Offsets use y up, like the scene, so moving
// a panel down means lowering its top and bottom offsets.
#include "platform/Math.h"

namespace platform {

enum class UiAnchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct UiEdge {
    float relative = 0;
    float absolute = 0;

    float Resolve(float low, float high) const { return low + (high - low) * relative + absolute; }
    bool operator==(const UiEdge&) const = default;
};

struct UiLayout {
    UiEdge left{0, 0};
    UiEdge right{1, 0};
    UiEdge bottom{0, 0};
    UiEdge top{1, 0};

    // A fixed-size widget whose point matching `anchor` (its top-left corner
    // for TopLeft, its centre for Center, ...) sits at the parent's anchor
    // point moved by `offset` (y up).
    static UiLayout Anchored(UiAnchor anchor, Vector2 offset, Vector2 size) {
        const Vector2 a = AnchorPoint(anchor);
        UiLayout l;
        l.left = {a.x, offset.x - a.x * size.x};
        l.right = {a.x, l.left.absolute + size.x};
        l.bottom = {a.y, offset.y - a.y * size.y};
        l.top = {a.y, l.bottom.absolute + size.y};
        return l;
    }
    // Centred at `position` from the parent's centre (y up).
    static UiLayout Centered(Vector2 position, Vector2 size) { return Anchored(UiAnchor::Center, position, size); }
    // Follows the parent's edges, kept `inset` pixels inside each of them.
    static UiLayout Stretched(float insetLeft = 0, float insetRight = 0, float insetBottom = 0, float insetTop = 0) {
        UiLayout l;
        l.left = {0, insetLeft};
        l.right = {1, -insetRight};
        l.bottom = {0, insetBottom};
        l.top = {1, -insetTop};
        return l;
    }

    // Shifts every edge (y up).
    void Move(Vector2 delta) {
        left.absolute += delta.x;
        right.absolute += delta.x;
        bottom.absolute += delta.y;
        top.absolute += delta.y;
    }
    bool operator==(const UiLayout&) const = default;

    static Vector2 AnchorPoint(UiAnchor anchor) {
        const int i = static_cast<int>(anchor);
        return {static_cast<float>(i % 3) * 0.5f, 1.f - static_cast<float>(i / 3) * 0.5f};
    }
};

}  // namespace platform
