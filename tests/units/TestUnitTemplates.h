/*
 * Registers a bare object tree for each unit kind, describes units, and builds the scene they are
 * played in. A template builder creates the root with its unit component, hangs the pieces below
 * it, stores them in the component's fields and returns the root object. BuildPuzzleScene
 * registers the board templates but no unit templates, so RegisterTestUnitTemplates has to be
 * called as well before units are created. Several names here are also defined in PuzzleScene.h in
 * the same namespace, so one source file can include just one of the two headers.
 */
#pragma once
// Minimal unit templates for tests and benchmarks: every piece the unit
// classes name, each colour piece with its own renderer so material changes
// can be read back; and a scene with the board, the unit factory, the
// material tables and a sound player. No test framework needed.
#include <memory>
#include <string>

#include "content/Board.h"
#include "content/BoardTemplates.h"
#include "grid/TovColorRay.h"
#include "grid/TovGrid.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "ui/TovSoundPlayer.h"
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

// A piece with its own renderer, so SetMainMaterialToObject reaches it.
inline GameObject* Piece(Engine& e, const char* name, GameObject* parent) {
    GameObject* piece = e.CreateObject(name, parent);
    piece->AddComponent<platform::MeshRenderer>();
    return piece;
}

// Returns the animator and not its object, because the fields it fills hold animators; the object
// is still reached through gameObject(). No renderer is added, so such a piece has no material to
// read.
inline platform::Animator* AnimatedPiece(Engine& e, const char* name, GameObject* parent) {
    return e.CreateObject(name, parent)->AddComponent<platform::Animator>();
}

// Makes the part that all kinds share. The animation components are added before T, so they are
// already on the object when the unit component arrives, and the builders then add just the pieces
// special to their kind.
template <class T>
T* UnitRoot(Engine& e, const char* name) {
    GameObject* root = e.CreateObject(name);
    root->AddComponent<platform::Animator>();
    root->AddComponent<TovPosAni>();
    root->AddComponent<TovUnitAnimator>();
    T* unit = root->AddComponent<T>();
    // These three are shown or hidden but never painted by the tests, so plain objects without a
    // renderer will do.
    unit->CantMoveBoxInGame = e.CreateObject("CantMoveBox", root);
    unit->BlackBase = e.CreateObject("BlackBase", root);
    unit->GhostForMove = e.CreateObject("Ghost", root);
    return unit;
}

// Also serves the multi-colour source, which is passed here as a TovUnitColorRay, so the fields
// filled must be those both kinds have.
inline void AddRays(Engine& e, TovUnitColorRay* unit) {
    for (int k = 0; k < 4; ++k) {
        GameObject* object = e.CreateObject("Ray" + std::to_string(k), &unit->gameObject());
        // The ray and its line renderer sit on the same child object, one child for each of the
        // four rays, so each line can be drawn and switched apart from the others.
        auto* ray = object->AddComponent<TovColorRay>();
        ray->ColorRays = object->AddComponent<platform::LineRenderer>();
        unit->Rays[static_cast<size_t>(k)] = ray;
    }
    // Arrow slots stand for fixed directions, while the ray indices above follow the order of
    // RayDirs. Both arrays have to be filled completely, as a test reads all four arrows without a
    // null check.
    for (int slot = 0; slot < 4; ++slot)
        unit->ColorSpreadDirArrow[static_cast<size_t>(slot)] = e.CreateObject("Arrow", &unit->gameObject());
    unit->ObjectForColor = Piece(e, "Body", &unit->gameObject());
}

inline void RegisterTestUnitTemplates(Engine& engine) {
    // Capturing the engine by reference is enough because reg is used within this call alone. The
    // builders receive their engine as a parameter and must not refer to locals of this function,
    // which is why the reserved kinds capture their type by value.
    auto reg = [&engine](eUnitType type, Engine::TemplateBuilder builder) {
        // The key is a fixed prefix followed by the type's name, so it has to match the path under
        // which units are looked up, letter for letter.
        engine.RegisterTemplate(std::string("PreFab/Units/") + UnitTypeName(type), std::move(builder));
    };
    // The reserved kinds: a plain unit, no behaviour.
    for (eUnitType reserved : {eUnitType::DrawPaint, eUnitType::RainbowColorable, eUnitType::RainbowSpread})
        reg(reserved, [reserved](Engine& e) { return &UnitRoot<TovUnit>(e, UnitTypeName(reserved))->gameObject(); });
    reg(eUnitType::Disabled, [](Engine& e) { return &UnitRoot<TovUnitDisable>(e, "Disabled")->gameObject(); });
    reg(eUnitType::ColorSpread, [](Engine& e) {
        auto* u = UnitRoot<TovUnitColorSpread>(e, "ColorSpread");
        // Both bodies exist from the start here and each has its own renderer; the unit decides
        // which to use from its movability.
        u->ObjectColor_Short = Piece(e, "Short", &u->gameObject());
        u->ObjectColor_Long = Piece(e, "Long", &u->gameObject());
        u->Color_RainbowSpread = Piece(e, "Rainbow", &u->gameObject());
        return &u->gameObject();
    });
    reg(eUnitType::ColorChange, [](Engine& e) {
        auto* u = UnitRoot<TovUnitColorChange>(e, "ColorChange");
        u->ObjectForColor = Piece(e, "Body", &u->gameObject());
        return &u->gameObject();
    });
    reg(eUnitType::ColorRay, [](Engine& e) {
        auto* u = UnitRoot<TovUnitColorRay>(e, "ColorRay");
        AddRays(e, u);
        return &u->gameObject();
    });
    reg(eUnitType::MultipleColorSpread, [](Engine& e) {
        auto* u = UnitRoot<TovUnitMultipleColor>(e, "MultipleColorSpread");
        // Gives the rays, the arrows and the body; the coloured sides below are the part that a
        // single-colour ray source lacks.
        AddRays(e, u);
        // Four separate renderers, because each side shows the colour of its own ray and may keep
        // an old one when its direction is unused.
        for (int slot = 0; slot < 4; ++slot)
            u->ColorSpreadDirColor[static_cast<size_t>(slot)] = Piece(e, "Side", &u->gameObject());
        return &u->gameObject();
    });
    reg(eUnitType::Reflector, [](Engine& e) {
        auto* u = UnitRoot<TovUnitReflector>(e, "Reflector");
        // The mirror is a child of its own, so that turning it leaves the base, and the unit's
        // root, where they are.
        u->ReflectorRotateObject = e.CreateObject("Mirror", &u->gameObject());
        // One base for each case: movable, rotatable, or neither. They are only switched on and
        // off, so they carry no renderer.
        u->ReflectorBase_Move = e.CreateObject("BaseMove", &u->gameObject());
        u->ReflectorBase_Rotate = e.CreateObject("BaseRotate", &u->gameObject());
        u->ReflectorBase_CantMove = e.CreateObject("BaseCantMove", &u->gameObject());
        return &u->gameObject();
    });
    reg(eUnitType::GrowSpread, [](Engine& e) {
        auto* u = UnitRoot<TovGrowSpread>(e, "GrowSpread");
        // The plant and its button are painted separately, so each needs a renderer of its own.
        u->ObjectForColor = Piece(e, "Plant", &u->gameObject());
        u->ObjectForColor_Button = Piece(e, "Button", &u->gameObject());
        // One arrow for each growth axis; the vertical sprout shows the first and the horizontal
        // one the second.
        u->TopBottomArrow = e.CreateObject("TopBottom", &u->gameObject());
        u->LeftRightArrow = e.CreateObject("LeftRight", &u->gameObject());
        return &u->gameObject();
    });
    reg(eUnitType::Colorable, [](Engine& e) {
        auto* u = UnitRoot<TovUnitColorable>(e, "Colorable");
        GameObject* root = &u->gameObject();
        u->ObjectTobe_Short = Piece(e, "Short", root);
        u->ObjectTobe_Long = Piece(e, "Long", root);
        // Painted as well as shown: on a rainbow target it takes the colour that arrived.
        u->TargetForComplete = Piece(e, "Satisfied", root);
        u->Color_Rainbow = e.CreateObject("Rainbow", root);
        // Carries the "Activate" and "Deactivate" triggers, apart from the flowers, which have an
        // animator each.
        u->AniForColored = AnimatedPiece(e, "Colored", root);
        // All ten flowers are built together with the target here, not at their first bloom.
        u->AniForFlower_Blue = AnimatedPiece(e, "Flower_Blue", root);
        u->AniForFlower_BlueGreen = AnimatedPiece(e, "Flower_BlueGreen", root);
        u->AniForFlower_Green = AnimatedPiece(e, "Flower_Green", root);
        u->AniForFlower_Magenta = AnimatedPiece(e, "Flower_Magenta", root);
        u->AniForFlower_Marine = AnimatedPiece(e, "Flower_Marine", root);
        u->AniForFlower_Orange = AnimatedPiece(e, "Flower_Orange", root);
        u->AniForFlower_Purple = AnimatedPiece(e, "Flower_Purple", root);
        u->AniForFlower_Red = AnimatedPiece(e, "Flower_Red", root);
        u->AniForFlower_Yellow = AnimatedPiece(e, "Flower_Yellow", root);
        u->AniForFlower_YellowGreen = AnimatedPiece(e, "Flower_YellowGreen", root);
        // One renderer for each side and one for the centre, so the colours entering and their
        // mixture can be read back independently.
        u->Blend_Top = Piece(e, "Top", root);
        u->Blend_Left = Piece(e, "Left", root);
        u->Blend_Right = Piece(e, "Right", root);
        u->Blend_Bottom = Piece(e, "Bottom", root);
        u->Blend_Result = Piece(e, "Result", root);
        // The effect has its own object, so hiding it when the target wilts does not hide the
        // target.
        u->TreeEffect = e.CreateObject("Bloom", root)->AddComponent<platform::ParticleEffect>();
        return root;
    });
}

// Description helpers.
inline TovUnitInfo Info(eUnitType type, eUnitColor color, eUnitDirection direction = eUnitDirection::None,
                        bool movable = false, bool rotatable = false) {
    // Fields not set here keep the defaults of TovUnitInfo, and the helpers below rely on that for
    // the ray list.
    TovUnitInfo info;
    info.UnitType = type;
    info.UnitColor = color;
    info.UnitDirection = direction;
    info.IsMovable = movable;
    info.IsRotatable = rotatable;
    return info;
}

// Unused entries of dirs are given as None. For example, {Left, None, None, None} describes a
// source with a single ray.
inline TovUnitInfo Ray(eUnitColor color, UnitDirections dirs) {
    TovUnitInfo info = Info(eUnitType::ColorRay, color);
    info.RayDirs = dirs;
    return info;
}

inline TovUnitInfo Spread(eUnitColor color) { return Info(eUnitType::ColorSpread, color); }
inline TovUnitInfo Target(eUnitColor color) { return Info(eUnitType::Colorable, color); }
// Neither movable nor rotatable; a mirror that is meant to turn has to be described through Info
// with its last argument true.
inline TovUnitInfo Mirror(eUnitDirection direction) { return Info(eUnitType::Reflector, eUnitColor::None, direction); }

inline TovUnitInfo Sprout(eUnitColor color, int stage, bool vertical) {
    // The stage, 1 to 4, travels as the number of a direction, since a sprout has no other use for
    // that field.
    TovUnitInfo info = Info(eUnitType::GrowSpread, color, static_cast<eUnitDirection>(stage));
    // The first ray entry marks the axis: Top means vertical, and the untouched default means
    // horizontal. Sprout(Green, 3, true) thus gives direction number 3 with Top in RayDirs[0].
    if (vertical) info.RayDirs[0] = eUnitDirection::Top;
    return info;
}

// The material a piece's renderer holds now (nullptr when it has none).
inline std::shared_ptr<platform::Material> MaterialOf(const platform::Ref<platform::GameObject>& piece) {
    // Both steps are guarded, since the reference may be empty and the object may have no
    // renderer.
    auto* renderer = piece ? piece->GetComponent<platform::MeshRenderer>() : nullptr;
    return renderer ? renderer->sharedMaterial : nullptr;
}

// Plain pointers to components that live in the engine, so they must not be used after it is gone.
struct PuzzleScene {
    TovGrid* grid = nullptr;
    TovUnitManager* factory = nullptr;
    TovUnitMaterialManager_Texture* materials = nullptr;
    TovSoundPlayer* sound = nullptr;
};

// Board templates, the managers with tinted tables, a sound player with a
// "BlockComplete" clip, and a 10 x 10 board. Unit templates are the caller's.
inline PuzzleScene BuildPuzzleScene(Engine& e, int gridSize = 10) {
    PuzzleScene scene;
    // Both templates are registered before BuildBoard and InitializeGrid run below, as those are
    // what build the board and its cells.
    content::RegisterGridPanelTemplate(e);
    content::RegisterBlendingTileTemplate(e);
    e.BeginBatch();
    GameObject* managers = e.CreateObject("Managers");
    scene.factory = managers->AddComponent<TovUnitManager>();
    scene.materials = managers->AddComponent<TovUnitMaterialManager_Texture>();
    platform::Material base;
    // Three tables tinted from one plain material, filled before any unit exists, so the lookups
    // made while a unit is dressed find something to return.
    scene.materials->MainMaterials = TovUnitMaterialManager_Texture::MakeTintedTable(base);
    scene.materials->SubMaterial = TovUnitMaterialManager_Texture::MakeTintedTable(base);
    scene.materials->GradientMain = TovUnitMaterialManager_Texture::MakeTintedTable(base);
    scene.sound = managers->AddComponent<TovSoundPlayer>();
    auto* source = e.CreateObject("BlockComplete", managers)->AddComponent<platform::AudioSource>();
    auto clip = std::make_shared<platform::AudioClip>();
    // The name matters: tests count completions by comparing the names of played clips with this
    // text.
    clip->name = "BlockComplete";
    // A short run of zero samples, so the clip has content but is silent.
    clip->samples.assign(441, 0);
    source->clip = clip;
    scene.sound->BlockComplete = source;
    // The managers are complete at this point, with tables and sound source assigned, before the
    // board is built.
    e.EndBatch();
    scene.grid = content::BuildBoard(e);
    // The size sets which cells exist: with the default of 10, positions run from 0 to 9 on each
    // axis.
    scene.grid->InitializeGrid(gridSize);
    return scene;
}

}  // namespace testboard
