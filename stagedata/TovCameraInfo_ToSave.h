#pragma once
// The stage file's form of the in-game camera preset. Note the rotation's w
// comes before x, y, z, as in the files.
#include <string>
#include <vector>

#include "camera/TovCameraInfo.h"
#include "camera/eCameraMode.h"

class TovCameraInfo_ToSave {
public:
    // Never copied in either direction: files carry Perspective (0) and
    // readers ignore what they find.
    eCameraMode CameraMode = eCameraMode::Perspective;
    float PosX = 0;
    float PosY = 0;
    float PosZ = 0;
    float RotW = 0;
    float RotX = 0;
    float RotY = 0;
    float RotZ = 0;
    bool IsOrthographic = false;
    float OrthographicSize = 3;  // before the tablet widening

    // Position, rotation, projection and size; CameraMode stays.
    void CopyFrom(const TovCameraInfo& info);
    void CopyTo(TovCameraInfo& info) const;

    // Why a view from this camera would show nothing, one reason each: a
    // position or rotation that is not a finite number, a zero rotation, an
    // orthographic size of 0 or below (or not a number). Empty when it can
    // show the board. The game then plays the stage under its own preset view.
    std::vector<std::string> ViewProblems() const;

    // Bitwise equality of the floats, so NaN payloads and -0 compare as stored.
    friend bool operator==(const TovCameraInfo_ToSave& a, const TovCameraInfo_ToSave& b);
};
