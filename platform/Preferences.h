#pragma once
// Preferences: the integer key-value store of the player's choices and
// progress. In memory until Flush(); backed by a small text file
// ("bloomlight-prefs 1" then one "key<TAB>value" line per key) that is
// replaced atomically on every flush.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace platform {

class Preferences {
public:
    enum class LoadResult { Loaded, Missing, Damaged };

    Preferences() = default;  // memory only: Flush() keeps nothing

    // Binds the store to a file and reads it. A damaged file is left where it
    // is and the store starts empty; the caller decides what to do with it.
    LoadResult Open(const std::filesystem::path& file, std::string* error = nullptr);
    const std::optional<std::filesystem::path>& file() const { return m_file; }

    bool HasKey(const std::string& key) const { return m_values.count(key) != 0; }
    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value) { m_values[key] = value; }
    void DeleteKey(const std::string& key) { m_values.erase(key); }
    void DeleteAll() { m_values.clear(); }
    const std::map<std::string, int>& values() const { return m_values; }

    // Writes the store; false (with a reason) when the file could not be replaced.
    bool Flush(std::string* error = nullptr);

    // The folder the desktop game keeps its preferences in.
    static std::filesystem::path DefaultFolder();

    static std::optional<std::map<std::string, int>> Parse(const std::string& text, std::string* error);
    static std::string Serialize(const std::map<std::string, int>& values);

private:
    std::optional<std::filesystem::path> m_file;
    std::map<std::string, int> m_values;
};

}  // namespace platform
