#include "tools/bloomlight_stage/PlayFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>

#include "tools/bloomlight_stage/Command.h"

namespace stagetool {
namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "bloomlight-play-";
constexpr auto kLeftoverAge = std::chrono::minutes(1);

// What a signal handler removes; plain buffers, as only async-signal-safe
// calls may touch them there.
char g_folder[4096];
char g_stage[4096];

// Every signal that ends a process by default and can be caught. Faults
// (SIGSEGV ...) come back at once on return and then meet the handler that
// was there before, such as a sanitizer's.
constexpr int kSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,
                            SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM,   SIGTERM, SIGXCPU, SIGXFSZ,
                            SIGVTALRM, SIGPROF, SIGSYS, SIGSTKFLT, SIGPWR};
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];

bool IsFault(int signal) {
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL || signal == SIGTRAP ||
           signal == SIGSYS;
}

void RemoveFolderNow() {
    if (g_stage[0]) ::unlink(g_stage);
    if (g_folder[0]) ::rmdir(g_folder);
}

void OnSignal(int signal, siginfo_t* info, void*) {
    const int savedErrno = errno;
    RemoveFolderNow();
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        if (kSignals[i] == signal) ::sigaction(signal, &g_previous[i], nullptr);
    errno = savedErrno;
    // A real fault happens again on return, now under the previous handler;
    // any signal sent by a process (si_code <= 0) is sent again.
    if (!IsFault(signal) || !info || info->si_code <= 0) ::raise(signal);
}

void Catch() {
    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) sigaddset(&action.sa_mask, signal);
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
        ::sigaction(kSignals[i], nullptr, &g_previous[i]);
        // A signal the caller chose to ignore stays ignored.
        if (g_previous[i].sa_handler == SIG_IGN && !(g_previous[i].sa_flags & SA_SIGINFO)) continue;
        ::sigaction(kSignals[i], &action, nullptr);
    }
}

void Release() {
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
}

bool CopyPath(char (&buffer)[4096], const fs::path& path) {
    const std::string text = path.string();
    if (text.size() >= sizeof buffer) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

PlayFolder::PlayFolder() {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) throw ToolError("cannot find the temp directory for the stage");
    RemoveLeftovers(temp);
    std::string pattern = (temp / (std::string(kPrefix) + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw ToolError("cannot make a folder for the stage under the temp directory");
    m_path = pattern;
    m_stage = m_path / "Stage_1.tvp";
    if (!CopyPath(g_folder, m_path) || !CopyPath(g_stage, m_stage)) {
        fs::remove(m_path, ec);
        throw ToolError("the temp directory's path is too long");
    }
    m_lockFd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_lockFd >= 0) ::flock(m_lockFd, LOCK_EX | LOCK_NB);
    Catch();
}

PlayFolder::~PlayFolder() {
    Release();
    RemoveFolderNow();
    std::error_code ec;
    fs::remove_all(m_path, ec);  // whatever else came to be there
    g_folder[0] = g_stage[0] = '\0';
    if (m_lockFd >= 0) ::close(m_lockFd);
}

void PlayFolder::WriteStage(const std::vector<uint8_t>& bytes) const {
    // The folder is private: the file is written in place, so that the only
    // name a signal handler needs to remove is the stage's own.
    const int fd = ::open(m_stage.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    const std::string reason = std::strerror(errno);
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (!ok) throw ToolError("cannot write the stage for the game: " + reason);
}

void PlayFolder::RemoveLeftovers(const fs::path& tempFolder) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (const auto& entry : fs::directory_iterator(tempFolder, ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code entryError;
        if (name.rfind(kPrefix, 0) != 0 || name.size() != std::strlen(kPrefix) + 6) continue;
        if (!entry.is_directory(entryError) || entry.is_symlink(entryError)) continue;
        // A young folder may be a play that has not locked it yet.
        const auto changed = fs::last_write_time(entry.path(), entryError);
        if (entryError || now - changed < kLeftoverAge) continue;
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || info.st_uid != ::getuid()) continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) fs::remove_all(entry.path(), entryError);  // no play holds it
        ::close(fd);
    }
}

}  // namespace stagetool
