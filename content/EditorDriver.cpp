#include "content/EditorDriver.h"

#include <algorithm>
#include <cmath>

#include "app/TovProcess.h"
#include "editor/TovInput_Create.h"
#include "editor/TovInput_Select.h"
#include "editor/TovTopUI.h"
#include "editor/TovUIColorPick.h"
#include "editor/TovUIUnitSelect.h"
#include "grid/TovGrid.h"
#include "grid/TovPickingPlane.h"
#include "input/TovUserInput.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/UiRoot.h"
#include "units/TovUnit.h"

namespace content {

using platform::Vector2;
using platform::Vector3;

EditorDriver::EditorDriver(platform::Engine& engine) : m_engine(engine) {
    if (TovProcess::Instance) grid = TovProcess::Instance->Floor.get();
    input = engine.FindObjectOfType<TovUserInput>();
    if (input) {
        create = input->InputCreate.get();
        select = input->InputSelect.get();
    }
    bar = engine.FindObjectOfType<TovTopUI>();
    palette = engine.FindObjectOfType<TovUIUnitSelect>();
    if (palette) picker = palette->m_ColorPickWindow.get();
    camera = platform::Camera::Main(engine);
    const std::pair<const void*, const char*> parts[] = {
        {grid, "the board"},          {input, "the input switch"}, {create, "the placement input"},
        {select, "the selection input"}, {bar, "the command bar"}, {palette, "the unit palette"},
        {picker, "the colour picker"}, {camera, "the main camera"}};
    for (const auto& [part, name] : parts)
        if (!part) m_missing += (m_missing.empty() ? "" : ", ") + std::string(name);
}

// ---------------------------------------------------------------- where things show

Vector2 EditorDriver::CellPixel(TovPoint2D cell, float height) const {
    const Vector3 local = grid->PickingPlane->GetUnitPosInGridPos(cell);
    const Vector3 world = grid->transform().LocalToWorld().MultiplyPoint(local + Vector3{0, height, 0});
    const Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

Vector2 EditorDriver::UnitCentrePixel(const TovUnit& unit) const {
    const Vector3 screen = camera->WorldToScreenPoint(unit.transform().position());
    return {screen.x, screen.y};
}

std::optional<Vector2> EditorDriver::WidgetPixel(const std::string& name) const {
    platform::Ref<platform::UiWidget> widget = m_engine.ui().Find(name);
    if (!widget) return std::nullopt;
    return WidgetPixel(*widget);
}

std::optional<Vector2> EditorDriver::WidgetPixel(const platform::UiWidget& widget) const {
    if (!widget.activeInHierarchy()) return std::nullopt;
    const platform::Rect r = widget.screenRect();
    return Vector2{r.x + r.width / 2, static_cast<float>(m_engine.screen().height) - (r.y + r.height / 2)};
}

bool EditorDriver::IsClearOfPanels(Vector2 p) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    if (p.x < 0 || p.y < 0 || p.x >= m_engine.screen().width || p.y >= m_engine.screen().height) return false;
    return !m_engine.ui().RaycastAt(p);
}

template <typename Fits>
std::optional<Vector2> EditorDriver::FindPoint(const std::vector<Vector3>& corners, Fits fits) const {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    Vector3 centre{};
    for (const Vector3& corner : corners) {
        const Vector3 p = camera->WorldToScreenPoint(corner);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        centre = centre + corner * (1.0f / static_cast<float>(corners.size()));
    }
    const Vector3 middle3 = camera->WorldToScreenPoint(centre);
    const Vector2 middle{middle3.x, middle3.y};
    if (fits(middle)) return middle;
    // A widening sweep over the projected outline, nearest the middle first.
    constexpr int kSteps = 12;
    std::vector<Vector2> candidates;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j)
            candidates.push_back({minX + (maxX - minX) * i / kSteps, minY + (maxY - minY) * j / kSteps});
    std::stable_sort(candidates.begin(), candidates.end(), [&](Vector2 a, Vector2 b) {
        return std::hypot(a.x - middle.x, a.y - middle.y) < std::hypot(b.x - middle.x, b.y - middle.y);
    });
    for (const Vector2& p : candidates)
        if (fits(p)) return p;
    return std::nullopt;
}

std::optional<Vector2> EditorDriver::FloorPoint(TovPoint2D cell) const {
    if (!grid->CheckMainGridRange(cell) || !grid->PickingPlane) return std::nullopt;
    const Vector3 centre = grid->PickingPlane->GetUnitPosInGridPos(cell);
    // The cell's floor as the picking plane lays it out, a little inside its edges.
    const float half = 0.45f * grid->GridUnitWorldSize;
    std::vector<Vector3> corners;
    for (int i = 0; i < 4; ++i)
        corners.push_back(grid->transform().LocalToWorld().MultiplyPoint3x4(
            {centre.x + ((i & 1) ? half : -half), centre.y, centre.z + ((i & 2) ? half : -half)}));
    return FindPoint(corners, [&](Vector2 p) {
        if (!IsClearOfPanels(p)) return false;
        const platform::Ray ray = camera->ScreenPointToRay({p.x, p.y, 0});
        auto hit = platform::Physics::Raycast(m_engine, ray, TovInput_Create::m_RayDistance,
                                              TovInput_Create::kPickingLayer);
        if (!hit || !hit->object) return false;
        auto* plane = hit->object->GetComponent<TovPickingPlane>();
        return plane == grid->PickingPlane.get() && plane->GetMainGridPos(hit->point) == cell;
    });
}

std::optional<Vector2> EditorDriver::UnitPoint(const TovUnit& unit) const {
    std::vector<Vector3> corners;
    for (const auto& component : unit.gameObject().components()) {
        auto* box = dynamic_cast<platform::BoxCollider*>(component.get());
        if (!box || !box->IsOn(TovInput_Select::kSelectableLayer)) continue;
        const platform::Matrix4x4 toWorld = unit.transform().LocalToWorld();
        for (int i = 0; i < 8; ++i)
            corners.push_back(toWorld.MultiplyPoint3x4({box->center.x + box->size.x * ((i & 1) ? 0.5f : -0.5f),
                                                        box->center.y + box->size.y * ((i & 2) ? 0.5f : -0.5f),
                                                        box->center.z + box->size.z * ((i & 4) ? 0.5f : -0.5f)}));
        break;
    }
    if (corners.empty()) return std::nullopt;
    return FindPoint(corners, [&](Vector2 p) {
        if (!IsClearOfPanels(p)) return false;
        const platform::Ray ray = camera->ScreenPointToRay({p.x, p.y, 0});
        auto hit = platform::Physics::Raycast(m_engine, ray, TovInput_Select::m_RayDistance,
                                              TovInput_Select::kSelectableLayer);
        return hit && hit->object && hit->object->GetComponent<TovUnit>() == &unit;
    });
}

// ---------------------------------------------------------------- pointer, keys, text

void EditorDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) m_engine.Tick(kFrame);
}

void EditorDriver::Press(Vector2 p, int button) {
    m_engine.input().MoveMouse(p.x, p.y);
    m_engine.input().PressMouseButton(button);
    Step();
}

void EditorDriver::MoveTo(Vector2 p) {
    m_engine.input().MoveMouse(p.x, p.y);
    Step();
}

void EditorDriver::Release(Vector2 p, int button) {
    m_engine.input().MoveMouse(p.x, p.y);
    m_engine.input().ReleaseMouseButton(button);
    Step();
}

void EditorDriver::Click(Vector2 p, int button) {
    // The pointer comes to rest first: a right button that goes down while
    // the pointer moves turns the view, as a drag would.
    MoveTo(p);
    Press(p, button);
    Release(p, button);
}

bool EditorDriver::ClickWidget(const std::string& name, int button) {
    platform::Ref<platform::UiWidget> widget = m_engine.ui().Find(name);
    return widget && ClickWidget(*widget, button);
}

bool EditorDriver::ClickWidget(const platform::UiWidget& widget, int button) {
    const auto p = WidgetPixel(widget);
    if (!p) return false;
    // Something else drawn over the widget's middle would take the click.
    bool reached = false;
    platform::Ref<platform::UiWidget> hit = m_engine.ui().RaycastAt(*p);
    for (const platform::UiWidget* w = hit.get(); w && !reached; w = w->parent()) reached = w == &widget;
    if (!reached) return false;
    Click(*p, button);
    return true;
}

void EditorDriver::TapKey(platform::KeyCode key) {
    m_engine.input().PressKey(key);
    m_engine.input().ReleaseKey(key);
    Step();
}

void EditorDriver::Chord(platform::KeyCode modifier, platform::KeyCode key) {
    m_engine.input().PressKey(modifier);
    Step();
    TapKey(key);
    m_engine.input().ReleaseKey(modifier);
    Step();
}

void EditorDriver::Type(const std::string& text) {
    m_engine.input().TypeText(text);
    Step();
}

}  // namespace content
