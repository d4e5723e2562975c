#pragma once
// Directories: what a folder holds, for the in-program file browser.
// Listings are sorted by name as people read them: case folded ("b" sits
// between "A" and "C") and numbers by value ("Stage_2" before "Stage_10"),
// with "." and ".." left out; a folder that cannot be read answers
// nothing and says why.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DirectoryListing {
    std::vector<std::string> directories;  // names only, sorted
    std::vector<std::string> files;        // names only, sorted
};

// The entries of `path`; nothing (with a reason in `error`) when it is not a
// readable folder. An entry whose kind cannot be told (a broken link) counts
// as a file.
std::optional<DirectoryListing> ReadDirectory(const std::filesystem::path& path, std::string* error = nullptr);

bool DirectoryExists(const std::filesystem::path& path);
// The process's working directory, absolute ("/" when it cannot be told).
std::string CurrentDirectory();
// "a/b" and "c" give "a/b/c"; a trailing separator of `directory` is not doubled.
std::string JoinPath(const std::string& directory, const std::string& name);
inline constexpr char kDirectorySeparator = '/';

// Shell-style wildcard match of a whole name: '*' any run, '?' one character,
// everything else literal and case-sensitive. "*.tvp" matches "Stage_1.tvp".
bool MatchesWildcard(const std::string& name, const std::string& pattern);

}  // namespace platform
