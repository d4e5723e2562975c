#pragma once
// The platform service manager's template "PreFab/APIs/APIManager": the
// manager, bound to the desktop's own achievements when the build keeps them
// (with their notice and list screens on the same object), else to no service.
#include "app/GameSettings.h"

namespace platform { class Engine; }

namespace content {
void RegisterPlatformServicesTemplate(platform::Engine& engine, const GameSettings& settings);
}  // namespace content
