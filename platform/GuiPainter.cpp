#include "platform/GuiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace platform {

using gui_internal::PickFont;
using gui_internal::ToU32;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMaxTextPixels = 400;

ImVec2 Min(Rect r) { return {r.x, r.y}; }
ImVec2 Max(Rect r) { return {r.x + r.width, r.y + r.height}; }
bool IsEmpty(Rect r) { return !(r.width > 0 && r.height > 0); }
float ClampRounding(Rect r, float rounding) { return std::max(0.f, std::min(rounding, std::min(r.width, r.height) * 0.5f)); }
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

struct Line {
    const char* begin;
    const char* end;
};

const char* SkipBlanks(const char* s, const char* end) {
    while (s < end && (*s == ' ' || *s == '\t' || *s == '\r')) ++s;
    return s;
}

const char* NextCharacter(const char* s, const char* end) {
    ++s;
    while (s < end && (static_cast<unsigned char>(*s) & 0xC0) == 0x80) ++s;
    return s;
}

// Splits at line breaks and, with a wrap width, at word boundaries.
std::vector<Line> SplitLines(ImFont* font, float size, const std::string& text, float wrapWidth) {
    std::vector<Line> lines;
    const char* s = text.data();
    const char* end = s + text.size();
    const float scale = size / font->FontSize;
    while (true) {
        const char* lineEnd = std::find(s, end, '\n');
        if (wrapWidth <= 0 || s == lineEnd) {  // an empty line has nothing to wrap
            lines.push_back({s, lineEnd});
        } else {
            const char* seg = s;
            do {
                const char* wrap = font->CalcWordWrapPositionA(scale, seg, lineEnd, wrapWidth);
                if (wrap <= seg) wrap = std::min(NextCharacter(seg, lineEnd), lineEnd);
                lines.push_back({seg, wrap});
                seg = SkipBlanks(wrap, lineEnd);
            } while (seg < lineEnd);
        }
        if (lineEnd == end) break;
        s = lineEnd + 1;
    }
    return lines;
}

float LineWidth(ImFont* font, float size, const Line& line) {
    return font->CalcTextSizeA(size, FLT_MAX, 0, line.begin, line.end).x;
}

Vector2 Extent(ImFont* font, float size, const std::vector<Line>& lines) {
    float width = 0;
    for (const Line& line : lines) width = std::max(width, LineWidth(font, size, line));
    return {width, size * static_cast<float>(lines.size())};
}

int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

// --- icons, drawn on a 24-unit grid centred in their square -------------------
struct IconPen {
    ImDrawList* list;
    ImVec2 centre;
    float unit;
    ImU32 col;

    ImVec2 P(float x, float y) const { return {centre.x + x * unit, centre.y + y * unit}; }
    void Bar(float x0, float y0, float x1, float y1, float rounding = 0) const {
        list->AddRectFilled(P(x0, y0), P(x1, y1), col, rounding * unit);
    }
    void Stroke(std::initializer_list<ImVec2> points, float thickness, bool closed = false) const {
        std::vector<ImVec2> pts(points);
        list->AddPolyline(pts.data(), static_cast<int>(pts.size()), col, closed ? ImDrawFlags_Closed : 0, thickness * unit);
    }
    void Arc(float cx, float cy, float radius, float a0, float a1, float thickness) const {
        list->PathArcTo(P(cx, cy), radius * unit, a0, a1, 24);
        list->PathStroke(col, 0, thickness * unit);
    }
    void Dot(float x, float y, float radius) const { list->AddCircleFilled(P(x, y), radius * unit, col, 16); }
    void Triangle(ImVec2 a, ImVec2 b, ImVec2 c) const { list->AddTriangleFilled(a, b, c, col); }
    void ArrowHead(ImVec2 tip, float dirX, float dirY, float size) const {
        float len = std::sqrt(dirX * dirX + dirY * dirY);
        if (len <= 0) return;
        dirX /= len;
        dirY /= len;
        ImVec2 back{tip.x - dirX * size * unit, tip.y - dirY * size * unit};
        ImVec2 side{-dirY * size * 0.8f * unit, dirX * size * 0.8f * unit};
        Triangle(tip, {back.x + side.x, back.y + side.y}, {back.x - side.x, back.y - side.y});
    }
};

using IconDraw = void (*)(const IconPen&);

void DrawMenu(const IconPen& p) {
    for (float y : {-6.f, 0.f, 6.f}) p.Bar(-8, y - 1.4f, 8, y + 1.4f, 1.4f);
}
void DrawClose(const IconPen& p) {
    p.Stroke({p.P(-6.5f, -6.5f), p.P(6.5f, 6.5f)}, 2.8f);
    p.Stroke({p.P(6.5f, -6.5f), p.P(-6.5f, 6.5f)}, 2.8f);
}
void DrawArrowLeft(const IconPen& p) { p.Stroke({p.P(3.5f, -7.5f), p.P(-4, 0), p.P(3.5f, 7.5f)}, 3.2f); }
void DrawArrowRight(const IconPen& p) { p.Stroke({p.P(-3.5f, -7.5f), p.P(4, 0), p.P(-3.5f, 7.5f)}, 3.2f); }
void DrawArrowUp(const IconPen& p) { p.Stroke({p.P(-7.5f, 3.5f), p.P(0, -4), p.P(7.5f, 3.5f)}, 3.2f); }
void DrawArrowDown(const IconPen& p) { p.Stroke({p.P(-7.5f, -3.5f), p.P(0, 4), p.P(7.5f, -3.5f)}, 3.2f); }
void DrawReload(const IconPen& p) {
    const float a0 = -kPi * 0.30f, a1 = kPi * 1.25f;
    p.Arc(0, 0, 7, a0, a1, 2.6f);
    ImVec2 tip = p.P(7 * std::cos(a0), 7 * std::sin(a0));
    p.ArrowHead({tip.x + std::sin(a0) * 2.5f * p.unit, tip.y - std::cos(a0) * 2.5f * p.unit}, std::sin(a0), -std::cos(a0), 4.5f);
}
void DrawExit(const IconPen& p) {
    p.Arc(0, 1, 7.5f, -kPi / 2 + 0.75f, -kPi / 2 + 2 * kPi - 0.75f, 2.6f);
    p.Stroke({p.P(0, -8.5f), p.P(0, 0)}, 2.6f);
}
void DrawMap(const IconPen& p) {
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) p.Dot(i * 6.f, j * 6.f, 2.f);
}
void DrawStar(const IconPen& p) {
    ImVec2 v[10];
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2 + i * kPi / 5;
        float r = (i % 2 == 0) ? 9.5f : 4.2f;
        v[i] = p.P(r * std::cos(a), r * std::sin(a) + 0.8f);
    }
    for (int i = 0; i < 10; ++i) p.Triangle(p.P(0, 0.8f), v[i], v[(i + 1) % 10]);
}
void DrawLock(const IconPen& p) {
    p.list->PathArcTo(p.P(0, -2), 4.6f * p.unit, kPi, 2 * kPi, 16);
    p.list->PathLineTo(p.P(4.6f, 1));
    p.list->PathStroke(p.col, 0, 2.4f * p.unit);
    p.Stroke({p.P(-4.6f, -2), p.P(-4.6f, 1)}, 2.4f);
    p.Bar(-7, 0, 7, 9, 2);
}
void DrawCheck(const IconPen& p) { p.Stroke({p.P(-7, 0.5f), p.P(-2, 5.5f), p.P(7.5f, -5)}, 3.2f); }
void DrawSpeaker(const IconPen& p) {
    p.Bar(-9, -3, -5, 3, 0.5f);
    ImVec2 cone[4] = {p.P(-5, -3), p.P(1, -8), p.P(1, 8), p.P(-5, 3)};
    p.list->AddConvexPolyFilled(cone, 4, p.col);
}
void DrawSoundOn(const IconPen& p) {
    DrawSpeaker(p);
    p.Arc(1, 0, 5, -0.8f, 0.8f, 2);
    p.Arc(1, 0, 9, -0.8f, 0.8f, 2);
}
void DrawSoundOff(const IconPen& p) {
    DrawSpeaker(p);
    p.Stroke({p.P(4.5f, -3.5f), p.P(10.5f, 3.5f)}, 2.2f);
    p.Stroke({p.P(10.5f, -3.5f), p.P(4.5f, 3.5f)}, 2.2f);
}
void DrawNote(const IconPen& p) {
    p.Dot(-3, 6, 3.4f);
    p.Stroke({p.P(0.2f, 6), p.P(0.2f, -8.5f)}, 2.2f);
    p.Stroke({p.P(0.2f, -8.5f), p.P(6.5f, -5.5f), p.P(6.5f, -1.5f)}, 2.4f);
}
void DrawMusicOff(const IconPen& p) {
    DrawNote(p);
    p.Stroke({p.P(-9, -9), p.P(9, 9)}, 2.4f);
}
void DrawFolder(const IconPen& p) {
    p.Bar(-9, -8, -1.5f, -4, 1);
    p.Bar(-9, -5.5f, 9, 7.5f, 2);
}
void DrawFile(const IconPen& p) {
    ImVec2 page[5] = {p.P(-6.5f, -9), p.P(2.5f, -9), p.P(6.5f, -5), p.P(6.5f, 9), p.P(-6.5f, 9)};
    p.list->AddConvexPolyFilled(page, 5, p.col);
}
void DrawPlus(const IconPen& p) {
    p.Bar(-8, -1.5f, 8, 1.5f, 1.5f);
    p.Bar(-1.5f, -8, 1.5f, 8, 1.5f);
}
void DrawMinus(const IconPen& p) { p.Bar(-8, -1.5f, 8, 1.5f, 1.5f); }
void DrawPlay(const IconPen& p) { p.Triangle(p.P(-5, -8), p.P(8, 0), p.P(-5, 8)); }
void DrawUndo(const IconPen& p) {
    p.Arc(1, 1.5f, 6, -kPi / 2, kPi / 2, 2.6f);
    p.Stroke({p.P(1, 7.5f), p.P(-4, 7.5f)}, 2.6f);
    p.Stroke({p.P(1, -4.5f), p.P(-3, -4.5f)}, 2.6f);
    p.ArrowHead(p.P(-8, -4.5f), -1, 0, 5);
}
void DrawRedo(const IconPen& p) {
    p.Arc(-1, 1.5f, 6, kPi / 2, 3 * kPi / 2, 2.6f);
    p.Stroke({p.P(-1, 7.5f), p.P(4, 7.5f)}, 2.6f);
    p.Stroke({p.P(-1, -4.5f), p.P(3, -4.5f)}, 2.6f);
    p.ArrowHead(p.P(8, -4.5f), 1, 0, 5);
}
void DrawSave(const IconPen& p) {
    p.Bar(-8, -8, 8, 8, 1.5f);
    IconPen hole = p;
    hole.col = ToU32({0, 0, 0, 0.35f});
    hole.Bar(-4.5f, -8, 4.5f, -2.5f, 0.5f);
    hole.Bar(-5, 2, 5, 8, 0.5f);
}
void DrawTrash(const IconPen& p) {
    p.Bar(-8, -7, 8, -5, 1);
    p.Bar(-2.5f, -9, 2.5f, -6, 1);
    ImVec2 bin[4] = {p.P(-6.5f, -4), p.P(6.5f, -4), p.P(5, 9), p.P(-5, 9)};
    p.list->AddConvexPolyFilled(bin, 4, p.col);
}
void DrawCamera(const IconPen& p) {
    p.Bar(-9, -5, 9, 8, 2);
    p.Bar(-4, -8, 4, -4, 1);
    IconPen lens = p;
    lens.col = ToU32({0, 0, 0, 0.35f});
    lens.Dot(0, 1.5f, 4);
}
// Colour-blind mode: three shapes, as the board's colour symbols read.
void DrawShapes(const IconPen& p) {
    p.Dot(-4.5f, -4, 4);
    p.Triangle(p.P(4.5f, -8.5f), p.P(9, -0.5f), p.P(0, -0.5f));
    p.Bar(-2.5f, 2, 5.5f, 9, 1);
}
void DrawShapesOff(const IconPen& p) {
    DrawShapes(p);
    p.Stroke({p.P(-9, 9), p.P(9, -9)}, 2.4f);
}

// A light bulb: the hint. Busy: its glass empty with three dots in it;
// off: the empty glass struck through.
void DrawBulbBase(const IconPen& p) {
    p.Bar(-3.6f, 4.6f, 3.6f, 6.6f, 1);
    p.Bar(-2.6f, 7.6f, 2.6f, 9.4f, 0.9f);
}
void DrawBulbGlass(const IconPen& p) {
    p.list->PathArcTo(p.P(0, -2.2f), 6.4f * p.unit, kPi * 0.80f, kPi * 2.20f, 24);
    p.list->PathLineTo(p.P(2.6f, 3.4f));
    p.list->PathLineTo(p.P(-2.6f, 3.4f));
    p.list->PathStroke(p.col, ImDrawFlags_Closed, 2.2f * p.unit);
}
void DrawHint(const IconPen& p) {
    p.Dot(0, -2.2f, 6.6f);
    ImVec2 neck[4] = {p.P(-4.6f, 1.4f), p.P(4.6f, 1.4f), p.P(3, 4.2f), p.P(-3, 4.2f)};
    p.list->AddConvexPolyFilled(neck, 4, p.col);
    DrawBulbBase(p);
}
void DrawHintBusy(const IconPen& p) {
    DrawBulbGlass(p);
    for (float x : {-3.f, 0.f, 3.f}) p.Dot(x, -2.2f, 1.2f);
    DrawBulbBase(p);
}
void DrawHintOff(const IconPen& p) {
    DrawBulbGlass(p);
    DrawBulbBase(p);
    p.Stroke({p.P(-8.5f, -9), p.P(8.5f, 8)}, 2.4f);
}

// A question mark: help.
void DrawHelp(const IconPen& p) {
    p.list->PathArcTo(p.P(0, -3.2f), 4.6f * p.unit, kPi * 1.05f, kPi * 2.45f, 18);
    p.list->PathLineTo(p.P(0, 2.6f));
    p.list->PathStroke(p.col, 0, 2.6f * p.unit);
    p.Dot(0, 7.4f, 1.8f);
}

const std::unordered_map<std::string, IconDraw>& IconTable() {
    static const std::unordered_map<std::string, IconDraw> table = {
        {"Menu", DrawMenu},          {"Menu_Open", DrawClose},      {"Close", DrawClose},
        {"ArrowLeft", DrawArrowLeft}, {"LeftArrow", DrawArrowLeft}, {"ArrowRight", DrawArrowRight},
        {"RightArrow", DrawArrowRight}, {"ArrowUp", DrawArrowUp},   {"ArrowDown", DrawArrowDown},
        {"Reload", DrawReload},      {"Exit", DrawExit},            {"Map", DrawMap},
        {"WorldMap", DrawMap},       {"Star", DrawStar},            {"Trophy", DrawStar},
        {"Platform", DrawStar},      {"Lock", DrawLock},            {"Check", DrawCheck},
        {"Sound_On", DrawSoundOn},   {"Sound_Off", DrawSoundOff},   {"Music_On", DrawNote},
        {"Music_Off", DrawMusicOff}, {"Folder", DrawFolder},        {"File", DrawFile},
        {"Plus", DrawPlus},          {"Minus", DrawMinus},          {"Play", DrawPlay},
        {"Undo", DrawUndo},          {"Redo", DrawRedo},            {"Save", DrawSave},
        {"Trash", DrawTrash},        {"Camera", DrawCamera},
        {"ColorBlind_On", DrawShapes}, {"ColorBlind_Off", DrawShapesOff},
        {"Hint", DrawHint},          {"Hint_Busy", DrawHintBusy},  {"Hint_Off", DrawHintOff},
        {"Question", DrawHelp},
    };
    return table;
}

}  // namespace

void GuiPainter::Fill(Rect r, Color c, float rounding) {
    if (IsEmpty(r) || c.a <= 0) return;
    m_list->AddRectFilled(Min(r), Max(r), ToU32(c), ClampRounding(r, rounding));
}

void GuiPainter::FillTop(Rect r, Color c, float rounding) {
    if (IsEmpty(r) || c.a <= 0) return;
    m_list->AddRectFilled(Min(r), Max(r), ToU32(c), ClampRounding(r, rounding), ImDrawFlags_RoundCornersTop);
}

void GuiPainter::Outline(Rect r, Color c, float rounding, float thickness) {
    if (IsEmpty(r) || c.a <= 0 || thickness <= 0) return;
    m_list->AddRect(Min(r), Max(r), ToU32(c), ClampRounding(r, rounding), 0, thickness);
}

void GuiPainter::Panel(Rect r, Color fill, float rounding) {
    if (IsEmpty(r) || fill.a <= 0) return;
    rounding = ClampRounding(r, rounding);
    const float lift = std::clamp(r.height * 0.06f, 1.f, 4.f);
    Fill({r.x, r.y + lift, r.width, r.height}, {0, 0, 0, 0.22f * fill.a}, rounding);
    Fill(r, fill, rounding);
    m_list->AddRectFilled(Min(r), {r.x + r.width, r.y + r.height * 0.45f}, ToU32({1, 1, 1, 0.13f * fill.a}), rounding,
                          ImDrawFlags_RoundCornersTop);
    Outline(r, {0, 0, 0, 0.20f * fill.a}, rounding, 1);
}

void GuiPainter::Text(Rect r, const std::string& text, const TextLook& look) {
    if (text.empty() || !(look.size > 0) || look.color.a <= 0) return;
    float size = std::min(look.size, kMaxTextPixels);
    ImFont* font = PickFont(size, look.bold);
    const float wrap = look.wordWrap ? std::max(1.f, r.width) : 0;
    std::vector<Line> lines = SplitLines(font, size, text, wrap);
    Vector2 extent = Extent(font, size, lines);
    if (look.shrinkToFit && r.width > 0 && r.height > 0 && (extent.x > r.width || extent.y > r.height)) {
        float factor = std::min(extent.x > 0 ? r.width / extent.x : 1.f, extent.y > 0 ? r.height / extent.y : 1.f);
        size *= std::max(0.4f, factor);
        lines = SplitLines(font, size, text, wrap);
        extent = Extent(font, size, lines);
    }
    float y = r.y;
    if (Row(look.alignment) == 1) y = r.y + (r.height - extent.y) * 0.5f;
    if (Row(look.alignment) == 2) y = r.y + r.height - extent.y;
    const ImU32 ink = ToU32(look.color);
    const ImU32 shade = ToU32({0, 0, 0, 0.45f * look.color.a});
    const float drop = std::max(1.f, std::round(size * 0.07f));
    for (const Line& line : lines) {
        float width = LineWidth(font, size, line);
        float x = r.x;
        if (Column(look.alignment) == 1) x = r.x + (r.width - width) * 0.5f;
        if (Column(look.alignment) == 2) x = r.x + r.width - width;
        ImVec2 pos{std::round(x), std::round(y)};
        if (look.shadow) m_list->AddText(font, size, {pos.x, pos.y + drop}, shade, line.begin, line.end);
        m_list->AddText(font, size, pos, ink, line.begin, line.end);
        y += size;
    }
}

bool GuiPainter::Icon(const std::string& name, Rect r, Color c) {
    auto it = IconTable().find(name);
    if (it == IconTable().end()) return false;
    if (IsEmpty(r) || c.a <= 0) return true;
    const float side = std::min(r.width, r.height);
    IconPen pen{m_list, {r.x + r.width * 0.5f, r.y + r.height * 0.5f}, side / 24.f, ToU32(c)};
    it->second(pen);
    return true;
}

void GuiPainter::Sprite(const std::string& name, Rect r, Color color, float rounding) {
    if (IsEmpty(r) || color.a <= 0) return;
    if (name == "Fill") {
        Fill(r, color, 0);
        return;
    }
    if (name == "Card") {
        // A large panel: the panels' soft shadow and edge, with the sheen kept
        // to a band along the top so the card reads as one surface.
        const float rounded = ClampRounding(r, rounding);
        const float lift = std::clamp(r.height * 0.06f, 1.f, 4.f);
        Fill({r.x, r.y + lift, r.width, r.height}, {0, 0, 0, 0.22f * color.a}, rounded);
        Fill(r, color, rounded);
        m_list->AddRectFilled(Min(r), {r.x + r.width, r.y + std::min(r.height * 0.45f, rounded * 2.2f)},
                              ToU32({1, 1, 1, 0.08f * color.a}), rounded, ImDrawFlags_RoundCornersTop);
        Outline(r, {0, 0, 0, 0.20f * color.a}, rounded, 1);
        return;
    }
    if (name == "Circle") {
        const float radius = std::min(r.width, r.height) * 0.5f;
        ImVec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        m_list->AddCircleFilled({c.x, c.y + 2}, radius, ToU32({0, 0, 0, 0.22f * color.a}), 32);
        m_list->AddCircleFilled(c, radius, ToU32(color), 32);
        return;
    }
    const bool blocked = name == "StageButton_Blocked";
    const bool now = name == "StageButton_Now";
    Color body = blocked ? Color{color.r * 0.45f, color.g * 0.47f, color.b * 0.55f, color.a} : color;
    Panel(r, body, rounding);
    if (now) {
        Outline({r.x - 2.5f, r.y - 2.5f, r.width + 5, r.height + 5}, WithAlpha(Color::White(), 0.95f * color.a), rounding + 2.5f, 3);
        Outline({r.x + 3, r.y + 3, r.width - 6, r.height - 6}, WithAlpha(Color::White(), 0.35f * color.a), rounding - 3, 2);
    }
    const std::string& iconName = blocked ? std::string("Lock") : name;
    const float side = std::min(r.width, r.height) * 0.62f;
    Rect iconRect{r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
    Color ink = ContrastColor(body);
    Icon(iconName, iconRect, WithAlpha(ink, ink.a * color.a * (blocked ? 0.8f : 0.95f)));
}

void GuiPainter::PushClip(Rect r) {
    m_list->PushClipRect(Min(r), {std::max(r.x, r.x + r.width), std::max(r.y, r.y + r.height)}, true);
}

void GuiPainter::PopClip() { m_list->PopClipRect(); }

float GuiPainter::Rounding(Rect r, float cornerRadius, float scale) {
    if (cornerRadius >= 0) return cornerRadius * scale;
    return std::min(18.f * scale, std::min(r.width, r.height) * 0.22f);
}

bool GuiPainter::IsKnownIcon(const std::string& name) { return IconTable().count(name) != 0; }

Vector2 GuiPainter::MeasureText(const std::string& text, float size, bool bold, float wrapWidth) {
    if (text.empty() || !(size > 0)) return {0, 0};
    size = std::min(size, kMaxTextPixels);
    ImFont* font = PickFont(size, bold);
    return Extent(font, size, SplitLines(font, size, text, wrapWidth));
}

Color GuiPainter::ContrastColor(Color background) {
    const float luminance = 0.299f * background.r + 0.587f * background.g + 0.114f * background.b;
    return luminance > 0.62f ? Color{0.17f, 0.20f, 0.27f, 1} : Color::White();
}

}  // namespace platform
