#include "content/UnitParts.h"

#include "platform/Engine.h"
#include "platform/Primitives.h"
#include "platform/Renderers.h"

namespace content {

std::shared_ptr<platform::Mesh> SmoothRoundedBox(float bevel) { return platform::Primitives::RoundedBox(bevel, 4); }

platform::GameObject* AddPivot(platform::Engine& engine, const char* name, platform::GameObject* parent,
                               platform::Vector3 position, platform::Quaternion rotation) {
    platform::GameObject* object = engine.CreateObject(name, parent);
    object->transform().localPosition = position;
    object->transform().localRotation = rotation;
    return object;
}

platform::GameObject* AddPiece(platform::Engine& engine, const char* name, platform::GameObject* parent,
                               std::shared_ptr<platform::Mesh> mesh, MaterialPtr material,
                               platform::Vector3 position, platform::Vector3 scale, platform::Quaternion rotation) {
    platform::GameObject* object = AddPivot(engine, name, parent, position, rotation);
    object->transform().localScale = scale;
    auto* renderer = object->AddComponent<platform::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    if (material) renderer->SetSharedMaterial(std::move(material));
    return object;
}

platform::GameObject* AddBlock(platform::Engine& engine, const char* name, platform::GameObject* parent,
                               MaterialPtr material, float size, float height, float bevel,
                               platform::Vector3 offset) {
    return AddPiece(engine, name, parent, SmoothRoundedBox(bevel), std::move(material),
                    offset + platform::Vector3{0, height * 0.5f, 0}, {size, height, size});
}

}  // namespace content
