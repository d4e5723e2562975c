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

namespace interop {

inline bool HasCommand(const char* name) {
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// mcs compiles the peers and mono runs them; without both the tests skip.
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

// Compiles a peer from the source tree (`source` relative to it) into `exe`.
inline bool CompilePeer(const std::string& source, const std::string& exe) {
    return RunCommand("mcs -nologo -out:" + exe + " " + std::string(BLOOMLIGHT_SOURCE_DIR) + "/" + source + " 2>&1")
        .has_value();
}

}  // namespace interop
