#pragma once
// Colliders: shapes that ray casts can hit, each on one named layer
// ("PickingPlane", "SelectableObject", "InGameSelection", ...).
// To add a shape: derive from Collider and implement Raycast.
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Collider : public Component {
public:
    std::string layer = "Default";
    // Distance along the ray to the surface, in world units, or nothing.
    virtual std::optional<float> Raycast(const Ray& worldRay) const = 0;
};

// An oriented box in the object's local space.
class BoxCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
    std::optional<float> Raycast(const Ray& worldRay) const override;
};

// A flat rectangle on the object's local x-z plane, centred on its origin.
class PlaneCollider : public Collider {
public:
    Vector2 size{10, 10};
    std::optional<float> Raycast(const Ray& worldRay) const override;
};

}  // namespace platform
