#pragma once
// A bare 10 x 10 board with the game's own templates and unit materials, as
// the main scene builds them, without the rest of the scene: for tests that
// look at units and tiles themselves.
#include "content/Board.h"
#include "content/BoardTemplates.h"
#include "content/UnitMaterials.h"
#include "content/UnitTemplates.h"
#include "grid/TovGrid.h"
#include "platform/Engine.h"
#include "units/TovUnitManager.h"
#include "units/TovUnitMaterialManager_Texture.h"

namespace content_test {

struct UnitBoard {
    TovGrid* grid = nullptr;
    TovUnitMaterialManager_Texture* materials = nullptr;
};

inline UnitBoard BuildUnitBoard(platform::Engine& e) {
    content::RegisterGridPanelTemplate(e);
    content::RegisterBlendingTileTemplate(e);
    content::RegisterUnitTemplates(e);
    UnitBoard board;
    e.BeginBatch();
    platform::GameObject* managers = e.CreateObject("Managers");
    managers->AddComponent<TovUnitManager>();
    board.materials = content::CreateUnitMaterialManager(e, managers);
    e.EndBatch();
    board.grid = content::BuildBoard(e);
    board.grid->InitializeGrid(10);
    return board;
}

}  // namespace content_test
