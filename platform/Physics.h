#pragma once
// Physics: ray casts against the colliders of one named layer.
#include <optional>
#include <string>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

class Engine;
class GameObject;
class Collider;

struct RaycastHit {
    Ref<GameObject> object;
    Ref<Collider> collider;
    Vector3 point;
    float distance = 0;
};

namespace Physics {
// The nearest hit within `maxDistance` among active, enabled colliders on
// `layer`; nothing when the ray hits none.
std::optional<RaycastHit> Raycast(const Engine& engine, const Ray& ray, float maxDistance, const std::string& layer);
}  // namespace Physics

}  // namespace platform
