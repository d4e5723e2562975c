#pragma once
// Gui: the immediate-mode GUI that components draw from OnGUI.
//
// Rectangles are in pixels with the origin at the top-left corner of the
// screen (or of the area, window or scroll view they are drawn in). Controls
// with a rectangle are placed exactly there; controls without one flow in the
// current layout group (the screen, an area, a window or a scroll view stacks
// them top to bottom; BeginHorizontal/EndHorizontal lays out a row, where
// FlexibleSpace takes the room left over). Every call is valid only during the
// GUI pass, between GuiContext::BeginFrame and EndFrame; outside it a call
// asserts in debug builds and does nothing (returning false) in release builds.
//
// Depends on platform/Math.h; drawn through Dear ImGui by GuiContext (see
// GuiContext.h), which game code never needs to include.
// To add a control: declare it here, implement it in Gui.cpp on top of the
// helpers there (place, draw, record it for IsPointerOverGui).
#include <functional>
#include <optional>
#include <string>

#include "platform/Math.h"

namespace platform {

// Where text sits inside its rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// What a style paints behind its content.
enum class GuiBackground { None, Box, Button, ListItem, Window };

struct GuiStyle {
    GuiBackground background = GuiBackground::None;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float fontSize = 0;                  // 0: the skin's font size
    bool wordWrap = false;
    std::optional<Color> textColor;      // unset: the skin's text colour
    float fixedWidth = 0;                // layout size; 0 means "fit the content"
    float fixedHeight = 0;

    static GuiStyle Label();     // upper-left, word-wrapped
    static GuiStyle Box();       // panel, text upper-centre
    static GuiStyle Button();    // button panel, text centred
    static GuiStyle ListItem();  // highlighted when hovered or on, text middle-left
};

// Colours and sizes of the immediate-mode controls.
struct GuiSkin {
    float fontSize = 14;
    float rounding = 7;
    Color text{0.95f, 0.96f, 0.98f, 1};
    Color textDisabled{0.62f, 0.65f, 0.70f, 1};
    Color box{0.11f, 0.13f, 0.18f, 0.82f};
    Color button{0.30f, 0.50f, 0.84f, 0.95f};
    Color buttonHover{0.40f, 0.60f, 0.93f, 1};
    Color buttonActive{0.22f, 0.40f, 0.72f, 1};
    Color buttonDisabled{0.32f, 0.35f, 0.40f, 0.85f};
    Color textField{0.96f, 0.97f, 0.99f, 1};
    Color textFieldText{0.14f, 0.16f, 0.21f, 1};
    Color window{0.14f, 0.16f, 0.22f, 0.96f};
    Color windowTitle{0.22f, 0.42f, 0.74f, 1};
    Color listHover{1, 1, 1, 0.10f};
    Color listOn{0.35f, 0.58f, 0.95f, 0.55f};
    Color scrollbar{0.55f, 0.60f, 0.70f, 0.7f};

    static GuiSkin Default();
    // Cool greys for the level editor.
    static GuiSkin Metal();
};

// A generated image for DrawTexture: a rounded panel with an optional outline
// and an optional icon (the icon names of UiSprite, e.g. "Folder", "File").
struct GuiImage {
    Color fill = Color::White();
    Color outline = Color::Clear();
    float outlineWidth = 0;
    float rounding = 0;
    std::string icon;
    Color iconColor = Color::White();
};

enum class GuiEventType { Repaint, MouseDown, MouseUp, Used };

// The pointer event of this frame, as one event per frame: a button that went
// down wins over one that went up; otherwise the frame is a plain repaint.
struct GuiEvent {
    GuiEventType type = GuiEventType::Repaint;
    int button = 0;              // 0 left, 1 right, 2 middle
    int clickCount = 0;          // 1 single, 2 double click ... (down and up)
    Vector2 mousePosition;       // in the current area / window / scroll view
};

class Gui {
public:
    // --- controls at a rectangle ------------------------------------------
    static void Label(Rect rect, const std::string& text);
    static void Label(Rect rect, const std::string& text, const GuiStyle& style);
    // True in the frame the button is released over itself after a press on it.
    static bool Button(Rect rect, const std::string& text);
    static bool Button(Rect rect, const std::string& text, const GuiStyle& style);
    static void Box(Rect rect, const std::string& text);
    static void Box(Rect rect, const std::string& text, const GuiStyle& style);
    // Edits `text` in place; true when it changed this frame. maxLength < 0: no limit.
    static bool TextField(Rect rect, std::string& text, int maxLength = -1);
    // As above; `submitted` tells whether Enter was pressed in the field this frame.
    static bool TextField(Rect rect, std::string& text, int maxLength, bool& submitted);
    // Draws text in a style with its hover and "on" looks, without handling
    // input (lists built on GetLayoutRect + CurrentEvent use it).
    static void DrawStyled(Rect rect, const std::string& text, const GuiStyle& style,
                           bool on = false, const GuiImage* image = nullptr);
    static void DrawTexture(Rect rect, const GuiImage& image);
    static void DrawRect(Rect rect, Color fill, Color outline = Color::Clear(), float outlineWidth = 1);

    // --- containers ----------------------------------------------------------
    static void BeginArea(Rect rect);
    static void EndArea();
    // A clipped view of `viewRect`-sized content scrolled by `scroll`; controls
    // inside use content coordinates. `scroll` is read now and written back by
    // EndScrollView (mouse wheel, scroll bars), so it must outlive the view.
    static void BeginScrollView(Rect rect, Vector2& scroll, Rect viewRect,
                                bool alwaysShowVertical = false, bool alwaysShowHorizontal = false);
    static void EndScrollView();
    // A window on top of the other controls; `content` draws its inside in
    // window coordinates (0, 0 is its top-left corner; layout starts under the
    // title). Returns the window's rectangle.
    static Rect Window(int id, Rect rect, const std::string& title, const std::function<void(int)>& content);

    // --- layout ----------------------------------------------------------------
    static void Label(const std::string& text);
    static void Label(const std::string& text, const GuiStyle& style);
    // width/height 0: fit the text (and fill the width in a column).
    static bool Button(const std::string& text, float width = 0, float height = 0);
    static bool TextField(std::string& text, int maxLength = -1, float width = 0);
    static void Space(float pixels);
    static void FlexibleSpace();
    static void BeginHorizontal();
    static void EndHorizontal();
    // A scroll view that fills the room left in the current column.
    static void BeginScrollView(Vector2& scroll, bool alwaysShowVertical = false, bool alwaysShowHorizontal = false);
    // Reserves the next layout rectangle for `text` in `style` and returns it.
    static Rect GetLayoutRect(const std::string& text, const GuiStyle& style);
    // The size `text` takes in `style` (padding included, on one line), for
    // callers that place controls at rectangles of their own.
    static Vector2 CalcSize(const std::string& text, const GuiStyle& style);

    // --- state -------------------------------------------------------------------
    // Tint of everything drawn after it (like a colour multiplied into each control).
    static void SetColor(Color color);
    static Color GetColor();
    // Disabled controls are drawn greyed and ignore the pointer.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    static void SetSkin(const GuiSkin& skin);
    static GuiSkin GetSkin();
    static void SetFontSize(float pixels);
    static float FontSize();

    static GuiEvent CurrentEvent();
    // Marks this frame's pointer event as handled: later calls see GuiEventType::Used.
    static void UseEvent();
    // True when called during the GUI pass.
    static bool InPass();
};

}  // namespace platform
