#include "input/TovInput_InGame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "grid/TovGrid.h"
#include "input/TovUserInput.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/UiRoot.h"
#include "rules/TovMove.h"
#include "ui/TovSoundPlayer.h"
#include "units/TovUnit.h"
#include "units/TovUnitAnimator.h"

namespace {

TovSoundPlayer* Sound() { return TovSoundPlayer::Instance; }

// A copy runs, so a callback that changes the scene cannot pull itself away.
void Report(const std::function<void()>& callback) {
    if (!callback) return;
    const std::function<void()> run = callback;
    run();
}

// The pointer: the first touch when a finger is down, else the mouse.
platform::Vector3 PointerPosition(const platform::Input& input) {
    if (input.touchCount() > 0) {
        const platform::Vector2 p = input.GetTouch(0).position;
        return {p.x, p.y, 0};
    }
    return input.mousePosition();
}

}  // namespace

bool TovInput_InGame::AllowedOnBoard(const TovMove& move) const {
    return Grid && rules::CheckMove(Grid->RulesBoard(), move).empty();
}

void TovInput_InGame::Reset() {
    m_PlayedMoves.clear();
    m_pressedUnit.Reset();
    m_dragStarted = m_dragPicked = false;
    Unselect();
    FirstSelectedUnit.Reset();
    SecondSelectedUnit.Reset();
    SelectMode = eInGameSelectMode::StandBy;
}

void TovInput_InGame::Unselect() {
    if (FirstSelectedUnit) FirstSelectedUnit->SetSelected(false);
    if (Grid) Grid->ShowDisableBlocks(false);
    SelectMode = eInGameSelectMode::StandBy;
}

bool TovInput_InGame::Check_Select(TovUnit*& selectedUnit) {
    selectedUnit = nullptr;
    TouchPoint = PointerPosition(engine().input());
    platform::Camera* camera = platform::Camera::Main(engine());
    if (!camera) return false;
    LeftClickRay = camera->ScreenPointToRay(TouchPoint);
    LeftRayOri = LeftClickRay.origin;
    LeftRayDest = LeftClickRay.origin + LeftClickRay.direction * m_RayDistance;
    auto hit = platform::Physics::Raycast(engine(), LeftClickRay, m_RayDistance, kPickLayer);
    if (!hit || !hit->object) return false;
    LeftClickHit = *hit;
    engine().log().Info("Hit Object : " + hit->object->name);
    TovUnit* unit = hit->object->GetComponent<TovUnit>();
    if (!unit || !unit->IsSelectable()) return false;
    engine().log().Info("SelectedUnit : " + unit->gameObject().name + "\nUniqueIndex : " +
                        std::to_string(unit->UniqueIndex));
    selectedUnit = unit;
    return true;
}

void TovInput_InGame::Check_UnitPicking() {
    const platform::Input& input = engine().input();
    CheckUndoShortcut();
    CheckDrag();
    if (!input.GetMouseButtonUp(0)) return;  // a finished tap only
    const bool idleDrag = m_dragStarted && !m_dragPicked;
    m_pressedUnit.Reset();
    m_dragStarted = m_dragPicked = false;
    if (idleDrag) return;  // dragged from a block that stays where it is
    const platform::Vector3 pointer = PointerPosition(input);
    if (engine().ui().RaycastAt({pointer.x, pointer.y})) {
        engine().log().Info("UI Picking!");
        return;
    }
    PickedUnit.Reset();
    // A remembered block that no longer lives (its stage was unloaded) holds nothing.
    if (SelectMode == eInGameSelectMode::FirstSelected && !FirstSelectedUnit) SelectMode = eInGameSelectMode::StandBy;

    if (SelectMode == eInGameSelectMode::FirstSelected) {
        TovUnit* picked = nullptr;
        if (Check_Select(picked)) PickedUnit = picked;
        if (picked && picked != FirstSelectedUnit.get() &&
            AllowedOnBoard(TovMove::Swap(FirstSelectedUnit->PosInGrid, picked->PosInGrid))) {
            SecondSelectedUnit = picked;
            if (UserInput) UserInput->Block(true);  // no taps while the blocks slide
            FirstSelectedUnit->SwapAnimation(picked, [this] { OnSwapFinished(); });
            if (Sound()) Sound()->PlaySetDown();
        } else {
            // Putting the held block down is an answer; a tap on another block that cannot take its place is not.
            if (TovUnit* hit = UnitUnderPointer(); hit != FirstSelectedUnit.get()) ShowRefused(hit);
            Unselect();
            if (Sound()) Sound()->PlayCantMove();
        }
    } else {
        TovUnit* picked = nullptr;
        if (Check_Select(picked)) PickedUnit = picked;
        if (!picked || picked->IsDisable()) {
            ShowRefused(UnitUnderPointer());  // a block the rules take for floor
            Unselect();
            Report(OnClickMenuCancel);
            if (Sound()) Sound()->PlayMenuClick();
        } else if (picked->CanSwitch()) {
            // Movable wins over rotatable: such a block is picked up, never turned.
            PickUp(*picked);
        } else if (AllowedOnBoard(TovMove::Turn(picked->PosInGrid))) {
            m_PlayedMoves.push_back({TovMove::Turn(picked->PosInGrid), picked->UnitInfo});
            picked->RotateToNextDirection();
            Report(OnMoveCompleted);
            if (Sound()) Sound()->PlayRotation(picked->UnitInfo.UnitType, picked->UnitInfo.UnitDirection);
        } else {
            ShowRefused(picked);
        }
    }
    if (Grid) {
        Grid->WriteToBlendingSystem();
        Grid->CheckAllUnitComplete();
    }
}

void TovInput_InGame::PickUp(TovUnit& unit) {
    FirstSelectedUnit = &unit;
    SelectMode = eInGameSelectMode::FirstSelected;
    unit.SetSelected(true);
    if (Grid) Grid->ShowDisableBlocks(true);
    if (Sound()) Sound()->PlayPickUp();
}

void TovInput_InGame::CheckDrag() {
    const platform::Input& input = engine().input();
    if (input.GetMouseButtonDown(0)) {
        m_pressedUnit = UnitUnderPointer();
        m_dragStarted = m_dragPicked = false;
    }
    // Held down, not let go this frame, and off the block it went down on.
    if (!m_pressedUnit || m_dragStarted || !input.GetMouseButton(0) || input.GetMouseButtonUp(0)) return;
    if (UnitUnderPointer() == m_pressedUnit.get()) return;
    m_dragStarted = true;
    TovUnit& pressed = *m_pressedUnit;
    if (rules::TapEffect(pressed.UnitInfo) != rules::eTapEffect::PickUp) return;  // a fixed block stays
    m_dragPicked = true;
    if (SelectMode == eInGameSelectMode::FirstSelected && FirstSelectedUnit.get() == &pressed) return;  // held already
    if (SelectMode == eInGameSelectMode::FirstSelected) Unselect();  // the block held before goes down
    PickUp(pressed);
}

TovUnit* TovInput_InGame::UnitUnderPointer() const {
    const platform::Vector3 pointer = PointerPosition(engine().input());
    return UnitAtScreenPoint_Debug(engine(), {pointer.x, pointer.y}).get();
}

bool TovInput_InGame::TapWouldMove(const TovUnit& unit) const {
    if (SelectMode == eInGameSelectMode::FirstSelected && FirstSelectedUnit) {
        if (FirstSelectedUnit.get() == &unit) return false;
        return AllowedOnBoard(TovMove::Swap(FirstSelectedUnit->PosInGrid, unit.PosInGrid));
    }
    return rules::TapEffect(unit.UnitInfo) != rules::eTapEffect::Nothing;
}

void TovInput_InGame::ShowRefused(TovUnit* unit) {
    if (unit && unit->UnitAnimator) unit->UnitAnimator->ShowRefusal();
}

void TovInput_InGame::OnSwapFinished() {
    if (FirstSelectedUnit && SecondSelectedUnit)
        m_PlayedMoves.push_back({TovMove::Swap(FirstSelectedUnit->PosInGrid, SecondSelectedUnit->PosInGrid), {}});
    if (Grid) Grid->SwapUnit(FirstSelectedUnit.get(), SecondSelectedUnit.get());
    Unselect();
    if (Grid) {
        Grid->WriteToBlendingSystem();
        Grid->CheckAllUnitComplete();
    }
    if (UserInput) UserInput->Block(false);  // back to the mode the swap interrupted
    Report(OnMoveCompleted);
}

// ---------------------------------------------------------------- undo

void TovInput_InGame::CheckUndoShortcut() {
    const platform::Input& input = engine().input();
    using platform::KeyCode;
    const bool ctrl = input.GetKey(KeyCode::LeftControl) || input.GetKey(KeyCode::RightControl) ||
                      input.GetKey(KeyCode::LeftCommand) || input.GetKey(KeyCode::RightCommand);
    if (ctrl && input.GetKeyDown(KeyCode::Z)) UndoLastMove();
}

bool TovInput_InGame::UndoLastMove() {
    if (!Grid || m_PlayedMoves.empty()) return false;
    // Mid-slide or after a clear the board is not the player's to change.
    if (UserInput && UserInput->NowInputMode != eInputMode::eInGame) return false;
    Unselect();
    const PlayedMove last = m_PlayedMoves.back();
    m_PlayedMoves.pop_back();
    TovUnit* first = Grid->GetMainGridData(last.move.A);
    if (last.move.IsSwap()) {
        TovUnit* second = Grid->GetMainGridData(last.move.B);
        if (!first || !second) return false;
        Grid->SwapUnit(first, second);  // back at once, without the slide
        if (Sound()) Sound()->PlaySetDown();
    } else {
        if (!first) return false;
        // Most kinds come round again within a few turns; a block whose turn
        // leaves a mark that never comes back (a ray source without a
        // direction of its own gets one) takes its old description back.
        int turns = 0;
        for (TovUnitInfo probe = first->UnitInfo; turns <= 16 && !(probe == last.before); ++turns) rules::TurnUnit(probe);
        if (turns <= 16) {
            for (int i = 0; i < turns; ++i) first->RotateToNextDirection();
        } else {
            first->UnitInfo = last.before;
            first->MakeUnitOutfit();
            first->SetMaterial();
        }
        if (Sound()) Sound()->PlayRotation(first->UnitInfo.UnitType, first->UnitInfo.UnitDirection);
    }
    Grid->WriteToBlendingSystem();
    Grid->CheckAllUnitComplete();
    engine().log().Info("Undo : " + last.move.ToString());
    return true;
}

// ---------------------------------------------------------------- tapping helpers

platform::Ref<TovUnit> TovInput_InGame::UnitAtScreenPoint_Debug(platform::Engine& engine, platform::Vector2 screenPoint) {
    platform::Camera* camera = platform::Camera::Main(engine);
    if (!camera) return {};
    const platform::Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    auto hit = platform::Physics::Raycast(engine, ray, m_RayDistance, kPickLayer);
    if (!hit || !hit->object) return {};
    return hit->object->GetComponent<TovUnit>();
}

std::optional<platform::Vector2> TovInput_InGame::FindTapPoint_Debug(platform::Engine& engine, const TovGrid& grid,
                                                                     TovPoint2D cell) {
    platform::Camera* camera = platform::Camera::Main(engine);
    if (!camera || !grid.CheckMainGridRange(cell)) return std::nullopt;
    TovUnit* unit = grid.GetMainGridData(cell);

    // The corners of what should be hit: the unit's pick box, or the cell's floor.
    std::vector<platform::Vector3> corners;
    if (unit) {
        for (const auto& component : unit->gameObject().components()) {
            auto* box = dynamic_cast<platform::BoxCollider*>(component.get());
            if (!box || !box->IsOn(kPickLayer)) continue;
            const platform::Matrix4x4 toWorld = unit->transform().LocalToWorld();
            for (int i = 0; i < 8; ++i) {
                const platform::Vector3 local{box->center.x + box->size.x * ((i & 1) ? 0.5f : -0.5f),
                                              box->center.y + box->size.y * ((i & 2) ? 0.5f : -0.5f),
                                              box->center.z + box->size.z * ((i & 4) ? 0.5f : -0.5f)};
                corners.push_back(toWorld.MultiplyPoint3x4(local));
            }
            break;
        }
        if (corners.empty()) return std::nullopt;  // nothing of it can be tapped
    } else {
        const platform::Matrix4x4 toWorld = grid.transform().LocalToWorld();
        const float s = grid.GridUnitWorldSize;
        for (int i = 0; i < 4; ++i)
            corners.push_back(toWorld.MultiplyPoint3x4({s * (cell.x + ((i & 1) ? 0.95f : 0.05f)), 0,
                                                        s * (cell.y + ((i & 2) ? 0.95f : 0.05f))}));
    }
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    platform::Vector3 centre{};
    for (const auto& corner : corners) {
        const platform::Vector3 p = camera->WorldToScreenPoint(corner);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        centre = centre + corner * (1.0f / static_cast<float>(corners.size()));
    }
    auto fits = [&](platform::Vector2 p) {
        if (p.x < 0 || p.y < 0 || p.x >= engine.screen().width || p.y >= engine.screen().height) return false;
        if (UnitAtScreenPoint_Debug(engine, p).get() != unit) return false;
        if (unit) return true;
        // An empty cell: the ray must also come down on that cell's floor.
        const platform::Ray ray = camera->ScreenPointToRay({p.x, p.y, 0});
        auto floor = platform::Physics::Raycast(engine, ray, m_RayDistance, "PickingPlane");
        return floor && grid.PickingPlane && grid.PickingPlane->GetMainGridPos(floor->point) == cell;
    };
    // The middle first, then a widening sweep over the projected outline.
    const platform::Vector3 middle = camera->WorldToScreenPoint(centre);
    if (fits({middle.x, middle.y})) return platform::Vector2{middle.x, middle.y};
    constexpr int kSteps = 12;
    std::vector<platform::Vector2> candidates;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j)
            candidates.push_back({minX + (maxX - minX) * i / kSteps, minY + (maxY - minY) * j / kSteps});
    const platform::Vector2 mid{middle.x, middle.y};
    std::stable_sort(candidates.begin(), candidates.end(), [&](platform::Vector2 a, platform::Vector2 b) {
        return std::hypot(a.x - mid.x, a.y - mid.y) < std::hypot(b.x - mid.x, b.y - mid.y);
    });
    for (const auto& p : candidates)
        if (fits(p)) return p;
    return std::nullopt;
}
