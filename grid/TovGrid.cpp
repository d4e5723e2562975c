#include "grid/TovGrid.h"

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "units/TovUnitColorRay.h"

void TovGrid::Awake() {
    IsPickingPlaneShow = true;
    ShowPickingPlane(true);
}

// ---------------------------------------------------------------- set-up and display

void TovGrid::InitializeGrid(int gridSize) {
    GridSizeX = GridSizeY = std::max(0, gridSize);
    if (PickingPlane) {
        PickingPlane->InitializePickingPlane(*this);
        PickingPlane->ResetPosAndScale(GridSizeX);
    }
    if (platform::GameObject* marker = engine().Instantiate(kGridPanelPath)) {
        GridMarker = marker->GetComponent<TovGridPanel>();
        if (GridMarker) {
            GridMarker->x = 0;
            GridMarker->y = 0;
        }
        marker->SetParent(Anchor_GridMarker ? Anchor_GridMarker.get() : &gameObject());
        marker->SetActive(IsPickingPlaneShow);
    }
    if (BlendingSystem) BlendingSystem->Initialize_BlendTiles(GridSizeX, GridSizeY, TileOffset);
    _GridData.assign(static_cast<size_t>(GridSizeX) * static_cast<size_t>(GridSizeY), {});
    m_liveUnitsStale = true;
    engine().log().Info("Initialize_GridData\nDimension 0 : " + std::to_string(GridSizeX) +
                        " / Dimension 1 : " + std::to_string(GridSizeY));
    if (BlendingSystem) BlendingSystem->Reset();
}

void TovGrid::ShowPickingPlane(bool flag) {
    if (PickingPlane) PickingPlane->ShowPlane(flag);
    ShowGridMarkers(flag);
    IsPickingPlaneShow = flag;
}

void TovGrid::TogglePickingPlaneShow() { ShowPickingPlane(!IsPickingPlaneShow); }

void TovGrid::ShowGridMarkers(bool flag) {
    if (GridMarker) GridMarker->gameObject().SetActive(flag);
}

bool TovGrid::SetMainMarker(TovPoint2D pos) {
    if (!GridMarker) return false;
    if (!CheckMainGridRange(pos)) {
        engine().log().Error("Range out x / y : " + std::to_string(pos.x) + "/" + std::to_string(pos.y));
        return false;
    }
    GridMarker->transform().localPosition = {TileOffset + pos.x, 0.31f, TileOffset + pos.y};
    return true;
}

// ---------------------------------------------------------------- queries

bool TovGrid::CheckMainGridRange(TovPoint2D pos) const {
    return pos.x >= 0 && pos.x < GridSizeX && pos.y >= 0 && pos.y < GridSizeY &&
           _GridData.size() == static_cast<size_t>(GridSizeX) * static_cast<size_t>(GridSizeY);
}

TovUnit* TovGrid::GetMainGridData(TovPoint2D pos) const {
    return CheckMainGridRange(pos) ? _GridData[Index(pos.x, pos.y)].get() : nullptr;
}

eUnitType TovGrid::GetUnitType(TovPoint2D pos) const {
    const TovUnit* unit = GetMainGridData(pos);
    return unit ? unit->UnitInfo.UnitType : eUnitType::None;
}

eUnitColor TovGrid::GetUnitColor(TovPoint2D pos) const {
    const TovUnit* unit = GetMainGridData(pos);
    return unit ? unit->UnitInfo.UnitColor : eUnitColor::None;
}

// ---------------------------------------------------------------- changes

bool TovGrid::SetGrid(TovPoint2D pos, TovUnit* unit, bool isForce) {
    if (!CheckMainGridRange(pos)) return false;
    if (!isForce && GetMainGridData(pos)) return false;
    CellRef(pos.x, pos.y) = unit;
    if (unit) unit->PosInGrid = pos;
    return true;
}

bool TovGrid::SetUnitToGrid(TovPoint2D pos, TovUnit* unit) {
    if (!CheckMainGridRange(pos) || GetMainGridData(pos)) return false;
    if (unit) unit->PosInGrid = pos;
    CellRef(pos.x, pos.y) = unit;
    return true;
}

void TovGrid::SwapUnit(TovUnit* FirstUnit, TovUnit* SecondUnit) {
    if (!FirstUnit || !SecondUnit || !FirstUnit->IsAlive() || !SecondUnit->IsAlive()) return;
    const TovPoint2D posA = FirstUnit->PosInGrid;
    const TovPoint2D posB = SecondUnit->PosInGrid;
    SetGrid(posA, nullptr, true);
    SetGrid(posB, nullptr, true);
    SetGrid(posA, SecondUnit, false);
    SetGrid(posB, FirstUnit, false);
    for (TovUnit* unit : {FirstUnit, SecondUnit}) {
        platform::Vector3 place = PickingPlane ? PickingPlane->GetUnitPosInGridPos(unit->PosInGrid)
                                               : platform::Vector3{GridUnitWorldSize * unit->PosInGrid.x + TileOffset, 0,
                                                                   GridUnitWorldSize * unit->PosInGrid.y + TileOffset};
        place.y = 0;
        unit->transform().localPosition = place;
    }
    // Judged on the colours of the board after the swap: against the layer of
    // before it, a target moved onto a painted cell would bloom, with sound and
    // burst, and wilt again at the rebuild that follows.
    WriteToBlendingSystem();
    CheckAllUnitComplete();
}

// The shifts copy references only: units keep their PosInGrid and place.
void TovGrid::ShiftAllUnitToRight() {
    for (int y = GridSizeY - 1; y >= 0; --y)
        for (int x = GridSizeX - 1; x >= 1; --x) CellRef(x, y) = Cell(x - 1, y);
}

void TovGrid::ShiftAllUnitToUp() {
    for (int y = GridSizeY - 1; y >= 1; --y)
        for (int x = GridSizeX - 1; x >= 0; --x) CellRef(x, y) = Cell(x, y - 1);
}

void TovGrid::ShiftAllUnitToLeft() {
    for (int y = 0; y <= GridSizeY - 1; ++y)
        for (int x = 0; x <= GridSizeX - 2; ++x) CellRef(x, y) = Cell(x + 1, y);
}

void TovGrid::ShiftAllUnitToDown() {
    for (int y = 0; y <= GridSizeY - 2; ++y)
        for (int x = 0; x <= GridSizeX - 1; ++x) CellRef(x, y) = Cell(x, y + 1);
}

// ---------------------------------------------------------------- colour and completion

template <class F>
void TovGrid::ForEachLiveUnit(F&& visit) {
    if (_GridData.size() != static_cast<size_t>(GridSizeX) * static_cast<size_t>(GridSizeY)) return;
    for (int y = 0; y < GridSizeY; ++y)
        for (int x = 0; x < GridSizeX; ++x)
            if (TovUnit* unit = Cell(x, y).get()) visit(TovPoint2D(x, y), *unit);
}

TovRulesBoard TovGrid::RulesBoard() const {
    TovRulesBoard board(GridSizeX, GridSizeY);
    const_cast<TovGrid*>(this)->ForEachLiveUnit([&](TovPoint2D pos, TovUnit& unit) { board.Set(pos, unit.UnitInfo); });
    return board;
}

const std::vector<TovGrid::LiveUnit>& TovGrid::LiveUnits() {
    if (!m_liveUnitsStale)
        for (const LiveUnit& live : m_liveUnits)
            if (_GridData[live.cell].get() != live.unit) {
                m_liveUnitsStale = true;  // destroyed since the list was made
                break;
            }
    if (m_liveUnitsStale) {
        m_liveUnits.clear();
        m_livePositions.clear();
        m_livePlaced.clear();
        ForEachLiveUnit([&](TovPoint2D pos, TovUnit& unit) {
            m_liveUnits.push_back({pos, Index(pos.x, pos.y), &unit, dynamic_cast<TovUnitColorRay*>(&unit), unit.IsCheckable()});
            m_livePositions.push_back(pos);
            m_livePlaced.push_back({pos, &unit.UnitInfo});
        });
        m_liveUnitsStale = false;
        m_rulesBoardHasStaleCells = true;
    }
    return m_liveUnits;
}

const TovRulesBoard& TovGrid::RefreshRulesBoard() {
    // Refilled in place: a move's rebuild allocates nothing, and while the
    // same units stand on the same cells only their cells are written.
    const std::vector<LiveUnit>& live = LiveUnits();
    if (m_rulesBoard.SizeX() != GridSizeX || m_rulesBoard.SizeY() != GridSizeY) {
        m_rulesBoard = TovRulesBoard(GridSizeX, GridSizeY);
        m_rulesBoardHasStaleCells = false;
    }
    if (m_rulesBoardHasStaleCells) {
        for (int32_t x = 0; x < m_rulesBoard.SizeX(); ++x)
            for (int32_t y = 0; y < m_rulesBoard.SizeY(); ++y) m_rulesBoard.Cell({x, y}) = TovUnitInfo{};
        m_rulesBoardHasStaleCells = false;
    }
    for (const LiveUnit& unit : live) m_rulesBoard.Set(unit.pos, unit.unit->UnitInfo);
    return m_rulesBoard;
}

void TovGrid::ShowRays(TovUnitColorRay& source, const TovRayTrace* first, const TovRayTrace* last) {
    // What the lines would be after a fresh write: each ray's cells are those
    // of its traces, its colour that of its last trace (kept without one).
    // A line has a handful of cells: compared in place, not through a library call.
    auto showsCells = [](const TovColorRay& ray, const std::vector<TovPoint2D>& cells, size_t from) {
        if (from + cells.size() > ray.RayPosInGrid.size()) return false;
        const TovPoint2D* shown = ray.RayPosInGrid.data() + from;
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i] != shown[i]) return false;
        return true;
    };
    bool shown = true;
    const bool onePerRay = last - first == static_cast<std::ptrdiff_t>(source.Rays.size()) &&
                           std::all_of(first, last, [first](const TovRayTrace& t) { return t.rayIndex == &t - first; });
    for (size_t k = 0; k < source.Rays.size() && shown; ++k) {
        const TovColorRay* ray = source.Rays[k].get();
        if (!ray) continue;
        if (onePerRay) {  // the core's layout: line k is ray k
            const TovRayTrace& trace = first[k];
            shown = trace.RayColor == ray->RayColor && trace.points.size() == ray->RayPosInGrid.size() &&
                    showsCells(*ray, trace.points, 0) && ray->IsDrawnFromCells();
            continue;
        }
        size_t cells = 0;
        eUnitColor color = ray->RayColor;
        for (const TovRayTrace* trace = first; trace != last && shown; ++trace) {
            if (static_cast<size_t>(trace->rayIndex) != k) continue;
            color = trace->RayColor;
            shown = showsCells(*ray, trace->points, cells);
            cells += trace->points.size();
        }
        shown = shown && cells == ray->RayPosInGrid.size() && color == ray->RayColor && ray->IsDrawnFromCells();
    }
    if (shown) return;
    source.ResetRays();
    for (const TovRayTrace* trace = first; trace != last; ++trace) {
        source.SetColorToRays(trace->rayIndex, trace->RayColor);
        if (TovColorRay* ray = source.Rays[static_cast<size_t>(trace->rayIndex)].get())
            for (const TovPoint2D& p : trace->points) ray->AddPosInGrid(p);
    }
    source.SetUpRays();
}

void TovGrid::WriteToBlendingSystem() {
    if (!BlendingSystem) return;
    // The rules core computes the layer afresh; only the tiles whose colour
    // changed and the ray sources whose lines changed are touched.
    // The units are read where they stand; only a board the flat rebuild
    // refuses is copied into a rules board.
    LiveUnits();
    if (!BlendingSystem->WriteUnits(GridSizeX, GridSizeY, m_livePlaced))
        BlendingSystem->WriteBoard(RefreshRulesBoard(), m_livePositions);
    const std::vector<TovRayTrace>& traces = BlendingSystem->Layer.Rays;
    size_t next = 0;
    for (const LiveUnit& live : m_liveUnits) {
        if (!live.raySource) continue;
        // The core records four lines for every ray kind, in scan order.
        const size_t first = next;
        while (next < traces.size() && traces[next].source == live.pos) ++next;
        ShowRays(*live.raySource, traces.data() + first, traces.data() + next);
    }
}

void TovGrid::ResetGridSystem() {
    if (BlendingSystem) BlendingSystem->Reset();
    WriteToBlendingSystem();
}

void TovGrid::ResetGame() {
    IsCompleteAllUnits = false;
    IsColorableExist = false;
    ResetGridSystem();
}

void TovGrid::CheckAllUnitComplete() {
    IsCompleteAllUnits = true;
    IsColorableExist = false;
    // Every checkable unit is asked, even after one fails: asking updates its
    // bloom. It is told the TileWrites number of its tile: a target whose
    // tile the rebuild left as it was need not read and show it again.
    const TovBlendingSystem* blending = BlendingSystem.get();
    for (const LiveUnit& live : LiveUnits()) {
        if (!live.checkable) continue;
        IsColorableExist = true;
        const uint64_t cellWrites = blending ? blending->TileWrites(live.unit->PosInGrid) : 0;
        if (!live.unit->CheckStateOfCell(*this, cellWrites)) IsCompleteAllUnits = false;
    }
    if (!IsColorableExist) IsCompleteAllUnits = false;
}

void TovGrid::ShowDisableBlocks(bool flag) {
    ForEachLiveUnit([&](TovPoint2D, TovUnit& unit) { unit.ShowGhost(flag); });
}
