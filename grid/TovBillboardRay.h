#pragma once
// A billboard variant of a ray line; unused, its set-up does nothing.
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Mesh.h"

class TovBillboardRay : public platform::Component {
public:
    platform::Vector3 StartPos;
    platform::Vector3 EndPos;
    float Width = 0;
    std::shared_ptr<platform::Material> RayMaterial;

    void SetUpRay(platform::Vector3 /*start*/, platform::Vector3 /*end*/, float /*width*/) {}
};
