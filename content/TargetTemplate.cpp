// The target block: a body in the wanted colour (short when movable, tall
// when fixed) with a receiver on top — four quadrant wedges showing what
// arrives from each side, the mixed colour in the middle — the ring that
// pops up while satisfied, the ten flowers, and the bloom burst.
#include "content/ColorSymbols.h"
#include "content/Flowers.h"
#include "content/UnitShell.h"
#include "content/UnitTemplates.h"
#include "units/TovUnitColorable.h"

namespace content {
namespace {

using platform::Engine;
using platform::GameObject;
using platform::Primitives;
using platform::Quaternion;
using platform::Vector3;

constexpr float kFlowerScale = 2.1f;

StackOnActiveBody* StackOn(GameObject* piece, const TovUnitColorable& target, float extra) {
    auto* stack = piece->AddComponent<StackOnActiveBody>();
    stack->shortBody = target.ObjectTobe_Short;
    stack->longBody = target.ObjectTobe_Long;
    stack->shortHeight = kShortHeight + extra;
    stack->longHeight = kTallHeight + extra;
    return stack;
}

void BuildReceiver(Engine& e, TovUnitColorable& target, GameObject* top) {
    AddFixedPiece(*top, Primitives::Plane(0.8f), LookMaterial(UnitLook::Frame), {0, 0.002f, 0});  // the frame
    // Wedges point their outer edge to their side: the mesh's far edge is +z.
    auto wedge = Primitives::Plane(0.7f);
    target.Blend_Top = AddPiece(e, "Blend_Top", top, wedge, nullptr, {0, 0.004f, 0});
    target.Blend_Left = AddPiece(e, "Blend_Left", top, wedge, nullptr, {0, 0.004f, 0}, Vector3::One(),
                                 Quaternion::Euler(0, -90, 0));
    target.Blend_Right = AddPiece(e, "Blend_Right", top, wedge, nullptr, {0, 0.004f, 0}, Vector3::One(),
                                  Quaternion::Euler(0, 90, 0));
    target.Blend_Bottom = AddPiece(e, "Blend_Bottom", top, wedge, nullptr, {0, 0.004f, 0}, Vector3::One(),
                                   Quaternion::Euler(0, 180, 0));
    target.Blend_Result = AddPiece(e, "Blend_Result", top, Primitives::Plane(0.46f), nullptr, {0, 0.006f, 0});
    AddFixedPiece(*top, Primitives::Cylinder(20), LookMaterial(UnitLook::Soil), {0, 0.008f, 0},
                  {0.15f, 0.016f, 0.15f});  // the soil
}

GameObject* BuildSatisfiedRing(Engine& e, GameObject* top) {
    GameObject* ring = AddPiece(e, "TargetForComplete", top, Primitives::Torus(0.37f, 0.05f, 40, 12),
                                LookMaterial(UnitLook::Porcelain), {0, 0.03f, 0});
    ring->AddComponent<PopIn>();
    ring->SetActive(false);
    return ring;
}

void BuildFlowers(Engine& e, TovUnitColorable& target, GameObject* top) {
    // The flower is the reward: it stands well clear of the block's top.
    // Each flower is placed and scaled on its own (no bed pivot between).
    platform::Ref<platform::Animator>* slots[10] = {
        &target.AniForFlower_Red,    &target.AniForFlower_Orange,    &target.AniForFlower_Yellow,
        &target.AniForFlower_YellowGreen, &target.AniForFlower_Green, &target.AniForFlower_BlueGreen,
        &target.AniForFlower_Blue,   &target.AniForFlower_Marine,    &target.AniForFlower_Purple,
        &target.AniForFlower_Magenta,
    };
    for (int i = 0; i < 10; ++i) {
        platform::Animator* flower = BuildFlower(e, kFlowerColors[i], top);
        platform::Transform& place = flower->transform();
        place.localPosition = {0, 0.01f, 0};
        place.localScale = {kFlowerScale, kFlowerScale, kFlowerScale};
        flower->gameObject().SetActive(false);  // ChooseFlower shows the one in use
        *slots[i] = flower;
    }
}

platform::ParticleEffect* BuildBloomBurst(Engine& e, TovUnitColorable& target, GameObject* top) {
    GameObject* burst = AddPivot(e, "TreeEffect", top, {0, 0.45f, 0});  // round the flower's head
    auto* petals = burst->AddComponent<platform::ParticleEffect>();
    petals->burstCount = 30;
    petals->lifetime = 1.0f;
    petals->speed = 1.25f;
    petals->startSize = 0.13f;
    petals->gravity = -1.8f;
    petals->endColor = {1, 1, 1, 0};
    // The glitter plays beside the petals from the same point, after them.
    auto* sparkles = burst->AddComponent<platform::ParticleEffect>();
    sparkles->burstCount = 16;
    sparkles->lifetime = 0.7f;
    sparkles->speed = 1.8f;
    sparkles->startSize = 0.07f;
    sparkles->gravity = -0.5f;
    sparkles->startColor = {1, 1, 1, 1};
    sparkles->endColor = {1, 0.95f, 0.7f, 0};
    burst->SetActive(false);
    target.TreeEffectMaterialObject = burst;  // its particles take the bloom's colour
    return petals;
}

}  // namespace

GameObject* BuildColorableTemplate(Engine& e) {
    auto shell = BuildUnitShell<TovUnitColorable>(e, "Colorable");
    TovUnitColorable& target = *shell.unit;

    GameObject* colored = AddPivot(e, "Colored", shell.visual);
    target.AniForColored = colored->AddComponent<platform::Animator>();
    colored->AddComponent<SatisfiedBounce>();

    MaterialPtr porcelain = LookMaterial(UnitLook::Porcelain);
    target.ObjectTobe_Short = AddBlock(e, "ObjectTobe_Short", colored, porcelain, kBlockWidth, kShortHeight);
    target.ObjectTobe_Long = AddBlock(e, "ObjectTobe_Long", colored, porcelain, kBlockWidth, kTallHeight);
    target.ObjectForColorToBePainted = target.ObjectTobe_Long;

    GameObject* rainbow = AddPiece(e, "Color_Rainbow", colored, SmoothRoundedBox(kBlockBevel),
                                   LookMaterial(UnitLook::Rainbow), {});
    auto* coat = StackOn(rainbow, target, 0.008f);
    coat->mode = StackOnActiveBody::Mode::Fit;
    coat->fitWidth = kBlockWidth + 0.012f;
    rainbow->SetActive(false);
    target.Color_Rainbow = rainbow;

    GameObject* top = AddPivot(e, "Top", colored);
    StackOn(top, target, 0.008f);
    BuildReceiver(e, target, top);
    // Colour-blind mode: the wanted colour's symbol over the receiver.
    AddColorSymbol(e, top, {0, 0.02f, 0}, 0.52f, {&target, [](const platform::Component& of, int) {
                       return static_cast<const TovUnitColorable&>(of).UnitInfo.UnitColor;
                   }});
    target.TargetForComplete = BuildSatisfiedRing(e, top);
    BuildFlowers(e, target, top);
    target.TreeEffect = BuildBloomBurst(e, target, top);
    return shell.root;
}

}  // namespace content
