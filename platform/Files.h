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

// The most any whole-file read takes unless its caller asks for less: the
// largest stage file. Preferences and the save ask for far less.
inline constexpr uint64_t kDefaultMaxReadBytes = 16u * 1024 * 1024;

// The file's bytes, or nothing (with a reason in `error`) when it cannot be
// read. Only plain files are read: a folder, a pipe or a device (a stage that
// points to /dev/zero) is refused without waiting or reading, and so is a
// file larger than `maxBytes`, before anything is allocated for it.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path, std::string* error = nullptr,
                                                  uint64_t maxBytes = kDefaultMaxReadBytes);

// Writes atomically; false (with a reason) when any step fails, in which case
// the target is untouched and no temporary file is left behind.
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                         std::string* error = nullptr);
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text, std::string* error = nullptr);

// Moves a damaged file aside to a fresh name beside it ("NAME.damaged-N");
// returns the new path, or nothing when it could not be moved.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& path);

}  // namespace platform
