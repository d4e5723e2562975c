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
// How many atomic writes have completed in this process: a cheap sign that a
// file may have changed, where a timestamp (whole seconds on some file
// systems) and a size can stay the same across a change.
uint64_t CompletedAtomicWrites();

// Removes what interrupted atomic writes of `path` left behind: files named
// ".NAME.tmp-XXXXXX" beside it (NAME its file name, six letters or digits),
// nothing else. Call it holding the folder's lock, so that no running write
// loses its temporary file. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& path);

// An advisory lock on a folder (flock on the folder itself, so nothing is
// left behind and a killed holder releases it at once). Every game writing
// its preferences or save holds it from reading the file on disk to
// replacing it, so that two running games merge their writes instead of
// overwriting each other. Released when the object goes.
class FolderLock {
public:
    // Waits at most `waitSeconds` for another holder; nothing (with a reason)
    // when the folder cannot be opened or stays locked.
    static std::optional<FolderLock> Acquire(const std::filesystem::path& folder, std::string* error = nullptr,
                                             double waitSeconds = 5.0);
    FolderLock(FolderLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    FolderLock& operator=(FolderLock&&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : m_fd(fd) {}
    int m_fd;
};

// Moves a damaged file aside to a fresh name beside it ("NAME.damaged-N");
// returns the new path, or nothing when it could not be moved.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& path);

}  // namespace platform
