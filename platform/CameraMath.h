// CameraMath.h - pure projection maths behind the Camera component: view and projection
// matrices for the renderer, and the screen <-> world mappings used for picking.
// Depends on Math.h. Screen points are pixels with the origin at the bottom-left.
#pragma once

#include "platform/Math.h"

namespace platform {

struct CameraProjection {
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees (perspective)
    float orthographicSize = 5.0f;  // half the view height in world units (orthographic)
    float nearClip = 0.3f;
    float farClip = 1000.0f;
};

// World -> GL eye space (right-handed, looking down -z): the camera's inverse transform
// followed by a z flip, so ProjectionMatrix can be a standard GL projection.
Matrix4x4 ViewMatrix(Vector3 cameraPos, Quaternion cameraRot);

// GL clip space, depth -1..1. aspect is width / height.
Matrix4x4 ProjectionMatrix(const CameraProjection& proj, float aspect);

// Ray through a pixel. Perspective: starts on the near plane, points away from the
// camera through the pixel. Orthographic: starts on the near plane, points along the
// camera's forward. The direction is normalised.
Ray ScreenPointToRay(Vector3 screenPx, Vector3 camPos, Quaternion camRot, const CameraProjection& proj,
                     float screenW, float screenH);

// x, y in pixels (origin bottom-left); z is the distance in front of the camera along its
// forward (negative behind it).
Vector3 WorldToScreenPoint(Vector3 world, Vector3 camPos, Quaternion camRot, const CameraProjection& proj,
                           float screenW, float screenH);

// Inverse of WorldToScreenPoint: screen.z is the distance along the camera's forward.
Vector3 ScreenToWorldPoint(Vector3 screen, Vector3 camPos, Quaternion camRot, const CameraProjection& proj,
                           float screenW, float screenH);

}  // namespace platform
