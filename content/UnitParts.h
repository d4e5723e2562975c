#pragma once
// Small builders the unit templates share: a drawn piece (mesh, material,
// placement), an empty pivot, and the measures every block agrees on.
#include <memory>

#include "content/UnitMaterials.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Mesh.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace content {

// Measures of a block, in world units (one cell is 1 x 1).
inline constexpr float kBlockWidth = 0.8f;
inline constexpr float kShortHeight = 0.42f;  // movable bodies
inline constexpr float kTallHeight = 0.86f;   // fixed bodies
inline constexpr float kRaySourceHeight = 0.76f;  // above the ray lines (0.65), so beams leave the sides
inline constexpr float kBlockBevel = 0.16f;   // of the unit cube the bodies are scaled from

platform::GameObject* AddPivot(platform::Engine& engine, const char* name, platform::GameObject* parent,
                               platform::Vector3 position = {},
                               platform::Quaternion rotation = platform::Quaternion::Identity());

// A piece drawn with `mesh` and `material` (material may be empty: nothing
// is drawn until a material is given).
platform::GameObject* AddPiece(platform::Engine& engine, const char* name, platform::GameObject* parent,
                               std::shared_ptr<platform::Mesh> mesh, MaterialPtr material,
                               platform::Vector3 position, platform::Vector3 scale = platform::Vector3::One(),
                               platform::Quaternion rotation = platform::Quaternion::Identity());

// A piece that never moves, shows or hides apart from `object` and is never
// looked up: drawn on `object` itself, where AddPiece would have put a
// child, so it costs the scene no object (and mostly no component) of its own.
void AddFixedPiece(platform::GameObject& object, std::shared_ptr<platform::Mesh> mesh,
                   MaterialPtr material, platform::Vector3 position,
                   platform::Vector3 scale = platform::Vector3::One(),
                   platform::Quaternion rotation = platform::Quaternion::Identity());

// A rounded block standing on the pivot's floor: `size` wide and deep and
// `height` tall.
platform::GameObject* AddBlock(platform::Engine& engine, const char* name, platform::GameObject* parent,
                               MaterialPtr material, float size, float height, float bevel = kBlockBevel,
                               platform::Vector3 offset = {});
// The same block as a fixed piece of `object`.
void AddFixedBlock(platform::GameObject& object, MaterialPtr material, float size, float height,
                   float bevel = kBlockBevel, platform::Vector3 offset = {});

// The pieces a spread and a target share, each made hidden under `parent`
// when first shown: the short body of a movable block, and the rainbow coat
// fitted over whichever body shows (`tallBody` says which).
platform::GameObject* MakeShortBody(platform::GameObject& parent, const char* name);
platform::GameObject* MakeRainbowCoat(platform::GameObject& parent, const char* name,
                                      platform::GameObject* tallBody);

// Fills its object with pieces the first time the object shows (when it is
// first active in the hierarchy), then is done: a marker most units of a
// board never show (the anchored base of a movable block, a mirror's
// turntable) costs one object until then.
class BuiltWhenShown : public platform::Component {
public:
    using Builder = void (*)(platform::GameObject& object);
    Builder build = nullptr;

    void Awake() override;
};

// A hidden pivot whose pieces `build` makes when it first shows.
platform::GameObject* AddPivotBuiltWhenShown(platform::Engine& engine, const char* name, platform::GameObject* parent,
                                             BuiltWhenShown::Builder build);

std::shared_ptr<platform::Mesh> SmoothRoundedBox(float bevel);

// Half of the unit cube cut along its x-z diagonal: the corner at (-0.5, -0.5)
// in x-z is kept, the cut face runs from (0.5, -0.5) to (-0.5, 0.5). Flat
// shaded, y from -0.5 to 0.5.
std::shared_ptr<platform::Mesh> HalfCubePrism();

}  // namespace content
