#pragma once
// TovInput_Select: the editor's selection handler, driven by the input mode
// switch (TovUserInput). It tracks the grid cell under the pointer (where a
// paste lands, shown by the grid's cursor marker), selects one unit by a
// click or many by dragging a rectangle on the screen (a move of more than
// one pixel while pressed makes a press a drag), marks the selection with
// boxes, and deletes, copies, cuts, pastes and turns the selected units.
//
// The clipboard keeps only kind, colour and direction of each unit, laid out
// from the smallest selected x and y. A paste never replaces: occupied cells
// and cells off the board drop their clipboard cell. After a cut, every paste
// removes the units selected at that moment, until the next cut or copy.
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Gui.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "stagedata/TovStageBoard.h"
#include "units/TovPoint2D.h"
#include "units/TovUnit.h"

class TovPickingPlane;
class TovUserInput;

namespace platform { class GameObject; }

class TovInput_Select : public platform::Component {
public:
    enum class eMouseDraggingMode : int32_t { None = 0, Pressin = 1, Dragging = 2 };

    // Layers: the plane under the board, and the unit objects.
    static constexpr const char* kPickingLayer = "PickingPlane";
    static constexpr const char* kSelectableLayer = "SelectableObject";
    static constexpr const char* kSelectedBoxPath = "PreFab/Gizmos/SelectedBox";
    // A press becomes a drag once the pointer is further than this from where it went down.
    static constexpr float kDragThresholdPixels = 1.0f;

    platform::Ref<TovUserInput> UserInput;  // set by the mode switch
    static constexpr float m_RayDistance = 1000.0f;
    platform::Vector3 m_LeftRayOri{}, m_LeftRayDest{};
    platform::Ray m_LeftClickRay{};
    platform::RaycastHit m_LeftClickHit{};
    platform::Vector3 m_CursorRayOri{}, m_CursorRayDest{};
    platform::Ray m_CursorRay{};
    platform::RaycastHit m_CursorRayHit{};
    // Pointer positions in pixels, origin bottom-left.
    platform::Vector2 m_MousePicking1{};
    platform::Vector2 m_MousePicking2{};
    // The image stretched over the drag rectangle.
    platform::GuiImage m_AreaSelectBox{};
    // The drag rectangle in screen pixels (origin bottom-left).
    platform::Rect m_SelectionBox{};
    eMouseDraggingMode m_DraggingMode = eMouseDraggingMode::None;
    platform::Vector3 m_PickingRayOri{}, m_PickingRayDest{};
    platform::Ray m_PickingRay{};
    platform::RaycastHit m_PickingRayHit{};
    platform::Ref<TovUnit> m_NowFocusingUnit;
    std::vector<platform::Ref<TovUnit>> m_NowSelectedObjects;
    // The clipboard, [sizeX, sizeY]; absent until the first copy.
    std::optional<TovStageBoard<TovUnitInfo>> m_SelectedMainGridInfo;
    platform::Ref<platform::GameObject> m_Anchor_Gizmos;
    std::vector<platform::Ref<platform::GameObject>> m_NowSelectedGizmos;
    bool m_IsCut = false;
    platform::Ref<TovPickingPlane> m_PickingPlane;
    TovPoint2D m_CursorPos{0, 0};

    void Awake() override;
    void OnGUI() override;

    // --- per frame, called by the mode switch ---
    void CheckMousePosIn3D();
    void CheckObjectPicking_Select();
    void CheckObjectPicking_Focus();

    // --- the selection ---
    // False (and logged) when a unit with the same unique index is already selected.
    bool SelectObject(TovUnit* unit);
    void AreaSelect();
    void CheckSelectionBox();
    void UnSelectAll();
    void RefreshSelectedGizmos();
    void CreateSelectedBox(platform::Vector3 position);
    void RemoveAllSelectedBox();
    void ColorSelectedObjects();
    void UnColorSelectedObjects();

    // --- commands, forwarded by the mode switch in the select mode only ---
    void RemoveSelectedObjects();
    void RotateSelectedObject();
    void CopySelectedUnitsInfoToClipBoard();
    void PasteUnitsFromClipBoard(TovPoint2D posToPaste);
    void CreateUnitsFromGridInfo(const TovStageBoard<TovUnitInfo>& unitInfo, TovPickingPlane& pickingPlane,
                                 TovPoint2D posToPaste);
    void CutSelectedObject();
    void CopySelectedObject();
    void PasteSelectedObject();

private:
    platform::Vector2 PointerPosition() const;
    // The ray from the main camera through the pointer; false without a camera.
    bool PointerRay(platform::Ray& ray) const;
};
