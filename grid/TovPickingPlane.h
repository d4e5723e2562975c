#pragma once
// The textured plane under the board: turns ray hits into cells and cells
// into the local positions where units stand. It is also the one place where
// units are created on the board: every creation path (editor, stage
// loaders, undo) goes through CreateUnitToGrid.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "units/TovPoint2D.h"
#include "units/TovUnitInfo.h"

class TovGrid;
class TovUnit;

class TovPickingPlane : public platform::Component {
public:
    platform::Ref<TovGrid> Grid;
    platform::Ref<platform::GameObject> OriginObject;
    platform::Vector3 OriginPos{0, 0, 0};
    float GridUnitWorldSize = 1;
    float YOffset = -0.05f;
    float TileOffset = 0.5f;

    void Awake() override;

    void InitializePickingPlane(TovGrid& grid);
    void ResetPosAndScale(int size);
    TovPoint2D GetMainGridPos(platform::Vector3 pickedPosWorld) const;
    TovPoint2D SetMainDebugPanel(platform::Vector3 pickedPosWorld);
    platform::Vector3 GetUnitPosInGridPos(TovPoint2D pos) const;

    // A new unit in an empty cell of the board; nullptr when refused.
    TovUnit* CreateUnitToGrid(TovPoint2D posInGrid, const TovUnitInfo& unitInfo);
    // As above; with isForce a live occupant is removed first.
    TovUnit* CreateUnit_MainGrid_Force(TovPoint2D posInGrid, const TovUnitInfo& unitInfo, bool isForce);
    void CreateUnit_Internal(TovPoint2D _posInGrid, const TovUnitInfo& unitInfo);
    void CreateUnit_GridPos(TovPoint2D posInGrid, const TovUnitInfo& unitInfo);
    void CreateUnit_Editor(platform::Vector3 pickedPosWorld, const TovUnitInfo& unitInfo);
    // Forced creation over sizeX x sizeY cells growing toward +x and +y from
    // the picked cell; cells off the board are skipped.
    void CreateUnit_Editor(platform::Vector3 pickedPosWorld, const TovUnitInfo& unitInfo, int sizeX, int sizeY);

    // Shows or hides the plane's drawing (its collider stays).
    void ShowPlane(bool flag);
};
