// The stage tool's commands that need no game (validate, export, blend,
// solve) on the first shipped stage: wall time from start to exit, beside a
// program that does nothing (/bin/true), which is the floor any command pays
// to start. They run without the engine, so no texture, font or sound work.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string kStage = std::string(BLOOMLIGHT_BINARY_DIR) + "/data/StreamingAssets/Stage_1.tvp";

// Runs the program with its output thrown away; false when it fails.
bool Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ToolCommand(benchmark::State& state, std::vector<std::string> args) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!Run(args)) {
            state.SkipWithError("the command failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

BENCHMARK_CAPTURE(BM_ToolCommand, NothingAtAll, std::vector<std::string>{"/bin/true"})
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToolCommand, Validate, std::vector<std::string>{BLOOMLIGHT_STAGE_TOOL, "validate", kStage})
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToolCommand, Export, std::vector<std::string>{BLOOMLIGHT_STAGE_TOOL, "export", kStage})
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToolCommand, Blend, std::vector<std::string>{BLOOMLIGHT_STAGE_TOOL, "blend", kStage})
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToolCommand, Solve, std::vector<std::string>{BLOOMLIGHT_STAGE_TOOL, "solve", kStage})
    ->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
