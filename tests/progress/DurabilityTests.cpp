// Durability: a child process saves progress on both back-ends in a loop and
// is killed with SIGKILL at random moments. After every kill the save file
// and the preferences must load, and hold the progress either of the last
// save the child finished or of the one it was in the middle of, and the next
// start leaves none of the temporary files the kills left behind.
//
// BLOOMLIGHT_KILL_ROUNDS sets the number of kills (default 50, which keeps
// the suite fast); the summary line says how many kills landed where.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "tests/progress/ProgressTestSupport.h"

namespace {

using namespace progress_test;

constexpr int kStages = 6;
constexpr int kDefaultRounds = 50;

int Rounds() {
    const char* text = std::getenv("BLOOMLIGHT_KILL_ROUNDS");
    const int rounds = text ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : kDefaultRounds;
}

// The temporary files of interrupted writes in a folder.
int TemporaryFiles(const fs::path& folder) {
    int count = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        count += entry.path().filename().string().find(".tmp-") != std::string::npos;
    return count;
}

// Step k of the child's endless play: a clear, or every third step a stage start.
struct Step {
    bool isStageStart;
    int stage;
    float seconds;
    int moves;
};
Step StepAt(int k) { return {k % 3 == 0, (k * 7) % kStages + 1, static_cast<float>(k) * 0.25f, k}; }

void Apply(TovStageManager& manager, const Step& step) {
    if (step.isStageStart)
        manager.SaveLastStageIndex(step.stage);
    else
        manager.SaveStageInfo(step.stage, true, step.seconds, step.moves);
}

// The progress after `steps` steps (0: fresh progress, just created).
struct Progress {
    int last = 1;
    TovStageInfoArray records = FreshRecords(kStages);
};
Progress ProgressAfter(int steps) {
    Progress progress;
    for (int k = 1; k <= steps; ++k) {
        const Step step = StepAt(k);
        if (step.isStageStart)
            progress.last = step.stage;
        else
            progress.records[step.stage]->UpdateRecord(step.stage, true, step.seconds, step.moves);
    }
    return progress;
}

std::string FileText(const Progress& progress) { return Describe(progress.last, progress.records); }

std::map<std::string, int> PrefsOf(const Progress& progress) {
    std::map<std::string, int> values = {{"IsStageDataExist", 1}, {"LastStageIndex", progress.last}};
    for (int n = 1; n <= kStages; ++n)
        values["Stage_" + std::to_string(n) + "_IsClear"] = progress.records[n]->IsClear ? 1 : 0;
    return values;
}

// The child: both back-ends in one engine, as two launches of the game would
// keep them. Reports each finished step through the pipe; never returns.
[[noreturn]] void RunChild(int reportFd) {
    {
        platform::HeadlessHost host;
        host.engine().prefs().Open("prefs");
        TovProcess::GetPlatform = ePlatform::Steam;
        auto* fileSaved = host.engine().CreateObject("File")->AddComponent<TovStageManager>();
        fileSaved->Initialize(kStages);
        TovProcess::GetPlatform = ePlatform::NonSteamPC;
        auto* prefsSaved = host.engine().CreateObject("Prefs")->AddComponent<TovStageManager>();
        prefsSaved->Initialize(kStages);
        for (int k = 0;; ++k) {
            if (k > 0) {
                Apply(*fileSaved, StepAt(k));
                Apply(*prefsSaved, StepAt(k));
            }
            if (write(reportFd, &k, sizeof k) != sizeof k) _exit(3);
            if (k > 0 && k % 256 == 0) host.ClearLog();
        }
    }
}

class Durability : public ScratchDirTest {};

TEST_F(Durability, KilledWhileSavingLeavesPreviousOrNewProgress) {
    std::mt19937 random(20261223);
    int furthest = -1;
    int inLoop = 0, leftTemporary = 0;
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path roundDir = dir() / ("round-" + std::to_string(round));
        fs::create_directory(roundDir);
        fs::current_path(roundDir);

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunChild(fds[1]);
        }
        close(fds[1]);

        // Most rounds let the child reach its loop first; every fifth one
        // kills it while it may still be creating the first progress.
        int reported = -1;
        if (round % 5 != 0) {
            ASSERT_EQ(read(fds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own, status " << status;
        for (int k; read(fds[0], &k, sizeof k) == static_cast<ssize_t>(sizeof k);) reported = k;
        close(fds[0]);
        furthest = std::max(furthest, reported);
        inLoop += reported > 0;
        leftTemporary += TemporaryFiles(".") + TemporaryFiles("Save");

        // What is on disk: the finished step or the one in flight.
        std::vector<std::string> fileStates;
        std::vector<std::map<std::string, int>> prefsStates;
        if (reported < 0) {
            fileStates.push_back("missing");
            prefsStates.push_back({});
        } else {
            fileStates.push_back(FileText(ProgressAfter(reported)));
            prefsStates.push_back(PrefsOf(ProgressAfter(reported)));
        }
        fileStates.push_back(FileText(ProgressAfter(reported + 1)));
        prefsStates.push_back(PrefsOf(ProgressAfter(reported + 1)));

        std::string fileState = "missing";
        if (fs::exists(saveFile())) {
            auto saved = SaveOnDisk(saveFile());
            ASSERT_TRUE(saved) << "the save file does not load after a kill at step " << reported;
            fileState = Describe(saved->LastStageIndex, saved->StageInfoAll);
        }
        EXPECT_TRUE(fileState == fileStates[0] || fileState == fileStates[1])
            << "killed after step " << reported << ", the save file holds\n" << fileState;
        const auto prefsState = PrefsOnDisk("prefs");
        EXPECT_TRUE(prefsState == prefsStates[0] || prefsState == prefsStates[1])
            << "killed after step " << reported << ", the preferences do not hold either progress";

        // And the game's own start-up reads both without a complaint.
        {
            TovStageManager::LastStageIndex = 99;
            Launch game(ePlatform::Steam, "prefs", kStages);
            EXPECT_TRUE(game.Errors().empty());
            if (fileState != "missing") {
                EXPECT_EQ(Describe(TovStageManager::LastStageIndex, game.manager->StageInfoAll), fileState);
            }
        }
        {
            Launch game(ePlatform::NonSteamPC, "prefs", kStages);
            EXPECT_EQ(game.prefsLoad, prefsState.empty() ? platform::Preferences::LoadResult::Missing
                                                         : platform::Preferences::LoadResult::Loaded);
            EXPECT_TRUE(game.Errors().empty());
        }
        EXPECT_EQ(TemporaryFiles("."), 0) << "the next start left temporary files of the preferences";
        EXPECT_EQ(TemporaryFiles("Save"), 0) << "the next start left temporary files of the save";
        fs::current_path(dir());
        if (HasFatalFailure()) return;
    }
    // The kills landed inside the save loop, not only before it.
    EXPECT_GT(furthest, 0);
    std::printf("%d kills, %d inside the save loop (up to step %d); %d temporary files left by them, none after the "
                "next start\n",
                rounds, inLoop, furthest, leftTemporary);
}

}  // namespace
