#include "platform/TextResources.h"

#include <filesystem>

#include "platform/Files.h"

namespace platform {

std::optional<std::string> LoadTextResource(const Application& application, const std::string& path, std::string* error) {
    const std::filesystem::path relative(path);
    bool inside = !relative.empty() && relative.is_relative();
    for (const auto& part : relative) inside = inside && part != "..";
    if (!inside) {
        if (error) *error = "not a resource path: " + path;
        return std::nullopt;
    }
    auto bytes = ReadFileBytes(std::filesystem::path(application.dataPath) / relative, error);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace platform
