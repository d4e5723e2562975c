#pragma once
// GuiPainter: the shapes, text and generated icons both GUI facades draw
// with, on one Dear ImGui draw list. Engine-layer .cpp files only.
//
// To add an icon: give it a name in GuiPainter.cpp's icon table and draw it
// on the 24-unit grid the other icons use.
#include <string>

#include "platform/GuiInternal.h"

namespace platform {

struct TextLook {
    float size = 16;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wordWrap = false;
    bool shadow = false;
    bool bold = false;
    bool shrinkToFit = false;   // scale the text down until it fits the rectangle
};

class GuiPainter {
public:
    explicit GuiPainter(ImDrawList* list) : m_list(list) {}
    // The draw list of the ImGui window being built.
    static GuiPainter Current() { return GuiPainter(ImGui::GetWindowDrawList()); }
    // Above every window (open drop-down lists).
    static GuiPainter Foreground() { return GuiPainter(ImGui::GetForegroundDrawList()); }

    void Fill(Rect r, Color c, float rounding = 0);
    // Rounds only the two top corners.
    void FillTop(Rect r, Color c, float rounding);
    void Outline(Rect r, Color c, float rounding, float thickness);
    // A raised panel: soft shadow, body, top highlight and a fine rim.
    void Panel(Rect r, Color fill, float rounding);
    void Text(Rect r, const std::string& text, const TextLook& look);
    // False (drawing nothing) for a name that has no icon.
    bool Icon(const std::string& name, Rect r, Color c);
    // A toolkit sprite: a panel in `color` shaped and decorated by its name.
    void Sprite(const std::string& name, Rect r, Color color, float rounding);

    void PushClip(Rect r);
    void PopClip();

    static bool IsKnownIcon(const std::string& name);
    // A widget's corner radius in pixels: `cornerRadius` reference pixels, or
    // (when negative) a soft rounding that suits the rectangle.
    static float Rounding(Rect r, float cornerRadius, float scale);
    static Vector2 MeasureText(const std::string& text, float size, bool bold, float wrapWidth = 0);
    // Dark ink on light colours, white on dark ones.
    static Color ContrastColor(Color background);

private:
    ImDrawList* m_list;
};

}  // namespace platform
