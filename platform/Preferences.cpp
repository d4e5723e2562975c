#include "platform/Preferences.h"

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

Preferences::LoadResult Preferences::Open(const std::filesystem::path& file, std::string* error) {
    m_file = file;
    m_values.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return LoadResult::Missing;
    auto bytes = ReadFileBytes(file, error);
    if (!bytes) return LoadResult::Damaged;
    auto parsed = Parse(std::string(bytes->begin(), bytes->end()), error);
    if (!parsed) return LoadResult::Damaged;
    m_values = std::move(*parsed);
    return LoadResult::Loaded;
}

bool Preferences::Flush(std::string* error) {
    if (!m_file) return true;
    std::error_code ec;
    if (m_file->has_parent_path()) std::filesystem::create_directories(m_file->parent_path(), ec);
    return WriteFileAtomically(*m_file, Serialize(m_values), error);
}

std::filesystem::path Preferences::DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "bloomlight";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "bloomlight";
    return std::filesystem::path(".") / "bloomlight";
}

}  // namespace platform
