#pragma once
// Procedural images for the unit looks: ray glow, rainbow stripes, the
// target's quadrant and centre gradients, shadows, stone, mirror glass and
// the turn symbols. Each is painted once and shared. Colours of the unit
// palette come from the display-colour table, never from literals here.
#include <memory>

#include "platform/Mesh.h"

namespace content {

// Along u: bright pulses that scroll with the texture offset; across v: a
// soft beam with a bright core. Repeats along u.
std::shared_ptr<platform::Texture> RayGlowTexture();
// Diagonal stripes of the ten wheel colours.
std::shared_ptr<platform::Texture> RainbowTexture();
// A wedge from the far edge (v = 1) to the centre, opaque at the edge and
// fading inwards: one quadrant of a target's top face.
std::shared_ptr<platform::Texture> QuadrantTexture();
// A round spot, full in the middle and fading to nothing at the rim.
std::shared_ptr<platform::Texture> RadialGlowTexture();
// A soft dark blot for contact shadows (alpha only).
std::shared_ptr<platform::Texture> SoftShadowTexture();
// Speckled grey stone with a few cracks.
std::shared_ptr<platform::Texture> StoneTexture();
// Pale glass with two diagonal glints.
std::shared_ptr<platform::Texture> MirrorTexture();
// Two curved arrows chasing each other round a ring (turnable pieces).
std::shared_ptr<platform::Texture> TurnArrowsTexture();

}  // namespace content
