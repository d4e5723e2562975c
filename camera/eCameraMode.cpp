#include "camera/eCameraMode.h"

namespace {
const char* const kModeNames[] = {"Perspective", "Top", "InGameIso", "Quarter", "Max"};
}  // namespace

const char* CameraModeName(eCameraMode mode) {
    const auto value = static_cast<int32_t>(mode);
    return value >= 0 && value <= kCameraModeCount ? kModeNames[value] : nullptr;
}

bool TryParseCameraMode(const std::string& name, eCameraMode& mode) {
    for (int value = 0; value < kCameraModeCount; ++value) {
        if (name == kModeNames[value]) {
            mode = static_cast<eCameraMode>(value);
            return true;
        }
    }
    return false;
}
