#pragma once
// Materials of the unit looks. The colour-indexed tables of the material
// manager are tinted copies of three base materials (body, quadrant
// gradient, centre gradient); everything else a template wears is one of
// the shared neutral materials below, or a palette material whose colour
// comes from the display-colour table. Each material is made once and
// shared, so tinting one object never changes another (renderers copy on
// first write through MeshRenderer::material()).
#include <memory>

#include "platform/Mesh.h"
#include "units/UnitTypes.h"

class TovUnitMaterialManager_Texture;
namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace content {

using MaterialPtr = std::shared_ptr<platform::Material>;

// The untinted bases of the three colour tables.
MaterialPtr UnitBodyBaseMaterial();
MaterialPtr UnitGradientBaseMaterial();
MaterialPtr UnitGradientMainBaseMaterial();

// Fills MainMaterials, SubMaterial, GradientMain and DisableMaterial.
void FillUnitMaterialTables(TovUnitMaterialManager_Texture& manager);
// An object holding a filled material manager (it registers itself as the
// Instance when the batch or scene it is built in wakes up).
TovUnitMaterialManager_Texture* CreateUnitMaterialManager(platform::Engine& engine,
                                                          platform::GameObject* parent = nullptr);

// Neutral materials shared by the templates.
enum class UnitLook {
    Porcelain,   // off-white glaze: neutral bodies, pedestals
    Emblem,      // bright white marks on top of blocks (arrows, rings)
    Stone,       // the inert block
    Slate,       // the anchored base of fixed blocks
    Bolt,        // studs on the anchored base
    Shadow,      // soft contact shadow under movable blocks
    Ghost,       // glowing frame while a block is held
    Glass,       // mirror face
    Chrome,      // mirror frame
    Rainbow,     // the rainbow marker
    Lens,        // an unused side piece of a multi-colour source
    Frame,       // white rim on a target's top
    Soil,        // the earth a flower grows from
    TurnArrows,  // the turn symbol on rotatable bases and colour changers
    Pot,         // the sprout's pot
    Crystal,     // the mirror block's two halves
    Turntable,   // the dark ring under a mirror the player may turn
};
MaterialPtr LookMaterial(UnitLook look);

// A lit material in a palette colour: shade scales the display colour
// (below 1 darker), lift blends it towards white, glow adds that share of
// the colour as its own light (petals turned from the light stay bright).
MaterialPtr PaletteMaterial(eUnitColor color, float shade = 1.0f, float lift = 0.0f, float glow = 0.0f);

}  // namespace content
