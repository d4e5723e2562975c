#include "content/UnitShell.h"

#include "platform/Renderers.h"

namespace content {

void AddPickCollider(platform::GameObject& root, float height) {
    auto* box = root.AddComponent<platform::BoxCollider>();
    box->layer = kSelectableLayer;
    box->alsoLayer = platform::LayerName(kInGameSelectionLayer);
    box->center = {0, height * 0.5f, 0};
    box->size = {0.92f, height, 0.92f};
}

platform::GameObject* BuildContactShadow(platform::GameObject& root, TovUnit&) {
    // Made the first time it shows: only movable blocks show it.
    platform::GameObject* shadow = AddPiece(root.engine(), "BlackBase", &root, platform::Primitives::Plane(1.0f),
                                            LookMaterial(UnitLook::Shadow), {-0.04f, 0.02f, 0.04f},
                                            {1.08f, 1, 1.08f});
    shadow->SetActive(false);
    return shadow;
}

platform::GameObject* BuildAnchoredBase(platform::Engine& engine, platform::GameObject* root) {
    // Made the first time it shows: only fixed blocks show it.
    return AddPivotBuiltWhenShown(engine, "CantMoveBox", root, [](platform::GameObject& base) {
        AddFixedBlock(base, LookMaterial(UnitLook::Slate), 0.94f, 0.07f, 0.3f);  // the plinth
        auto stud = platform::Primitives::Cylinder(12);
        for (float x : {-0.4f, 0.4f})
            for (float z : {-0.4f, 0.4f})
                AddFixedPiece(base, stud, LookMaterial(UnitLook::Bolt), {x, 0.08f, z}, {0.07f, 0.03f, 0.07f});
    });
}

platform::GameObject* BuildGhostFrame(platform::GameObject& root, TovUnit&) {
    // Made, drawn and pulsing from the first time a block is held: fixed blocks never show it.
    platform::GameObject* ghost = AddPivot(root.engine(), "GhostForMove", &root);
    ghost->SetActive(false);  // its parts wake when it shows
    ghost->transform().localPosition = {0, 0.04f, 0};
    ghost->transform().localScale = {1.02f, 1, 1.02f};
    auto* renderer = ghost->AddComponent<platform::MeshRenderer>();
    renderer->mesh = platform::Primitives::Plane(1.0f);
    renderer->SetSharedMaterial(LookMaterial(UnitLook::Ghost));
    ghost->AddComponent<AlphaPulse>();
    return ghost;
}

}  // namespace content
