#include "content/UnitShowcase.h"

#include "camera/BGSpaceLook.h"
#include "content/Board.h"
#include "content/UnitMaterials.h"
#include "grid/TovGrid.h"
#include "grid/TovPickingPlane.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Primitives.h"
#include "platform/Renderers.h"
#include "units/TovUnitManager.h"

namespace content {
namespace {

using C = eUnitColor;
using D = eUnitDirection;
using T = eUnitType;

struct Placement {
    int x, y;
    T type;
    C color;
    D direction = D::None;
    bool movable = false;
    bool rotatable = false;
    UnitDirections rays{D::None, D::None, D::None, D::None};
    UnitColors rayColors{C::None, C::None, C::None, C::None};
};

// Red runs right and turns up at a mirror; Blue runs up through it; the
// multi-colour source sends Yellow left, Emerald up and Purple down into a
// mirror that turns it left across both. Stones lie in two ray paths.
const Placement kShowcase[] = {
    {1, 2, T::ColorRay, C::Red, D::None, false, false, {D::Right, D::None, D::None, D::None}},
    {6, 2, T::Reflector, C::None, D::Right, false, true},
    {6, 7, T::Colorable, C::Red},
    {3, 0, T::ColorRay, C::Blue, D::None, true, false, {D::Top, D::None, D::None, D::None}},
    {3, 8, T::Colorable, C::Blue, D::None, true},
    {8, 5, T::MultipleColorSpread, C::None, D::None, false, false, {D::Left, D::Top, D::Bottom, D::None},
     {C::Yellow, C::Emerald, C::Purple, C::None}},
    {4, 5, T::Colorable, C::Yellow},
    {8, 8, T::Colorable, C::Transparent, D::None, true},
    {8, 3, T::Reflector, C::None, D::Right, true},
    {1, 3, T::Colorable, C::Purple},
    {1, 6, T::ColorSpread, C::Orange, D::None, true},
    {2, 6, T::Colorable, C::Orange, D::None, true},
    {1, 8, T::ColorSpread, C::Transparent},
    {2, 8, T::Colorable, C::Marine},
    {5, 0, T::ColorChange, C::Green},
    {6, 0, T::Colorable, C::Green, D::None, true},
    {1, 0, T::GrowSpread, C::Lime, D::Top},
    {2, 1, T::Colorable, C::Lime},
    {4, 2, T::Disabled, C::None},
    {3, 5, T::Disabled, C::None},
    {9, 0, T::Reflector, C::None, D::Left},
    {9, 7, T::Colorable, C::Purple},
    {6, 9, T::ColorSpread, C::Yellow},
};

TovUnitInfo InfoOf(const Placement& p) {
    TovUnitInfo info;
    info.UnitType = p.type;
    info.UnitColor = p.color;
    info.UnitDirection = p.direction;
    info.IsMovable = p.movable;
    info.IsRotatable = p.rotatable;
    info.RayDirs = p.rays;
    info.MultipleColors = p.rayColors;
    return info;
}

// Sets the board up once every object of the scene is awake.
class ShowcaseDirector : public platform::Component {
public:
    platform::Ref<TovGrid> grid;

    void Start() override {
        if (!grid) return;
        grid->InitializeGrid(10);
        grid->ShowPickingPlane(false);  // as in play: no editor overlay, no cell cursor
        PlaceUnitShowcase(*grid);
    }
};

}  // namespace

void PlaceUnitShowcase(TovGrid& grid) {
    if (!grid.PickingPlane) return;
    TovUnit* held = nullptr;
    for (const Placement& p : kShowcase) {
        TovUnitManager::SetUnitColor(p.color, p.type);
        TovUnit* unit = grid.PickingPlane->CreateUnitToGrid({p.x, p.y}, InfoOf(p));
        if (unit && p.x == 2 && p.y == 6) held = unit;
    }
    grid.WriteToBlendingSystem();
    grid.CheckAllUnitComplete();
    // One block held up, and the ghosts of the blocks it could swap with.
    if (!held || !TovUnitManager::Instance) return;
    held->SetSelected(true);
    for (const auto& unit : TovUnitManager::Instance->GetUnitList())
        if (unit && unit.get() != held) unit->ShowGhost(true);
}

void BuildUnitShowcaseScene(platform::Engine& engine) {
    platform::GameObject* cameraObject = engine.CreateObject("MainCamera");
    cameraObject->transform().localPosition = kShowcaseCameraPosition;
    cameraObject->transform().localRotation = platform::Quaternion::Euler(kShowcaseCameraPitch, kShowcaseCameraYaw, 0);
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = kShowcaseCameraSize;
    camera->backgroundColor = BGSpaceClearColor();
    platform::GameObject* backdrop = engine.CreateObject("Backdrop", cameraObject);
    backdrop->transform().localPosition = {0, 0, 200};
    // A little larger than the view, so a wider window still sees no edge.
    const float backdropHeight = 2.2f * kShowcaseCameraSize;
    backdrop->transform().localScale = {backdropHeight * 2, backdropHeight, 1};
    auto* backdropRenderer = backdrop->AddComponent<platform::MeshRenderer>();
    backdropRenderer->mesh = platform::Primitives::Quad();
    backdropRenderer->SetSharedMaterial(BGSpaceMaterial());

    platform::GameObject* managers = engine.CreateObject("UnitManagers");
    managers->AddComponent<TovUnitManager>();
    CreateUnitMaterialManager(engine, managers);

    TovGrid* grid = BuildBoard(engine);
    engine.CreateObject("ShowcaseDirector")->AddComponent<ShowcaseDirector>()->grid = grid;
}

void RegisterUnitShowcaseScene(platform::Engine& engine) {
    engine.RegisterScene(kUnitShowcaseScene, BuildUnitShowcaseScene);
}

}  // namespace content
