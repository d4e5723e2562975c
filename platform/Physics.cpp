#include "platform/Physics.h"

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Intersections.h"

namespace platform {

std::optional<float> BoxCollider::Raycast(const Ray& worldRay) const {
    return RayBox(worldRay, transform().LocalToWorld(), center, size);
}

std::optional<float> PlaneCollider::Raycast(const Ray& worldRay) const {
    return RayPlane(worldRay, transform().LocalToWorld(), size, true);
}

std::optional<RaycastHit> Physics::Raycast(const Engine& engine, const Ray& ray, float maxDistance,
                                           const std::string& layer) {
    std::optional<RaycastHit> nearest;
    for (Collider* collider : engine.FindObjectsOfType<Collider>()) {
        if (!collider->enabled() || collider->layer != layer) continue;
        auto distance = collider->Raycast(ray);
        if (!distance || *distance > maxDistance) continue;
        if (nearest && nearest->distance <= *distance) continue;
        nearest = RaycastHit{Ref<GameObject>(&collider->gameObject()), Ref<Collider>(collider), ray.GetPoint(*distance),
                             *distance};
    }
    return nearest;
}

}  // namespace platform
