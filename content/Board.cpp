#include "content/Board.h"

#include "content/Textures.h"
#include "grid/TovBlendingSystem.h"
#include "grid/TovGrid.h"
#include "grid/TovPickingPlane.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Primitives.h"
#include "platform/Renderers.h"

namespace content {
namespace {

std::shared_ptr<platform::Material> PickingPlaneMaterial() {
    auto m = std::make_shared<platform::Material>();
    m->name = "PickingPlane";
    m->mainTexture = CellTexture();
    m->mainColor = {0.96f, 0.94f, 0.9f, 1};
    return m;
}

// The plane's mesh measures 10 x 10 at scale 1, so 0.1 per cell covers the board.
TovPickingPlane* CreatePickingPlane(platform::Engine& engine, platform::GameObject* gridObject,
                                    platform::GameObject* origin) {
    platform::GameObject* object = engine.CreateObject("PickingPlane", gridObject);
    auto* renderer = object->AddComponent<platform::MeshRenderer>();
    renderer->mesh = platform::Primitives::Plane(10.0f);
    renderer->SetSharedMaterial(PickingPlaneMaterial());
    auto* collider = object->AddComponent<platform::PlaneCollider>();
    collider->size = {10, 10};
    collider->layer = "PickingPlane";
    auto* plane = object->AddComponent<TovPickingPlane>();
    plane->OriginObject = origin;
    return plane;
}

}  // namespace

TovGrid* BuildBoard(platform::Engine& engine) {
    engine.BeginBatch();
    platform::GameObject* gridObject = engine.CreateObject("Grid");
    platform::GameObject* origin = engine.CreateObject("GridOrigin", gridObject);
    TovPickingPlane* pickingPlane = CreatePickingPlane(engine, gridObject, origin);
    platform::GameObject* blendingObject = engine.CreateObject("BlendingSystem", gridObject);
    platform::GameObject* tileAnchor = engine.CreateObject("BlendingTiles", blendingObject);
    tileAnchor->transform().localPosition = {0, 0.01f, 0};  // just above the plane
    auto* blending = blendingObject->AddComponent<TovBlendingSystem>();
    blending->Anchor_BlendingTile = tileAnchor;
    platform::GameObject* markerAnchor = engine.CreateObject("GridMarkers", gridObject);
    auto* grid = gridObject->AddComponent<TovGrid>();
    grid->PickingPlane = pickingPlane;
    grid->BlendingSystem = blending;
    grid->Anchor_GridMarker = markerAnchor;
    engine.EndBatch();
    return grid;
}

}  // namespace content
