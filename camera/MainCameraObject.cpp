#include "camera/BGSpaceLook.h"
#include "camera/TovCamera.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Primitives.h"
#include "platform/Renderers.h"

namespace {

// Far beyond the board from every preset, well inside the far clip plane.
constexpr float kBackgroundDistance = 200;

TovBGSpace* CreateBackground(platform::Engine& engine, platform::GameObject& cameraObject) {
    platform::GameObject* plane = engine.CreateObject("BGSpace", &cameraObject);
    // The quad faces -z, back toward the camera that looks along +z.
    plane->transform().localPosition = {0, 0, kBackgroundDistance};
    auto* renderer = plane->AddComponent<platform::MeshRenderer>();
    renderer->mesh = platform::Primitives::Quad();
    renderer->SetSharedMaterial(BGSpaceMaterial());
    auto* background = plane->AddComponent<TovBGSpace>();
    // Shown only by the in-game view (or a change of window size).
    plane->SetActive(false);
    return background;
}

}  // namespace

platform::Vector3 DefaultCameraPosition() { return {5, 9, -3}; }

platform::Quaternion DefaultCameraRotation() {
    const platform::Vector3 boardMiddle{5, 0, 5};
    return platform::Quaternion::LookRotation(boardMiddle - DefaultCameraPosition());
}

platform::GameObject* CreateMainCameraObject(platform::Engine& engine, platform::Vector3 startPos,
                                             platform::Quaternion startRot) {
    // The presets read the pose at Awake, so everything is wired first.
    engine.BeginBatch();
    platform::GameObject* cameraObject = engine.CreateObject("MainCamera");
    cameraObject->transform().localPosition = startPos;
    cameraObject->transform().localRotation = startRot;
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    camera->backgroundColor = BGSpaceClearColor();
    auto* controller = cameraObject->AddComponent<TovCamera>();
    controller->BGImage = CreateBackground(engine, *cameraObject);
    engine.EndBatch();
    return cameraObject;
}
