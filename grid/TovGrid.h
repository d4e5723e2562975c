#pragma once
// grid/: the board of the current stage and everything that works on it as
// a whole — the grid controller, the picking plane that maps positions to
// cells, the colour layer and the drawn ray lines.
// May include: platform/, units/, rules/.
//
// TovGrid holds one non-owning unit reference per cell ([x, y]); a cell
// whose unit was destroyed counts as empty. Whole-board scans run y outer,
// x inner, both upward.
#include <vector>

#include "grid/TovBlendingSystem.h"
#include "grid/TovGridPanel.h"
#include "grid/TovPickingPlane.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "rules/TovRulesBoard.h"
#include "units/TovPoint2D.h"
#include "units/TovUnit.h"

class TovGrid : public platform::Component {
public:
    // The template of the cell marker.
    static constexpr const char* kGridPanelPath = "PreFab/GridPanel";
    float GridUnitWorldSize = 1;
    float TileOffset = 0.5f;
    int32_t GridSizeX = 0;
    int32_t GridSizeY = 0;
    platform::Ref<TovGridPanel> GridMarker;
    platform::Ref<platform::GameObject> Anchor_GridMarker;
    platform::Ref<TovPickingPlane> PickingPlane;
    bool IsPickingPlaneShow = false;
    platform::Ref<TovBlendingSystem> BlendingSystem;
    bool IsCompleteAllUnits = false;
    bool IsColorableExist = false;

    void Awake() override;
    // A stage starts: no completion seen yet, no target known.
    void ResetCompleteFlags() {
        IsCompleteAllUnits = false;
        IsColorableExist = false;
    }

    // --- set-up and display ---
    void InitializeGrid(int gridSize);
    void ShowPickingPlane(bool flag);
    void TogglePickingPlaneShow();
    void ShowGridMarkers(bool flag);
    bool SetMainMarker(TovPoint2D pos);

    // --- queries; outside the board they answer nothing ---
    bool CheckMainGridRange(TovPoint2D pos) const;
    TovUnit* GetMainGridData(TovPoint2D pos) const;
    TovUnit* GetUnit(TovPoint2D pos) const { return GetMainGridData(pos); }
    eUnitType GetUnitType(TovPoint2D pos) const;
    eUnitColor GetUnitColor(TovPoint2D pos) const;
    bool CheckUnit(TovPoint2D pos) const { return GetUnitType(pos) != eUnitType::None; }
    bool Check_Left(TovPoint2D nowPos) const { return CheckUnit(nowPos.Left()); }
    bool Check_Right(TovPoint2D nowPos) const { return CheckUnit(nowPos.Right()); }
    bool Check_Top(TovPoint2D nowPos) const { return CheckUnit(nowPos.Top()); }
    bool Check_Bottom(TovPoint2D nowPos) const { return CheckUnit(nowPos.Bottom()); }

    // --- changes to the board ---
    bool SetGrid(TovPoint2D pos, TovUnit* unit, bool isForce);
    bool SetUnitToGrid(TovPoint2D pos, TovUnit* unit);
    void SwapUnit(TovUnit* FirstUnit, TovUnit* SecondUnit);
    void ShiftAllUnitToRight();
    void ShiftAllUnitToUp();
    void ShiftAllUnitToLeft();
    void ShiftAllUnitToDown();

    // --- colour and completion ---
    // Rebuilds the colour layer: the rules core blends the board's units, the
    // tiles and the ray sources' lines show the result.
    void WriteToBlendingSystem();
    // The live units' descriptions as the rules core's board.
    TovRulesBoard RulesBoard() const;
    void ResetGridSystem();
    void ResetGame();
    void CheckAllUnitComplete();
    void ShowDisableBlocks(bool flag);

    // --- the old colour numbering of the first stage files ---
    // Defined with the stage files (stagedata/TovLegacyColors.cpp).
    static eUnitColor ConvertColor_OldToNew(int32_t oldColorNumber);
    void ConvertColors();

    // The raw cell reference (may name a destroyed unit); for the shifts' users.
    const platform::Ref<TovUnit>& Cell(int x, int y) const { return _GridData[Index(x, y)]; }

private:
    // A unit standing on the board, as the rebuilds walk them.
    struct LiveUnit {
        TovPoint2D pos;
        size_t cell = 0;  // Index(pos)
        TovUnit* unit = nullptr;
        TovUnitColorRay* raySource = nullptr;  // the unit as a ray source, if it is one
        bool checkable = false;                // the unit's kind takes part in the completion check
    };

    size_t Index(int x, int y) const { return static_cast<size_t>(x) * static_cast<size_t>(GridSizeY) + y; }
    // Every write to a cell goes through here, so the list of live units knows it is stale.
    platform::Ref<TovUnit>& CellRef(int x, int y) {
        m_liveUnitsStale = true;
        return _GridData[Index(x, y)];
    }
    template <class F>
    void ForEachLiveUnit(F&& visit);
    // The live units in scan order: rebuilt after a cell was written or a
    // listed unit was destroyed, otherwise checked unit by unit.
    const std::vector<LiveUnit>& LiveUnits();
    // RulesBoard(), into the board kept for the rebuilds.
    const TovRulesBoard& RefreshRulesBoard();
    // Gives a ray source the lines the rules traced for it, unless it shows them already.
    static void ShowRays(TovUnitColorRay& source, const TovRayTrace* first, const TovRayTrace* last);

    // GridData[x, y], x-major.
    std::vector<platform::Ref<TovUnit>> _GridData;
    TovRulesBoard m_rulesBoard;
    std::vector<LiveUnit> m_liveUnits;
    std::vector<TovPoint2D> m_livePositions;  // the cells of m_liveUnits, for the rules core
    std::vector<TovPlacedUnit> m_livePlaced;  // m_liveUnits as the rules core reads them
    bool m_liveUnitsStale = true;
    bool m_rulesBoardHasStaleCells = true;  // cells of units no longer listed may still be set
};
