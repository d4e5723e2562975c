#pragma once
// The board every puzzle test plays on, as a GoogleTest fixture, with
// helpers to describe and create units the way a stage loader does.
#include <gtest/gtest.h>

#include "grid/TovBlendingSystem.h"
#include "grid/TovPickingPlane.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/units/PuzzleScene.h"

namespace testboard {

class PuzzleBoard : public ::testing::Test {
protected:
    void SetUp() override {
        content::RegisterUnitTemplates(host.engine());
        PuzzleScene scene = BuildPuzzleScene(host.engine());
        grid = scene.grid;
        factory = scene.factory;
        materials = scene.materials;
        sound = scene.sound;
    }

    // Creates a unit the way a stage loader does: colour table first, then the plane.
    TovUnit* Create(int x, int y, TovUnitInfo info) {
        TovUnitManager::SetUnitColor(info.UnitColor, info.UnitType);
        return grid->PickingPlane->CreateUnitToGrid({x, y}, info);
    }
    template <class T>
    T* CreateAs(int x, int y, TovUnitInfo info) {
        TovUnit* unit = Create(x, y, info);
        EXPECT_NE(unit, nullptr) << "no unit at " << x << "," << y;
        return dynamic_cast<T*>(unit);
    }

    void Rebuild() {
        grid->WriteToBlendingSystem();
        grid->CheckAllUnitComplete();
    }
    eUnitColor ColorAt(int x, int y) const { return grid->BlendingSystem->GetColor({x, y}); }
    TovBlendingTile& TileAt(int x, int y) const { return *grid->BlendingSystem->Tile({x, y}); }
    int BlockCompleteSounds() const {
        int n = 0;
        for (const auto& p : const_cast<platform::HeadlessHost&>(host).audio().played())
            if (p.clip == "BlockComplete") ++n;
        return n;
    }

    platform::HeadlessHost host;
    TovGrid* grid = nullptr;
    TovUnitManager* factory = nullptr;
    TovUnitMaterialManager_Texture* materials = nullptr;
    TovSoundPlayer* sound = nullptr;
};

}  // namespace testboard
