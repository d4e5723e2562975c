#include "platform/Files.h"

#include <atomic>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

namespace {

std::optional<std::vector<uint8_t>> Refuse(std::string* error, const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
}

// Closes the descriptor however the read ends.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const fs::path& path, std::string* error, uint64_t maxBytes) {
    // Non-blocking, so that opening a pipe with no writer returns at once; the
    // kind of file is then checked on what was opened, not on a name that may
    // change in between.
    const FileDescriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) return Refuse(error, "cannot open " + path.string() + ": " + std::strerror(errno));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return Refuse(error, "cannot read " + path.string() + ": " + std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return Refuse(error, "cannot read " + path.string() + ": it is a folder");
    if (!S_ISREG(info.st_mode))
        return Refuse(error, "cannot read " + path.string() + ": it is not a regular file (a device, pipe or socket)");
    const auto size = static_cast<uint64_t>(info.st_size);
    auto tooLarge = [&](uint64_t bytes) {
        return Refuse(error, "cannot read " + path.string() + ": " + std::to_string(bytes) +
                                 " bytes is more than any such file (limit " + std::to_string(maxBytes) + ")");
    };
    if (size > maxBytes) return tooLarge(size);
    const int flags = ::fcntl(file.fd, F_GETFL);
    if (flags >= 0) ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);
    // Read to the end, whatever the size said: the file may grow or shrink
    // meanwhile, but never past the limit.
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (bytes.size() > maxBytes) return tooLarge(bytes.size());
            bytes.resize(std::min<uint64_t>(maxBytes + 1, std::max<uint64_t>(4096, bytes.size() * 2)));
        }
        const ssize_t got = ::read(file.fd, bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Refuse(error, "cannot read " + path.string() + ": " + std::strerror(errno));
        }
        if (got == 0) break;
        used += static_cast<size_t>(got);
    }
    if (used > maxBytes) return tooLarge(used);
    bytes.resize(used);
    return bytes;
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

std::atomic<uint64_t> g_completedWrites{0};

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
    g_completedWrites.fetch_add(1, std::memory_order_relaxed);
    return true;
}

uint64_t CompletedAtomicWrites() { return g_completedWrites.load(std::memory_order_relaxed); }

bool WriteFileAtomically(const fs::path& path, const std::string& text, std::string* error) {
    return WriteFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

int RemoveStaleTemporaryFiles(const fs::path& path) {
    const std::string prefix = "." + path.filename().string() + ".tmp-";
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    int removed = 0;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                         [](unsigned char c) { return std::isalnum(c); }))
            continue;
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && fs::remove(entry.path(), ignored)) ++removed;
    }
    return removed;
}

std::optional<FolderLock> FolderLock::Acquire(const fs::path& folder, std::string* error, double waitSeconds) {
    const fs::path name = folder.empty() ? fs::path(".") : folder;
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = "cannot open the folder " + name.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            if (error)
                *error = errno == EWOULDBLOCK ? "another running game kept the folder " + name.string() + " locked"
                                              : "cannot lock the folder " + name.string() + ": " + std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return FolderLock(fd);
}

FolderLock::~FolderLock() {
    if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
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
