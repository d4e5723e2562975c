#include "content/AppIcon.h"

#include "camera/BGSpaceLook.h"
#include "content/Board.h"
#include "content/UnitMaterials.h"
#include "grid/TovGrid.h"
#include "grid/TovPickingPlane.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "units/TovUnitManager.h"

namespace content {
namespace {

// The flower's cell, and the spread beside it that makes it bloom.
constexpr TovPoint2D kTarget{5, 4};
constexpr TovPoint2D kSpread{4, 4};
constexpr eUnitColor kColour = eUnitColor::Red;

class AppIconDirector : public platform::Component {
public:
    platform::Ref<TovGrid> grid;

    void Start() override {
        if (!grid || !grid->PickingPlane) return;
        grid->InitializeGrid(10);
        grid->ShowPickingPlane(false);
        TovUnitInfo spread;
        spread.UnitType = eUnitType::ColorSpread;
        spread.UnitColor = kColour;
        TovUnitInfo target;
        target.UnitType = eUnitType::Colorable;
        target.UnitColor = kColour;
        for (const auto& [cell, info] : {std::pair{kSpread, spread}, std::pair{kTarget, target}}) {
            TovUnitManager::SetUnitColor(info.UnitColor, info.UnitType);
            grid->PickingPlane->CreateUnitToGrid(cell, info);
        }
        grid->WriteToBlendingSystem();
        grid->CheckAllUnitComplete();
    }
};

void BuildAppIconScene(platform::Engine& engine) {
    // The in-game iso angles, looking at a point between the flower's foot
    // and its head, close enough for the flower to fill most of the square.
    const platform::Quaternion rotation = platform::Quaternion::Euler(45, 45, 0);
    const platform::Vector3 lookAt{kTarget.x + 0.1f, 1.0f, kTarget.y + 0.35f};
    platform::GameObject* cameraObject = engine.CreateObject("MainCamera");
    cameraObject->transform().localRotation = rotation;
    cameraObject->transform().localPosition = lookAt - rotation * platform::Vector3{0, 0, 12};
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1.7f;
    camera->backgroundColor = BGSpaceClearColor();

    platform::GameObject* managers = engine.CreateObject("UnitManagers");
    managers->AddComponent<TovUnitManager>();
    CreateUnitMaterialManager(engine, managers);
    TovGrid* grid = BuildBoard(engine);
    engine.CreateObject("AppIconDirector")->AddComponent<AppIconDirector>()->grid = grid;
}

}  // namespace

void RegisterAppIconScene(platform::Engine& engine) { engine.RegisterScene(kAppIconScene, BuildAppIconScene); }

}  // namespace content
