#include "app/DebugOverlayLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace debugoverlay {
namespace {

using platform::Rect;
using platform::Vector2;

constexpr float kMargin = 4;     // from the screen's edges
constexpr float kGap = 3;        // between the card's pieces
constexpr float kClearance = 6;  // from a rectangle kept clear
constexpr float kCorner = 50;    // the Hide/Show button's side
constexpr float kFont = 11;
constexpr float kInfoLines = 14;  // the figures wrap to about this many lines in the narrowest box
constexpr float kInfoWidthBeside = 230;

// One way to arrange the card: the buttons in a grid of `columns`, the box
// of figures above the grid or to its left.
struct Shape {
    int columns;
    float buttonWidth;
    bool infoBeside;
};
// Tall and narrow first: it fits the column under the editor's camera panel
// and covers least of the board; wider ones for short screens.
constexpr Shape kShapes[] = {{2, 96, false}, {3, 84, false}, {4, 80, true}, {6, 76, true}};
constexpr float kButtonHeight = 30;

int Rows(const Shape& s) { return (kButtonCount + s.columns - 1) / s.columns; }
float GridWidth(const Shape& s, float k) { return s.columns * s.buttonWidth * k + (s.columns - 1) * kGap; }
float GridHeight(const Shape& s, float k) { return Rows(s) * kButtonHeight * k + (Rows(s) - 1) * kGap; }
float InfoHeight(float k) { return kInfoLines * kFont * k + 10; }

Vector2 CardSize(const Shape& s, float k) {
    if (s.infoBeside)
        return {kInfoWidthBeside * k + kGap + GridWidth(s, k), std::max(InfoHeight(k), GridHeight(s, k))};
    return {GridWidth(s, k), InfoHeight(k) + kGap + GridHeight(s, k)};
}

// Fills in the box and the buttons of a card whose top-left corner is `at`.
void PlaceCard(Layout& layout, const Shape& s, float k, Vector2 at) {
    const Vector2 size = CardSize(s, k);
    Vector2 grid = at;
    if (s.infoBeside) {
        layout.infoBox = {at.x, at.y, kInfoWidthBeside * k, size.y};
        grid.x += kInfoWidthBeside * k + kGap;
        grid.y += size.y - GridHeight(s, k);  // buttons sit on the card's bottom edge
    } else {
        layout.infoBox = {at.x, at.y, size.x, InfoHeight(k)};
        grid.y += InfoHeight(k) + kGap;
    }
    for (int i = 0; i < kButtonCount; ++i) {
        const int column = i % s.columns, row = i / s.columns;
        layout.buttons[i] = {grid.x + column * (s.buttonWidth * k + kGap), grid.y + row * (kButtonHeight * k + kGap),
                             s.buttonWidth * k, kButtonHeight * k};
    }
    layout.fontSize = std::max(7.f, std::floor(kFont * k));
}

bool ClearOfAll(const Rect& r, const std::vector<Rect>& keepClear) {
    for (const Rect& k : keepClear)
        if (Overlaps(r, {k.x - kClearance, k.y - kClearance, k.width + 2 * kClearance, k.height + 2 * kClearance}))
            return false;
    return true;
}

// Where a card of `size` may have its bottom-right corner: the screen's
// corner first, then tucked beside or above each rectangle kept clear.
std::vector<Vector2> Corners(Vector2 screen, const std::vector<Rect>& keepClear) {
    std::vector<float> rights{screen.x - kMargin}, bottoms{screen.y - kMargin};
    for (const Rect& k : keepClear) {
        rights.push_back(k.x - kClearance);
        bottoms.push_back(k.y - kClearance);
    }
    std::vector<Vector2> corners;
    for (float r : rights)
        for (float b : bottoms) corners.push_back({r, b});
    std::stable_sort(corners.begin(), corners.end(), [&](Vector2 a, Vector2 b) {
        return (screen.x - a.x) + (screen.y - a.y) < (screen.x - b.x) + (screen.y - b.y);
    });
    return corners;
}

// The top-right corner, or failing that the nearest place along the top
// edge or down the right edge that is clear.
Rect HideShowButton(Vector2 screen, const std::vector<Rect>& keepClear) {
    std::vector<float> xs{screen.x - kCorner}, ys{0};
    for (const Rect& k : keepClear) {
        if (k.x - kClearance - kCorner >= 0) xs.push_back(k.x - kClearance - kCorner);
        if (k.yMax() + kClearance + kCorner <= screen.y) ys.push_back(k.yMax() + kClearance);
    }
    std::optional<Rect> best;
    float bestDistance = 0;
    for (float x : xs)
        for (float y : ys) {
            const Rect r{x, y, kCorner, kCorner};
            const bool clear = std::none_of(keepClear.begin(), keepClear.end(), [&](const Rect& k) { return Overlaps(r, k); });
            const float distance = (screen.x - r.xMax()) + 2 * r.y;  // along the top edge first
            if (clear && (!best || distance < bestDistance)) {
                best = r;
                bestDistance = distance;
            }
        }
    return best.value_or(Rect{screen.x - kCorner, 0, kCorner, kCorner});
}

Rect LogArea(Vector2 screen, const Layout& layout, const std::vector<Rect>& keepClear) {
    float bottom = screen.y;
    for (const Rect& k : keepClear)  // a bar along the bottom edge: the log sits above it
        if (k.y > screen.y / 2 && k.yMax() > screen.y - kLogHeight) bottom = std::min(bottom, k.y - kClearance);
    const float top = std::max(0.f, bottom - kLogHeight);
    float left = 0, right = screen.x;
    auto beside = [&](const Rect& k) {
        if (k.yMax() <= top || k.y >= bottom) return;
        if (k.x + k.width / 2 < screen.x / 2) left = std::max(left, k.xMax() + kClearance);
        else right = std::min(right, k.x - kClearance);
    };
    for (const Rect& k : keepClear)
        if (!(k.y > screen.y / 2 && k.yMax() > screen.y - kLogHeight)) beside(k);
    if (layout.full) beside({layout.infoBox.x, layout.infoBox.y, layout.buttons.back().xMax() - layout.infoBox.x,
                             layout.buttons.back().yMax() - layout.infoBox.y});
    return {left, top, std::max(0.f, right - left), bottom - top};
}

}  // namespace

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

Layout LayOut(Vector2 screen, bool full, const std::vector<Rect>& keepClear) {
    Layout layout;
    layout.full = full;
    layout.hideShow = HideShowButton(screen, keepClear);
    if (full) {
        std::vector<Rect> obstacles = keepClear;
        obstacles.push_back(layout.hideShow);
        bool placed = false;
        for (const Shape& shape : kShapes) {
            const Vector2 size = CardSize(shape, 1);
            for (Vector2 corner : Corners(screen, obstacles)) {
                const Rect card{corner.x - size.x, corner.y - size.y, size.x, size.y};
                if (card.x < kMargin || card.y < kMargin || !ClearOfAll(card, obstacles)) continue;
                PlaceCard(layout, shape, 1, {card.x, card.y});
                placed = true;
                break;
            }
            if (placed) break;
        }
        if (!placed) {
            // No room clear of the panels: the smallest card, shrunk to the
            // window if need be, in the bottom-right corner under the Hide button.
            const Shape* best = &kShapes[0];
            for (const Shape& shape : kShapes) {
                const Vector2 a = CardSize(shape, 1), b = CardSize(*best, 1);
                if (a.x * a.y < b.x * b.y) best = &shape;
            }
            const Vector2 size = CardSize(*best, 1);
            const float k = std::clamp(std::min((screen.x - 2 * kMargin) / size.x,
                                                (screen.y - 2 * kMargin - kCorner - kGap) / size.y),
                                       0.2f, 1.f);
            const Vector2 shrunk = CardSize(*best, k);
            PlaceCard(layout, *best, k, {screen.x - kMargin - shrunk.x, screen.y - kMargin - shrunk.y});
        }
    }
    layout.logArea = LogArea(screen, layout, keepClear);
    return layout;
}

}  // namespace debugoverlay
