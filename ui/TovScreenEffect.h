#pragma once
// TovScreenEffect: the clear effect. When a stage is cleared a background
// surface behind the board takes one of the prepared materials at random and
// fades in from clear white to opaque over one second; Reset takes it away
// at once (every stage start, and when the player touches on).
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Mesh.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class TovScreenEffect : public platform::Component {
public:
    // Seconds after which the fade routine ends (full opacity comes at 1 s).
    static constexpr float kFadeRoutineSeconds = 1.5f;

    platform::Ref<platform::GameObject> BGObject;  // carries a MeshRenderer
    std::shared_ptr<platform::Material> BGMaterialForAlpha;
    platform::Color BGColor{1, 1, 1, 0};
    bool IsActive = false;
    // At least one; the last is never drawn for a clear unless it is the only one.
    std::vector<std::shared_ptr<platform::Material>> BGMaterials;

    void Awake() override;

    void GameClear();
    void Reset();

private:
    platform::Routine FadeRoutine(int generation);
    void ApplyColor();

    int m_fadeGeneration = 0;
};
