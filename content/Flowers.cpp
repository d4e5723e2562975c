#include "content/Flowers.h"

#include <string>
#include <vector>

#include "content/UnitAnimations.h"
#include "content/UnitMaterials.h"
#include "content/UnitParts.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Primitives.h"

namespace content {
namespace {

using platform::Quaternion;
using platform::Vector3;

// One ring of petals round the head.
struct PetalRing {
    int count;
    float length, width, cup;
    float elevation;  // degrees above the horizontal
    float yaw = 0;    // turn of the whole ring, degrees
    float shade = 1, lift = 0;
};

struct FlowerDesign {
    const char* name;
    std::vector<PetalRing> rings;
    float stemHeight;
    float centreSize;  // 0: no visible centre
    eUnitColor centreColor;
    float centreShade, centreLift;
    float centreFlatness = 0.6f;
};

FlowerDesign DesignFor(eUnitColor color) {
    using C = eUnitColor;
    switch (color) {
        case C::Red:  // rose: tight cups, inner rings upright
            return {"Rose",
                    {{6, 0.22f, 0.21f, 0.55f, 28}, {5, 0.18f, 0.18f, 0.6f, 52, 36, 0.9f}, {4, 0.12f, 0.13f, 0.7f, 72, 10, 0.8f}},
                    0.2f, 0.07f, C::Red, 0.65f, 0};
        case C::Orange:  // daisy: many slim petals, a brown heart
            // Flat petals face the light full on: a deeper shade keeps them orange, not yellow.
            return {"Daisy", {{12, 0.25f, 0.09f, 0.12f, 10, 0, 0.76f, 0}}, 0.2f, 0.15f, C::Orange, 0.45f, 0};
        case C::Yellow:  // sunflower: two rings round a big dark disc
            return {"Sunflower", {{14, 0.24f, 0.085f, 0.12f, 8}, {14, 0.19f, 0.08f, 0.15f, 16, 12.9f, 0.92f}},
                    0.24f, 0.21f, C::Orange, 0.42f, 0, 0.45f};
        case C::Lime:  // clover: four broad round petals
            return {"Clover", {{4, 0.25f, 0.27f, 0.35f, 22, 45}}, 0.18f, 0.08f, C::White, 1, 0};
        case C::Green:  // lotus: pointed petals in two rising rings
            return {"Lotus", {{7, 0.25f, 0.15f, 0.45f, 30, 0, 1, 0.1f}, {6, 0.19f, 0.13f, 0.5f, 56, 25}},
                    0.16f, 0.08f, C::Yellow, 1, 0};
        case C::Emerald:  // tulip: an upright cup of six
            // Its upright petals face the light edge-on: lifted, so the cup stays bright.
            return {"Tulip", {{3, 0.27f, 0.23f, 0.7f, 70, 0, 1, 0.18f}, {3, 0.25f, 0.21f, 0.7f, 64, 60, 0.95f, 0.12f}},
                    0.26f, 0, C::Yellow, 1, 0};
        case C::Blue:  // forget-me-not: five round petals, a pale eye
            return {"ForgetMeNot", {{5, 0.21f, 0.21f, 0.28f, 12, 0, 1, 0.08f}}, 0.2f, 0.075f, C::Yellow, 1, 0.3f};
        case C::Marine:  // lily: six long petals curling back
            return {"Lily", {{6, 0.3f, 0.12f, 0.32f, 34, 0, 1, 0.12f}}, 0.24f, 0.06f, C::Yellow, 1, 0};
        case C::Purple:  // violet: a star of five over five
            return {"Violet", {{5, 0.24f, 0.16f, 0.25f, 14, 0, 1, 0.1f}, {5, 0.14f, 0.12f, 0.3f, 36, 36, 0.85f}},
                    0.2f, 0.06f, C::White, 1, 0};
        case C::Magenta:  // dahlia: three dense rings
        default:
            return {"Dahlia",
                    {{12, 0.22f, 0.1f, 0.4f, 16}, {10, 0.17f, 0.09f, 0.45f, 40, 18, 0.92f},
                     {8, 0.11f, 0.08f, 0.5f, 64, 9, 0.85f}},
                    0.2f, 0.06f, C::Yellow, 1, 0};
    }
}

// Petals carry some light of their own: cups and upright petals face away
// from the light under the iso view and would read dull.
constexpr float kPetalGlow = 0.22f;

void AddPetals(platform::Engine& e, platform::GameObject* head, eUnitColor color, const PetalRing& ring) {
    auto mesh = platform::Primitives::Petal(ring.length, ring.width, ring.cup, 10);
    MaterialPtr material = PaletteMaterial(color, ring.shade, ring.lift, kPetalGlow);
    for (int i = 0; i < ring.count; ++i) {
        const float yaw = ring.yaw + 360.f * i / ring.count;
        AddPiece(e, "Petal", head, mesh, material, {}, Vector3::One(), Quaternion::Euler(-ring.elevation, yaw, 0));
    }
}

void AddStem(platform::Engine& e, platform::GameObject* bloom, float height) {
    MaterialPtr green = PaletteMaterial(eUnitColor::Green, 0.62f);
    AddPiece(e, "Stem", bloom, platform::Primitives::Cylinder(10), green, {0, height * 0.5f, 0},
             {0.04f, height, 0.04f});
    auto leaf = platform::Primitives::Petal(0.2f, 0.11f, 0.3f, 8);
    AddPiece(e, "Leaf", bloom, leaf, green, {0, 0.02f, 0}, Vector3::One(), Quaternion::Euler(-25, 70, 0));
    AddPiece(e, "Leaf", bloom, leaf, green, {0, 0.04f, 0}, Vector3::One(), Quaternion::Euler(-30, 250, 0));
}

}  // namespace

namespace {

// The stem, leaves, head and petals of `color`'s flower inside `bloom`;
// returns the head. Made on the flower's first bloom: most targets never
// show most of their ten flowers, and a board of many targets would carry
// thousands of unseen petals.
platform::GameObject* BuildBloomPieces(platform::Engine& engine, eUnitColor color, platform::GameObject* bloom) {
    const FlowerDesign design = DesignFor(color);
    AddStem(engine, bloom, design.stemHeight);
    platform::GameObject* head = AddPivot(engine, "Head", bloom, {0, design.stemHeight, 0});
    for (const PetalRing& ring : design.rings) AddPetals(engine, head, color, ring);
    if (design.centreSize > 0) {
        const float s = design.centreSize;
        AddPiece(engine, "Centre", head, platform::Primitives::Sphere(16),
                 PaletteMaterial(design.centreColor, design.centreShade, design.centreLift),
                 {0, s * design.centreFlatness * 0.3f, 0}, {s, s * design.centreFlatness, s});
    }
    return head;
}

}  // namespace

platform::Animator* BuildFlower(platform::Engine& engine, eUnitColor color, platform::GameObject* parent) {
    platform::GameObject* flower = engine.CreateObject(std::string("Flower_") + DesignFor(color).name, parent);
    auto* animator = flower->AddComponent<platform::Animator>();
    auto* bloomAnimation = flower->AddComponent<FlowerBloom>();

    // Nothing of it is made, nor shows, until the target first blooms.
    bloomAnimation->animator = animator;
    bloomAnimation->growPieces = [color](platform::GameObject& hiddenBloom) {
        return BuildBloomPieces(hiddenBloom.engine(), color, &hiddenBloom);
    };
    bloomAnimation->swayPhase = static_cast<float>(static_cast<int>(color)) * 1.3f;
    return animator;
}

}  // namespace content
