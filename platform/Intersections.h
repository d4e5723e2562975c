// Intersections.h - ray tests against the collider shapes the engine supports: oriented
// boxes and bounded planes. Depends on Math.h. Distances are in units of the ray's
// direction, so they are world distances when the direction is normalised.
#pragma once

#include <optional>

#include "platform/Math.h"

namespace platform {

// Box of boxSize centred at boxCenter in the box's local space, placed by boxLocalToWorld
// (which may rotate and scale it). Returns the entry distance t >= 0, or 0 when the ray
// starts inside. Misses, hits behind the origin and non-invertible placements give nullopt.
std::optional<float> RayBox(const Ray& ray, const Matrix4x4& boxLocalToWorld, Vector3 boxCenter, Vector3 boxSize);

// Rectangle in the local x-z plane, centred at the origin, normal local +y; planeSize is
// its (x, z) extent (an infinite extent makes an unbounded plane). One-sided planes are
// hit only by rays coming from the normal's side. Rays parallel to the plane miss.
std::optional<float> RayPlane(const Ray& ray, const Matrix4x4& planeLocalToWorld, Vector2 planeSize,
                              bool twoSided = true);

}  // namespace platform
