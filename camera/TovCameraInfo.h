#pragma once
// A camera preset: where the camera stands, where it looks, and how it
// projects. The stage file keeps the in-game preset in its own record form.
#include "camera/eCameraMode.h"
#include "platform/Math.h"

class TovCameraInfo {
public:
    eCameraMode CameraMode = eCameraMode::Perspective;
    platform::Vector3 Position{0, 0, 0};                            // world
    platform::Quaternion Rotation = platform::Quaternion::Identity();  // world
    bool IsOrthographic = false;
    float OrthographicSize = 3;  // half the view height, world units

    TovCameraInfo() = default;
    TovCameraInfo(eCameraMode mode, platform::Vector3 position, platform::Quaternion rotation, bool isOrthographic,
                  float orthographicSize)
        : CameraMode(mode),
          Position(position),
          Rotation(rotation),
          IsOrthographic(isOrthographic),
          OrthographicSize(orthographicSize) {}
    // Copies all five fields: presets are never shared between owners.
    TovCameraInfo(const TovCameraInfo& info) = default;
    TovCameraInfo& operator=(const TovCameraInfo& info) = default;
};
