#pragma once
#include <cstdint>

// A cell coordinate: x the column, y the row. Top is y + 1, Bottom y - 1,
// Left x - 1, Right x + 1. Any value is a valid point; range checks belong
// to the board. A plain value: copying gives a distinct point.
class TovPoint2D {
public:
    int32_t x = 0;
    int32_t y = 0;

    constexpr TovPoint2D() = default;
    constexpr TovPoint2D(int32_t XPos, int32_t YPos) : x(XPos), y(YPos) {}

    constexpr TovPoint2D Top() const { return {x, y + 1}; }
    constexpr TovPoint2D Bottom() const { return {x, y - 1}; }
    constexpr TovPoint2D Left() const { return {x - 1, y}; }
    constexpr TovPoint2D Right() const { return {x + 1, y}; }

    friend constexpr bool operator==(const TovPoint2D& a, const TovPoint2D& b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(const TovPoint2D& a, const TovPoint2D& b) { return !(a == b); }
};
