#pragma once
// UiRoot: owns the toolkit widgets of one engine, lays them out against the
// screen, routes the pointer to them and draws them in the GUI pass.
//
// Layout is in reference pixels (1280 x 720 unless set otherwise) scaled to
// the screen by the smaller of the width and height ratios, so menus keep
// their proportions in any window. Draw() runs once per frame inside the GUI
// pass, after the components' OnGUI; it draws under the immediate-mode
// controls, which also catch the pointer first. Listeners (clicks, value
// changes, submits) run at the end of Draw(), in the order the events came.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/UiWidget.h"

namespace platform {

class UiDropdown;

class UiRoot {
public:
    UiRoot();
    ~UiRoot();
    UiRoot(const UiRoot&) = delete;
    UiRoot& operator=(const UiRoot&) = delete;

    // A new widget of kind W, at the top level or under `parent` (whose
    // depth it starts with).
    template <class W>
    Ref<W> Create(std::string name = {}, UiWidget* parent = nullptr) {
        static_assert(std::is_base_of_v<UiWidget, W>, "UiRoot::Create makes UiWidget kinds only");
        auto widget = std::make_unique<W>();
        W* raw = widget.get();
        Adopt(std::move(widget), std::move(name), parent);
        return Ref<W>(raw);
    }
    // Removes a widget and all its children at once; their handles read empty.
    void Destroy(UiWidget* widget);
    template <class W>
    void Destroy(const Ref<W>& widget) { Destroy(static_cast<UiWidget*>(widget.get())); }
    void Clear();
    int widgetCount() const { return static_cast<int>(m_widgets.size()); }
    // The first widget of that name, or an empty handle.
    Ref<UiWidget> Find(const std::string& name) const;

    // Draws every active widget; call inside the GUI pass with no area,
    // window or scroll view open.
    void Draw();

    // The topmost widget that catches the pointer at a screen point (pixels,
    // origin bottom-left), or an empty handle.
    Ref<UiWidget> RaycastAt(Vector2 screenPoint) const;
    // At the pointer position of the last Draw.
    bool IsPointerOverWidget() const;
    bool IsPointerOverWidget(Vector2 screenPoint) const;
    bool IsTextInputFocused() const;

    void SetReferenceResolution(Vector2 size);
    Vector2 referenceResolution() const { return m_reference; }
    // The screen size layouts resolve against; Draw() updates it every frame.
    void SetScreenSize(int width, int height);
    Vector2 screenSize() const { return {static_cast<float>(m_screenWidth), static_cast<float>(m_screenHeight)}; }
    // Screen pixels per reference pixel.
    float scale() const;
    // Pixels, origin top-left.
    Rect ScreenRectOf(const UiWidget& widget) const;
    // The smallest rectangle round a widget and its shown descendants (a
    // panel with its tabs), pixels, origin top-left; without the widget's own
    // rectangle, round what it holds (empty when it holds nothing shown).
    Rect ScreenBoundsOf(const UiWidget& widget, bool includeSelf = true) const;

    Ref<UiDropdown> openDropdown() const { return m_openDropdown; }
    void OpenDropdown(UiDropdown* dropdown);
    void CloseDropdown() { m_openDropdown.Reset(); }

    // For widget implementations: runs `action` with the listeners at the end of Draw().
    void Defer(std::function<void()> action) { m_deferred.push_back(std::move(action)); }

private:
    struct Edges {
        float left, bottom, right, top;  // reference pixels, y up
    };

    void Adopt(std::unique_ptr<UiWidget> widget, std::string name, UiWidget* parent);
    Edges Resolve(const UiWidget& widget) const;
    std::vector<UiWidget*> DrawOrder() const;
    UiWidget* TopmostAt(Vector2 guiPoint, const std::vector<UiWidget*>& order) const;
    int OptionAt(Vector2 guiPoint) const;
    void HandlePointer(UiWidget* hovered);
    void RunDeferred();

    std::vector<std::unique_ptr<UiWidget>> m_widgets;
    std::vector<std::unique_ptr<UiWidget>> m_graveyard;  // destroyed during Draw, freed after it
    std::vector<std::function<void()>> m_deferred;
    Vector2 m_reference{1280, 720};
    int m_screenWidth = 1280, m_screenHeight = 720;
    Vector2 m_pointer{-1e9f, -1e9f};  // top-left pixels
    std::array<Ref<UiWidget>, 3> m_pressed;
    int m_pressedOption = -1;
    Ref<UiDropdown> m_openDropdown;
    uint64_t m_nextId = 1;
    bool m_drawing = false;
};

}  // namespace platform
