#include "content/BoardFraming.h"

#include "camera/TovCamera.h"
#include "grid/TovGrid.h"
#include "grid/TovPickingPlane.h"
#include "platform/Ref.h"
#include "ui/TovUIInGame.h"
#include "units/TovUnit.h"

namespace content {

std::vector<framing::WorldBox> BlockBoxes(const TovGrid& grid) {
    std::vector<framing::WorldBox> boxes;
    if (!grid.PickingPlane) return boxes;
    for (int y = 0; y < grid.GridSizeY; ++y)
        for (int x = 0; x < grid.GridSizeX; ++x) {
            TovUnit* unit = grid.GetMainGridData({x, y});
            if (!unit) continue;
            // The cell's place, not the block's: a block on its way through a
            // swap or lifted when picked still belongs to its cell.
            const platform::Transform& t = unit->transform();
            const platform::Matrix4x4 parentToWorld = t.LocalToWorld() * t.LocalMatrix().Inverse();
            const platform::Vector3 centre = parentToWorld.MultiplyPoint(grid.PickingPlane->GetUnitPosInGridPos({x, y}));
            const float cell = grid.PickingPlane->GridUnitWorldSize, half = cell * kBlockBoxHalfWidth;
            boxes.push_back({{centre.x - half, centre.y, centre.z - half},
                             {centre.x + half, centre.y + kBlockBoxHeight * cell, centre.z + half}});
        }
    return boxes;
}

void ConnectBoardFraming(TovCamera& camera, TovGrid& grid, TovUIInGame& ui) {
    camera.FramedBoxes = [g = platform::Ref<TovGrid>(&grid)] {
        return g ? BlockBoxes(*g) : std::vector<framing::WorldBox>{};
    };
    camera.KeepOutBoxes = [u = platform::Ref<TovUIInGame>(&ui)] {
        return u ? u->KeepBoardClearBoxes() : std::vector<platform::Rect>{};
    };
}

}  // namespace content
