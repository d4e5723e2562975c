#pragma once
// Colliders: shapes that ray casts can hit, each on one named layer
// ("PickingPlane", "SelectableObject", "InGameSelection", ...), or two.
// To add a shape: derive from Collider and implement Raycast.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

// A layer's name. Layers are a handful and colliders thousands, so each
// name is kept once for the program and a collider holds a pointer to it:
// making and dropping a board's colliders takes no memory for their names.
class LayerName {
public:
    LayerName() : LayerName(std::string_view("Default")) {}
    explicit LayerName(std::string_view name);
    LayerName& operator=(std::string_view name) { return *this = LayerName(name); }
    // The layer of that name if any collider was ever given it; a query
    // keeps no name.
    static std::optional<LayerName> Known(std::string_view name);
    const std::string& str() const { return *m_name; }
    friend bool operator==(const LayerName& a, const LayerName& b) { return a.m_name == b.m_name; }
    friend bool operator==(const LayerName& a, std::string_view b) { return *a.m_name == b; }

private:
    explicit LayerName(const std::string* kept) : m_name(kept) {}
    const std::string* m_name;
};

class Collider : public Component {
public:
    LayerName layer;
    // A second layer the same shape answers on: a unit is picked by the
    // editor and by play with one box, not a box each.
    std::optional<LayerName> alsoLayer;
    bool IsOn(const LayerName& wanted) const { return layer == wanted || (alsoLayer && *alsoLayer == wanted); }
    bool IsOn(std::string_view wanted) const { return layer == wanted || (alsoLayer && *alsoLayer == wanted); }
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
