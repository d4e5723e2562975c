#pragma once
// UiWidget: the base of every retained toolkit widget, and a plain invisible
// container when created on its own (a panel whose children move with it).
//
// A widget belongs to one UiRoot, which creates, draws and destroys it; game
// code holds Ref<> handles that read empty once the widget is gone.
#include <cstdint>
#include <string>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/UiLayout.h"

namespace platform {

class UiRoot;

// What a widget knows while it draws.
struct UiDrawState {
    Rect rect;             // pixels, origin top-left
    float scale = 1;       // pixels per reference pixel
    bool hovered = false;  // the pointer is over it and nothing above catches it
    bool pressed = false;  // held down on it with the left button
};

class UiWidget : public Lifetime {
public:
    UiWidget() = default;
    ~UiWidget() override = default;

    std::string name;
    UiLayout layout;
    Color color = Color::White();
    // Higher depths draw above (and catch the pointer before) lower ones;
    // equal depths keep creation order. A child starts at its parent's depth.
    int depth = 0;
    // Catches the pointer: it blocks what lies below and counts for
    // UiRoot::IsPointerOverWidget.
    bool raycastTarget = false;

    void SetActive(bool active) { m_active = active; }
    bool activeSelf() const { return m_active; }
    // Active, and every parent up the chain is too.
    bool activeInHierarchy() const;

    UiWidget* parent() const { return m_parent.get(); }
    // False, changing nothing, when `parent` is this widget, one of its
    // descendants or a widget of another root. Null makes it a top widget.
    bool SetParent(UiWidget* parent);

    UiRoot& root() const { return *m_root; }
    // Pixels, origin top-left, at the screen size of the last draw.
    Rect screenRect() const;
    uint64_t id() const { return m_id; }

    // Reacts to clicks (buttons, toggles, text fields, drop-down lists).
    virtual bool IsInteractive() const { return false; }

protected:
    // Runs for every drawn widget before any draws (buttons colour their target here).
    virtual void BeforeDraw(const UiDrawState&) {}
    virtual void Draw(const UiDrawState&) {}
    // A press and release over this widget with mouse button `button`.
    virtual void OnPointerClick(int /*button*/) {}

private:
    friend class UiRoot;
    UiRoot* m_root = nullptr;
    Ref<UiWidget> m_parent;
    bool m_active = true;
    uint64_t m_id = 0;
    void Kill() { EndLife(); }
};

}  // namespace platform
