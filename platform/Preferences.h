#pragma once
// Preferences: the integer key-value store of the player's choices and
// progress. In memory until Flush(); backed by a small text file
// ("bloomlight-prefs 1" then one "key<TAB>value" line per key) that is
// replaced atomically on every flush.
//
// Several running games may share the file. A flush holds the folder's lock
// while it reads the file, merges and replaces it: a key another game changed
// since this store last read or wrote the file keeps that change unless this
// store changed the key too, and then the merge rule decides (by default this
// store's value wins).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform {

// The largest preferences file read: a line per stage is some thirty bytes.
inline constexpr uint64_t kMaxPreferencesBytes = 256 * 1024;

class Preferences {
public:
    enum class LoadResult { Loaded, Missing, Damaged };

    Preferences() = default;  // memory only: Flush() keeps nothing

    // Binds the store to a file and reads it. A damaged file is left where it
    // is and the store starts with every well-formed entry it still holds
    // (Recover); the caller decides what to do with the file.
    LoadResult Open(const std::filesystem::path& file, std::string* error = nullptr);
    const std::optional<std::filesystem::path>& file() const { return m_file; }

    bool HasKey(const std::string& key) const { return m_values.count(key) != 0; }
    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value) {
        m_values[key] = value;
        Changed();
    }
    void DeleteKey(const std::string& key) {
        m_values.erase(key);
        Changed();
    }
    void DeleteAll() {
        m_values.clear();
        Changed();
    }
    const std::map<std::string, int>& values() const { return m_values; }
    // Changes whenever the values may have: a reader asked every frame keeps
    // its answer while this stays. No two stores ever share a version.
    uint64_t version() const { return m_version; }

    // Writes the store; false (with a reason) when the file could not be replaced.
    bool Flush(std::string* error = nullptr);
    // From now on Flush writes nothing and fails with `reason`: for a damaged
    // file that could not be moved aside and must not be written over.
    void RefuseWrites(std::string reason) { m_writeRefusal = std::move(reason); }
    // The value a key takes when this store and another game both changed it.
    using MergeRule = std::function<int(const std::string& key, int mine, int theirs)>;
    void SetMergeRule(MergeRule rule) { m_mergeRule = std::move(rule); }

    // The folder the desktop game keeps its preferences in, by the XDG rules:
    // $XDG_CONFIG_HOME/bloomlight when that is an absolute path, else
    // $HOME/.config/bloomlight (HOME from the environment, else from the
    // user database). When neither names a home, a folder under the current
    // one, and `fallback` says so.
    static std::filesystem::path DefaultFolder(std::string* fallback = nullptr);

    // The whole text, strictly: nothing (with the first fault in `error`)
    // unless every line is well formed.
    static std::optional<std::map<std::string, int>> Parse(const std::string& text, std::string* error);
    // Every complete "key<TAB>value" line of a damaged text, forgiving what
    // editors and transfers add: a byte-order mark, CR line ends, blanks
    // around the value, a '+' sign. A last line without its line end may be
    // cut short and is dropped, as are malformed lines.
    static std::map<std::string, int> Recover(const std::string& text);
    static std::string Serialize(const std::map<std::string, int>& values);

private:
    // What to write when the file now holds `onDisk`.
    std::map<std::string, int> MergeWith(const std::map<std::string, int>& onDisk) const;

    std::optional<std::filesystem::path> m_file;
    std::optional<std::string> m_writeRefusal;
    MergeRule m_mergeRule;
    // This store's values and the file's as of the last read or write.
    std::map<std::string, int> m_lastMine;
    std::map<std::string, int> m_lastWritten;
    std::map<std::string, int> m_values;
    uint64_t m_version = NextVersion();

    void Changed() { m_version = NextVersion(); }
    static uint64_t NextVersion();
};

}  // namespace platform
