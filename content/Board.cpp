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

// The editor's overlay: cell borders drawn over the board.
std::shared_ptr<platform::Material> PickingPlaneMaterial() {
    auto m = std::make_shared<platform::Material>();
    m->name = "PickingPlane";
    m->mainTexture = GridLineTexture();
    m->mainColor = {0.55f, 0.85f, 1.0f, 1};
    m->emission = {0.3f, 0.45f, 0.55f, 1};
    m->unlit = true;
    m->blend = platform::BlendMode::Transparent;
    return m;
}

// The board itself, always shown: a rounded slab with one soft tile per cell.
void CreateBoardBase(platform::Engine& engine, platform::GameObject* gridObject) {
    platform::GameObject* base = engine.CreateObject("BoardBase", gridObject);
    base->transform().localPosition = {5, -0.32f, 5};
    base->transform().localScale = {10.7f, 0.5f, 10.7f};
    auto* slab = base->AddComponent<platform::MeshRenderer>();
    slab->mesh = platform::Primitives::RoundedBox(0.03f);
    auto slabMaterial = std::make_shared<platform::Material>();
    slabMaterial->name = "BoardSlab";
    slabMaterial->mainColor = {0.55f, 0.42f, 0.34f, 1};
    slab->SetSharedMaterial(slabMaterial);

    platform::GameObject* cells = engine.CreateObject("BoardCells", gridObject);
    cells->transform().localPosition = {5, -0.065f, 5};
    auto* top = cells->AddComponent<platform::MeshRenderer>();
    top->mesh = platform::Primitives::Plane(10.0f, 10.0f);
    auto cellMaterial = std::make_shared<platform::Material>();
    cellMaterial->name = "BoardCells";
    cellMaterial->mainTexture = CellTexture();
    cellMaterial->mainColor = {0.97f, 0.95f, 0.91f, 1};
    top->SetSharedMaterial(cellMaterial);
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
    CreateBoardBase(engine, gridObject);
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
