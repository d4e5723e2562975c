#pragma once
// The Dear ImGui side of the GUI facades, shared by GuiContext.cpp, Gui.cpp,
// GuiPainter.cpp and the UI toolkit's sources. Only engine-layer .cpp files
// include this header; game code uses Gui.h and UiToolkit.h.
#include <imgui.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Gui.h"
#include "platform/GuiContext.h"

namespace platform {
namespace gui_internal {

enum class GroupKind { Screen, Area, Window, ScrollView, Row };

// What a layout group measured in a frame, used to share out the room of
// flexible elements in the next one.
struct Measure {
    float fixed = 0;     // sizes of fixed elements and their spacing along the axis
    int flexible = 0;    // flexible spaces and scroll views
};

// One open container of the pass.
struct Group {
    GroupKind kind = GroupKind::Screen;
    Vector2 origin;          // screen position of the group's local (0, 0)
    Rect rect;               // layout room, screen pixels
    Rect clip;               // visible part, screen pixels
    bool horizontal = false;
    bool unbounded = false;  // scroll view content: grows as needed
    float cursor = 0;        // used length along the axis
    float extent = 0;        // largest size across the axis
    bool placedAny = false;
    int key = 0;
    Measure measured;
    bool pushedClip = false;
    bool beganChild = false;   // scroll view: an ImGui child window
    bool beganWindow = false;  // window: an ImGui window
    float startGap = 0;        // row: spacing left before it in its parent
    Vector2* scroll = nullptr;
    ImGuiID scrollId = 0;
    std::optional<Vector2> requestedScroll;
};

// Fonts shared by every context (built once per process).
struct FontSet {
    ImFontAtlas* atlas = nullptr;
    ImFont* regularSmall = nullptr;
    ImFont* regularLarge = nullptr;
    ImFont* boldSmall = nullptr;
    ImFont* boldLarge = nullptr;
};
// Starts rasterising the fonts on a worker (once per process); Fonts()
// waits for them.
void StartBuildingFonts();
const FontSet& Fonts();
ImFont* PickFont(float pixels, bool bold);

// The context whose pass is open on this thread, or null.
GuiContext::Impl* ActiveFrame();
// Reports a GUI call made outside the pass (asserts in debug builds).
void ReportOutsideFrame(const char* what);

ImU32 ToU32(Color c);
Color Multiply(Color a, Color b);
Rect Intersect(Rect a, Rect b);
// Empty for non-finite values; negative sizes become 0.
Rect Sanitize(Rect r);

}  // namespace gui_internal

struct GuiContext::Impl {
    ImGuiContext* imgui = nullptr;  // made on first use, once the fonts are ready
    ImGuiContext* Context();
    bool inFrame = false;
    int width = 1, height = 1;

    // Pointer, top-left pixels.
    Vector2 mouse{-1e9f, -1e9f};
    bool mouseDown[3] = {}, mouseUp[3] = {}, mouseHeld[3] = {};
    int clickCount[3] = {};
    GuiEvent event;

    GuiSkin skin = GuiSkin::Default();
    Color tint = Color::White();
    bool enabled = true;

    std::vector<gui_internal::Group> groups;
    std::unordered_map<int, gui_internal::Measure> measures, nextMeasures;
    std::unordered_map<ImGuiID, Vector2> scrollWritten;
    int nextGroupKey = 0;
    std::unordered_map<std::string, int> idUses;

    std::vector<Rect> solidRects, lastSolidRects;
    ImDrawList* rootDrawList = nullptr;
    bool toolkitLayer = false;

    gui_internal::Group& top() { return groups.back(); }
    // Records a control for IsPointerOverGui, clipped to the current group.
    void AddSolid(Rect screenRect);
    bool PointerOverSolid(Vector2 p, const std::vector<Rect>& rects) const;
    // An ImGui identifier for a control of `kind` at a local position; repeats
    // within a frame get a running number.
    std::string ControlId(char kind, Rect local);
    void OpenGroup(gui_internal::Group group);
    void CloseTopGroup();
};

namespace gui_internal {

struct TextEditLook {
    float fontSize = 16;
    Color background = Color::White();
    Color text = Color::Black();
    float rounding = 6;
};
// The ring round the text field that has keyboard focus.
inline const Color kFocusRing{0.18f, 0.52f, 1.0f, 1};
struct TextEditResult {
    bool changed = false;    // the text was edited this frame
    bool submitted = false;  // Enter was pressed in the field
    bool focused = false;    // the field has keyboard focus
};
// A one-line ImGui text field at a screen rectangle of the current window.
// maxLength < 0: no limit; integerOnly accepts digits and '-'.
TextEditResult EditText(const char* id, Rect screenRect, std::string& text, const TextEditLook& look, int maxLength,
                        bool integerOnly, bool readOnly);

// The toolkit draws under the immediate-mode controls; these switch the
// screen window's drawing to that layer and back. False (with an assert)
// when called outside the pass or with a container still open.
bool BeginToolkitLayer(const char* caller);
void EndToolkitLayer();
}  // namespace gui_internal

}  // namespace platform
