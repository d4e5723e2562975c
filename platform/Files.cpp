#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

std::optional<std::vector<uint8_t>> ReadFileBytes(const fs::path& path, std::string* error) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        if (error) *error = "cannot read " + path.string() + ": it is a folder";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    try {
        // libstdc++ throws from the stream buffer on a read error, whatever the stream's mask.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.bad()) return bytes;
    } catch (const std::ios_base::failure&) {
    }
    if (error) *error = "cannot read " + path.string();
    return std::nullopt;
}

namespace {

bool Fail(std::string* error, const std::string& what, const fs::path& path) {
    if (error) *error = what + " " + path.string() + ": " + std::strerror(errno);
    return false;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool WriteFileAtomically(const fs::path& path, const std::vector<uint8_t>& bytes, std::string* error) {
    const fs::path folder = path.parent_path();
    std::string pattern = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) return Fail(error, "cannot create a temporary file for", path);
    const fs::path temp = pattern;
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        savedErrno = errno ? errno : savedErrno;
        ::unlink(temp.c_str());
        errno = savedErrno;
        return Fail(error, "cannot write", path);
    }
    // mkstemp creates 0600; a saved file should look like any other file.
    ::chmod(path.c_str(), 0644 & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }());
    SyncFolder(folder);
    return true;
}

bool WriteFileAtomically(const fs::path& path, const std::string& text, std::string* error) {
    return WriteFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

std::optional<fs::path> SetFileAside(const fs::path& path) {
    for (int n = 1; n < 1000; ++n) {
        fs::path target = path;
        target += ".damaged-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(target, ec)) continue;
        fs::rename(path, target, ec);
        if (ec) return std::nullopt;
        return target;
    }
    return std::nullopt;
}

}  // namespace platform
