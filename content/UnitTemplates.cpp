#include "content/UnitTemplates.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "content/ColorSymbols.h"
#include "content/UnitMirrorMarks.h"
#include "content/UnitShell.h"
#include "content/UnitTextures.h"
#include "grid/TovColorRay.h"
#include "grid/TovLineUVAni.h"
#include "rules/TovUnitKindTraits.h"
#include "units/TovGrowSpread.h"
#include "units/TovUnitColorChange.h"
#include "units/TovUnitColorRay.h"
#include "units/TovUnitColorSpread.h"
#include "units/TovUnitDisable.h"
#include "units/TovUnitManager.h"
#include "units/TovUnitMultipleColor.h"
#include "units/TovUnitReflector.h"

namespace content {
namespace {

using platform::Engine;
using platform::GameObject;
using platform::Primitives;
using platform::Quaternion;
using platform::Vector3;

// The direction pieces' slots: Top, Left, Right, Bottom.
constexpr const char* kSlotNames[4] = {"Top", "Left", "Right", "Bottom"};
constexpr float kSlotYaw[4] = {0, -90, 90, 180};  // turns +z to the slot's side
const Vector3 kSlotDirection[4] = {{0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 0, -1}};

std::string Named(const char* stem, int slot) { return std::string(stem) + "_" + kSlotNames[slot]; }

// The colour-blind symbol of the unit's own colour, lying on its top.
void AddOwnColorSymbol(Engine& e, TovUnit& unit, GameObject* parent, Vector3 position, float size = 0.5f) {
    AddColorSymbol(e, parent, position, size, {&unit, [](const platform::Component& of, int) {
                       return static_cast<const TovUnit&>(of).UnitInfo.UnitColor;
                   }});
}

// ---------------------------------------------------------------- rays

void AddRayLines(Engine& e, TovUnitColorRay& source, GameObject* root) {
    auto* scroller = root->AddComponent<TovLineUVAni>();
    scroller->unitPerSec = 2;  // whole repeats, so the wrap of the offset never shows
    for (int k = 0; k < 4; ++k) {
        GameObject* object = e.CreateObject("Ray" + std::to_string(k), root);
        auto* line = object->AddComponent<platform::LineRenderer>();
        line->texture = RayGlowTexture();
        line->width = 0.3f;
        line->blend = platform::BlendMode::Additive;
        auto* ray = object->AddComponent<TovColorRay>();
        ray->ColorRays = line;

        GameObject* sparkObject = e.CreateObject("EndSpark", object);
        auto* spark = sparkObject->AddComponent<platform::ParticleEffect>();
        spark->loop = true;
        spark->emissionRate = 9;
        spark->burstCount = 2;
        spark->lifetime = 0.5f;
        spark->speed = 0.45f;
        spark->startSize = 0.11f;
        spark->gravity = -0.6f;
        spark->startColor = {1, 1, 1, 0.9f};
        spark->endColor = {1, 1, 1, 0};
        ray->EndSpark = spark;

        // A thin hot core over the coloured glow.
        GameObject* coreObject = e.CreateObject("Core", object);
        auto* core = coreObject->AddComponent<platform::LineRenderer>();
        core->texture = RayGlowTexture();
        core->width = 0.1f;
        core->blend = platform::BlendMode::Additive;
        scroller->LinesForAni.emplace_back(core);

        auto* look = object->AddComponent<RayLineLook>();
        look->line = line;
        look->core = core;
        look->endSpark = spark;
        look->period = 0.5f;

        // Colour-blind mode: the ray's symbol near its end.
        ColorSymbolMark* symbol = AddColorSymbol(e, object, {}, 0.42f, {ray, [](const platform::Component& of, int) {
                                                     return static_cast<const TovColorRay&>(of).RayColor;
                                                 }});
        symbol->FollowLineEnd(line);

        source.Rays[static_cast<size_t>(k)] = ray;
        scroller->LinesForAni.emplace_back(line);
    }
}

// ---------------------------------------------------------------- Disabled

GameObject* BuildDisabled(Engine& e) {
    auto shell = BuildUnitShell<TovUnitDisable>(e, "Disabled", {0.36f, false});
    MaterialPtr stone = LookMaterial(UnitLook::Stone);
    // Low enough for rays to pass over; a little askew, as stones lie.
    AddFixedPiece(*shell.visual, SmoothRoundedBox(0.3f), stone, {0, 0.15f, 0}, {0.78f, 0.3f, 0.76f},
                  Quaternion::Euler(0, 7, 0));
    auto pebble = Primitives::Sphere(14);
    AddFixedPiece(*shell.visual, pebble, stone, {0.2f, 0.3f, -0.14f}, {0.22f, 0.1f, 0.17f},
                  Quaternion::Euler(0, 30, 0));
    AddFixedPiece(*shell.visual, pebble, stone, {-0.17f, 0.3f, 0.17f}, {0.15f, 0.08f, 0.13f});
    return shell.root;
}

// ---------------------------------------------------------------- ColorSpread

GameObject* BuildColorSpread(Engine& e) {
    auto shell = BuildUnitShell<TovUnitColorSpread>(e, "ColorSpread");
    TovUnitColorSpread& spread = *shell.unit;
    MaterialPtr porcelain = LookMaterial(UnitLook::Porcelain);
    // The short body and the rainbow coat are made when first shown.
    spread.ObjectColor_Short.MakeWhenNeeded(shell.visual, [](GameObject& visual, TovUnit&) {
        return MakeShortBody(visual, "Body_Short");
    });
    spread.ObjectColor_Long = AddBlock(e, "Body_Long", shell.visual, porcelain, kBlockWidth, kTallHeight);
    spread.Color_RainbowSpread.MakeWhenNeeded(shell.visual, [](GameObject& visual, TovUnit& unit) {
        return MakeRainbowCoat(visual, "Color_RainbowSpread", static_cast<TovUnitColorSpread&>(unit).ObjectColor_Long.get());
    });

    // A white splash ring on top: this block paints all four neighbours.
    GameObject* top = AddPivot(e, "Top", shell.visual);
    auto* onTop = top->AddComponent<StackOnActiveBody>();
    onTop->longBody = spread.ObjectColor_Long;
    onTop->shortHeight = kShortHeight + 0.008f;
    onTop->longHeight = kTallHeight + 0.008f;
    MaterialPtr emblem = LookMaterial(UnitLook::Emblem);
    // The splash: a ring, a dot and a drop towards each side.
    AddFixedPiece(*top, Primitives::Torus(0.2f, 0.032f, 32, 10), emblem, {0, 0.01f, 0}, {1, 0.6f, 1});
    AddFixedPiece(*top, Primitives::Sphere(16), emblem, {0, 0.01f, 0}, {0.13f, 0.06f, 0.13f});
    for (int slot = 0; slot < 4; ++slot)
        AddFixedPiece(*top, Primitives::Sphere(12), emblem, kSlotDirection[slot] * 0.32f, {0.07f, 0.035f, 0.07f});
    AddOwnColorSymbol(e, spread, top, {0, 0.05f, 0});
    return shell.root;
}

// ---------------------------------------------------------------- ColorRay

GameObject* BuildColorRay(Engine& e) {
    auto shell = BuildUnitShell<TovUnitColorRay>(e, "ColorRay", {kRaySourceHeight, true});
    TovUnitColorRay& source = *shell.unit;
    source.ObjectForColor =
        AddBlock(e, "Body", shell.visual, LookMaterial(UnitLook::Porcelain), kBlockWidth, kRaySourceHeight);
    MaterialPtr emblem = LookMaterial(UnitLook::Emblem);
    // A lamp in the middle and a bold arrow towards each ray's side.
    AddPiece(e, "Lamp", shell.visual, Primitives::Sphere(18), emblem, {0, kRaySourceHeight, 0},
             {0.2f, 0.09f, 0.2f});
    auto arrow = Primitives::Arrow(0.05f);
    for (int slot = 0; slot < 4; ++slot) {
        GameObject* piece = AddPiece(e, Named("Arrow", slot).c_str(), shell.visual, arrow, emblem,
                                     kSlotDirection[slot] * 0.21f + Vector3{0, kRaySourceHeight - 0.01f, 0},
                                     {0.3f, 1, 0.3f}, Quaternion::Euler(0, kSlotYaw[slot], 0));
        piece->SetActive(false);
        source.ColorSpreadDirArrow[static_cast<size_t>(slot)] = piece;
    }
    AddOwnColorSymbol(e, source, shell.visual, {0, kRaySourceHeight + 0.06f, 0});
    AddRayLines(e, source, shell.root);
    return shell.root;
}

// ---------------------------------------------------------------- MultipleColorSpread

GameObject* BuildMultipleColorSpread(Engine& e) {
    constexpr float kHubHeight = 0.68f;
    auto shell = BuildUnitShell<TovUnitMultipleColor>(e, "MultipleColorSpread", {kRaySourceHeight, true});
    TovUnitMultipleColor& source = *shell.unit;
    AddBlock(e, "Hub", shell.visual, LookMaterial(UnitLook::Porcelain), kBlockWidth, kHubHeight);
    source.ObjectForColor = AddPiece(e, "Gem", shell.visual, Primitives::Sphere(18), LookMaterial(UnitLook::Lens),
                                     {0, kHubHeight + 0.02f, 0}, {0.2f, 0.14f, 0.2f});
    // A coloured bumper on each side, across the ray height, seen from above too.
    auto bumper = SmoothRoundedBox(0.35f);
    for (int slot = 0; slot < 4; ++slot) {
        GameObject* piece = AddPiece(e, Named("Side", slot).c_str(), shell.visual, bumper,
                                     LookMaterial(UnitLook::Lens),
                                     kSlotDirection[slot] * 0.39f + Vector3{0, 0.56f, 0}, {0.6f, 0.3f, 0.14f},
                                     Quaternion::Euler(0, kSlotYaw[slot], 0));
        source.ColorSpreadDirColor[static_cast<size_t>(slot)] = piece;
        // Colour-blind mode: each side's ray colour on the hub's top, by that side.
        AddColorSymbol(e, shell.visual, kSlotDirection[slot] * 0.24f + Vector3{0, kHubHeight + 0.012f, 0}, 0.36f,
                       {&source,
                        [](const platform::Component& of, int side) {
                            const auto& hub = static_cast<const TovUnitMultipleColor&>(of);
                            eUnitColor color = eUnitColor::None;
                            for (size_t k = 0; k < hub.UnitInfo.RayDirs.size(); ++k)
                                if (TovUnitColorRay::DirectionSlot(hub.UnitInfo.RayDirs[k]) == side)
                                    color = hub.UnitInfo.MultipleColors[k];
                            return color;
                        },
                        slot});
    }
    // The ray-source arrows stay folded away: the side pieces show the directions.
    auto arrow = Primitives::Arrow(0.05f);
    for (int slot = 0; slot < 4; ++slot) {
        GameObject* piece = AddPiece(e, Named("Arrow", slot).c_str(), shell.visual, arrow,
                                     LookMaterial(UnitLook::Emblem),
                                     kSlotDirection[slot] * 0.21f + Vector3{0, kHubHeight - 0.01f, 0},
                                     {0.3f, 1, 0.3f}, Quaternion::Euler(0, kSlotYaw[slot], 0));
        piece->SetActive(false);
        source.ColorSpreadDirArrow[static_cast<size_t>(slot)] = piece;
    }
    AddRayLines(e, source, shell.root);
    return shell.root;
}

// ---------------------------------------------------------------- ColorChange

GameObject* BuildColorChange(Engine& e) {
    constexpr float kPedestal = 0.14f, kCube = 0.5f;
    auto shell = BuildUnitShell<TovUnitColorChange>(e, "ColorChange", {kPedestal + kCube + 0.05f, true});
    TovUnitColorChange& changer = *shell.unit;
    AddBlock(e, "Pedestal", shell.visual, LookMaterial(UnitLook::Porcelain), 0.88f, kPedestal, 0.3f);
    // The cycle it steps through, as pips round the pedestal.
    const eUnitColor cycle[4] = {eUnitColor::Red, eUnitColor::Green, eUnitColor::Blue, eUnitColor::Yellow};
    const Vector3 corners[4] = {{-0.35f, 0, -0.35f}, {-0.35f, 0, 0.35f}, {0.35f, 0, 0.35f}, {0.35f, 0, -0.35f}};
    for (int i = 0; i < 4; ++i)
        AddPiece(e, "CyclePip", shell.visual, Primitives::Sphere(12), PaletteMaterial(cycle[i]),
                 corners[i] + Vector3{0, kPedestal, 0}, {0.09f, 0.06f, 0.09f});

    const float rest = kPedestal + kCube * 0.5f;
    GameObject* flip = AddPivot(e, "Flip", shell.visual, {0, rest, 0});
    changer.ObjectForColor = AddPiece(e, "Block", flip, SmoothRoundedBox(0.2f), LookMaterial(UnitLook::Porcelain),
                                      {}, {0.64f, kCube, 0.64f});
    AddPiece(e, "CycleMark", flip, Primitives::Plane(0.5f), LookMaterial(UnitLook::TurnArrows),
             {0, kCube * 0.5f + 0.004f, 0});
    AddOwnColorSymbol(e, changer, flip, {0, kCube * 0.5f + 0.01f, 0}, 0.46f);
    changer.ColorChangeRotate = flip;
    auto* flipAnimation = shell.root->AddComponent<ColorFlip>();
    flipAnimation->flipper = flip;
    flipAnimation->restHeight = rest;
    return shell.root;
}

// ---------------------------------------------------------------- Reflector

GameObject* BuildMirror(Engine& e, GameObject* pivot) {
    GameObject* turn = AddPivot(e, "MirrorTurn", pivot);
    turn->AddComponent<SmoothTurn>();
    // A crystal block split along its diagonal by a silver pane that stands
    // proud of the top: seen from above the pane is a bright line across the
    // block whichever way the view looks, so both turns read at a glance.
    constexpr float kBlock = 0.6f, kFloor = 0.12f, kHeight = 0.4f;
    MaterialPtr crystal = LookMaterial(UnitLook::Crystal);
    auto prism = HalfCubePrism();
    for (float yaw : {0.f, 180.f})
        AddFixedPiece(*turn, prism, crystal, {0, kFloor + kHeight * 0.5f, 0}, {kBlock, kHeight, kBlock},
                      Quaternion::Euler(0, yaw, 0));
    // At no turn the pane runs upper left to lower right.
    GameObject* mirror = AddPivot(e, "Mirror", turn, {}, Quaternion::Euler(0, 45, 0));
    const float diagonal = kBlock * std::sqrt(2.f);
    AddFixedPiece(*mirror, Primitives::Cube(), LookMaterial(UnitLook::Glass), {0, kFloor + (kHeight + 0.03f) * 0.5f, 0},
                  {diagonal + 0.03f, kHeight + 0.03f, 0.055f});  // the glass
    AddMirrorBendMark(*turn, kBlock, kFloor + kHeight);
    return turn;
}

GameObject* BuildReflector(Engine& e) {
    auto shell = BuildUnitShell<TovUnitReflector>(e, "Reflector", {0.72f, false});
    TovUnitReflector& reflector = *shell.unit;

    // The bases are made when the mirror first shows them.
    reflector.ReflectorBase_Move.MakeWhenNeeded(shell.visual, [](GameObject& visual, TovUnit&) {
        GameObject* base = AddPiece(visual.engine(), "ReflectorBase_Move", &visual, Primitives::Cylinder(32),
                                    LookMaterial(UnitLook::Porcelain), {0, 0.06f, 0}, {0.8f, 0.12f, 0.8f});
        base->SetActive(false);
        return base;
    });
    GameObject* rotateBase = AddPivotBuiltWhenShown(e, "ReflectorBase_Rotate", shell.visual, [](GameObject& base) {
        // The turn arrows run round the block, outside its sides.
        AddFixedPiece(base, Primitives::Cylinder(32), LookMaterial(UnitLook::Turntable), {0, 0.06f, 0},
                      {1.0f, 0.12f, 1.0f});  // the turntable
        AddFixedPiece(base, Primitives::Plane(1.1f), LookMaterial(UnitLook::TurnArrows), {0, 0.124f, 0});
    });
    GameObject* fixedBase = AddPivotBuiltWhenShown(e, "ReflectorBase_CantMove", shell.visual, [](GameObject& base) {
        AddFixedBlock(base, LookMaterial(UnitLook::Slate), 0.9f, 0.12f, 0.25f);  // the slab
        for (float x : {-0.33f, 0.33f})
            for (float z : {-0.33f, 0.33f})
                AddFixedPiece(base, Primitives::Cylinder(12), LookMaterial(UnitLook::Bolt), {x, 0.125f, z},
                              {0.08f, 0.03f, 0.08f});
    });
    reflector.ReflectorBase_Rotate = rotateBase;
    reflector.ReflectorBase_CantMove = fixedBase;

    GameObject* pivot = AddPivot(e, "ReflectorRotateObject", shell.visual);
    BuildMirror(e, pivot);
    reflector.ReflectorRotateObject = pivot;
    return shell.root;
}

// ---------------------------------------------------------------- GrowSpread

void AddLeafPair(Engine& e, SproutGrowth& growth, GameObject* axis, float offset) {
    auto leafMesh = Primitives::Petal(0.42f, 0.27f, 0.35f, 10);
    GameObject* cluster = AddPivot(e, "LeafPair", axis, {offset, 0.18f, 0});
    for (float yaw : {0.f, 180.f})
        AddPiece(e, "Leaf", cluster, leafMesh, LookMaterial(UnitLook::Porcelain), {}, Vector3::One(),
                 Quaternion::Euler(-28, yaw + offset * 9.f, 0));
    AddPiece(e, "Bud", cluster, Primitives::Sphere(12), LookMaterial(UnitLook::Porcelain), {0, 0.07f, 0},
             {0.17f, 0.16f, 0.17f});
    growth.leaves.push_back({cluster, offset, Vector3::One()});
}

constexpr float kPotHeight = 0.34f;

// A sprout's arrows on its pot's rim towards two sides.
template <int kSlotA, int kSlotB>
void AddRimArrows(GameObject& pair) {
    auto arrow = Primitives::Arrow(0.04f);
    MaterialPtr emblem = LookMaterial(UnitLook::Emblem);
    for (int slot : {kSlotA, kSlotB})
        AddPiece(pair.engine(), "Arrow", &pair, arrow, emblem, kSlotDirection[slot] * 0.27f + Vector3{0, kPotHeight, 0},
                 {0.17f, 1, 0.17f}, Quaternion::Euler(0, kSlotYaw[slot], 0));
}

GameObject* BuildGrowSpread(Engine& e) {
    auto shell = BuildUnitShell<TovGrowSpread>(e, "GrowSpread", {kPotHeight + 0.12f, true});
    TovGrowSpread& sprout = *shell.unit;
    auto* growth = shell.root->AddComponent<SproutGrowth>();

    // The vine lies low along its axis and crosses the pot.
    GameObject* axis = AddPivot(e, "GrowAxis", shell.visual);
    sprout.ObjectForColor = AddPiece(e, "Vine", axis, SmoothRoundedBox(0.45f), LookMaterial(UnitLook::Porcelain),
                                     {0, 0.14f, 0}, {0.7f, 0.21f, 0.21f});
    growth->axis = axis;
    growth->vine = sprout.ObjectForColor;
    growth->vineThickness = {1, 0.21f, 0.21f};
    for (float offset : {-3.f, -2.f, -1.f, 1.f, 2.f, 3.f}) AddLeafPair(e, *growth, axis, offset);

    AddBlock(e, "Pot", shell.visual, LookMaterial(UnitLook::Pot), 0.7f, kPotHeight, 0.28f);
    AddPiece(e, "Soil", shell.visual, Primitives::Cylinder(24), LookMaterial(UnitLook::Soil),
             {0, kPotHeight + 0.002f, 0}, {0.5f, 0.01f, 0.5f});
    sprout.ObjectForColor_Button = AddPiece(e, "Button", shell.visual, Primitives::Cylinder(24),
                                            LookMaterial(UnitLook::Porcelain), {0, kPotHeight + 0.04f, 0},
                                            {0.3f, 0.08f, 0.3f});
    AddOwnColorSymbol(e, sprout, shell.visual, {0, kPotHeight + 0.09f, 0}, 0.44f);

    // Double arrows on the rim along the growth axis; each pair is made when
    // first shown (a sprout shows one of them).
    sprout.TopBottomArrow = AddPivotBuiltWhenShown(e, "TopBottomArrow", shell.visual, AddRimArrows<0, 3>);
    sprout.LeftRightArrow = AddPivotBuiltWhenShown(e, "LeftRightArrow", shell.visual, AddRimArrows<1, 2>);
    return shell.root;
}

// ---------------------------------------------------------------- the reserved kinds

// A kind kept for later: a plain unit with no behaviour, shown as a dim
// stone with a slate cap so an author sees something stands there.
GameObject* BuildReserved(Engine& e, const char* name) {
    auto shell = BuildUnitShell<TovUnit>(e, name, {0.36f, false});
    AddFixedPiece(*shell.visual, SmoothRoundedBox(0.3f), LookMaterial(UnitLook::Stone), {0, 0.15f, 0},
                  {0.7f, 0.3f, 0.7f});
    AddFixedPiece(*shell.visual, SmoothRoundedBox(0.3f), LookMaterial(UnitLook::Slate), {0, 0.32f, 0},
                  {0.4f, 0.06f, 0.4f});  // the cap
    return shell.root;
}

Engine::TemplateBuilder TemplateBuilderOf(eUnitType kind) {
    switch (kind) {
        case eUnitType::Disabled: return BuildDisabled;
        case eUnitType::ColorSpread: return BuildColorSpread;
        case eUnitType::Colorable: return BuildColorableTemplate;
        case eUnitType::ColorRay: return BuildColorRay;
        case eUnitType::ColorChange: return BuildColorChange;
        case eUnitType::MultipleColorSpread: return BuildMultipleColorSpread;
        case eUnitType::Reflector: return BuildReflector;
        case eUnitType::GrowSpread: return BuildGrowSpread;
        case eUnitType::DrawPaint:
        case eUnitType::RainbowColorable:
        case eUnitType::RainbowSpread: {
            const char* name = UnitTypeName(kind);
            return [name](Engine& e) { return BuildReserved(e, name); };
        }
        default: return {};
    }
}

}  // namespace

std::string UnitTemplatePath(eUnitType type) { return std::string(TovUnitManager::kTemplateFolder) + UnitTypeName(type); }

void RegisterUnitTemplates(Engine& engine) {
    // One template per kind a stage can hold, as the kind table lists them.
    for (const TovUnitKindTraits& traits : AllKindTraits()) {
        if (!traits.makeable) continue;
        Engine::TemplateBuilder builder = TemplateBuilderOf(traits.kind);
        if (!builder) throw std::logic_error(std::string("no unit template for kind ") + UnitTypeName(traits.kind));
        engine.RegisterTemplate(UnitTemplatePath(traits.kind), std::move(builder));
    }
}

}  // namespace content
