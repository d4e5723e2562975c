/*
 * Keeps the set of selected units and runs the commands on it. Each frame the pointer is turned
 * into a board cell for pasting, a highlighted unit, and a press that ends as a click or a drag;
 * both endings fill m_NowSelectedObjects through SelectObject, after which the marker boxes and
 * the units' selected look are brought in line with it. Copy and cut write the same clipboard and
 * differ in m_IsCut, which the next paste reads. Units are held as Refs that may have gone empty,
 * so the loops over them test each one first.
 */
#include "editor/TovInput_Select.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "editor/TovInput_Create.h"
#include "grid/TovPickingPlane.h"
#include "input/TovUserInput.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "units/TovUnitManager.h"

namespace {

std::string Num(int64_t v) { return std::to_string(v); }

// Sizes of the clipboard come from int32 sums that may wrap (an empty
// selection leaves the extremes at int32's limits), as two's complement.
int32_t WrappingSpan(int32_t minValue, int32_t maxValue) {
    // Unsigned arithmetic wraps where signed overflow would be undefined. Cells 3 to 7 give 7 - 3
    // + 1 = 5; with an empty selection the minimum is int32's largest value and the maximum its
    // smallest, and the result wraps round to 2.
    return static_cast<int32_t>(static_cast<uint32_t>(maxValue) - static_cast<uint32_t>(minValue) + 1u);
}

}  // namespace

void TovInput_Select::Awake() {
    // A pale blue veil with a bright edge: clearly a selection, the board still visible.
    m_AreaSelectBox.fill = {0.45f, 0.70f, 1.0f, 0.28f};
    m_AreaSelectBox.outline = {0.75f, 0.90f, 1.0f, 1.0f};
    m_AreaSelectBox.outlineWidth = 2;
    m_AreaSelectBox.rounding = 3;
}

platform::Vector2 TovInput_Select::PointerPosition() const {
    const platform::Vector3 mouse = engine().input().mousePosition();
    return {mouse.x, mouse.y};
}

bool TovInput_Select::PointerRay(platform::Ray& ray) const {
    platform::Camera* camera = platform::Camera::Main(engine());
    // The caller's ray is left untouched here, so it must not be used after a false return.
    if (!camera) return false;
    ray = camera->ScreenPointToRay(engine().input().mousePosition());
    return true;
}

// ---------------------------------------------------------------- per frame

void TovInput_Select::CheckMousePosIn3D() {
    // Each early return keeps the previous m_CursorPos and m_PickingPlane, so with the pointer off
    // the board a paste still goes to the last cell that was tracked.
    if (!PointerRay(m_CursorRay)) return;
    m_CursorRayOri = m_CursorRay.origin;
    m_CursorRayDest = m_CursorRay.origin + m_CursorRay.direction * m_RayDistance;
    auto hit = platform::Physics::Raycast(engine(), m_CursorRay, m_RayDistance, kPickingLayer);
    if (!hit || !hit->object) return;
    m_CursorRayHit = *hit;
    m_PickingPlane = hit->object->GetComponent<TovPickingPlane>();
    if (m_PickingPlane) m_CursorPos = m_PickingPlane->SetMainDebugPanel(hit->point);
}

// Runs a small state machine: a press sets Pressin, enough movement turns that into Dragging, and
// the release acts on whichever state it finds before going back to None. The release is handled
// before the movement, so a finished press can't become a drag in the same frame.
void TovInput_Select::CheckObjectPicking_Select() {
    const platform::Input& input = engine().input();
    if (input.GetMouseButtonDown(0)) {
        const platform::Vector2 p = PointerPosition();
        engine().log().Info("OnMouseDown : " + Num(std::lround(p.x)) + "/" + Num(std::lround(p.y)));
        m_DraggingMode = eMouseDraggingMode::Pressin;
        m_MousePicking1 = m_MousePicking2 = p;
        // Both corners are equal at this point, which shrinks the rectangle left by the previous
        // drag to zero size.
        CheckSelectionBox();
    }
    if (input.GetMouseButtonUp(0)) {
        // A release replaces the selection instead of adding to it, so a click that hits no unit
        // simply deselects everything.
        UnSelectAll();
        if (m_DraggingMode == eMouseDraggingMode::Dragging) {
            AreaSelect();
            RefreshSelectedGizmos();
            ColorSelectedObjects();
        } else if (PointerRay(m_LeftClickRay)) {
            m_LeftRayOri = m_LeftClickRay.origin;
            m_LeftRayDest = m_LeftClickRay.origin + m_LeftClickRay.direction * m_RayDistance;
            auto hit = platform::Physics::Raycast(engine(), m_LeftClickRay, m_RayDistance, kSelectableLayer);
            if (hit && hit->object) {
                m_LeftClickHit = *hit;
                engine().log().Info("Hit Object : " + hit->object->name);
                TovUnit* unit = hit->object->GetComponent<TovUnit>();
                // SelectObject comes first because the boxes and the colouring are both made from
                // the list it extends.
                if (unit && SelectObject(unit)) {
                    RefreshSelectedGizmos();
                    ColorSelectedObjects();
                    engine().log().Info("SelectedObject : " + hit->object->name + "\nUniqueIndex : " +
                                        Num(unit->UniqueIndex));
                }
            }
        }
        m_DraggingMode = eMouseDraggingMode::None;
    }
    if (m_DraggingMode == eMouseDraggingMode::Pressin) {
        m_MousePicking2 = PointerPosition();
        const float dx = m_MousePicking2.x - m_MousePicking1.x, dy = m_MousePicking2.y - m_MousePicking1.y;
        // The comparison is strict: from (100, 100), a move to (101, 100) is exactly 1 pixel and
        // stays a click, while (101, 101) is about 1.41 pixels and starts a drag.
        if (std::sqrt(dx * dx + dy * dy) > kDragThresholdPixels) m_DraggingMode = eMouseDraggingMode::Dragging;
    }
    // A separate test rather than an else, so the frame that crosses the threshold already sizes
    // the rectangle.
    if (m_DraggingMode == eMouseDraggingMode::Dragging) {
        m_MousePicking2 = PointerPosition();
        CheckSelectionBox();
    }
}

void TovInput_Select::CheckObjectPicking_Focus() {
    if (!PointerRay(m_PickingRay)) return;
    m_PickingRayOri = m_PickingRay.origin;
    m_PickingRayDest = m_PickingRay.origin + m_PickingRay.direction * m_RayDistance;
    auto hit = platform::Physics::Raycast(engine(), m_PickingRay, m_RayDistance, kSelectableLayer);
    if (!hit || !hit->object) {
        if (m_NowFocusingUnit) m_NowFocusingUnit->SetPicking(false);
        return;
    }
    m_PickingRayHit = *hit;
    TovUnit* unit = hit->object->GetComponent<TovUnit>();
    if (!unit || unit == m_NowFocusingUnit.get()) return;
    // The unit being left is switched off while m_NowFocusingUnit still points to it; after the
    // assignment it could no longer be reached from here.
    if (m_NowFocusingUnit) m_NowFocusingUnit->SetPicking(false);
    m_NowFocusingUnit = unit;
    unit->SetPicking(true);
}

void TovInput_Select::OnGUI() {
    if (m_DraggingMode != eMouseDraggingMode::Dragging) return;
    const float screenHeight = static_cast<float>(engine().screen().height);
    platform::Gui::SetColor({1, 1, 1, 0.7f});
    // The rectangle counts y from the bottom and the GUI from the top, so its upper edge has to be
    // converted: on a screen 600 high, y 100 with height 50 is drawn at 600 - 100 - 50 = 450.
    platform::Gui::DrawTexture({m_SelectionBox.x, screenHeight - m_SelectionBox.y - m_SelectionBox.height,
                                m_SelectionBox.width, m_SelectionBox.height},
                               m_AreaSelectBox);
}

// ---------------------------------------------------------------- the selection

void TovInput_Select::CheckSelectionBox() {
    // Taking the smaller corner and absolute differences makes the drag direction irrelevant, and
    // width and height never go negative. A drag from (300, 200) to (100, 250) gives x 100, y 200,
    // width 200, height 50.
    m_SelectionBox = {std::min(m_MousePicking1.x, m_MousePicking2.x), std::min(m_MousePicking1.y, m_MousePicking2.y),
                      std::fabs(m_MousePicking1.x - m_MousePicking2.x), std::fabs(m_MousePicking1.y - m_MousePicking2.y)};
}

bool TovInput_Select::SelectObject(TovUnit* unit) {
    if (!unit) return false;
    // Units are compared by UniqueIndex, not by address. Keeping the list free of duplicates means
    // one box per unit and one turn per rotate command.
    for (const auto& selected : m_NowSelectedObjects)
        if (selected && selected->UniqueIndex == unit->UniqueIndex) {
            engine().log().Info("AddToSelectedObjects - Already exist\n unit.m_UniqueIndex : " + Num(unit->UniqueIndex));
            return false;
        }
    m_NowSelectedObjects.emplace_back(unit);
    return true;
}

// A unit counts as inside when its projected position lies in the rectangle; the extent of its
// model plays no part. Left and bottom edges are included, right and top edges are not. Results
// are added to the list, so the caller empties it beforehand.
void TovInput_Select::AreaSelect() {
    platform::Camera* camera = platform::Camera::Main(engine());
    if (!camera || !TovUnitManager::Instance) return;
    const platform::Rect& box = m_SelectionBox;
    // A copy: selecting never changes the factory's list, but keep the walk independent of it.
    const std::vector<platform::Ref<TovUnit>> units = TovUnitManager::Instance->GetUnitList();
    for (const auto& unit : units) {
        if (!unit) continue;
        const platform::Vector3 p = camera->WorldToScreenPoint(unit->transform().position());
        if (p.x >= box.x && p.x < box.x + box.width && p.y >= box.y && p.y < box.y + box.height)
            SelectObject(unit.get());
    }
}

void TovInput_Select::RemoveAllSelectedBox() {
    // The boxes are destroyed before the list is cleared, since these Refs are how they are found.
    for (auto& box : m_NowSelectedGizmos)
        if (box) engine().Destroy(box.get());
    m_NowSelectedGizmos.clear();
}

void TovInput_Select::RefreshSelectedGizmos() {
    // Rebuilding from nothing spares any matching of boxes to units: afterwards there is at most
    // one box for each live selected unit, and none for an empty selection.
    RemoveAllSelectedBox();
    for (const auto& unit : m_NowSelectedObjects) {
        if (!unit) continue;
        const platform::Vector3 p = unit->transform().position();
        // The height is fixed, so the boxes lie in one plane whatever height the units stand at.
        CreateSelectedBox({p.x, 0.4f, p.z});
    }
}

void TovInput_Select::CreateSelectedBox(platform::Vector3 position) {
    platform::GameObject* box = engine().Instantiate(kSelectedBoxPath, m_Anchor_Gizmos.get());
    if (!box) {
        engine().log().Error("PreFab is null!\nMayBe wrong prefab path");
        return;
    }
    box->transform().SetPosition(position);
    m_NowSelectedGizmos.emplace_back(box);
}

void TovInput_Select::ColorSelectedObjects() {
    for (auto& unit : m_NowSelectedObjects)
        if (unit) unit->SetSelected_Editor(true);
}

void TovInput_Select::UnColorSelectedObjects() {
    for (auto& unit : m_NowSelectedObjects)
        if (unit) unit->SetSelected_Editor(false);
}

// The order matters: the units lose their selected look while the list can still reach them, then
// the list is emptied, and the refresh on the empty list removes the boxes.
void TovInput_Select::UnSelectAll() {
    UnColorSelectedObjects();
    m_NowSelectedObjects.clear();
    RefreshSelectedGizmos();
}

// ---------------------------------------------------------------- commands

void TovInput_Select::RemoveSelectedObjects() {
    if (TovUnitManager* factory = TovUnitManager::Instance)
        for (auto& unit : m_NowSelectedObjects)
            if (unit) factory->RemoveUnit(unit.get());
    // The entries refer to units that were just handed to the factory for removal, so they are
    // dropped before the boxes are rebuilt.
    m_NowSelectedObjects.clear();
    RefreshSelectedGizmos();
}

void TovInput_Select::RotateSelectedObject() {
    for (auto& unit : m_NowSelectedObjects) {
        if (!unit) continue;
        unit->RotateToNextDirection();
        // Stored after the turn, so the new direction is remembered. If several selected units
        // share a kind, the last one in the list decides.
        TovInput_Create::SetDirection(unit->UnitInfo.UnitType, unit->UnitInfo.UnitDirection);
    }
    engine().log().Info("RotateSelectedObject!\n");
}

// Works in two passes over the same units: the first finds the smallest and largest cell, the
// second stores each unit relative to the smallest. The board must be sized in between, because
// Set needs it to exist.
void TovInput_Select::CopySelectedUnitsInfoToClipBoard() {
    int32_t minX = std::numeric_limits<int32_t>::max(), minY = std::numeric_limits<int32_t>::max();
    int32_t maxX = std::numeric_limits<int32_t>::min(), maxY = std::numeric_limits<int32_t>::min();
    std::vector<TovUnit*> units;  // the selected units that still live, in selection order
    for (const auto& unit : m_NowSelectedObjects)
        if (unit) units.push_back(unit.get());
    for (TovUnit* unit : units) {
        minX = std::min(minX, unit->PosInGrid.x);
        minY = std::min(minY, unit->PosInGrid.y);
        maxX = std::max(maxX, unit->PosInGrid.x);
        maxY = std::max(maxY, unit->PosInGrid.y);
    }
    engine().log().Info("_minPos : " + Num(minX) + "/" + Num(minY) + "\n_maxPos : " + Num(maxX) + "/" + Num(maxY));
    const int32_t sizeX = WrappingSpan(minX, maxX), sizeY = WrappingSpan(minY, maxY);
    engine().log().Info("_sizeX : " + Num(sizeX) + "/ _sizeY : " + Num(sizeY) + "\n");
    m_SelectedMainGridInfo.emplace(sizeX, sizeY);
    engine().log().Info("m_NowSelectedObjects.Count : " + Num(static_cast<int64_t>(m_NowSelectedObjects.size())));
    for (TovUnit* unit : units) {
        // Units at (4, 7) and (6, 9) give a 3 by 3 board and land in cells (0, 0) and (2, 2), so
        // the clipboard doesn't depend on where they were copied.
        const int32_t i = unit->PosInGrid.x - minX, j = unit->PosInGrid.y - minY;
        engine().log().Info(std::string("_nowUnit - Type : ") + UnitTypeName(unit->UnitInfo.UnitType) + "_posX : " +
                            Num(i) + "/ _posY" + Num(j) + "\n");
        TovUnitInfo cell;
        cell.UnitType = unit->UnitInfo.UnitType;
        cell.UnitColor = unit->UnitInfo.UnitColor;
        cell.UnitDirection = unit->UnitInfo.UnitDirection;
        m_SelectedMainGridInfo->Set(i, j, cell);
    }
    engine().log().Info("Selected MainGrid count : " + Num(static_cast<int64_t>(sizeX) * sizeY));
}

void TovInput_Select::PasteUnitsFromClipBoard(TovPoint2D posToPaste) {
    engine().log().Info("posToPaste : " + Num(posToPaste.x) + "/" + Num(posToPaste.y));
    // A paste needs at least one live selected unit, even though its content comes from the
    // clipboard.
    bool anySelected = false;
    for (const auto& unit : m_NowSelectedObjects) anySelected = anySelected || unit;
    if (!anySelected || !m_SelectedMainGridInfo || !m_PickingPlane) return;
    // The new units are created before a cut removes the selected ones, so those still occupy
    // their cells while the paste runs.
    CreateUnitsFromGridInfo(*m_SelectedMainGridInfo, *m_PickingPlane, posToPaste);
    if (m_IsCut) {
        RemoveSelectedObjects();
        UnSelectAll();
    }
}

void TovInput_Select::CreateUnitsFromGridInfo(const TovStageBoard<TovUnitInfo>& unitInfo, TovPickingPlane& pickingPlane,
                                              TovPoint2D posToPaste) {
    engine().log().Info("CreateUnitsFromGridInfo : " + Num(unitInfo.SizeX()) + "/" + Num(unitInfo.SizeY()));
    for (const auto& placed : unitInfo.Cells()) {  // y outer, x inner
        if (placed.cell.UnitType == eUnitType::None) continue;
        // Added in 64 bits because a target near int32's limit plus a clipboard offset could
        // overflow; such a cell is skipped before the cast back.
        const int64_t x = static_cast<int64_t>(posToPaste.x) + placed.x, y = static_cast<int64_t>(posToPaste.y) + placed.y;
        if (x > std::numeric_limits<int32_t>::max() || y > std::numeric_limits<int32_t>::max()) continue;  // off the board
        // Must come before the creation, since new units take their colour from the per-kind
        // table. The table keeps the value afterwards, so later units of the kind are affected as
        // well.
        TovUnitManager::SetUnitColor(placed.cell.UnitColor, placed.cell.UnitType);
        pickingPlane.CreateUnitToGrid({static_cast<int32_t>(x), static_cast<int32_t>(y)}, placed.cell);
    }
}

// Nothing leaves the board yet: the cut fills the clipboard like a copy and sets the flag that
// makes a paste remove the selected units.
void TovInput_Select::CutSelectedObject() {
    CopySelectedUnitsInfoToClipBoard();
    m_IsCut = true;
}

void TovInput_Select::CopySelectedObject() {
    CopySelectedUnitsInfoToClipBoard();
    m_IsCut = false;
}

void TovInput_Select::PasteSelectedObject() { PasteUnitsFromClipBoard(m_CursorPos); }
