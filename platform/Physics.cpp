#include "platform/Physics.h"

#include <mutex>
#include <set>

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Intersections.h"

namespace platform {

namespace {
// The layer names, kept for the program's life; a set's entries never move.
struct KeptNames {
    std::mutex guard;
    std::set<std::string, std::less<>> names;
};
KeptNames& Kept() {
    static KeptNames kept;
    return kept;
}
}  // namespace

LayerName::LayerName(std::string_view name) {
    KeptNames& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.guard);
    auto it = kept.names.find(name);
    if (it == kept.names.end()) it = kept.names.emplace(name).first;
    m_name = &*it;
}

std::optional<LayerName> LayerName::Known(std::string_view name) {
    KeptNames& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.guard);
    auto it = kept.names.find(name);
    if (it == kept.names.end()) return std::nullopt;
    return LayerName(&*it);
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
    // A layer no collider was ever given has nothing to hit.
    const std::optional<LayerName> wanted = LayerName::Known(layer);
    if (!wanted) return nearest;
    for (Collider* collider : engine.FindObjectsOfType<Collider>()) {
        if (!collider->enabled() || !collider->IsOn(*wanted)) continue;
        auto distance = collider->Raycast(ray);
        if (!distance || *distance > maxDistance) continue;
        if (nearest && nearest->distance <= *distance) continue;
        nearest = RaycastHit{Ref<GameObject>(&collider->gameObject()), Ref<Collider>(collider), ray.GetPoint(*distance),
                             *distance};
    }
    return nearest;
}

}  // namespace platform
