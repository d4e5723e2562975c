// The target block: a body in the wanted colour (short when movable, tall
// when fixed) with a receiver on top — four quadrant wedges showing what
// arrives from each side, the mixed colour in the middle — the ring that
// pops up while satisfied, the ten flowers, and the bloom burst. The short
// body, the rainbow coat, the ring and each flower are made when the target
// first shows them. The burst is made with the block: its particles draw on
// the scene's one random stream in scene order, so one made later would
// scatter differently.
#include <array>
#include <utility>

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

GameObject* MakeSatisfiedRing(GameObject& top, TovUnit&) {
    GameObject* ring = AddPiece(top.engine(), "TargetForComplete", &top, Primitives::Torus(0.37f, 0.05f, 40, 12),
                                LookMaterial(UnitLook::Porcelain), {0, 0.03f, 0});
    ring->AddComponent<PopIn>();
    ring->SetActive(false);
    return ring;
}

// The flower is the reward: it stands well clear of the block's top.
// Each flower is placed and scaled on its own (no bed pivot between).
template <size_t kIndex>
platform::Animator* MakeFlower(GameObject& top, TovUnit&) {
    platform::Animator* flower = BuildFlower(top.engine(), kFlowerColors[kIndex], &top);
    platform::Transform& place = flower->transform();
    place.localPosition = {0, 0.01f, 0};
    place.localScale = {kFlowerScale, kFlowerScale, kFlowerScale};
    flower->gameObject().SetActive(false);  // ChooseFlower shows the one in use
    return flower;
}

template <size_t... kIndex>
constexpr std::array<LazyPiece<platform::Animator>::Maker, sizeof...(kIndex)> FlowerMakers(
    std::index_sequence<kIndex...>) {
    return {MakeFlower<kIndex>...};
}

void PrepareFlowers(TovUnitColorable& target, GameObject* top) {
    // In the order of kFlowerColors.
    LazyPiece<platform::Animator>* slots[] = {
        &target.AniForFlower_Red,    &target.AniForFlower_Orange,    &target.AniForFlower_Yellow,
        &target.AniForFlower_YellowGreen, &target.AniForFlower_Green, &target.AniForFlower_BlueGreen,
        &target.AniForFlower_Blue,   &target.AniForFlower_Marine,    &target.AniForFlower_Purple,
        &target.AniForFlower_Magenta,
    };
    static_assert(std::size(slots) == std::size(kFlowerColors));
    constexpr auto makers = FlowerMakers(std::make_index_sequence<std::size(kFlowerColors)>());
    for (size_t i = 0; i < std::size(slots); ++i) slots[i]->MakeWhenNeeded(top, makers[i]);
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

    target.ObjectTobe_Short.MakeWhenNeeded(colored, [](GameObject& parent, TovUnit&) {
        return MakeShortBody(parent, "ObjectTobe_Short");
    });
    target.ObjectTobe_Long =
        AddBlock(e, "ObjectTobe_Long", colored, LookMaterial(UnitLook::Porcelain), kBlockWidth, kTallHeight);
    target.ObjectForColorToBePainted = target.ObjectTobe_Long;
    target.Color_Rainbow.MakeWhenNeeded(colored, [](GameObject& parent, TovUnit& unit) {
        return MakeRainbowCoat(parent, "Color_Rainbow", static_cast<TovUnitColorable&>(unit).ObjectTobe_Long.get());
    });

    GameObject* top = AddPivot(e, "Top", colored);
    StackOn(top, target, 0.008f);
    BuildReceiver(e, target, top);
    // Colour-blind mode: the wanted colour's symbol over the receiver.
    AddColorSymbol(e, top, {0, 0.02f, 0}, 0.52f, {&target, [](const platform::Component& of, int) {
                       return static_cast<const TovUnitColorable&>(of).UnitInfo.UnitColor;
                   }});
    target.TargetForComplete.MakeWhenNeeded(top, MakeSatisfiedRing);
    PrepareFlowers(target, top);
    target.TreeEffect = BuildBloomBurst(e, target, top);
    return shell.root;
}

}  // namespace content
