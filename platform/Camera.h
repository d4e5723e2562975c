#pragma once
// Camera: perspective or orthographic view of the scene; converts between
// screen pixels (origin bottom-left) and world space. The main camera is
// the first active camera marked `isMain`.
#include "platform/CameraMath.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Camera : public Component {
public:
    bool isMain = true;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height, world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

    static Camera* Main(const Engine& engine);

    CameraProjection projection() const;
    float aspect() const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Matrix4x4 viewMatrix() const;
    Matrix4x4 projectionMatrix() const;

private:
    float ScreenWidth() const;
    float ScreenHeight() const;
};

}  // namespace platform
