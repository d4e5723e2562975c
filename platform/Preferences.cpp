#include "platform/Preferences.h"

#include <atomic>

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <sstream>

#include "platform/Files.h"

namespace platform {
namespace {
constexpr const char* kHeader = "bloomlight-prefs 1";

bool ValidKey(const std::string& key) {
    if (key.empty()) return false;
    for (char c : key)
        if (c == '\t' || c == '\n' || c == '\r') return false;
    return true;
}
}  // namespace

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

std::optional<std::map<std::string, int>> Preferences::Parse(const std::string& text, std::string* error) {
    std::istringstream in(text);
    std::string line;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!std::getline(in, line) || line != kHeader) return fail("not a preferences file (bad first line)");
    // Every line the game writes ends in a line end: a file without one was cut short.
    if (text.back() != '\n') return fail("the last line is cut short (no line end)");
    std::map<std::string, int> values;
    int lineNumber = 1;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty()) continue;
        auto tab = line.rfind('\t');
        if (tab == std::string::npos) return fail("line " + std::to_string(lineNumber) + ": no value");
        std::string key = line.substr(0, tab);
        const char* first = line.data() + tab + 1;
        const char* last = line.data() + line.size();
        int value = 0;
        auto [end, ec] = std::from_chars(first, last, value);
        if (ec != std::errc() || end != last || !ValidKey(key))
            return fail("line " + std::to_string(lineNumber) + ": bad entry");
        values[key] = value;
    }
    return values;
}

std::string Preferences::Serialize(const std::map<std::string, int>& values) {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values)
        if (ValidKey(key)) text += key + "\t" + std::to_string(value) + "\n";
    return text;
}

std::map<std::string, int> Preferences::Recover(const std::string& text) {
    std::map<std::string, int> values;
    size_t start = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto tab = line.rfind('\t');
        if (tab == std::string::npos) continue;
        const std::string key = line.substr(0, tab);
        std::string value = line.substr(tab + 1);
        const auto first = value.find_first_not_of(' ');  // also rejects an empty value
        const auto last = value.find_last_not_of(' ');
        if (first == std::string::npos || !ValidKey(key)) continue;
        value = value.substr(first, last - first + 1);
        if (value.size() > 1 && value[0] == '+' && value[1] != '-') value.erase(0, 1);
        int number = 0;
        const auto [stop, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (ec == std::errc() && stop == value.data() + value.size()) values[key] = number;
    }
    return values;
}

namespace {

std::optional<int> Find(const std::map<std::string, int>& values, const std::string& key) {
    const auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional<int>(it->second);
}

}  // namespace

uint64_t Preferences::NextVersion() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

Preferences::LoadResult Preferences::Open(const std::filesystem::path& file, std::string* error) {
    m_file = file;
    m_values.clear();
    Changed();  // once for whatever this read puts in: nothing can look in between
    m_lastMine.clear();
    m_lastWritten.clear();
    m_writeRefusal.reset();
    std::error_code ec;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // What a write killed half-way left behind; under the lock, so no running write is touched.
    if (std::filesystem::is_directory(folder, ec))
        if (auto lock = FolderLock::Acquire(folder)) RemoveStaleTemporaryFiles(file);
    if (!std::filesystem::exists(file, ec)) return LoadResult::Missing;
    auto bytes = ReadFileBytes(file, error, kMaxPreferencesBytes);
    if (!bytes) return LoadResult::Damaged;
    const std::string text(bytes->begin(), bytes->end());
    auto parsed = Parse(text, error);
    if (!parsed) {
        m_values = Recover(text);
        return LoadResult::Damaged;
    }
    m_values = std::move(*parsed);
    m_lastMine = m_lastWritten = m_values;
    return LoadResult::Loaded;
}

std::map<std::string, int> Preferences::MergeWith(const std::map<std::string, int>& onDisk) const {
    std::map<std::string, int> merged;
    std::map<std::string, int> keys = m_values;
    keys.insert(m_lastMine.begin(), m_lastMine.end());
    keys.insert(onDisk.begin(), onDisk.end());
    keys.insert(m_lastWritten.begin(), m_lastWritten.end());
    for (const auto& [key, unused] : keys) {
        const auto mine = Find(m_values, key), theirs = Find(onDisk, key);
        std::optional<int> value;
        if (mine == Find(m_lastMine, key))  // not changed here since: the file has the latest
            value = theirs;
        else if (theirs == Find(m_lastWritten, key) || !theirs || !mine)  // changed here only
            value = mine ? mine : theirs;
        else  // changed here and by another game
            value = m_mergeRule ? m_mergeRule(key, *mine, *theirs) : *mine;
        if (value) merged[key] = *value;
    }
    return merged;
}

bool Preferences::Flush(std::string* error) {
    if (!m_file) return true;
    if (m_writeRefusal) {
        if (error) *error = *m_writeRefusal;
        return false;
    }
    std::error_code ec;
    if (m_file->has_parent_path()) std::filesystem::create_directories(m_file->parent_path(), ec);
    const auto lock = FolderLock::Acquire(m_file->has_parent_path() ? m_file->parent_path() : ".", error);
    if (!lock) return false;
    // A file that is gone or unreadable now counts as unchanged: this store writes what it holds.
    std::map<std::string, int> onDisk = m_lastWritten;
    bool fileHoldsOnDisk = false;
    if (auto bytes = ReadFileBytes(*m_file, nullptr, kMaxPreferencesBytes))
        if (auto parsed = Parse(std::string(bytes->begin(), bytes->end()), nullptr)) {
            onDisk = std::move(*parsed);
            fileHoldsOnDisk = true;
        }
    std::map<std::string, int> merged = MergeWith(onDisk);
    // A file that already says all of it is left as it is: stage loads flush
    // often, mostly with nothing new.
    const bool nothingNew = fileHoldsOnDisk && merged == onDisk;
    if (!nothingNew && !WriteFileAtomically(*m_file, Serialize(merged), error)) return false;
    m_lastWritten = std::move(merged);
    m_lastMine = m_values;
    return true;
}

std::filesystem::path Preferences::DefaultFolder(std::string* fallback) {
    namespace fs = std::filesystem;
    // Relative values are invalid by the XDG rules and would follow the current folder.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "bloomlight";
    if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute())
        return fs::path(home) / ".config" / "bloomlight";
    fs::path folder;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && fs::path(user->pw_dir).is_absolute()) {
        folder = fs::path(user->pw_dir) / ".config" / "bloomlight";
    } else {
        std::error_code ec;
        folder = fs::absolute("bloomlight", ec);
        if (ec) folder = fs::path(".") / "bloomlight";
    }
    if (fallback) *fallback = "HOME is not set: the preferences are kept in " + folder.string();
    return folder;
}

}  // namespace platform
