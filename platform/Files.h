#pragma once
// Files: whole-file reads and crash-safe writes. Every file the game writes
// goes to a temporary file in the same folder, is flushed to disk and then
// renamed over the target, so an interrupted save leaves the old file whole.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The file's bytes, or nothing (with a reason in `error`) when it cannot be read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path, std::string* error = nullptr);

// Writes atomically; false (with a reason) when any step fails, in which case
// the target is untouched and no temporary file is left behind.
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                         std::string* error = nullptr);
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text, std::string* error = nullptr);

// Moves a damaged file aside to a fresh name beside it ("NAME.damaged-N");
// returns the new path, or nothing when it could not be moved.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& path);

}  // namespace platform
