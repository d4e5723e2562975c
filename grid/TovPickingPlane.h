#pragma once
// The textured plane under the board: turns ray hits into cells and cells
// into the local positions where units stand.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "units/TovPoint2D.h"

class TovGrid;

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

    // Shows or hides the plane's drawing (its collider stays).
    void ShowPlane(bool flag);
};
