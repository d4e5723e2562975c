#pragma once
// The four camera modes, stored in stage files by value: never renumber.
#include <cstdint>
#include <string>

enum class eCameraMode : int32_t { Perspective = 0, Top = 1, InGameIso = 2, Quarter = 3, Max = 4 };

constexpr int kCameraModeCount = static_cast<int>(eCameraMode::Max);

// "Perspective", "Top", "InGameIso", "Quarter", "Max"; nullptr for any other value.
const char* CameraModeName(eCameraMode mode);
// The mode whose name equals `name` exactly (Max is not a mode); false when there is none.
bool TryParseCameraMode(const std::string& name, eCameraMode& mode);
