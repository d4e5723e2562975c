/*
 * Runs an immediate-mode GUI on top of Dear ImGui: a control is called afresh in each pass, draws
 * itself and reports at once what the user did to it. Gui calls reach the active frame through
 * Frame and give a neutral result when there is none. Labels, buttons and text fields come in two
 * forms, one at a rectangle local to the innermost group and one that asks Place for the next slot
 * in it, and both end in the same helpers. Containers push a Group with an origin, a clip and a
 * layout cursor, so Begin and End calls must pair up and nest. Tint, enabled flag, event and skin
 * are shared through the frame, so they affect the controls called after they change.
 */
#include "platform/Gui.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "platform/GuiInternal.h"
#include "platform/GuiPainter.h"

#include <imgui_stdlib.h>  // after imgui.h, which it builds on

namespace platform {

using namespace gui_internal;
using Impl = GuiContext::Impl;

// --- styles and skins -----------------------------------------------------------

GuiStyle GuiStyle::Label() {
    // Wrapping makes NaturalSize measure against the width on offer, so in a column a long label
    // grows taller, not wider. In a row that width is 0, and only a fixedWidth makes it wrap.
    GuiStyle s;
    s.wordWrap = true;
    return s;
}

GuiStyle GuiStyle::Box() {
    GuiStyle s;
    s.background = GuiBackground::Box;
    s.alignment = TextAnchor::UpperCenter;
    return s;
}

GuiStyle GuiStyle::Button() {
    GuiStyle s;
    s.background = GuiBackground::Button;
    s.alignment = TextAnchor::MiddleCenter;
    return s;
}

// An entry that is neither on nor hovered gets no background at all; DrawBackground paints this
// kind only in those two states.
GuiStyle GuiStyle::ListItem() {
    GuiStyle s;
    s.background = GuiBackground::ListItem;
    s.alignment = TextAnchor::MiddleLeft;
    return s;
}

GuiSkin GuiSkin::Default() { return GuiSkin{}; }

GuiSkin GuiSkin::Metal() {
    // Starts from the default skin, so what is not set below, such as the font size and the text
    // field colours, keeps its default.
    GuiSkin s;
    s.rounding = 4;
    s.text = {0.93f, 0.94f, 0.95f, 1};
    s.textDisabled = {0.56f, 0.58f, 0.61f, 1};
    s.box = {0.19f, 0.20f, 0.22f, 0.92f};
    s.button = {0.40f, 0.43f, 0.48f, 1};
    s.buttonHover = {0.49f, 0.53f, 0.59f, 1};
    s.buttonActive = {0.31f, 0.34f, 0.38f, 1};
    s.buttonDisabled = {0.30f, 0.31f, 0.33f, 0.9f};
    s.window = {0.23f, 0.24f, 0.27f, 0.97f};
    s.windowTitle = {0.33f, 0.36f, 0.41f, 1};
    // Nearly transparent because DrawBackground lays it over listOn when a chosen entry is also
    // hovered.
    s.listHover = {1, 1, 1, 0.08f};
    s.listOn = {0.38f, 0.54f, 0.76f, 0.6f};
    return s;
}

// --- helpers ------------------------------------------------------------------------

namespace {

// Gap between neighbours in a layout group. The first element gets none, which is what placedAny
// keeps track of.
constexpr float kSpacing = 4;
constexpr float kTitleHeight = 30;
constexpr float kWindowPadding = 8;
// Counts only in a row; in a column a field without a given width fills the group.
constexpr float kDefaultFieldWidth = 160;

// Inset on one side, so a box loses twice this in each direction.
struct Padding {
    float x, y;
};

// NaturalSize adds this padding and DrawContent takes it off again. Both must get it from here, or
// text would be measured for one box and drawn in another.
Padding PaddingOf(GuiBackground b) {
    switch (b) {
        case GuiBackground::None: return {2, 2};
        case GuiBackground::Box: return {8, 6};
        case GuiBackground::Button: return {10, 5};
        case GuiBackground::ListItem: return {6, 3};
        case GuiBackground::Window: return {8, 6};
    }
    return {2, 2};
}

// Null means no pass is running and the misuse has been reported under the caller's name; callers
// must return before touching the frame.
Impl* Frame(const char* what) {
    Impl* f = ActiveFrame();
    if (!f) ReportOutsideFrame(what);
    return f;
}

// Shifts by the group's origin and leaves the size to Sanitize: with an origin of {100, 50}, a
// local {10, 5, 80, 20} goes in as {110, 55, 80, 20}.
Rect ToScreen(const Group& g, Rect local) {
    return Sanitize({local.x + g.origin.x, local.y + g.origin.y, local.width, local.height});
}

// Undoes the shift of ToScreen. Layout controls need it because Place answers in screen
// coordinates, while control ids and callers work with local ones.
Rect ToLocal(const Group& g, Rect screen) {
    return {screen.x - g.origin.x, screen.y - g.origin.y, screen.width, screen.height};
}

// Also rejects NaN sizes, since a comparison with NaN is false. ImGui's InvisibleButton asserts on
// a zero size, so ButtonAt relies on this test.
bool Usable(Rect r) { return r.width >= 1 && r.height >= 1; }

float FontSizeOf(const Impl& f, const GuiStyle& s) { return s.fontSize > 0 ? s.fontSize : f.skin.fontSize; }

// Being disabled beats the style's own colour, and the tint is multiplied in last, so it reaches
// disabled text too.
Color TextColorOf(const Impl& f, const GuiStyle& s) {
    Color c = !f.enabled ? f.skin.textDisabled : (s.textColor ? *s.textColor : f.skin.text);
    return Multiply(c, f.tint);
}

// Registers the element's extent with ImGui, so scroll views know their content.
void Reserve(Rect r) {
    if (!Usable(r)) return;
    // Dummy takes its place from the cursor, so the cursor has to be set first.
    ImGui::SetCursorScreenPos({r.x, r.y});
    ImGui::Dummy({r.width, r.height});
}

// The clip test keeps a part that is scrolled or clipped away from counting as hovered, and the
// ImGui test does the same for an element under another window. The flag lets hovering go on while
// some item is held. It reads the innermost group, so call it before that group is closed.
bool PointerIn(const Impl& f, Rect screen) {
    return Intersect(screen, f.groups.back().clip).Contains(f.mouse) &&
           ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
}

void DrawImage(Rect r, const GuiImage& image, Color tint) {
    GuiPainter p = GuiPainter::Current();
    p.Fill(r, Multiply(image.fill, tint), image.rounding);
    p.Outline(r, Multiply(image.outline, tint), image.rounding, image.outlineWidth);
    if (!image.icon.empty()) {
        // The icon is a centred square as wide as the shorter side: in a 100 by 40 rectangle it is
        // 40 wide and starts 30 from the left.
        float side = std::min(r.width, r.height);
        p.Icon(image.icon, {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side},
               Multiply(image.iconColor, tint));
    }
}

void DrawBackground(const Impl& f, Rect r, GuiBackground background, bool hovered, bool held, bool on) {
    GuiPainter p = GuiPainter::Current();
    const GuiSkin& s = f.skin;
    switch (background) {
        case GuiBackground::None: break;
        case GuiBackground::Box: p.Panel(r, Multiply(s.box, f.tint), s.rounding); break;
        case GuiBackground::Window: p.Panel(r, Multiply(s.window, f.tint), s.rounding); break;
        case GuiBackground::Button: {
            // The first match wins: disabled, then held or on, then hovered. A pressed button
            // therefore keeps its active colour although the pointer is over it.
            Color c = !f.enabled ? s.buttonDisabled : (held || on) ? s.buttonActive : hovered ? s.buttonHover : s.button;
            p.Panel(r, Multiply(c, f.tint), s.rounding);
            break;
        }
        case GuiBackground::ListItem:
            // The two fills can both apply, and the order matters: the hover colour goes on top of
            // the chosen one.
            if (on) p.Fill(r, Multiply(s.listOn, f.tint), s.rounding * 0.6f);
            if (hovered && f.enabled) p.Fill(r, Multiply(s.listHover, f.tint), s.rounding * 0.6f);
            break;
    }
}

// Sink moves the content down by that many pixels while the box stays put; ButtonAt uses it to
// make a held button look pressed.
void DrawContent(const Impl& f, Rect r, const std::string& text, const GuiStyle& style, const GuiImage* image, float sink) {
    const Padding pad = PaddingOf(style.background);
    // The lower bound of 0 keeps the inner size from going negative when the box is smaller than
    // its padding.
    Rect inner{r.x + pad.x, r.y + pad.y + sink, std::max(0.f, r.width - 2 * pad.x), std::max(0.f, r.height - 2 * pad.y)};
    const float size = FontSizeOf(f, style);
    GuiPainter p = GuiPainter::Current();
    // Without a background there is no box to stay inside, so such text is not clipped to its
    // rectangle. The pop at the end must test the same flag.
    const bool clip = style.background != GuiBackground::None;
    if (clip) p.PushClip(r);
    if (image) {
        // The image follows the font: at size 16 it is 20 wide if the height allows, and the text
        // then starts 26 further right and has 26 less room.
        float side = std::min(inner.height, size * 1.25f);
        DrawImage({inner.x, inner.y + (inner.height - side) * 0.5f, side, side}, *image, f.tint);
        inner.x += side + 6;
        inner.width = std::max(0.f, inner.width - side - 6);
    }
    TextLook look;
    look.size = size;
    look.color = TextColorOf(f, style);
    look.alignment = style.alignment;
    look.wordWrap = style.wordWrap;
    // Buttons and bare labels sit on busy backgrounds (the board); a soft shadow keeps them readable.
    look.shadow = style.background == GuiBackground::Button || style.background == GuiBackground::None;
    GuiPainter::Current().Text(inner, text, look);
    if (clip) p.PopClip();
}

// Natural size of text in a style; an empty text still takes one line.
Vector2 NaturalSize(const Impl& f, const std::string& text, const GuiStyle& style, float availableWidth) {
    const Padding pad = PaddingOf(style.background);
    const float size = FontSizeOf(f, style);
    float wrap = 0;
    // The wrap width is the box less its padding on both sides: 200 with a padding of 2 gives 196.
    // A fixed width beats the available one. The minimum of 1 keeps a very narrow box from ending
    // at 0, the value used here for text that does not wrap.
    if (style.wordWrap) {
        float width = style.fixedWidth > 0 ? style.fixedWidth : availableWidth;
        if (width > 0) wrap = std::max(1.f, width - 2 * pad.x);
    }
    Vector2 t = GuiPainter::MeasureText(text, size, false, wrap);
    if (text.empty()) t.y = size;
    return {t.x + 2 * pad.x, t.y + 2 * pad.y};
}

// Places an element in the innermost layout group and returns its screen rectangle.
Rect Place(Impl& f, Vector2 natural, float fixedWidth, float fixedHeight, bool fillWidth) {
    // The cursor is the distance already used along the group. In a column that starts at y 100, a
    // first element 20 high lands at 100 and moves the cursor to 20; a second one 30 high lands at
    // 124, after the gap of 4, and moves it to 54.
    Group& g = f.top();
    float w = fixedWidth > 0 ? fixedWidth : natural.x;
    float h = fixedHeight > 0 ? fixedHeight : natural.y;
    const float gap = g.placedAny ? kSpacing : 0;
    Rect r;
    if (g.horizontal) {
        r = {g.rect.x + g.cursor + gap, g.rect.y, w, h};
        g.cursor += gap + w;
        // Kept beside the cursor because the cursor also takes in flexible room, which must not
        // count as fixed when FlexibleShare divides what is left. The extent is the largest size
        // across the group; EndHorizontal reads it as the height of a row.
        g.measured.fixed += gap + w;
        g.extent = std::max(g.extent, h);
    } else {
        // Filling happens only in a column: in a row the first such element would take the whole
        // width from its neighbours.
        if (fillWidth && fixedWidth <= 0) w = g.rect.width;
        r = {g.rect.x, g.rect.y + g.cursor + gap, w, h};
        g.cursor += gap + h;
        g.measured.fixed += gap + h;
        g.extent = std::max(g.extent, w);
    }
    g.placedAny = true;
    return Sanitize(r);
}

// Room for one flexible element: what the fixed elements left last frame,
// shared by the flexible ones (or, in a group's first frame, all the room left).
float FlexibleShare(Impl& f) {
    Group& g = f.top();
    // Counted before any return, so the measure holds the full number of flexible elements,
    // including those that get no room.
    g.measured.flexible++;
    // An unbounded group has no length to share out, so its flexible elements collapse to nothing.
    if (g.unbounded) return 0;
    const float length = g.horizontal ? g.rect.width : g.rect.height;
    auto it = f.measures.find(g.key);
    // With a length of 300, a fixed total of 180 and two flexible elements, each gets 60. If the
    // fixed ones already overflow, the share is 0.
    if (it != f.measures.end() && it->second.flexible > 0)
        return std::max(0.f, length - it->second.fixed) / static_cast<float>(it->second.flexible);
    // Both callers add the share to the cursor, so in this first frame the first flexible element
    // takes the rest and a later one finds little or nothing.
    return std::max(0.f, length - g.cursor);
}

void LabelAt(Impl& f, Rect r, const std::string& text, const GuiStyle& style) {
    Reserve(r);
    DrawBackground(f, r, style.background, false, false, false);
    DrawContent(f, r, text, style, nullptr, 0);
    if (style.background != GuiBackground::None) f.AddSolid(r);
}

// The screen rectangle places the button, and the local one names it. ImGui matches press and
// release by id, and the local rectangle stays the same when the group's origin moves, as it does
// while scrolling.
bool ButtonAt(Impl& f, Rect r, Rect local, const std::string& text, const GuiStyle& style) {
    if (!Usable(r)) return false;
    const std::string id = f.ControlId('b', local);
    ImGui::SetCursorScreenPos({r.x, r.y});
    if (!f.enabled) ImGui::BeginDisabled();
    const bool clicked = ImGui::InvisibleButton(id.c_str(), {r.width, r.height});
    // These queries speak of the last item submitted, so they must stay directly behind the
    // button.
    const bool hovered = ImGui::IsItemHovered();
    const bool held = ImGui::IsItemActive();
    // The press is taken here, so code later in the pass that reads the current event does not act
    // on it as well.
    if (ImGui::IsItemActivated() && f.event.type == GuiEventType::MouseDown) f.event.type = GuiEventType::Used;
    if (!f.enabled) ImGui::EndDisabled();
    // Dragging off a held button drops the pressed look, which matches ImGui: letting go outside
    // it is not a click.
    DrawBackground(f, r, style.background, hovered, held && hovered, false);
    DrawContent(f, r, text, style, nullptr, held && hovered ? 1.5f : 0);
    f.AddSolid(r);
    return clicked && f.enabled;
}

bool TextFieldAt(Impl& f, Rect r, Rect local, std::string& text, int maxLength, bool* submitted = nullptr) {
    // Cleared before the first return, so a field too small to show does not leave an old value
    // with the caller.
    if (submitted) *submitted = false;
    if (!Usable(r)) return false;
    const std::string id = f.ControlId('t', local);
    TextEditLook look;
    look.fontSize = f.skin.fontSize;
    look.background = Multiply(f.skin.textField, f.tint);
    look.text = Multiply(f.enabled ? f.skin.textFieldText : f.skin.textDisabled, f.tint);
    look.rounding = f.skin.rounding * 0.8f;
    if (!f.enabled) ImGui::BeginDisabled();
    // The result reports edits, not Enter: the return value is true when the text changed, and
    // Enter comes back only through submitted.
    TextEditResult result = EditText(id.c_str(), r, text, look, maxLength, false, !f.enabled);
    if (!f.enabled) ImGui::EndDisabled();
    f.AddSolid(r);
    if (submitted) *submitted = result.submitted;
    return result.changed;
}

// Number of bytes taken by the first `characters` UTF-8 characters of `s`.
int ByteLengthOfCharacters(const char* s, int length, int characters) {
    // Counts the bytes that start a character; those of the form 10xxxxxx continue one. For "aéb",
    // stored as 61 C3 A9 62, and a limit of 2, it counts at 61 and C3, skips A9 and returns 3 at
    // 62, so é is not cut in half. A shorter text returns its full length.
    int count = 0;
    for (int i = 0; i < length; ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == characters) return i;
            ++count;
        }
    }
    return length;
}

// Handed to EditCallback as user data. It can live on EditText's stack because InputText runs the
// callback only during the call. A negative maxLength means no limit.
struct EditLimits {
    int maxLength;
    bool integerOnly;
};

int EditCallback(ImGuiInputTextCallbackData* data) {
    const auto* limits = static_cast<const EditLimits*>(data->UserData);
    // Returning 1 makes ImGui drop the character. The filter sees one character at a time, so the
    // order of digits and minus signs is left to whoever parses the text.
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter) {
        ImWchar c = data->EventChar;
        return (limits->integerOnly && !((c >= '0' && c <= '9') || c == '-')) ? 1 : 0;
    }
    // Trimming after the edit covers pasted text as well as typing. The end is what goes: with a
    // limit of 5, typing x in front of "hello" leaves "xhell". DeleteChars keeps ImGui's own
    // cursor and length in step.
    if (data->EventFlag == ImGuiInputTextFlags_CallbackEdit && limits->maxLength >= 0) {
        int keep = ByteLengthOfCharacters(data->Buf, data->BufTextLen, limits->maxLength);
        if (keep < data->BufTextLen) data->DeleteChars(keep, data->BufTextLen - keep);
    }
    return 0;
}

// A null viewRect means the content is laid out and its height is not known ahead; otherwise the
// content has the given size and its own coordinates.
void OpenScrollView(Impl& f, Rect r, Vector2& scroll, const Rect* viewRect, bool alwaysVertical, bool alwaysHorizontal) {
    Group& parent = f.top();
    Group g;
    g.kind = GroupKind::ScrollView;
    g.origin = parent.origin;
    if (!Usable(r)) {
        // Keeps Begin/End balanced without an ImGui child window.
        f.OpenGroup(g);
        return;
    }
    const std::string id = f.ControlId('s', ToLocal(parent, r));
    const ImGuiID imguiId = ImGui::GetID(id.c_str());
    Vector2 wanted{std::isfinite(scroll.x) ? std::max(0.f, scroll.x) : 0.f, std::isfinite(scroll.y) ? std::max(0.f, scroll.y) : 0.f};
    auto written = f.scrollWritten.find(imguiId);
    // Tells a scroll position set by the caller from the one last recorded for this view. If {0,
    // 40} was recorded and comes back unchanged, ImGui keeps its own position, so wheel and
    // scrollbar moves survive; if {0, 0} comes instead, the view jumps to the top. With nothing
    // recorded, only a position other than zero counts.
    const bool callerMoved = written == f.scrollWritten.end() ? (wanted.x != 0 || wanted.y != 0) : !(wanted == written->second);

    GuiPainter::Current().Fill(r, Multiply({0, 0, 0, 0.18f}, f.tint), f.skin.rounding * 0.6f);
    f.AddSolid(r);

    ImGui::SetCursorScreenPos({r.x, r.y});
    // Applies to the next window begun, so it has to come before BeginChild.
    if (viewRect) ImGui::SetNextWindowContentSize({std::max(0.f, viewRect->width), std::max(0.f, viewRect->height)});
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;
    if (alwaysVertical) flags |= ImGuiWindowFlags_AlwaysVerticalScrollbar;
    if (alwaysHorizontal) flags |= ImGuiWindowFlags_AlwaysHorizontalScrollbar;
    // ImGui windows do not scroll sideways unless this flag allows it.
    if (alwaysHorizontal || (viewRect && viewRect->width > r.width)) flags |= ImGuiWindowFlags_HorizontalScrollbar;
    ImGui::BeginChild(imguiId, {r.width, r.height}, false, flags);
    g.beganChild = true;
    // The group keeps the address of the caller's variable, which must therefore outlive the open
    // scroll view.
    g.scroll = &scroll;
    g.scrollId = imguiId;
    // SetScrollX and SetScrollY act on the current window, so they can only follow BeginChild.
    if (callerMoved) {
        ImGui::SetScrollX(wanted.x);
        ImGui::SetScrollY(wanted.y);
        g.requestedScroll = wanted;
    }
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const Vector2 viewOrigin = viewRect ? Vector2{viewRect->x, viewRect->y} : Vector2{};
    // Takes off the corner of the view rectangle so that this corner meets the start of the
    // content: with a view x of 50 and a start of 200 the origin is 150, and a control at local 50
    // lands on 200.
    g.origin = {start.x - viewOrigin.x, start.y - viewOrigin.y};
    if (viewRect) {
        g.rect = {start.x, start.y, viewRect->width, viewRect->height};
    } else {
        // The width is what the child has left for content. The height of 0 is no limit: unbounded
        // tells FlexibleShare not to divide it.
        g.rect = {start.x, start.y, ImGui::GetContentRegionAvail().x, 0};
        g.unbounded = true;
    }
    // Cut by the parent's clip too, so a nested view does not react where the outer one hides it.
    g.clip = Intersect(r, parent.clip);
    f.OpenGroup(g);
}

// Closes the innermost group only if it is of the expected kind, and never the bottom one. On a
// mismatch the stack stays as it is: the message is printed, and the assert stops builds that keep
// asserts.
bool CloseGroupOfKind(Impl& f, GroupKind kind, const char* what, const char* opener) {
    if (f.groups.size() <= 1 || f.top().kind != kind) {
        std::fprintf(stderr, "%s without a matching %s: pair every %s with one %s\n", what, opener, opener, what);
        assert(!"GUI container closed without being opened");
        return false;
    }
    f.CloseTopGroup();
    return true;
}

}  // namespace

// --- the shared text field ---------------------------------------------------------------

namespace gui_internal {

TextEditResult EditText(const char* id, Rect r, std::string& text, const TextEditLook& look, int maxLength,
                        bool integerOnly, bool readOnly) {
    TextEditResult result;
    if (!Usable(r)) return result;
    // A size that is zero, negative or not finite becomes 16; others are held between 4 and 400,
    // so the division below gets a usable number.
    const float size = std::isfinite(look.fontSize) && look.fontSize > 0 ? std::clamp(look.fontSize, 4.f, 400.f) : 16.f;
    ImFont* font = PickFont(size, false);
    ImGui::SetCursorScreenPos({r.x, r.y});
    ImGui::PushFont(font);
    // Scales the picked font to the wanted size: a font of 32 shown at 16 gets 0.5.
    ImGui::SetWindowFontScale(size / font->FontSize);
    // Centres the line and makes ImGui's frame as high as the rectangle: at height 30 and size 16
    // the padding is 7 above and below.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {6, std::max(0.f, (r.height - size) * 0.5f)});
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, look.rounding);
    const ImU32 bg = ToU32(look.background);
    const ImU32 bgHover = ToU32(Color::Lerp(look.background, Color::White(), 0.3f));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, bg);
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, bgHover);
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, bgHover);
    ImGui::PushStyleColor(ImGuiCol_Text, ToU32(look.text));
    ImGui::SetNextItemWidth(r.width);
    EditLimits limits{maxLength, integerOnly};
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackEdit |
                                ImGuiInputTextFlags_CallbackCharFilter;
    if (readOnly) flags |= ImGuiInputTextFlags_ReadOnly;
    result.submitted = ImGui::InputText(id, &text, flags, EditCallback, &limits);
    // EnterReturnsTrue makes InputText return true for Enter alone, so changes have to be asked
    // for separately, before another item is submitted.
    result.changed = ImGui::IsItemEdited();
    result.focused = ImGui::IsItemActive();
    if (result.focused && !readOnly) {
        // A ring round the field that takes the keys, so the author sees where typing goes.
        ImGui::GetWindowDrawList()->AddRect({r.x, r.y}, {r.x + r.width, r.y + r.height}, ToU32(kFocusRing),
                                            look.rounding, 0, 2.5f);
    }
    // The counts must match the four colours and two variables pushed above, or the styles would
    // leak into later controls.
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar(2);
    // The scale belongs to the ImGui window and is not on a stack, so it is put back by hand;
    // otherwise later text in this window would be scaled too.
    ImGui::SetWindowFontScale(1);
    ImGui::PopFont();
    return result;
}

}  // namespace gui_internal

// --- controls at a rectangle ----------------------------------------------------------------

void Gui::Label(Rect rect, const std::string& text) { Label(rect, text, GuiStyle::Label()); }

void Gui::Label(Rect rect, const std::string& text, const GuiStyle& style) {
    Impl* f = Frame("Gui::Label");
    if (!f) return;
    LabelAt(*f, ToScreen(f->top(), rect), text, style);
}

bool Gui::Button(Rect rect, const std::string& text) { return Button(rect, text, GuiStyle::Button()); }

bool Gui::Button(Rect rect, const std::string& text, const GuiStyle& style) {
    Impl* f = Frame("Gui::Button");
    if (!f) return false;
    return ButtonAt(*f, ToScreen(f->top(), rect), rect, text, style);
}

void Gui::Box(Rect rect, const std::string& text) { Box(rect, text, GuiStyle::Box()); }

void Gui::Box(Rect rect, const std::string& text, const GuiStyle& style) {
    Impl* f = Frame("Gui::Box");
    if (!f) return;
    GuiStyle boxed = style;
    // A style without a background still gets a panel here, and with it LabelAt also records the
    // rectangle as solid.
    if (boxed.background == GuiBackground::None) boxed.background = GuiBackground::Box;
    Rect r = ToScreen(f->top(), rect);
    LabelAt(*f, r, text, boxed);
}

bool Gui::TextField(Rect rect, std::string& text, int maxLength) {
    Impl* f = Frame("Gui::TextField");
    if (!f) return false;
    return TextFieldAt(*f, ToScreen(f->top(), rect), rect, text, maxLength);
}

bool Gui::TextField(Rect rect, std::string& text, int maxLength, bool& submitted) {
    // Cleared here as well, because without a frame the call returns before TextFieldAt can do it.
    submitted = false;
    Impl* f = Frame("Gui::TextField");
    if (!f) return false;
    return TextFieldAt(*f, ToScreen(f->top(), rect), rect, text, maxLength, &submitted);
}

// Only paints: it takes no clicks, submits no button and records nothing as solid. Hovering is
// worked out by PointerIn, and whether the element is on is up to the caller.
void Gui::DrawStyled(Rect rect, const std::string& text, const GuiStyle& style, bool on, const GuiImage* image) {
    Impl* f = Frame("Gui::DrawStyled");
    if (!f) return;
    Rect r = ToScreen(f->top(), rect);
    Reserve(r);
    DrawBackground(*f, r, style.background, PointerIn(*f, r), false, on);
    DrawContent(*f, r, text, style, image, 0);
}

void Gui::DrawTexture(Rect rect, const GuiImage& image) {
    Impl* f = Frame("Gui::DrawTexture");
    if (!f) return;
    Rect r = ToScreen(f->top(), rect);
    Reserve(r);
    DrawImage(r, image, f->tint);
}

void Gui::DrawRect(Rect rect, Color fill, Color outline, float outlineWidth) {
    Impl* f = Frame("Gui::DrawRect");
    if (!f) return;
    Rect r = ToScreen(f->top(), rect);
    Reserve(r);
    GuiPainter p = GuiPainter::Current();
    // The fill goes first so that it does not cover the inner half of the outline.
    p.Fill(r, Multiply(fill, f->tint));
    p.Outline(r, Multiply(outline, f->tint), 0, outlineWidth);
}

// --- containers ----------------------------------------------------------------------------------

void Gui::BeginArea(Rect rect) {
    Impl* f = Frame("Gui::BeginArea");
    if (!f) return;
    Group& parent = f->top();
    Group g;
    g.kind = GroupKind::Area;
    g.rect = ToScreen(parent, rect);
    // Inside the area, local {0, 0} is its top left corner, both for controls at a rectangle and
    // for the mouse position in CurrentEvent.
    g.origin = {g.rect.x, g.rect.y};
    g.clip = Intersect(g.rect, parent.clip);
    // Pushed on ImGui's clip stack, so the group has to remember it until it is closed.
    ImGui::PushClipRect({g.clip.x, g.clip.y}, {g.clip.xMax(), g.clip.yMax()}, true);
    g.pushedClip = true;
    f->OpenGroup(g);
}

void Gui::EndArea() {
    Impl* f = Frame("Gui::EndArea");
    if (!f) return;
    CloseGroupOfKind(*f, GroupKind::Area, "Gui::EndArea", "Gui::BeginArea");
}

void Gui::BeginScrollView(Rect rect, Vector2& scroll, Rect viewRect, bool alwaysShowVertical, bool alwaysShowHorizontal) {
    Impl* f = Frame("Gui::BeginScrollView");
    if (!f) return;
    Rect view = Sanitize(viewRect);
    OpenScrollView(*f, ToScreen(f->top(), rect), scroll, &view, alwaysShowVertical, alwaysShowHorizontal);
}

void Gui::BeginScrollView(Vector2& scroll, bool alwaysShowVertical, bool alwaysShowHorizontal) {
    Impl* f = Frame("Gui::BeginScrollView");
    if (!f) return;
    Group& parent = f->top();
    const float gap = parent.placedAny ? kSpacing : 0;
    // The gap counts as fixed, but the share below does not: FlexibleShare has already counted the
    // view as flexible. In a column 400 high with 96 used, the gap makes it 100, and a lone view
    // gets 300.
    parent.cursor += gap;
    parent.measured.fixed += gap;
    float share = FlexibleShare(*f);
    if (parent.unbounded) share = 200;  // a scroll view inside another has no room to fill
    Rect r;
    if (parent.horizontal) {
        // The share runs along the group, and the view takes the group's full size across it.
        r = {parent.rect.x + parent.cursor, parent.rect.y, share, parent.rect.height};
    } else {
        r = {parent.rect.x, parent.rect.y + parent.cursor, parent.rect.width, share};
    }
    parent.cursor += share;
    parent.placedAny = true;
    OpenScrollView(*f, Sanitize(r), scroll, nullptr, alwaysShowVertical, alwaysShowHorizontal);
}

void Gui::EndScrollView() {
    Impl* f = Frame("Gui::EndScrollView");
    if (!f) return;
    CloseGroupOfKind(*f, GroupKind::ScrollView, "Gui::EndScrollView", "Gui::BeginScrollView");
}

Rect Gui::Window(int id, Rect rect, const std::string& title, const std::function<void(int)>& content) {
    Impl* f = Frame("Gui::Window");
    if (!f) return rect;
    // Taken as screen coordinates: unlike the other controls, a window does not add the origin of
    // the group it is called from.
    Rect r = Sanitize(rect);
    if (!Usable(r)) return rect;
    char name[64];
    // After ### ImGui builds the id from that part alone, so the number is what identifies a
    // window, and its title may change freely.
    std::snprintf(name, sizeof name, "###bloomlight_window_%d", id);
    // Position and size are set in every pass, before Begin, so the caller's rectangle rules and
    // not one ImGui remembers.
    ImGui::SetNextWindowPos({r.x, r.y});
    ImGui::SetNextWindowSize({r.width, r.height});
    ImGui::Begin(name, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoNav);
    f->AddSolid(r);

    GuiPainter p = GuiPainter::Current();
    const GuiSkin& s = f->skin;
    p.Panel(r, Multiply(s.window, f->tint), s.rounding);
    p.FillTop({r.x, r.y, r.width, std::min(kTitleHeight, r.height)}, Multiply(s.windowTitle, f->tint), s.rounding);
    TextLook look;
    look.size = s.fontSize;
    look.color = Multiply(s.text, f->tint);
    look.bold = true;
    look.shadow = true;
    p.Text({r.x + kWindowPadding, r.y, std::max(0.f, r.width - 2 * kWindowPadding), std::min(kTitleHeight, r.height)}, title,
           look);

    Group g;
    g.kind = GroupKind::Window;
    g.beganWindow = true;
    // Controls at a rectangle count from the window's corner, title bar included, while layout
    // starts below it: a 300 by 200 window at {0, 0} gets the layout rectangle {8, 38, 284, 154}.
    g.origin = {r.x, r.y};
    g.rect = Sanitize({r.x + kWindowPadding, r.y + kTitleHeight + kWindowPadding, r.width - 2 * kWindowPadding,
                       r.height - kTitleHeight - 2 * kWindowPadding});
    g.clip = r;
    f->OpenGroup(g);
    // Taken with the window's own group already open, so anything deeper afterwards was left open
    // by the content.
    const size_t depth = f->groups.size();
    // Calling an empty std::function would throw, so a window without content just shows its
    // frame.
    if (content) content(id);
    if (f->groups.size() > depth) {
        std::fprintf(stderr, "Gui::Window %d: an area, scroll view or row was left open inside it: close it\n", id);
        assert(!"GUI container left open inside a window");
    }
    while (f->groups.size() > depth) f->CloseTopGroup();
    // Both tests guard the caller's groups: if the stack is not as deep as expected or another
    // kind is on top, nothing is closed.
    if (f->groups.size() == depth && f->top().kind == GroupKind::Window) f->CloseTopGroup();
    return rect;
}

// --- layout ----------------------------------------------------------------------------------------

void Gui::Label(const std::string& text) { Label(text, GuiStyle::Label()); }

void Gui::Label(const std::string& text, const GuiStyle& style) {
    Impl* f = Frame("Gui::Label");
    if (!f) return;
    const Group& g = f->top();
    Vector2 natural = NaturalSize(*f, text, style, g.horizontal ? 0 : g.rect.width);
    LabelAt(*f, Place(*f, natural, style.fixedWidth, style.fixedHeight, true), text, style);
}

bool Gui::Button(const std::string& text, float width, float height) {
    Impl* f = Frame("Gui::Button");
    if (!f) return false;
    GuiStyle style = GuiStyle::Button();
    Vector2 natural = NaturalSize(*f, text, style, 0);
    // Keeps a button comfortable to hit: at font size 16 it is at least 30 high, unless a height
    // is given.
    natural.y = std::max(natural.y, f->skin.fontSize + 14);
    Rect r = Place(*f, natural, width, height, true);
    return ButtonAt(*f, r, ToLocal(f->top(), r), text, style);
}

bool Gui::TextField(std::string& text, int maxLength, float width) {
    Impl* f = Frame("Gui::TextField");
    if (!f) return false;
    Vector2 natural{kDefaultFieldWidth, f->skin.fontSize + 12};
    Rect r = Place(*f, natural, width, 0, true);
    return TextFieldAt(*f, r, ToLocal(f->top(), r), text, maxLength);
}

void Gui::Space(float pixels) {
    Impl* f = Frame("Gui::Space");
    // A NaN or infinite step would spoil the cursor for everything placed after it in the group.
    if (!f || !std::isfinite(pixels)) return;
    Group& g = f->top();
    // Leaves placedAny alone, so the usual gap still follows: 10 pixels between two elements put
    // them 14 apart.
    g.cursor += pixels;
    g.measured.fixed += pixels;
}

void Gui::FlexibleSpace() {
    Impl* f = Frame("Gui::FlexibleSpace");
    if (!f) return;
    // Only the cursor moves. If the share were added to the fixed total as well, the next frame
    // would find less room left to divide.
    f->top().cursor += FlexibleShare(*f);
}

void Gui::BeginHorizontal() {
    Impl* f = Frame("Gui::BeginHorizontal");
    if (!f) return;
    Group& parent = f->top();
    Group row;
    row.kind = GroupKind::Row;
    row.horizontal = true;
    row.origin = parent.origin;
    row.clip = parent.clip;
    row.unbounded = parent.unbounded;
    // The parent's cursor does not move yet, because the row's size is known only at its end; the
    // gap is kept in the row so that EndHorizontal can charge it then.
    row.startGap = parent.placedAny ? kSpacing : 0;
    if (parent.horizontal) {
        float x = parent.rect.x + parent.cursor + row.startGap;
        row.rect = {x, parent.rect.y, std::max(0.f, parent.rect.xMax() - x), parent.rect.height};
    } else {
        float y = parent.rect.y + parent.cursor + row.startGap;
        row.rect = {parent.rect.x, y, parent.rect.width, std::max(0.f, parent.rect.yMax() - y)};
    }
    f->OpenGroup(row);
}

void Gui::EndHorizontal() {
    Impl* f = Frame("Gui::EndHorizontal");
    if (!f) return;
    // This branch only reports the mismatch. A proper row goes on below, where its sizes must be
    // read before it is closed.
    if (f->groups.size() <= 1 || f->top().kind != GroupKind::Row) {
        CloseGroupOfKind(*f, GroupKind::Row, "Gui::EndHorizontal", "Gui::BeginHorizontal");
        return;
    }
    // A copy, since closing removes the group while its sizes are still needed.
    const Group row = f->top();
    f->CloseTopGroup();
    Group& parent = f->top();
    // In a column the row costs its height: a gap of 4 and a tallest element of 30 move the parent
    // by 34. Inside another row it costs its width instead, and the other measure goes to the
    // extent.
    const float used = row.startGap + (parent.horizontal ? row.cursor : row.extent);
    parent.cursor += used;
    parent.measured.fixed += used;
    parent.extent = std::max(parent.extent, parent.horizontal ? row.extent : row.cursor);
    parent.placedAny = true;
}

Rect Gui::GetLayoutRect(const std::string& text, const GuiStyle& style) {
    Impl* f = Frame("Gui::GetLayoutRect");
    if (!f) return {};
    const Group& g = f->top();
    Vector2 natural = NaturalSize(*f, text, style, g.horizontal ? 0 : g.rect.width);
    Rect r = Place(*f, natural, style.fixedWidth, style.fixedHeight, true);
    Reserve(r);
    // Local to the group, so the result can go straight into the calls that take a rectangle, such
    // as DrawStyled.
    return ToLocal(f->top(), r);
}

Vector2 Gui::CalcSize(const std::string& text, const GuiStyle& style) {
    Impl* f = Frame("Gui::CalcSize");
    if (!f) return {};
    // With no available width, text wraps only if the style has a fixed width.
    return NaturalSize(*f, text, style, 0);
}

// --- state -----------------------------------------------------------------------------------------

void Gui::SetColor(Color color) {
    if (Impl* f = Frame("Gui::SetColor")) f->tint = color;
}

Color Gui::GetColor() {
    Impl* f = Frame("Gui::GetColor");
    return f ? f->tint : Color::White();
}

void Gui::SetEnabled(bool enabled) {
    if (Impl* f = Frame("Gui::SetEnabled")) f->enabled = enabled;
}

bool Gui::IsEnabled() {
    Impl* f = Frame("Gui::IsEnabled");
    return f ? f->enabled : true;
}

void Gui::SetSkin(const GuiSkin& skin) {
    if (Impl* f = Frame("Gui::SetSkin")) {
        f->skin = skin;
        // The negated comparison catches NaN along with zero and negative sizes. Only the font
        // size is checked; the other values are taken as given.
        if (!(f->skin.fontSize > 0) || !std::isfinite(f->skin.fontSize)) f->skin.fontSize = GuiSkin{}.fontSize;
    }
}

GuiSkin Gui::GetSkin() {
    Impl* f = Frame("Gui::GetSkin");
    return f ? f->skin : GuiSkin::Default();
}

void Gui::SetFontSize(float pixels) {
    Impl* f = Frame("Gui::SetFontSize");
    // A size that is not finite or not positive is ignored, and the old one stays.
    if (f && std::isfinite(pixels) && pixels > 0) f->skin.fontSize = std::clamp(pixels, 4.f, 200.f);
}

float Gui::FontSize() {
    Impl* f = Frame("Gui::FontSize");
    return f ? f->skin.fontSize : GuiSkin{}.fontSize;
}

GuiEvent Gui::CurrentEvent() {
    Impl* f = Frame("Gui::CurrentEvent");
    if (!f) return {};
    GuiEvent e = f->event;
    // Given relative to the innermost group: with the mouse at {120, 80} and an origin of {100,
    // 50} it is {20, 30}. The event is a copy, so marking it as used takes UseEvent.
    e.mousePosition = f->mouse - f->top().origin;
    return e;
}

void Gui::UseEvent() {
    Impl* f = Frame("Gui::UseEvent");
    // A repaint is never used up, so code later in the pass can still recognise it and draw.
    if (f && f->event.type != GuiEventType::Repaint) f->event.type = GuiEventType::Used;
}

// Asks ActiveFrame directly, because Frame would report a call outside a pass, which is exactly
// what this one has to allow.
bool Gui::InPass() { return ActiveFrame() != nullptr; }

}  // namespace platform
