#pragma once
// Text resources: read-only texts shipped with the game, named by resource
// path ("Text/achievementdata") and kept under the application's data folder.
#include <optional>
#include <string>

#include "platform/Application.h"

namespace platform {

// The whole text, or nothing (with a reason) when it cannot be read. The
// path is the game's own fixed name: it must be relative and stay inside the
// data folder.
std::optional<std::string> LoadTextResource(const Application& application, const std::string& path,
                                            std::string* error = nullptr);

}  // namespace platform
