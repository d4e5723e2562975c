#include "platform/UiRoot.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/GuiInternal.h"
#include "platform/UiDropdown.h"
#include "platform/UiTextField.h"

namespace platform {

using namespace gui_internal;

namespace {
constexpr int kMaxDeferredRounds = 8;
}

// --- UiWidget pieces that need the root -------------------------------------------

bool UiWidget::activeInHierarchy() const {
    for (const UiWidget* w = this; w; w = w->parent())
        if (!w->m_active) return false;
    return true;
}

bool UiWidget::SetParent(UiWidget* parent) {
    if (parent) {
        if (parent->m_root != m_root || !parent->IsAlive()) return false;
        for (const UiWidget* w = parent; w; w = w->parent())
            if (w == this) return false;
    }
    m_parent = Ref<UiWidget>(parent);
    return true;
}

Rect UiWidget::screenRect() const { return m_root ? m_root->ScreenRectOf(*this) : Rect{}; }

// --- UiRoot ----------------------------------------------------------------------------

UiRoot::UiRoot() = default;

UiRoot::~UiRoot() {
    for (auto& w : m_widgets) w->Kill();
}

void UiRoot::Adopt(std::unique_ptr<UiWidget> widget, std::string name, UiWidget* parent) {
    widget->m_root = this;
    widget->m_id = m_nextId++;
    widget->name = std::move(name);
    if (parent && !widget->SetParent(parent)) {
        std::fprintf(stderr, "UiRoot::Create(\"%s\"): the parent belongs to another root or is gone; "
                             "the widget is made at the top level\n", widget->name.c_str());
        assert(!"UiRoot::Create with a parent of another root");
    }
    if (UiWidget* p = widget->parent()) widget->depth = p->depth;
    m_widgets.push_back(std::move(widget));
}

void UiRoot::Destroy(UiWidget* widget) {
    if (!widget || !widget->IsAlive()) return;
    if (widget->m_root != this) {
        std::fprintf(stderr, "UiRoot::Destroy: the widget \"%s\" belongs to another root\n", widget->name.c_str());
        assert(!"UiRoot::Destroy of another root's widget");
        return;
    }
    // Collect first: once the parent is gone its children no longer point at it.
    auto doomed = [widget](const UiWidget* w) {
        for (; w; w = w->parent())
            if (w == widget) return true;
        return false;
    };
    std::vector<UiWidget*> victims;
    for (auto& w : m_widgets)
        if (doomed(w.get())) victims.push_back(w.get());
    for (UiWidget* w : victims) w->Kill();
    auto dead = std::stable_partition(m_widgets.begin(), m_widgets.end(), [](const auto& w) { return w->IsAlive(); });
    if (m_drawing) std::move(dead, m_widgets.end(), std::back_inserter(m_graveyard));
    m_widgets.erase(dead, m_widgets.end());
}

void UiRoot::Clear() {
    for (auto& w : m_widgets) w->Kill();
    if (m_drawing) std::move(m_widgets.begin(), m_widgets.end(), std::back_inserter(m_graveyard));
    m_widgets.clear();
}

Ref<UiWidget> UiRoot::Find(const std::string& name) const {
    for (const auto& w : m_widgets)
        if (w->name == name) return Ref<UiWidget>(w.get());
    return {};
}

void UiRoot::SetReferenceResolution(Vector2 size) {
    if (std::isfinite(size.x) && std::isfinite(size.y) && size.x >= 1 && size.y >= 1) m_reference = size;
}

void UiRoot::SetScreenSize(int width, int height) {
    m_screenWidth = std::max(1, width);
    m_screenHeight = std::max(1, height);
}

float UiRoot::scale() const {
    return std::min(static_cast<float>(m_screenWidth) / m_reference.x, static_cast<float>(m_screenHeight) / m_reference.y);
}

UiRoot::Edges UiRoot::Resolve(const UiWidget& widget) const {
    Edges p;
    if (const UiWidget* parent = widget.parent()) {
        p = Resolve(*parent);
    } else {
        const float s = scale();
        p = {0, 0, static_cast<float>(m_screenWidth) / s, static_cast<float>(m_screenHeight) / s};
    }
    const UiLayout& l = widget.layout;
    return {l.left.Resolve(p.left, p.right), l.bottom.Resolve(p.bottom, p.top), l.right.Resolve(p.left, p.right),
            l.top.Resolve(p.bottom, p.top)};
}

Rect UiRoot::ScreenRectOf(const UiWidget& widget) const {
    const Edges e = Resolve(widget);
    const float s = scale();
    return Sanitize({e.left * s, static_cast<float>(m_screenHeight) - e.top * s, (e.right - e.left) * s, (e.top - e.bottom) * s});
}

Rect UiRoot::ScreenBoundsOf(const UiWidget& widget, bool includeSelf) const {
    std::optional<Rect> bounds;
    if (includeSelf) bounds = ScreenRectOf(widget);
    for (const auto& w : m_widgets) {
        if (w.get() == &widget || !w->IsAlive() || !w->activeInHierarchy()) continue;
        bool below = false;
        for (const UiWidget* p = w->parent(); p && !below; p = p->parent()) below = p == &widget;
        if (!below) continue;
        const Rect r = ScreenRectOf(*w);
        if (r.width <= 0 || r.height <= 0) continue;
        if (!bounds) {
            bounds = r;
            continue;
        }
        const float left = std::min(bounds->x, r.x), top = std::min(bounds->y, r.y);
        bounds = Rect{left, top, std::max(bounds->xMax(), r.xMax()) - left, std::max(bounds->yMax(), r.yMax()) - top};
    }
    return bounds.value_or(Rect{});
}

std::vector<UiWidget*> UiRoot::DrawOrder() const {
    std::vector<UiWidget*> order;
    order.reserve(m_widgets.size());
    for (const auto& w : m_widgets)
        if (w->IsAlive() && w->activeInHierarchy()) order.push_back(w.get());
    std::stable_sort(order.begin(), order.end(), [](const UiWidget* a, const UiWidget* b) { return a->depth < b->depth; });
    return order;
}

UiWidget* UiRoot::TopmostAt(Vector2 guiPoint, const std::vector<UiWidget*>& order) const {
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->IsAlive() && (*it)->raycastTarget && ScreenRectOf(**it).Contains(guiPoint)) return *it;
    return nullptr;
}

int UiRoot::OptionAt(Vector2 guiPoint) const {
    UiDropdown* d = m_openDropdown.get();
    if (!d) return -1;
    for (int i = 0; i < static_cast<int>(d->options.size()); ++i)
        if (d->OptionRect(i).Contains(guiPoint)) return i;
    return -1;
}

void UiRoot::OpenDropdown(UiDropdown* dropdown) {
    m_openDropdown = Ref<UiDropdown>(dropdown && dropdown->m_root == this ? dropdown : nullptr);
    m_pressedOption = -1;
}

Ref<UiWidget> UiRoot::RaycastAt(Vector2 screenPoint) const {
    if (UiDropdown* d = m_openDropdown.get(); d && d->activeInHierarchy()) return Ref<UiWidget>(d);
    Vector2 p{screenPoint.x, static_cast<float>(m_screenHeight) - screenPoint.y};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    return Ref<UiWidget>(TopmostAt(p, DrawOrder()));
}

bool UiRoot::IsPointerOverWidget() const {
    return IsPointerOverWidget({m_pointer.x, static_cast<float>(m_screenHeight) - m_pointer.y});
}

bool UiRoot::IsPointerOverWidget(Vector2 screenPoint) const { return static_cast<bool>(RaycastAt(screenPoint)); }

bool UiRoot::IsTextInputFocused() const {
    return std::any_of(m_widgets.begin(), m_widgets.end(), [](const auto& w) {
        auto* field = dynamic_cast<const UiTextField*>(w.get());
        return field && field->isFocused() && field->activeInHierarchy();
    });
}

// Presses remember the widget under the pointer; a release over the same
// widget is a click. An open list takes every press: on an option it picks
// it, elsewhere it closes the list and the press goes nowhere.
void UiRoot::HandlePointer(UiWidget* hovered) {
    GuiContext::Impl& f = *ActiveFrame();
    UiDropdown* list = m_openDropdown.get();
    if (list && !list->activeInHierarchy()) {
        CloseDropdown();
        list = nullptr;
    }
    for (int b = 0; b < 3; ++b) {
        if (f.mouseDown[b]) {
            m_pressed[b].Reset();
            if (list) {
                const int option = b == 0 ? OptionAt(m_pointer) : -1;
                if (option >= 0) {
                    m_pressedOption = option;
                } else if (hovered == list) {
                    m_pressed[b] = Ref<UiWidget>(list);
                } else {
                    CloseDropdown();
                    list = nullptr;
                }
            } else {
                m_pressed[b] = Ref<UiWidget>(hovered);
            }
        }
        if (f.mouseUp[b]) {
            if (b == 0 && m_pressedOption >= 0) {
                const int option = m_pressedOption;
                m_pressedOption = -1;
                if (list && OptionAt(m_pointer) == option) {
                    Ref<UiDropdown> target(list);
                    CloseDropdown();
                    Defer([target, option] {
                        if (target) target->SetIndex(option);
                    });
                }
            } else if (UiWidget* pressed = m_pressed[b].get(); pressed && pressed == hovered && pressed->IsInteractive()) {
                Ref<UiWidget> target(pressed);
                Defer([target, b] {
                    if (target && target->activeInHierarchy()) target->OnPointerClick(b);
                });
            }
            m_pressed[b].Reset();
        }
    }
}

void UiRoot::Draw() {
    if (m_drawing) {
        std::fprintf(stderr, "UiRoot::Draw called while drawing (from a listener?): draw once per GUI pass\n");
        assert(!"UiRoot::Draw re-entered");
        return;
    }
    if (!BeginToolkitLayer("UiRoot::Draw")) return;
    GuiContext::Impl& f = *ActiveFrame();
    SetScreenSize(f.width, f.height);
    m_pointer = f.mouse;
    m_drawing = true;

    const std::vector<UiWidget*> order = DrawOrder();
    // The immediate-mode controls drawn so far sit above the toolkit.
    const bool blocked = f.PointerOverSolid(m_pointer, f.solidRects);
    UiWidget* hovered = nullptr;
    if (!blocked) {
        if (UiDropdown* list = m_openDropdown.get(); list && list->activeInHierarchy())
            hovered = ScreenRectOf(*list).Contains(m_pointer) ? list : nullptr;
        else
            hovered = TopmostAt(m_pointer, order);
    }
    HandlePointer(hovered);

    const float s = scale();
    auto stateOf = [&](UiWidget* w) {
        UiDrawState state;
        state.rect = ScreenRectOf(*w);
        state.scale = s;
        state.hovered = w == hovered;
        state.pressed = state.hovered && m_pressed[0].get() == w && f.mouseHeld[0];
        return state;
    };
    for (UiWidget* w : order) w->BeforeDraw(stateOf(w));
    for (UiWidget* w : order) {
        ImGui::PushID(static_cast<int>(w->id()));
        w->Draw(stateOf(w));
        ImGui::PopID();
    }
    if (UiDropdown* list = m_openDropdown.get(); list && list->activeInHierarchy())
        list->DrawList(stateOf(list), blocked ? -1 : OptionAt(m_pointer));
    EndToolkitLayer();

    RunDeferred();
    m_drawing = false;
    m_graveyard.clear();
}

void UiRoot::RunDeferred() {
    for (int round = 0; round < kMaxDeferredRounds && !m_deferred.empty(); ++round) {
        auto batch = std::move(m_deferred);
        m_deferred.clear();
        for (auto& action : batch) action();
    }
}

}  // namespace platform
