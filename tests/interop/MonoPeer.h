#pragma once
// Running the Mono peers of the interop tests: whether the tools are there,
// and a shell command's output. The commands are built by the tests from
// fixed names and temporary paths only.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

namespace interop {

inline bool HasCommand(const char* name) {
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// mcs compiles the peers and mono runs them; without both the tests skip
// (under CI=true they fail, see tests/RequiredTools.h).
inline bool HaveMono() { return HasCommand("mcs") && HasCommand("mono"); }

// A shell command's standard output, or nothing when it fails.
inline std::optional<std::string> RunCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string output;
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    return pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}

// A fresh temporary folder for a peer and its files, or nothing.
inline std::optional<std::filesystem::path> MakePeerFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return std::nullopt;
    return std::filesystem::path(pattern);
}

// The compiled peer of `source` (a .cs file, relative to the source tree),
// or nothing when it does not compile. ctest compiles every peer once per run
// into the build's mono-peers folder (the MonoPeers fixture,
// tests/interop/CompilePeers.cmake); a test run outside ctest compiles a
// missing or outdated one here, through a temporary file so that no reader
// ever sees half a program.
inline std::optional<std::filesystem::path> CompiledPeer(const std::string& source) {
    namespace fs = std::filesystem;
    const fs::path cs = fs::path(BLOOMLIGHT_SOURCE_DIR) / source;
    const fs::path folder = fs::path(BLOOMLIGHT_BINARY_DIR) / "mono-peers";
    const fs::path exe = folder / (cs.stem().string() + ".exe");
    std::error_code ec;
    if (fs::exists(exe, ec) && fs::last_write_time(exe, ec) >= fs::last_write_time(cs, ec)) return exe;
    // The assembly takes its name from the file mcs writes: a folder of its own, not a file name.
    const fs::path partial = folder / (".partial-" + std::to_string(getpid()));
    fs::create_directories(partial, ec);
    const fs::path built = partial / exe.filename();
    if (RunCommand("mcs -nologo -out:" + built.string() + " " + cs.string() + " 2>&1")) fs::rename(built, exe, ec);
    const bool ok = !ec && fs::exists(exe, ec);
    fs::remove_all(partial, ec);
    return ok ? std::optional(exe) : std::nullopt;
}

// One compiled peer and a fresh folder for its files, shared by the tests of a
// suite: prepared once in SetUpTestSuite, checked in each SetUp, removed at the end.
struct PeerSession {
    std::filesystem::path dir;  // empty when no folder could be made
    std::string program;        // the compiled peer
    std::string error;          // why the suite's tests cannot run, empty when they can

    // Makes the folder and compiles `source`; false, with `error` set, when either fails.
    bool Start(const std::string& folderPrefix, const std::string& source) {
        const auto folder = MakePeerFolder(folderPrefix);
        if (!folder) {
            error = "no temporary folder for the peer's files";
            return false;
        }
        dir = *folder;
        const auto compiled = CompiledPeer(source);
        if (!compiled) {
            error = "the peer " + source + " does not compile";
            return false;
        }
        program = compiled->string();
        return true;
    }

    // Runs the peer with `arguments`; on failure `error` says `what` failed.
    bool Run(const std::string& arguments, const std::string& what) {
        if (RunCommand("mono " + program + " " + arguments)) return true;
        if (error.empty()) error = "the peer failed to " + what;
        return false;
    }

    void Finish() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        dir.clear();
    }
};

}  // namespace interop
