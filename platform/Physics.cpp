#include "platform/Physics.h"

#include <mutex>
#include <set>

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Intersections.h"

namespace platform {

LayerName::LayerName(std::string_view name) {
    // Kept for the program's life; a set's entries never move.
    static std::mutex guard;
    static std::set<std::string, std::less<>> names;
    std::lock_guard<std::mutex> lock(guard);
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(name).first;
    m_name = &*it;
}

std::optional<float> BoxCollider::Raycast(const Ray& worldRay) const {
    return RayBox(worldRay, transform().LocalToWorld(), center, size);
}

std::optional<float> PlaneCollider::Raycast(const Ray& worldRay) const {
    return RayPlane(worldRay, transform().LocalToWorld(), size, true);
}

std::optional<RaycastHit> Physics::Raycast(const Engine& engine, const Ray& ray, float maxDistance,
                                           const std::string& layer) {
    std::optional<RaycastHit> nearest;
    const LayerName wanted(layer);
    for (Collider* collider : engine.FindObjectsOfType<Collider>()) {
        if (!collider->enabled() || collider->layer != wanted) continue;
        auto distance = collider->Raycast(ray);
        if (!distance || *distance > maxDistance) continue;
        if (nearest && nearest->distance <= *distance) continue;
        nearest = RaycastHit{Ref<GameObject>(&collider->gameObject()), Ref<Collider>(collider), ray.GetPoint(*distance),
                             *distance};
    }
    return nearest;
}

}  // namespace platform
