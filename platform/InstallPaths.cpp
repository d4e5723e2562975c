#include "platform/InstallPaths.h"

#include <cstdlib>

namespace platform {

namespace fs = std::filesystem;

InstallPaths LocateInstall(const fs::path& executableFolder) {
    std::error_code ec;
    const fs::path beside = executableFolder / "data";
    if (fs::is_directory(beside, ec)) return {beside, false};
    const fs::path installed = executableFolder / ".." / "share" / "games" / "bloomlight";
    if (fs::is_directory(installed, ec)) return {installed.lexically_normal(), true};
    return {beside, false};
}

fs::path UserDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "bloomlight";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "bloomlight";
    return fs::path(".") / "bloomlight";
}

}  // namespace platform
