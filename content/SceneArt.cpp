#include "content/SceneArt.h"

#include "camera/TovCamera.h"
#include "content/Board.h"
#include "content/UnitMaterials.h"
#include "grid/TovGrid.h"
#include "grid/TovPickingPlane.h"
#include "platform/Engine.h"
#include "ui/TovFadeOut.h"
#include "units/TovUnitManager.h"

namespace content {
namespace {

// Plants the garden once every object of the scene is awake and the camera is set.
class GardenPlanter : public platform::Component {
public:
    platform::Ref<TovGrid> grid;
    std::vector<GardenBlock> garden;

    void Start() override {
        if (!grid) return;
        grid->InitializeGrid(10);
        grid->ShowPickingPlane(false);
        if (!grid->PickingPlane) return;
        for (const GardenBlock& block : garden) {
            TovUnitInfo info;
            info.UnitType = block.type;
            info.UnitColor = block.color;
            info.RayDirs = block.rays;
            TovUnitManager::SetUnitColor(block.color, block.type);
            grid->PickingPlane->CreateUnitToGrid({block.x, block.y}, info);
        }
        grid->WriteToBlendingSystem();
        grid->CheckAllUnitComplete();
    }
};

}  // namespace

TovCamera* BuildGardenScene(platform::Engine& engine, std::vector<GardenBlock> garden) {
    platform::GameObject* cameraObject = CreateMainCameraObject(engine);
    platform::GameObject* managers = engine.CreateObject("UnitManagers");
    managers->AddComponent<TovUnitManager>();
    CreateUnitMaterialManager(engine, managers);
    TovGrid* grid = BuildBoard(engine);
    auto* planter = engine.CreateObject("Garden")->AddComponent<GardenPlanter>();
    planter->grid = grid;
    planter->garden = std::move(garden);
    return cameraObject->GetComponent<TovCamera>();
}

TovFadeOut* BuildSceneCurtain(platform::Engine& engine, platform::GameObject& parent) {
    auto* curtain = engine.CreateObject("BlackCurtain", &parent)->AddComponent<TovFadeOut>();
    curtain->Depth = 1000;
    return curtain;
}

}  // namespace content
