#include "content/BoardTemplates.h"

#include "content/ColorSymbols.h"
#include "content/Textures.h"
#include "grid/TovBlendingSystem.h"
#include "grid/TovBlendingTile.h"
#include "grid/TovGrid.h"
#include "grid/TovGridPanel.h"
#include "platform/Engine.h"
#include "platform/Primitives.h"
#include "platform/Renderers.h"

namespace content {
namespace {

std::shared_ptr<platform::Material> MarkerMaterial() {
    static auto material = [] {
        auto m = std::make_shared<platform::Material>();
        m->name = "GridMarker";
        m->mainColor = {1.0f, 0.95f, 0.55f, 1};
        m->mainTexture = FrameTexture();
        m->emission = {0.6f, 0.55f, 0.25f, 1};
        m->unlit = true;
        m->blend = platform::BlendMode::Transparent;
        return m;
    }();
    return material;
}

std::shared_ptr<platform::Material> TileMaterial() {
    static auto material = [] {
        auto m = std::make_shared<platform::Material>();
        m->name = "BlendingTile";
        m->mainTexture = RoundedSquareTexture();
        m->blend = platform::BlendMode::Transparent;
        // Unlit: a tile shows its display colour as it is, so neighbours on
        // the wheel (Purple, Magenta) stay apart instead of washing out.
        m->unlit = true;
        return m;
    }();
    return material;
}

// The rainbow colour's tile wears the wheel's hues instead of its flat
// display colour (a near-black red); the tiles' shared table takes it as
// the material of that colour.
void SeedRainbowTileMaterial() {
    auto& entry = TovBlendingTile::MaterialByColor[static_cast<size_t>(eUnitColor::Transparent)];
    if (entry && entry->mainTexture == RainbowTileTexture()) return;
    entry = TileMaterial()->Clone();
    entry->name = "BlendingTile_Rainbow";
    entry->mainColor = platform::Color::White();
    entry->mainTexture = RainbowTileTexture();
}

}  // namespace

void RegisterGridPanelTemplate(platform::Engine& engine) {
    engine.RegisterTemplate(TovGrid::kGridPanelPath, [](platform::Engine& e) {
        platform::GameObject* root = e.CreateObject("GridPanel");
        root->AddComponent<TovGridPanel>();
        platform::GameObject* frame = e.CreateObject("Frame", root);
        auto* renderer = frame->AddComponent<platform::MeshRenderer>();
        renderer->mesh = platform::Primitives::Plane(1.0f);
        renderer->SetSharedMaterial(MarkerMaterial());
        frame->transform().localScale = {1.04f, 1, 1.04f};
        return root;
    });
}

void RegisterBlendingTileTemplate(platform::Engine& engine) {
    engine.RegisterTemplate(TovBlendingSystem::kBlendingTilePath, [](platform::Engine& e) {
        platform::GameObject* root = e.CreateObject("BlendingTile");
        auto* renderer = root->AddComponent<platform::MeshRenderer>();
        renderer->mesh = platform::Primitives::Plane(0.92f);
        renderer->SetSharedMaterial(TileMaterial());
        auto* tile = root->AddComponent<TovBlendingTile>();
        tile->OriginalMaterial = TileMaterial();
        SeedRainbowTileMaterial();
        return root;
    });
    // Beside the tiles, made just before them: their colour-blind symbols.
    engine.RegisterTemplate(TovBlendingSystem::kTileOverlayPath, [](platform::Engine& e) {
        platform::GameObject* root = e.CreateObject("TileSymbols");
        root->AddComponent<TileColorSymbols>();
        return root;
    });
}

}  // namespace content
