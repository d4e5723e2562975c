#pragma once
// Scrolls the texture of a ray line every fixed step so the light flows
// along it. MaterialForAni is scrolled when set; the engine's line renderers
// carry their own texture offset, so the lines in LinesForAni follow too.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Mesh.h"
#include "platform/Ref.h"
#include "platform/Renderers.h"

class TovLineUVAni : public platform::Component {
public:
    std::shared_ptr<platform::Material> MaterialForAni;
    float offsetX = 0;
    float unitPerSec = 1;
    std::vector<platform::Ref<platform::LineRenderer>> LinesForAni;

    void FixedUpdate() override;
    // One step of `elapsedSeconds` (FixedUpdate passes the fixed step).
    void Step(float elapsedSeconds);
};
