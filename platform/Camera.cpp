#include "platform/Camera.h"

#include <algorithm>

#include "platform/Engine.h"

namespace platform {

Camera* Camera::Main(const Engine& engine) {
    for (Camera* camera : engine.FindObjectsOfType<Camera>())
        if (camera->isMain && camera->enabled()) return camera;
    return nullptr;
}

CameraProjection Camera::projection() const {
    CameraProjection p;
    p.orthographic = orthographic;
    p.orthographicSize = orthographicSize;
    p.fieldOfView = fieldOfView;
    p.nearClip = nearClipPlane;
    p.farClip = farClipPlane;
    return p;
}

float Camera::ScreenWidth() const { return static_cast<float>(std::max(1, engine().screen().width)); }
float Camera::ScreenHeight() const { return static_cast<float>(std::max(1, engine().screen().height)); }
float Camera::aspect() const { return ScreenWidth() / ScreenHeight(); }

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return platform::ScreenPointToRay(screen, transform().position(), transform().rotation(), projection(),
                                      ScreenWidth(), ScreenHeight());
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return platform::WorldToScreenPoint(world, transform().position(), transform().rotation(), projection(),
                                        ScreenWidth(), ScreenHeight());
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return platform::ScreenToWorldPoint(screen, transform().position(), transform().rotation(), projection(),
                                        ScreenWidth(), ScreenHeight());
}

Matrix4x4 Camera::viewMatrix() const { return ViewMatrix(transform().position(), transform().rotation()); }
Matrix4x4 Camera::projectionMatrix() const { return ProjectionMatrix(projection(), aspect()); }

}  // namespace platform
