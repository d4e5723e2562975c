#include "platform/GuiContext.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "platform/GuiInternal.h"

namespace platform {

namespace gui_internal {

namespace {
thread_local GuiContext::Impl* t_activeFrame = nullptr;

const char* const kRootWindow = "##bloomlight_gui_screen";
constexpr int kUiChannel = 0;
constexpr int kGuiChannel = 1;

// Keys the text fields understand, mapped onto ImGui's key slots.
struct KeyBinding {
    ImGuiKey imgui;
    KeyCode key;
};
constexpr KeyBinding kKeyBindings[] = {
    {ImGuiKey_Tab, KeyCode::Tab},           {ImGuiKey_LeftArrow, KeyCode::LeftArrow},
    {ImGuiKey_RightArrow, KeyCode::RightArrow}, {ImGuiKey_UpArrow, KeyCode::UpArrow},
    {ImGuiKey_DownArrow, KeyCode::DownArrow}, {ImGuiKey_PageUp, KeyCode::PageUp},
    {ImGuiKey_PageDown, KeyCode::PageDown}, {ImGuiKey_Home, KeyCode::Home},
    {ImGuiKey_End, KeyCode::End},           {ImGuiKey_Insert, KeyCode::Insert},
    {ImGuiKey_Delete, KeyCode::Delete},     {ImGuiKey_Backspace, KeyCode::Backspace},
    {ImGuiKey_Space, KeyCode::Space},       {ImGuiKey_Enter, KeyCode::Return},
    {ImGuiKey_Escape, KeyCode::Escape},     {ImGuiKey_A, KeyCode::A},
    {ImGuiKey_C, KeyCode::C},               {ImGuiKey_V, KeyCode::V},
    {ImGuiKey_X, KeyCode::X},               {ImGuiKey_Y, KeyCode::Y},
    {ImGuiKey_Z, KeyCode::Z},
};

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Control characters arrive as keys; only printable text goes to the fields.
std::string PrintableText(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) continue;
        out.push_back(c);
    }
    return out;
}

void ApplyImGuiStyle() {
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = {0, 0};
    style.WindowRounding = 0;
    style.WindowBorderSize = 0;
    style.ChildBorderSize = 0;
    style.FrameRounding = 6;
    style.FrameBorderSize = 0;
    style.ScrollbarSize = 14;
    style.ScrollbarRounding = 7;
    style.GrabRounding = 6;
    style.ItemSpacing = {0, 0};
    style.Colors[ImGuiCol_ScrollbarBg] = {0, 0, 0, 0.12f};
    style.Colors[ImGuiCol_ScrollbarGrab] = {0.55f, 0.60f, 0.70f, 0.70f};
    style.Colors[ImGuiCol_ScrollbarGrabHovered] = {0.65f, 0.70f, 0.80f, 0.85f};
    style.Colors[ImGuiCol_ScrollbarGrabActive] = {0.75f, 0.80f, 0.90f, 1};
    style.Colors[ImGuiCol_TextSelectedBg] = {0.35f, 0.58f, 0.95f, 0.45f};
    style.Colors[ImGuiCol_ChildBg] = {0, 0, 0, 0};
    style.Colors[ImGuiCol_WindowBg] = {0, 0, 0, 0};
}
}  // namespace

GuiContext::Impl* ActiveFrame() { return t_activeFrame; }

void ReportOutsideFrame(const char* what) {
    std::fprintf(stderr,
                 "%s called outside the GUI pass: call it from OnGUI (between GuiContext::BeginFrame and "
                 "EndFrame)\n",
                 what);
    assert(!"GUI call outside the GUI pass (see the message above)");
}

ImU32 ToU32(Color c) {
    auto channel = [](float v) { return static_cast<ImU32>(std::lround(std::clamp(std::isfinite(v) ? v : 0.f, 0.f, 1.f) * 255.f)); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Rect Sanitize(Rect r) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) return {};
    return {r.x, r.y, std::max(0.f, r.width), std::max(0.f, r.height)};
}

bool BeginToolkitLayer(const char* caller) {
    GuiContext::Impl* f = t_activeFrame;
    if (!f) {
        ReportOutsideFrame(caller);
        return false;
    }
    if (f->groups.size() != 1 || f->toolkitLayer) {
        std::fprintf(stderr, "%s called with an area, window, scroll view or row still open: close it first\n", caller);
        assert(!"UI toolkit drawn inside an open GUI container");
        return false;
    }
    f->rootDrawList->ChannelsSetCurrent(kUiChannel);
    f->toolkitLayer = true;
    return true;
}

void EndToolkitLayer() {
    GuiContext::Impl* f = t_activeFrame;
    if (!f || !f->toolkitLayer) return;
    f->rootDrawList->ChannelsSetCurrent(kGuiChannel);
    f->toolkitLayer = false;
}

}  // namespace gui_internal

using namespace gui_internal;

// --- Impl -----------------------------------------------------------------------

void GuiContext::Impl::AddSolid(Rect screenRect) {
    Rect r = Intersect(Sanitize(screenRect), top().clip);
    if (r.width > 0 && r.height > 0) solidRects.push_back(r);
}

bool GuiContext::Impl::PointerOverSolid(Vector2 p, const std::vector<Rect>& rects) const {
    return std::any_of(rects.begin(), rects.end(), [p](const Rect& r) { return r.Contains(p); });
}

std::string GuiContext::Impl::ControlId(char kind, Rect local) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "##%c%d:%d,%d", kind, top().key, static_cast<int>(std::lround(local.x)),
                  static_cast<int>(std::lround(local.y)));
    std::string id(buffer);
    int uses = idUses[id]++;
    if (uses > 0) id += "#" + std::to_string(uses);
    return id;
}

void GuiContext::Impl::OpenGroup(Group group) {
    group.key = nextGroupKey++;
    groups.push_back(std::move(group));
}

void GuiContext::Impl::CloseTopGroup() {
    if (groups.size() <= 1) return;
    Group g = std::move(groups.back());
    groups.pop_back();
    nextMeasures[g.key] = g.measured;
    if (g.pushedClip) ImGui::PopClipRect();
    if (g.beganChild) {
        if (g.scroll) {
            Vector2 now{ImGui::GetScrollX(), ImGui::GetScrollY()};
            // A position the caller asked for this frame takes effect in the next one.
            if (g.requestedScroll) now = *g.requestedScroll;
            *g.scroll = now;
            scrollWritten[g.scrollId] = now;
        }
        ImGui::EndChild();
    }
    if (g.beganWindow) ImGui::End();
}

// --- GuiContext -------------------------------------------------------------------

GuiContext::GuiContext() : m_impl(std::make_unique<Impl>()) { StartBuildingFonts(); }

ImGuiContext* GuiContext::Impl::Context() {
    if (imgui) return imgui;
    const FontSet& fonts = Fonts();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    imgui = ImGui::CreateContext(fonts.atlas);
    ImGui::SetCurrentContext(imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.FontDefault = fonts.regularSmall;
    io.ConfigInputTextCursorBlink = true;
    for (const KeyBinding& binding : kKeyBindings) io.KeyMap[binding.imgui] = static_cast<int>(binding.key);
    ApplyImGuiStyle();
    ImGui::SetCurrentContext(previous);
    return imgui;
}

GuiContext::~GuiContext() {
    if (!m_impl->imgui) return;  // never used
    if (m_impl->inFrame) {
        // Torn down mid-pass (an exception in OnGUI): unwind quietly.
        ImGui::SetCurrentContext(m_impl->imgui);
        while (m_impl->groups.size() > 1) m_impl->CloseTopGroup();
        EndFrame();
    }
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::DestroyContext(m_impl->imgui);
    if (previous != m_impl->imgui) ImGui::SetCurrentContext(previous);
}

bool GuiContext::InFrame() const { return m_impl->inFrame; }

void GuiContext::MakeCurrent() { ImGui::SetCurrentContext(m_impl->Context()); }

void GuiContext::BeginFrame(const Input& input, int screenWidth, int screenHeight, double deltaSeconds) {
    Impl& f = *m_impl;
    if (f.inFrame) {
        std::fprintf(stderr, "GuiContext::BeginFrame called twice: call EndFrame after each GUI pass\n");
        assert(!"GuiContext::BeginFrame while a frame is open");
        EndFrame();
    }
    if (t_activeFrame && t_activeFrame != &f) {
        std::fprintf(stderr, "GuiContext::BeginFrame while another context's frame is open: end that frame first\n");
        assert(!"two GUI frames open at once");
        return;
    }
    ImGui::SetCurrentContext(f.Context());
    ImGuiIO& io = ImGui::GetIO();
    f.width = std::max(1, screenWidth);
    f.height = std::max(1, screenHeight);
    io.DisplaySize = {static_cast<float>(f.width), static_cast<float>(f.height)};
    io.DeltaTime = (std::isfinite(deltaSeconds) && deltaSeconds > 0) ? static_cast<float>(std::min(deltaSeconds, 1.0))
                                                                    : 1.f / 60.f;
    if (io.DeltaTime <= 0) io.DeltaTime = 1.f / 60.f;

    Vector3 pointer = input.mousePosition();
    Vector2 mouse{pointer.x, static_cast<float>(f.height) - pointer.y};
    f.mouse = Finite(mouse) ? mouse : Vector2{-1e9f, -1e9f};
    io.MousePos = Finite(mouse) ? ImVec2(mouse.x, mouse.y) : ImVec2(-FLT_MAX, -FLT_MAX);
    for (int b = 0; b < 3; ++b) io.MouseDown[b] = input.GetMouseButton(b);
    Vector2 wheel = input.mouseScrollDelta();
    io.MouseWheel = std::isfinite(wheel.y) ? wheel.y : 0;
    io.MouseWheelH = std::isfinite(wheel.x) ? wheel.x : 0;
    for (const KeyBinding& binding : kKeyBindings) io.KeysDown[static_cast<int>(binding.key)] = input.GetKey(binding.key);
    io.KeyCtrl = input.GetKey(KeyCode::LeftControl) || input.GetKey(KeyCode::RightControl);
    io.KeyShift = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
    io.KeyAlt = input.GetKey(KeyCode::LeftAlt) || input.GetKey(KeyCode::RightAlt);
    io.KeySuper = input.GetKey(KeyCode::LeftCommand) || input.GetKey(KeyCode::RightCommand);
    std::string typed = PrintableText(input.inputString());
    if (!typed.empty()) io.AddInputCharactersUTF8(typed.c_str());

    ImGui::NewFrame();

    // One event per frame: a press wins over a release.
    f.event = GuiEvent{};
    f.event.mousePosition = f.mouse;
    for (int b = 2; b >= 0; --b) {
        f.mouseDown[b] = io.MouseClicked[b];
        f.mouseUp[b] = io.MouseReleased[b];
        f.mouseHeld[b] = io.MouseDown[b];
        if (f.mouseDown[b]) f.clickCount[b] = std::max(1, static_cast<int>(io.MouseClickedCount[b]));
    }
    for (int b = 0; b < 3 && f.event.type == GuiEventType::Repaint; ++b)
        if (f.mouseDown[b]) f.event = {GuiEventType::MouseDown, b, f.clickCount[b], f.mouse};
    for (int b = 0; b < 3 && f.event.type == GuiEventType::Repaint; ++b)
        if (f.mouseUp[b]) f.event = {GuiEventType::MouseUp, b, f.clickCount[b], f.mouse};

    // The screen: a borderless window behind every other, holding the toolkit
    // layer and the immediate-mode layer above it.
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin(kRootWindow, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNav);
    f.rootDrawList = ImGui::GetWindowDrawList();
    f.rootDrawList->ChannelsSplit(2);
    f.rootDrawList->ChannelsSetCurrent(kGuiChannel);
    f.toolkitLayer = false;

    f.groups.clear();
    Group screen;
    screen.kind = GroupKind::Screen;
    screen.rect = screen.clip = {0, 0, static_cast<float>(f.width), static_cast<float>(f.height)};
    f.nextGroupKey = 0;
    f.OpenGroup(screen);
    f.nextMeasures.clear();
    f.idUses.clear();
    f.solidRects.clear();
    f.inFrame = true;
    t_activeFrame = &f;
    ResetComponentState();
}

void GuiContext::EndFrame() {
    Impl& f = *m_impl;
    if (!f.inFrame) {
        std::fprintf(stderr, "GuiContext::EndFrame called without BeginFrame\n");
        assert(!"GuiContext::EndFrame without BeginFrame");
        return;
    }
    ImGui::SetCurrentContext(f.imgui);
    if (f.groups.size() > 1) {
        std::fprintf(stderr, "GUI pass ended with %zu area(s), window(s), scroll view(s) or row(s) still open: "
                             "close each one you begin\n", f.groups.size() - 1);
        assert(!"GUI container left open at the end of the pass");
        while (f.groups.size() > 1) f.CloseTopGroup();
    }
    EndToolkitLayer();
    f.nextMeasures[f.groups.front().key] = f.groups.front().measured;
    f.rootDrawList->ChannelsMerge();
    ImGui::End();
    ImGui::Render();
    f.measures = std::move(f.nextMeasures);
    f.nextMeasures.clear();
    f.lastSolidRects = std::move(f.solidRects);
    f.solidRects.clear();
    f.groups.clear();
    f.rootDrawList = nullptr;
    f.inFrame = false;
    if (t_activeFrame == &f) t_activeFrame = nullptr;
}

bool GuiContext::IsPointerOverGui() const { return m_impl->PointerOverSolid(m_impl->mouse, m_impl->lastSolidRects); }

bool GuiContext::IsPointerOverGui(Vector2 screenPoint) const {
    Vector2 p{screenPoint.x, static_cast<float>(m_impl->height) - screenPoint.y};
    return Finite(p) && m_impl->PointerOverSolid(p, m_impl->lastSolidRects);
}

bool GuiContext::WantsTextInput() const {
    if (!m_impl->imgui) return false;  // no pass yet: nothing can have focus
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_impl->imgui);
    bool wants = ImGui::GetIO().WantTextInput;
    ImGui::SetCurrentContext(previous);
    return wants;
}

void GuiContext::ResetComponentState() {
    m_impl->skin = GuiSkin::Default();
    m_impl->tint = Color::White();
    m_impl->enabled = true;
}

}  // namespace platform
