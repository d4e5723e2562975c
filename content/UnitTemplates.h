#pragma once
// The unit templates at "PreFab/Units/" + kind name, one per kind that a
// stage or the editor can hold: Disabled, ColorSpread, Colorable, ColorRay,
// ColorChange, MultipleColorSpread, Reflector, GrowSpread (the reserved
// kinds have none). Each root carries the kind's class, a platform::Animator,
// TovPosAni, TovUnitAnimator, box colliders on "SelectableObject" and
// "InGameSelection", and every piece its class refers to, built from
// primitive meshes. Colour pieces carry their own renderer, so the material
// manager's tables reach them.
//
// To add a kind: a builder returning the root, registered in
// RegisterUnitTemplates under the kind's name.
#include <string>

#include "units/UnitTypes.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace content {

void RegisterUnitTemplates(platform::Engine& engine);

// The resource path of a kind's template.
std::string UnitTemplatePath(eUnitType type);

// The target template, built in its own file.
platform::GameObject* BuildColorableTemplate(platform::Engine& engine);

}  // namespace content
