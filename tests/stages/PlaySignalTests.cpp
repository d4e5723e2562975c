// `bloomlight-stage play` keeps its stage in a private folder under the temp
// directory. Whatever signal ends it, the folder goes with it; a folder that
// a SIGKILL left behind is removed by the next play.
#ifdef BLOOMLIGHT_STAGE_TOOL
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "tests/tools/StageToolRunner.h"

namespace fs = std::filesystem;
using stagetooltest::ScratchDir;
using stagetooltest::WriteText;

namespace {

// A rotatable mirror turned thousands of times: a play that runs for seconds.
constexpr const char* kBoard = R"({
  "format": "TovDataHandler_V3", "size": [10, 10],
  "cells": [
    {"x": 6, "y": 2, "UnitType": "Reflector", "UnitDirection": "Left", "IsRotatable": true},
    {"x": 3, "y": 5, "UnitType": "Colorable", "UnitColor": "Red"}
  ],
  "camera": {"CameraMode": "Perspective", "PosX": 1, "PosY": 6, "PosZ": 1, "RotW": 0.853553, "RotX": 0.353553,
             "RotY": 0.353553, "RotZ": -0.146447, "IsOrthographic": true, "OrthographicSize": 5}
})";

std::string ManyTurns() {
    std::string moves;
    for (int i = 0; i < 12000; ++i) moves += "turn 6,2;";  // under the 128 KiB a single argument may take
    return moves;
}

std::vector<fs::path> PlayFolders(const fs::path& temp) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(temp, ec))
        if (entry.path().filename().string().rfind("bloomlight-play-", 0) == 0) found.push_back(entry.path());
    return found;
}

class PlayFolder : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(temp);
        WriteText(board, kBoard);
    }

    // Starts a play with its own temp directory and waits (bounded) until
    // its folder (one not in `others`) holds the stage; the child's pid, or -1.
    pid_t StartPlay(const std::vector<fs::path>& others = {}) {
        const std::string moves = ManyTurns();
        const pid_t child = fork();
        if (child == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::setenv("TMPDIR", temp.c_str(), 1);
            ::execl(BLOOMLIGHT_STAGE_TOOL, BLOOMLIGHT_STAGE_TOOL, "play", board.c_str(), "--moves", moves.c_str(),
                    static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const fs::path& folder : PlayFolders(temp))
                if (std::find(others.begin(), others.end(), folder) == others.end() &&
                    fs::exists(folder / "Stage_1.tvp"))
                    return child;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ADD_FAILURE() << "the play never made its folder";
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return -1;
    }

    // Waits (bounded) for the child to end; its status.
    static int WaitFor(pid_t child) {
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                ADD_FAILURE() << "the play did not end on its signal";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return status;
    }

    ScratchDir scratch;
    const fs::path temp = scratch / "tmp";
    const fs::path board = scratch / "board.json";
};

TEST_F(PlayFolder, EveryCatchableSignalRemovesTheFolderAndStillEndsThePlay) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM, SIGABRT}) {
        SCOPED_TRACE(strsignal(signal));
        const pid_t child = StartPlay();
        if (child < 0) return;
        ASSERT_EQ(::kill(child, signal), 0);
        const int status = WaitFor(child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        EXPECT_TRUE(PlayFolders(temp).empty());
    }
}

TEST_F(PlayFolder, AFolderASigkillLeftIsRemovedByTheNextPlay) {
    const pid_t child = StartPlay();
    if (child < 0) return;
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    WaitFor(child);
    const auto left = PlayFolders(temp);
    ASSERT_EQ(left.size(), 1u);
    // A young folder may belong to a play that is just starting: it stays.
    pid_t next = StartPlay(left);
    if (next < 0) return;
    EXPECT_TRUE(fs::exists(left[0]));
    ::kill(next, SIGTERM);
    WaitFor(next);
    // An old one that no play holds goes.
    fs::last_write_time(left[0], fs::file_time_type::clock::now() - std::chrono::minutes(5));
    next = StartPlay(left);
    if (next < 0) return;
    EXPECT_FALSE(fs::exists(left[0]));
    ::kill(next, SIGTERM);
    WaitFor(next);
    EXPECT_TRUE(PlayFolders(temp).empty());
}

}  // namespace
#endif
