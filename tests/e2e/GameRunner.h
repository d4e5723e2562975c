#pragma once
// Runs the real game binary under Xvfb (Mesa's software GL) for end-to-end tests.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/RequiredTools.h"

namespace e2e {

inline bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

inline std::string GameBinary() { return BLOOMLIGHT_GAME_BINARY; }

// The running test's own folder for what its game runs leave behind (logs,
// screenshots, the config folder): build/artefacts/Suite.Test. Runs of
// different tests never share a file, so ctest may run them side by side.
inline std::filesystem::path ArtefactFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "no-test";
    for (char& c : name)
        if (c == '/') c = '_';  // parameterised names
    std::filesystem::path folder = std::filesystem::path(BLOOMLIGHT_BINARY_DIR) / "artefacts" / name;
    std::filesystem::create_directories(folder);
    return folder;
}

// Where RunGame writes the game's output.
inline std::filesystem::path LastRunLog() { return ArtefactFolder() / "last-run.log"; }

// Runs the game with `args` in a fresh 1280x720 virtual screen, from the
// test's artefact folder and with a config folder emptied first (no progress
// carried over from an earlier run); returns its exit status.
// Arguments are fixed by the tests themselves, never taken from outside.
inline int RunGame(const std::string& args, const std::string& environment = "") {
    const std::filesystem::path folder = ArtefactFolder(), config = folder / "config";
    std::filesystem::remove_all(config);
    const std::string command = "cd " + folder.string() + " && env " + environment +
                                " ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null XDG_CONFIG_HOME=" +
                                config.string() + " xvfb-run -a -s '-screen 0 1280x720x24' " + GameBinary() + " " +
                                args + " > " + LastRunLog().string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Pixel at (x, y) with y measured from the top.
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

inline Image LoadPng(const std::filesystem::path& file) {
    Image image;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &image.width, &image.height, &channels, 3);
    if (!data) return image;
    image.rgb.assign(data, data + static_cast<size_t>(image.width) * image.height * 3);
    stbi_image_free(data);
    return image;
}

inline bool SavePng(const Image& image, const std::filesystem::path& file) {
    return image.width > 0 && stbi_write_png(file.c_str(), image.width, image.height, 3, image.rgb.data(),
                                             image.width * 3) != 0;
}

}  // namespace e2e
