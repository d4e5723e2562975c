#include "stagedata/TovCameraInfo_ToSave.h"

#include <bit>

void TovCameraInfo_ToSave::CopyFrom(const TovCameraInfo& info) {
    PosX = info.Position.x;
    PosY = info.Position.y;
    PosZ = info.Position.z;
    RotW = info.Rotation.w;
    RotX = info.Rotation.x;
    RotY = info.Rotation.y;
    RotZ = info.Rotation.z;
    IsOrthographic = info.IsOrthographic;
    OrthographicSize = info.OrthographicSize;
}

void TovCameraInfo_ToSave::CopyTo(TovCameraInfo& info) const {
    info.Position = {PosX, PosY, PosZ};
    info.Rotation.w = RotW;
    info.Rotation.x = RotX;
    info.Rotation.y = RotY;
    info.Rotation.z = RotZ;
    info.IsOrthographic = IsOrthographic;
    info.OrthographicSize = OrthographicSize;
}

bool operator==(const TovCameraInfo_ToSave& a, const TovCameraInfo_ToSave& b) {
    auto same = [](float x, float y) { return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y); };
    return a.CameraMode == b.CameraMode && same(a.PosX, b.PosX) && same(a.PosY, b.PosY) && same(a.PosZ, b.PosZ) &&
           same(a.RotW, b.RotW) && same(a.RotX, b.RotX) && same(a.RotY, b.RotY) && same(a.RotZ, b.RotZ) &&
           a.IsOrthographic == b.IsOrthographic && same(a.OrthographicSize, b.OrthographicSize);
}
