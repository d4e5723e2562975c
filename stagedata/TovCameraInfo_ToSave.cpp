#include "stagedata/TovCameraInfo_ToSave.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

// Shortest text that reads back as the same float: "nan", "-inf", "0", "2.5".
std::string FloatText(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace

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

std::vector<std::string> TovCameraInfo_ToSave::ViewProblems() const {
    std::vector<std::string> problems;
    const std::pair<const char*, float> pose[] = {{"PosX", PosX}, {"PosY", PosY}, {"PosZ", PosZ}, {"RotW", RotW},
                                                  {"RotX", RotX}, {"RotY", RotY}, {"RotZ", RotZ}};
    bool finite = true;
    for (const auto& [name, value] : pose)
        if (!std::isfinite(value)) {
            problems.push_back(std::string("camera ") + name + " is " + FloatText(value) +
                               ", not a finite number");
            finite = false;
        }
    if (finite && RotW == 0 && RotX == 0 && RotY == 0 && RotZ == 0)
        problems.push_back("camera rotation (RotW, RotX, RotY, RotZ) is zero, which turns to no direction");
    if (IsOrthographic && !(OrthographicSize > 0))
        problems.push_back("camera is orthographic with OrthographicSize " + FloatText(OrthographicSize) +
                           "; it must be above 0");
    return problems;
}

bool operator==(const TovCameraInfo_ToSave& a, const TovCameraInfo_ToSave& b) {
    auto same = [](float x, float y) { return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y); };
    return a.CameraMode == b.CameraMode && same(a.PosX, b.PosX) && same(a.PosY, b.PosY) && same(a.PosZ, b.PosZ) &&
           same(a.RotW, b.RotW) && same(a.RotX, b.RotX) && same(a.RotY, b.RotY) && same(a.RotZ, b.RotZ) &&
           a.IsOrthographic == b.IsOrthographic && same(a.OrthographicSize, b.OrthographicSize);
}
