#include "content/UnitParts.h"

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "content/UnitAnimations.h"
#include "platform/Engine.h"
#include "platform/Primitives.h"
#include "platform/Renderers.h"

namespace content {

std::shared_ptr<platform::Mesh> SmoothRoundedBox(float bevel) { return platform::Primitives::RoundedBox(bevel, 4); }

namespace {

// Appends a flat polygon (a fan from its first corner) facing `normal`,
// wound the engine's way whichever order the corners come in.
void AddFace(platform::Mesh& mesh, std::initializer_list<platform::Vector3> corners, platform::Vector3 normal) {
    const std::vector<platform::Vector3> c(corners);
    const auto first = static_cast<uint32_t>(mesh.positions.size());
    for (const platform::Vector3& p : c) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
        // Planar uvs from the two axes the face spans most.
        const bool sideways = std::abs(normal.y) < 0.5f;
        mesh.uvs.push_back(sideways ? platform::Vector2{p.x + p.z + 0.5f, p.y + 0.5f}
                                    : platform::Vector2{p.x + 0.5f, p.z + 0.5f});
    }
    const bool flip = platform::Dot(platform::Cross(c[1] - c[0], c[2] - c[0]), normal) < 0;
    for (uint32_t i = 1; i + 1 < c.size(); ++i) {
        mesh.indices.push_back(first);
        mesh.indices.push_back(first + (flip ? i + 1 : i));
        mesh.indices.push_back(first + (flip ? i : i + 1));
    }
}

}  // namespace

std::shared_ptr<platform::Mesh> HalfCubePrism() {
    static const std::shared_ptr<platform::Mesh> mesh = [] {
        using platform::Vector3;
        auto m = std::make_shared<platform::Mesh>();
        m->name = "HalfCubePrism";
        const Vector3 a{-0.5f, 0, -0.5f}, b{0.5f, 0, -0.5f}, c{-0.5f, 0, 0.5f};
        const Vector3 up{0, 0.5f, 0};
        AddFace(*m, {a + up, b + up, c + up}, {0, 1, 0});
        AddFace(*m, {a - up, b - up, c - up}, {0, -1, 0});
        AddFace(*m, {a - up, b - up, b + up, a + up}, {0, 0, -1});
        AddFace(*m, {a - up, c - up, c + up, a + up}, {-1, 0, 0});
        const float r = 1 / std::sqrt(2.f);
        AddFace(*m, {b - up, c - up, c + up, b + up}, {r, 0, r});
        return m;
    }();
    return mesh;
}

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

void AddFixedPiece(platform::GameObject& object, std::shared_ptr<platform::Mesh> mesh, MaterialPtr material,
                   platform::Vector3 position, platform::Vector3 scale, platform::Quaternion rotation) {
    platform::MeshPieces::For(object).Add(std::move(mesh), std::move(material), position, rotation, scale);
}

void BuiltWhenShown::Awake() {
    // Awake runs once, when the object is first active in the hierarchy.
    if (Builder once = std::exchange(build, nullptr)) once(gameObject());
}

platform::GameObject* AddPivotBuiltWhenShown(platform::Engine& engine, const char* name, platform::GameObject* parent,
                                             BuiltWhenShown::Builder build) {
    platform::GameObject* pivot = AddPivot(engine, name, parent);
    pivot->SetActive(false);  // before the builder is attached, so its Awake waits for the first show
    pivot->AddComponent<BuiltWhenShown>()->build = build;
    return pivot;
}

platform::GameObject* MakeShortBody(platform::GameObject& parent, const char* name) {
    platform::GameObject* body =
        AddBlock(parent.engine(), name, &parent, LookMaterial(UnitLook::Porcelain), kBlockWidth, kShortHeight);
    body->SetActive(false);
    return body;
}

platform::GameObject* MakeRainbowCoat(platform::GameObject& parent, const char* name, platform::GameObject* tallBody) {
    platform::GameObject* coat = AddPiece(parent.engine(), name, &parent, SmoothRoundedBox(kBlockBevel),
                                          LookMaterial(UnitLook::Rainbow), {});
    auto* fit = coat->AddComponent<StackOnActiveBody>();
    fit->mode = StackOnActiveBody::Mode::Fit;
    fit->longBody = tallBody;
    fit->fitWidth = kBlockWidth + 0.012f;
    fit->shortHeight = kShortHeight + 0.008f;
    fit->longHeight = kTallHeight + 0.008f;
    fit->Apply();  // fitted before the frame draws it
    coat->SetActive(false);
    return coat;
}

platform::GameObject* AddBlock(platform::Engine& engine, const char* name, platform::GameObject* parent,
                               MaterialPtr material, float size, float height, float bevel,
                               platform::Vector3 offset) {
    return AddPiece(engine, name, parent, SmoothRoundedBox(bevel), std::move(material),
                    offset + platform::Vector3{0, height * 0.5f, 0}, {size, height, size});
}

void AddFixedBlock(platform::GameObject& object, MaterialPtr material, float size, float height, float bevel,
                   platform::Vector3 offset) {
    AddFixedPiece(object, SmoothRoundedBox(bevel), std::move(material),
                  offset + platform::Vector3{0, height * 0.5f, 0}, {size, height, size});
}

}  // namespace content
