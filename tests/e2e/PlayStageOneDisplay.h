#pragma once
// A private X screen for playing the real game: the test looks at whole
// pictures of it whenever it likes (ScreenGrab.h), and xdotool moves and
// presses the pointer as a player would.
// Every process started here ends with its owner, also when a check fails
// half-way; if the test program itself dies, the children are told to go too.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/GameRunner.h"
#include "tests/e2e/ScreenGrab.h"

extern char** environ;

namespace e2e {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A program run from the test with its own argument list (no shell), its
// output sent to a log file. Ended (TERM, then KILL) when the object goes.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }

    // `program` without a slash is looked up in PATH. `environment` entries
    // ("NAME=value") replace or add to the test's own. `inheritFd` is one
    // extra descriptor the child keeps open (-1: none).
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::filesystem::path& logFile, int inheritFd = -1) {
        if (argv.empty() || m_pid > 0) return false;
        // Everything the child needs is made before fork: after it, only exec.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            bool replaced = false;
            for (const std::string& mine : environment) replaced = replaced || mine.substr(0, mine.find('=')) == name;
            if (!replaced) env.push_back(entry);
        }
        env.insert(env.end(), environment.begin(), environment.end());
        std::vector<char*> argvPtrs, envPtrs;
        for (const std::string& a : argv) argvPtrs.push_back(const_cast<char*>(a.c_str()));
        argvPtrs.push_back(nullptr);
        for (const std::string& e : env) envPtrs.push_back(const_cast<char*>(e.c_str()));
        envPtrs.push_back(nullptr);
        const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (log < 0 || null < 0) {
            if (log >= 0) close(log);
            if (null >= 0) close(null);
            return false;
        }
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            setpgid(0, 0);  // its own group: Stop() reaches what it starts
            dup2(null, 0);
            dup2(log, 1);
            dup2(log, 2);
            if (inheritFd >= 0) fcntl(inheritFd, F_SETFD, 0);
            execvpe(argvPtrs[0], argvPtrs.data(), envPtrs.data());
            _exit(127);
        }
        close(log);
        close(null);
        if (pid < 0) return false;
        m_pid = pid;
        return true;
    }

    pid_t pid() const { return m_pid; }
    bool Running() {
        if (m_pid <= 0) return false;
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == 0) return true;
        m_status = done == m_pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m_pid = -1;
        return false;
    }
    // Waits up to `seconds` for the program to end; its exit status, -1 for
    // a signal, nothing if it is still running.
    std::optional<int> Wait(double seconds) {
        const auto start = Clock::now();
        while (Running()) {
            if (SecondsSince(start) >= seconds) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return m_status;
    }
    void Stop() {
        if (m_pid <= 0) return;
        kill(-m_pid, SIGTERM);
        kill(m_pid, SIGTERM);
        if (Wait(3)) return;
        kill(-m_pid, SIGKILL);
        kill(m_pid, SIGKILL);
        Wait(10);
    }

    // CPU time (user + system) used so far, from /proc; nothing once it has ended.
    std::optional<double> CpuSeconds() const {
        if (m_pid <= 0) return std::nullopt;
        std::ifstream in("/proc/" + std::to_string(m_pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const auto close = text.rfind(')');  // the command name may hold spaces
        if (close == std::string::npos) return std::nullopt;
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        // After the name: state is field 3; utime and stime are fields 14 and 15.
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14) utime = std::stoull(field);
            if (i == 15) stime = std::stoull(field);
        }
        return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

private:
    pid_t m_pid = -1;
    int m_status = -1;
};

// Xvfb on a display number of its own choosing.
class VirtualScreen {
public:
    bool Start(const std::filesystem::path& folder, int width, int height, std::string* why) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return Fail(why, "no pipe");
        const std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                               std::to_string(width) + "x" + std::to_string(height) + "x24",
                                               "-nolisten", "tcp", "-noreset"};
        const bool started = m_server.Start(argv, {}, folder / "xvfb.log", fds[1]);
        close(fds[1]);
        if (!started) {
            close(fds[0]);
            return Fail(why, "Xvfb could not be started");
        }
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        const auto start = Clock::now();
        while (SecondsSince(start) < 15 && (number.empty() || number.back() != '\n')) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char c = 0;
            if (read(fds[0], &c, 1) != 1) break;
            number += c;
        }
        close(fds[0]);
        if (number.size() < 2 || number.back() != '\n') return Fail(why, "Xvfb gave no display number");
        number.pop_back();
        m_display = ":" + number;
        return true;
    }

    const std::string& display() const { return m_display; }
    ChildProcess& server() { return m_server; }

    // The screen as it is now: the last whole frame drawn into it.
    std::optional<Image> Capture() const { return GrabScreen(m_display); }

    // Runs xdotool on this screen with `args`; true when it succeeded.
    bool XDoTool(const std::vector<std::string>& args, const std::filesystem::path& logFile) const {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        ChildProcess tool;
        if (!tool.Start(argv, {"DISPLAY=" + m_display}, logFile)) return false;
        const auto status = tool.Wait(10);
        return status && *status == 0;
    }
    // A tap at a screen pixel (x, y from the top-left): move, press, release,
    // with a little time between so the game sees each in its own frame.
    bool Tap(int x, int y, const std::filesystem::path& logFile) const {
        return XDoTool({"mousemove", std::to_string(x), std::to_string(y), "sleep", "0.05", "mousedown", "1", "sleep",
                        "0.05", "mouseup", "1"},
                       logFile);
    }

private:
    static bool Fail(std::string* why, const std::string& message) {
        if (why) *why = message;
        return false;
    }

    ChildProcess m_server;
    std::string m_display;
};

// The newest picture of `screen` for which `good` holds, polled every few
// hundredths of a second for up to `seconds` (less if `game` ends first);
// the last one read when none did. `met` tells which. The X server sends a
// picture and takes the game's frames one request at a time: polled without
// pause, the pictures keep it so busy that the game's short-lived looks (a
// third of a second of red on a refused tap) can be drawn late or not at all.
template <typename Pred>
std::optional<Image> WaitForPicture(const VirtualScreen& screen, ChildProcess& game, double seconds, Pred good,
                                    bool* met = nullptr) {
    const auto start = Clock::now();
    std::optional<Image> last;
    if (met) *met = false;
    do {
        if (auto image = screen.Capture()) {
            if (good(*image)) {
                if (met) *met = true;
                return image;
            }
            last = std::move(image);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    } while (SecondsSince(start) < seconds && game.Running());
    return last;
}

// What a game run wrote to its log file, and whether it is still running.
inline std::string GameLogText(const std::filesystem::path& logFile, ChildProcess& game) {
    std::ifstream in(logFile);
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    return (game.Running() ? "game log:\n" : "the game has ended; its log:\n") + log;
}

inline bool HaveXvfbAndXDoTool() {
    return std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0;
}

}  // namespace e2e
