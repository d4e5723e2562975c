#pragma once
// The puzzle scene of tests and benchmarks: the board, the unit factory,
// the material tables and a sound player, with the game's own unit
// templates; and helpers that describe units. No test framework needed.
#include <memory>
#include <string>
#include <type_traits>

#include "content/Board.h"
#include "content/BoardTemplates.h"
#include "content/UnitTemplates.h"
#include "grid/TovColorRay.h"
#include "grid/TovGrid.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "ui/TovSoundPlayer.h"
#include "units/LazyPiece.h"
#include "units/TovGrowSpread.h"
#include "units/TovPosAni.h"
#include "units/TovUnitAnimator.h"
#include "units/TovUnitColorChange.h"
#include "units/TovUnitColorRay.h"
#include "units/TovUnitColorSpread.h"
#include "units/TovUnitColorable.h"
#include "units/TovUnitDisable.h"
#include "units/TovUnitManager.h"
#include "units/TovUnitMaterialManager_Texture.h"
#include "units/TovUnitMultipleColor.h"
#include "units/TovUnitReflector.h"

namespace testboard {

using platform::Engine;
using platform::GameObject;

// Description helpers.
inline TovUnitInfo Info(eUnitType type, eUnitColor color, eUnitDirection direction = eUnitDirection::None,
                        bool movable = false, bool rotatable = false) {
    TovUnitInfo info;
    info.UnitType = type;
    info.UnitColor = color;
    info.UnitDirection = direction;
    info.IsMovable = movable;
    info.IsRotatable = rotatable;
    return info;
}

inline TovUnitInfo Ray(eUnitColor color, UnitDirections dirs) {
    TovUnitInfo info = Info(eUnitType::ColorRay, color);
    info.RayDirs = dirs;
    return info;
}

inline TovUnitInfo Spread(eUnitColor color) { return Info(eUnitType::ColorSpread, color); }
inline TovUnitInfo Target(eUnitColor color) { return Info(eUnitType::Colorable, color); }
inline TovUnitInfo Mirror(eUnitDirection direction) { return Info(eUnitType::Reflector, eUnitColor::None, direction); }

inline TovUnitInfo Sprout(eUnitColor color, int stage, bool vertical) {
    TovUnitInfo info = Info(eUnitType::GrowSpread, color, static_cast<eUnitDirection>(stage));
    if (vertical) info.RayDirs[0] = eUnitDirection::Top;
    return info;
}

// The material a piece's renderer holds now (nullptr when it has none).
inline std::shared_ptr<platform::Material> MaterialOf(const platform::Ref<platform::GameObject>& piece) {
    auto* renderer = piece ? piece->GetComponent<platform::MeshRenderer>() : nullptr;
    return renderer ? renderer->sharedMaterial : nullptr;
}

// A piece made when first shown: made and shown now.
template <class T>
bool Shows(const LazyPiece<T>& piece) {
    const T* made = piece.IfMade();
    if constexpr (std::is_base_of_v<platform::GameObject, T>) return made && made->activeSelf();
    else return made && made->gameObject().activeSelf();
}

struct PuzzleScene {
    TovGrid* grid = nullptr;
    TovUnitManager* factory = nullptr;
    TovUnitMaterialManager_Texture* materials = nullptr;
    TovSoundPlayer* sound = nullptr;
};

// Board templates, the managers with tinted tables, a sound player with a
// "BlockComplete" clip, and a 10 x 10 board. Unit templates are the caller's
// (content::RegisterUnitTemplates, the game's own).
inline PuzzleScene BuildPuzzleScene(Engine& e, int gridSize = 10) {
    PuzzleScene scene;
    content::RegisterGridPanelTemplate(e);
    content::RegisterBlendingTileTemplate(e);
    e.BeginBatch();
    GameObject* managers = e.CreateObject("Managers");
    scene.factory = managers->AddComponent<TovUnitManager>();
    scene.materials = managers->AddComponent<TovUnitMaterialManager_Texture>();
    platform::Material base;
    scene.materials->MainMaterials = TovUnitMaterialManager_Texture::MakeTintedTable(base);
    scene.materials->SubMaterial = TovUnitMaterialManager_Texture::MakeTintedTable(base);
    scene.materials->GradientMain = TovUnitMaterialManager_Texture::MakeTintedTable(base);
    scene.sound = managers->AddComponent<TovSoundPlayer>();
    auto* source = e.CreateObject("BlockComplete", managers)->AddComponent<platform::AudioSource>();
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = "BlockComplete";
    clip->samples.assign(441, 0);
    source->clip = clip;
    scene.sound->BlockComplete = source;
    e.EndBatch();
    scene.grid = content::BuildBoard(e);
    scene.grid->InitializeGrid(gridSize);
    return scene;
}

}  // namespace testboard
