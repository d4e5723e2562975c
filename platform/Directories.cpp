/*
 * Reads a folder into two name lists, puts both in natural order, and offers small helpers for
 * joining paths and matching names. File system calls take an error code, so a failed query
 * becomes an empty result, a false or a fallback instead of a thrown file system error. Sorting
 * goes through NameBefore, which settles the ties CompareNames leaves.
 */
#include "platform/Directories.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

namespace {

// Case folded, with runs of digits compared by value, so "Stage_2" comes
// before "Stage_10"; names equal that way fall back to plain byte order.
int CompareNames(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (std::isdigit(ca) && std::isdigit(cb)) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            // The last digit is kept even when it is zero, so "000" compares as "0".
            size_t si = i, sj = j;  // leading zeros do not count toward the value
            while (si + 1 < ei && a[si] == '0') ++si;
            while (sj + 1 < ej && b[sj] == '0') ++sj;
            // Without leading zeros the longer run is the larger number: "007" against "12" is one
            // digit against two, so it comes first. Nothing is converted, so long runs cannot
            // overflow.
            if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
            const int digits = a.compare(si, ei - si, b, sj, ej - sj);
            if (digits != 0) return digits;
            i = ei;
            j = ej;
            continue;
        }
        const int fa = std::tolower(ca), fb = std::tolower(cb);
        if (fa != fb) return fa < fb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

bool NameBefore(const std::string& a, const std::string& b) {
    const int order = CompareNames(a, b);
    // "a02" and "a2" tie by value; byte order puts "a02" first, so the result does not depend on
    // the order the folder was read in.
    return order != 0 ? order < 0 : a < b;
}

}  // namespace

std::optional<DirectoryListing> ReadDirectory(const fs::path& path, std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
        if (error) *error = "\"" + path.string() + "\" is not a folder";
        return std::nullopt;
    }
    fs::directory_iterator it(path, fs::directory_options::none, ec);
    if (ec) {
        if (error) *error = "cannot read \"" + path.string() + "\": " + ec.message();
        return std::nullopt;
    }
    DirectoryListing listing;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        // Kept apart from ec, so one entry of unknown kind does not end the listing.
        std::error_code kindError;
        if (it->is_directory(kindError))
            listing.directories.push_back(name);
        else
            listing.files.push_back(name);
    }
    // A failed increment also ends the loop, so this tells a broken read from a finished one; the
    // partial listing is dropped.
    if (ec) {
        if (error) *error = "cannot read \"" + path.string() + "\": " + ec.message();
        return std::nullopt;
    }
    std::sort(listing.directories.begin(), listing.directories.end(), NameBefore);
    std::sort(listing.files.begin(), listing.files.end(), NameBefore);
    return listing;
}

bool DirectoryExists(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string CurrentDirectory() {
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    return ec || here.empty() ? std::string(1, kDirectorySeparator) : here.string();
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    // An empty directory leaves the name relative instead of rooting it at "/".
    if (directory.empty()) return name;
    if (directory.back() == kDirectorySeparator) return directory + name;
    return directory + kDirectorySeparator + name;
}

bool MatchesWildcard(const std::string& name, const std::string& pattern) {
    // Iterative match with one backtrack point: linear in practice, no recursion.
    size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first matches nothing; its place and the name position are kept for a
            // retry.
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            // The latest star takes one more character and matching restarts after it: "aab"
            // against "*ab" fails at the second "a", then succeeds from there.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Pattern left over means the name was too short, as with "ab" against "ab?".
    return p == pattern.size();
}

}  // namespace platform
