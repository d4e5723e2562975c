// The game's window against an empty one (bench/EmptyWindowProbe.cpp): how
// long each takes to start, show one frame and quit, and how much CPU each
// burns per second once it sits idle. Both run as child programs on the same
// display in the same run, and the ratios print at the end. The MSAA cases
// price anti-aliasing: the empty window drawing every frame with and without
// a 4x multisampled framebuffer, and the game's CPU per frame while the
// showcase animates with multisampling forced off and on (BLOOMLIGHT_MSAA).
// Needs a display:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/dev/bench/bloomlight_window_bench
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kSettleSeconds = 2.0;   // past start-up and the fade-in
constexpr double kIdleSeconds = 4.0;     // how long idle CPU is sampled

enum class Program { EmptyWindow, Game, GameWithSound };

std::map<std::string, double>& Results() {
    static std::map<std::string, double> results;
    return results;
}

// A private preferences folder, so every game run starts on stage 1.
fs::path ConfigFolder() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("bloomlight-window-bench-" + std::to_string(getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

std::vector<std::string> Command(Program program, const std::vector<std::string>& extra) {
    std::vector<std::string> argv{program == Program::EmptyWindow ? BLOOMLIGHT_EMPTY_WINDOW : BLOOMLIGHT_GAME_BINARY,
                                  "--window", "1280x720"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return argv;
}

// `msaa` >= 0 forces the game's multisampling (BLOOMLIGHT_MSAA), or the
// empty window's (--samples); -1 leaves each to its own choice.
pid_t Start(Program program, const std::vector<std::string>& extra, const std::string& errorLog = "/dev/null",
            int msaa = -1) {
    std::vector<std::string> args = Command(program, extra);
    if (msaa >= 0 && program == Program::EmptyWindow) {
        args.push_back("--samples");
        args.push_back(std::to_string(msaa));
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("XDG_CONFIG_HOME=", 0) != 0 && entry.rfind("ALSOFT_DRIVERS=", 0) != 0 &&
            entry.rfind("BLOOMLIGHT_MSAA=", 0) != 0)
            env.push_back(entry);
    }
    if (msaa >= 0 && program != Program::EmptyWindow) env.push_back("BLOOMLIGHT_MSAA=" + std::to_string(msaa));
    env.push_back("XDG_CONFIG_HOME=" + (ConfigFolder() / std::to_string(Clock::now().time_since_epoch().count())).string());
    // Without a sound device the game stays silent; the "with sound" run
    // gives it OpenAL's null device so the sound path is paid as well.
    if (program == Program::GameWithSound) env.push_back("ALSOFT_DRIVERS=null");
    else env.push_back("ALSOFT_DRIVERS=none");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// User plus system CPU seconds the process has used so far.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoul(field);
        if (i == 15) stime = std::stoul(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

bool HaveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("no display: run under xvfb-run");
    return false;
}

const char* Name(Program program) {
    switch (program) {
        case Program::EmptyWindow: return "empty";
        case Program::Game: return "game";
        case Program::GameWithSound: return "game_sound";
    }
    return "";
}

// Start, one frame, quit: wall time from the spawn to the exit. The game's
// first frame is the board of stage 1 (--no-intro), its heaviest start.
void BM_FirstFrame(benchmark::State& state, Program program) {
    if (!HaveDisplay(state)) return;
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::vector<std::string> args{"--frames", "1"};
        if (program != Program::EmptyWindow) args.push_back("--no-intro");
        const pid_t pid = Start(program, args);
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not start and end cleanly");
            return;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Results()[std::string("first_frame_") + Name(program)] = total / double(state.iterations());
}

// CPU per second of a program left alone after it settled.
void BM_IdleCpu(benchmark::State& state, Program program, int msaa = -1) {
    if (!HaveDisplay(state)) return;
    double total = 0;
    for (auto _ : state) {
        // The game rests on the board of stage 1 (the title's garden moves).
        const pid_t pid = Start(program,
                                program == Program::EmptyWindow ? std::vector<std::string>{}
                                                                : std::vector<std::string>{"--no-intro"},
                                "/dev/null", msaa);
        if (pid < 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
        const double before = CpuSeconds(pid);
        std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
        const double after = CpuSeconds(pid);
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        if (before < 0 || after < 0) {
            state.SkipWithError("the program ended early");
            return;
        }
        state.SetIterationTime(kIdleSeconds);
        total += (after - before) / kIdleSeconds;
    }
    const double cpuPerSecond = total / double(state.iterations());
    state.counters["cpu_per_second"] = cpuPerSecond;
    Results()[std::string("idle_cpu_") + Name(program) + (msaa > 0 ? "_msaa" + std::to_string(msaa) : "")] = cpuPerSecond;
}

// Frames drawn per second while the unit showcase animates (its flowers and
// rays never rest), from the game's own developer report: idle skipping
// must not slow a moving picture.
void BM_AnimatedFrameRate(benchmark::State& state, int msaa) {
    if (!HaveDisplay(state)) return;
    const fs::path log = ConfigFolder() / "animated.log";
    double drawnPerSecond = 0, framesPerSecond = 0, cpuPerFrame = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const pid_t pid = Start(Program::Game, {"--showcase", "--dev"}, log.string(), msaa);
        if (pid < 0) {
            state.SkipWithError("the game did not start");
            return;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        std::ifstream in(log);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = text.find("bloomlight: first frame after ");
        double first = 0, frames = 0, cpu = 0;
        long rss = 0, drawn = 0;
        if (at == std::string::npos ||
            std::sscanf(text.c_str() + at,
                        "bloomlight: first frame after %lf s; %lf frames; %lf ms CPU per frame; peak RSS %ld KiB; "
                        "%ld frames drawn",
                        &first, &frames, &cpu, &rss, &drawn) != 5) {
            state.SkipWithError("the game's report is missing");
            return;
        }
        drawnPerSecond = double(drawn) / (seconds - first);
        framesPerSecond = frames / (seconds - first);
        cpuPerFrame = cpu;
    }
    state.counters["frames_per_second"] = framesPerSecond;
    state.counters["drawn_per_second"] = drawnPerSecond;
    state.counters["cpu_ms_per_frame"] = cpuPerFrame;
    const std::string suffix = msaa < 0 ? "" : "_msaa" + std::to_string(msaa);
    Results()["animated_drawn_per_second" + suffix] = drawnPerSecond;
    Results()["animated_cpu_ms_per_frame" + suffix] = cpuPerFrame;
}

BENCHMARK_CAPTURE(BM_FirstFrame, EmptyWindow, Program::EmptyWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstFrame, Game, Program::Game)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstFrame, GameWithSound, Program::GameWithSound)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IdleCpu, EmptyWindow, Program::EmptyWindow)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IdleCpu, Game, Program::Game)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IdleCpu, EmptyWindowMsaa4, Program::EmptyWindow, 4)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AnimatedFrameRate, AsChosen, -1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AnimatedFrameRate, Msaa0, 0)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AnimatedFrameRate, Msaa4, 4)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void PrintRatio(const char* what, const std::string& game, const std::string& empty, double goal,
                const char* against = "the empty window") {
    const auto& r = Results();
    if (!r.count(game) || !r.count(empty) || r.at(empty) <= 0) return;
    const double ratio = r.at(game) / r.at(empty);
    std::printf("%-34s %.2fx %s (goal <= %.1fx): %s\n", what, ratio, against, goal, ratio <= goal ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatio("first frame (no sound device)", "first_frame_game", "first_frame_empty", 1.5);
    PrintRatio("first frame (sound device)", "first_frame_game_sound", "first_frame_empty", 1.5);
    PrintRatio("idle CPU per second", "idle_cpu_game", "idle_cpu_empty", 1.5);
    if (Results().count("animated_drawn_per_second"))
        std::printf("%-34s %.1f frames drawn per second (the display's rate is 60)\n", "while the showcase animates",
                    Results()["animated_drawn_per_second"]);
    // Anti-aliasing is worth its price up to about a third more CPU per frame.
    PrintRatio("empty window frame CPU, 4x MSAA", "idle_cpu_empty_msaa4", "idle_cpu_empty", 1.3, "without");
    PrintRatio("showcase CPU per frame, 4x MSAA", "animated_cpu_ms_per_frame_msaa4", "animated_cpu_ms_per_frame_msaa0",
               1.3, "without");
    std::error_code ec;
    fs::remove_all(ConfigFolder(), ec);
    return 0;
}
