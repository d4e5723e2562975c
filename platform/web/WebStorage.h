#pragma once
// WebStorage: the page's local storage (kept by the browser per site) as
// the home of what the desktop keeps in files: the preferences and the
// device identifier. The preferences stay an ordinary file for the engine
// (in the browser's in-memory file system); PreferencesMirror copies it from
// the storage before the game opens it and back whenever the game has
// flushed it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

namespace web_storage {
std::optional<std::string> Load(const std::string& key);
// False when the browser refuses (storage off or full).
bool Save(const std::string& key, const std::string& text);
}  // namespace web_storage

class PreferencesMirror {
public:
    PreferencesMirror(std::filesystem::path file, std::string key);
    // Writes the stored preferences into the file (nothing stored: no file).
    void Restore();
    // Stores the file when it changed since the last look; cheap when it did not.
    void Sync();

private:
    std::filesystem::path m_file;
    std::string m_key;
    uint64_t m_seenWrites = 0;  // CompletedAtomicWrites() at the last look
    std::string m_stored;       // what the storage holds, as far as this page knows
    bool m_warned = false;
};

// A random identifier made on the first visit and kept in the storage.
std::string WebDeviceIdentifier();

}  // namespace platform
