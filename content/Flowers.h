#pragma once
// The ten flowers a target can bloom into, one per flower colour of the
// target (Red, Orange, Yellow, YellowGreen, Green, BlueGreen, Blue, Marine,
// Purple, Magenta). Each is built from petal primitives in its own shape —
// rose, daisy, sunflower, clover, lotus, tulip, forget-me-not, lily, violet,
// dahlia — and tinted from the display-colour table.
//
// A flower is an object with an Animator (bool "On") and a FlowerBloom that
// opens it; its "Bloom" child and the pieces in it (stem, leaves, head,
// petals) are made when "On" is first set.
#include "units/UnitTypes.h"

namespace platform {
class Animator;
class Engine;
class GameObject;
}  // namespace platform

namespace content {

// The colour of the flower that blooms for each of the ten flower slots.
// BlueGreen is Emerald and YellowGreen is Lime.
inline constexpr eUnitColor kFlowerColors[10] = {
    eUnitColor::Red,  eUnitColor::Orange, eUnitColor::Yellow, eUnitColor::Lime,   eUnitColor::Green,
    eUnitColor::Emerald, eUnitColor::Blue, eUnitColor::Marine, eUnitColor::Purple, eUnitColor::Magenta,
};

// Builds the flower of `color` (one of kFlowerColors) under `parent`, its
// base at the parent's origin; returns its animator.
platform::Animator* BuildFlower(platform::Engine& engine, eUnitColor color, platform::GameObject* parent);

}  // namespace content
