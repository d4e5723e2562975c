// bloomlight: the game and its level editor in a desktop window.
// May include: platform/, platform/desktop/, platform/web/, app/, ui/, content/.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/StageFileCheck.h"
#include "content/AppIcon.h"
#include "content/Content.h"
#include "content/Registrations.h"
#include "content/SoundBank.h"
#include "content/UnitShowcase.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/InstallPaths.h"
#include "platform/desktop/DesktopHost.h"
#include "ui/SceneNames.h"
#include "ui/TovPlayerSettings.h"

namespace fs = std::filesystem;

namespace {

fs::path ExecutableFolder() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : self.parent_path();
}

// An installed game works in the player's data folder, so files the game
// keeps relative to where it runs (the save file's "Save" folder) land under
// the XDG folders and never in whatever folder it was started from. Paths
// given on the command line keep meaning what they meant.
void WorkInUserDataFolder(LaunchOptions& options) {
    std::error_code ec;
    for (std::string* path : {&options.dataDir, &options.prefsFile, &options.screenshotPath, &options.stageFile})
        if (!path->empty()) *path = fs::absolute(*path, ec).string();
    const fs::path folder = platform::UserDataFolder();
    fs::create_directories(folder, ec);
    fs::current_path(folder, ec);
    if (ec) std::cerr << "bloomlight: cannot work in " << folder.string() << ": " << ec.message() << "\n";
}

// The shipped stages are Stage_1.tvp, Stage_2.tvp, ... without gaps.
int CountShippedStages(const fs::path& streamingAssets) {
    int count = 0;
    std::error_code ec;
    while (fs::exists(streamingAssets / ("Stage_" + std::to_string(count + 1) + ".tvp"), ec)) ++count;
    return count;
}

// A stable identifier for this machine that does not reveal the machine id itself.
std::string DeviceIdentifier() {
    std::string seed;
    std::ifstream("/etc/machine-id") >> seed;
    if (seed.empty()) {
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        seed = host;
    }
    std::ostringstream hex;
    hex << std::hex << std::hash<std::string>{}("bloomlight:" + seed);
    return hex.str();
}

fs::path PreferencesFile(platform::Engine& engine, const std::string& prefsFile) {
    std::string fallback;
    const fs::path file =
        prefsFile.empty() ? platform::Preferences::DefaultFolder(&fallback) / "prefs" : fs::path(prefsFile);
    if (!fallback.empty()) engine.log().Warning(fallback);
    return file;
}

// An author's stage is played with the player's own switches (sound, music,
// colour-blind mode), read from the preferences into the store in memory;
// the file itself is neither bound nor written.
void ReadPlayerSettings(platform::Engine& engine, const std::string& prefsFile) {
    platform::Preferences stored;
    if (stored.Open(PreferencesFile(engine, prefsFile)) == platform::Preferences::LoadResult::Missing) return;
    for (const char* key : {player_settings::kSoundOnKey, player_settings::kMusicOnKey, player_settings::kColorBlindKey})
        if (stored.HasKey(key)) engine.prefs().SetInt(key, stored.GetInt(key));
}

void OpenPreferences(platform::Engine& engine, const std::string& prefsFile) {
    const fs::path file = PreferencesFile(engine, prefsFile);
    platform::Preferences& prefs = engine.prefs();
    std::string error;
    if (prefs.Open(file, &error) != platform::Preferences::LoadResult::Damaged) return;
    // Keep the damaged file for the player and go on with what it still holds.
    const std::string recovered = std::to_string(prefs.values().size()) + " well-formed entries recovered";
    if (auto aside = platform::SetFileAside(file)) {
        engine.log().Error("Preferences file " + file.string() + " could not be read (" + error + "); kept as " +
                           aside->string() + ", " + recovered);
        return;
    }
    // Never write over a damaged file that could not be kept elsewhere.
    prefs.RefuseWrites("the damaged preferences file " + file.string() +
                       " could not be moved aside, so nothing is saved this session");
    engine.log().Error("Preferences file " + file.string() + " could not be read (" + error + ") or moved aside; " +
                       recovered + ", nothing is saved this session");
}

// A polite kill (logout, Ctrl+C, a test ending) closes the game the way
// closing its window does, so the last frame ends and everything shuts down.
void EndOnTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = [](int) { platform::DesktopHost::RequestTermination(); };
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

// Developer builds say how quickly the first frame came and what a frame
// costs, so start-up and rendering regressions show without a profiler.
void ReportFrameStats(const platform::DesktopHost& desktop) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    const double frames = std::max<double>(1, static_cast<double>(desktop.frameCount()));
    std::fprintf(stderr,
                 "bloomlight: first frame after %.3f s; %.0f frames; %.2f ms CPU per frame; peak RSS %ld KiB; "
                 "%ld frames drawn\n",
                 desktop.firstFrameSeconds(), frames, 1000.0 * cpuSeconds / frames, usage.ru_maxrss,
                 desktop.framesDrawn());
}

// A window the player resized is opened at that size next time; a full-screen
// game leaves the remembered size as it was.
void RememberResizedWindow(platform::Engine& engine, const platform::HostOptions& host) {
    const platform::Screen& screen = engine.screen();
    if (screen.fullScreen || (screen.width == host.width && screen.height == host.height)) return;
    player_settings::RememberWindowSize(engine.prefs(), engine.log(), screen.width, screen.height);
}

// The one-stage folder of `--stage`: the stage as Stage_1.tvp in a private
// folder under the temp directory, removed when the game ends.
class OneStageFolder {
public:
    // False (with why) when the folder or its copy cannot be made.
    bool Make(const fs::path& stageFile, std::string& why) {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "bloomlight-stage-XXXXXX").string();
        if (ec || !::mkdtemp(pattern.data())) {
            why = "no private folder could be made under the temp directory";
            return false;
        }
        m_path = pattern;
        fs::copy_file(stageFile, m_path / "Stage_1.tvp", ec);
        if (ec) why = "it could not be copied for play: " + ec.message();
        return !ec;
    }
    const fs::path& path() const { return m_path; }
    ~OneStageFolder() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }

private:
    fs::path m_path;
};

}  // namespace

int main(int argc, char** argv) {
    ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::cerr << "bloomlight: " << parsed.error << "\n" << UsageText();
        return 2;
    }
    LaunchOptions options = *parsed.options;
    if (options.showHelp) {
        std::cout << UsageText();
        return 0;
    }

    const platform::InstallPaths install = platform::LocateInstall(ExecutableFolder());
    if (install.installed) WorkInUserDataFolder(options);
    const fs::path dataDir = options.dataDir.empty() ? install.data : fs::path(options.dataDir);
    platform::Engine engine;
    // Created first so that everything logged from here on reaches stderr.
    platform::DesktopHost desktop(engine);
    desktop.SetEchoInfo(options.settings.IsDevBuild || options.echoLog);
    EndOnTerminationSignals();
    engine.application().dataPath = dataDir.string();
    engine.application().streamingAssetsPath = (dataDir / "StreamingAssets").string();
    engine.application().deviceUniqueIdentifier = DeviceIdentifier();
    OneStageFolder oneStage;
    if (!options.stageFile.empty()) {
        // An author's stage: played straight away, its progress kept in memory
        // only, so the player's preferences and saves stay untouched.
        std::string why;
        if (auto problem = StageFileProblem(options.stageFile)) why = *problem;
        if (why.empty()) oneStage.Make(options.stageFile, why);
        if (!why.empty()) {
            std::cerr << "bloomlight: cannot play " << options.stageFile << ": " << why << "\n";
            return 1;
        }
        engine.application().streamingAssetsPath = oneStage.path().string();
        options.noIntro = true;
        ReadPlayerSettings(engine, options.prefsFile);
    } else {
        // Addresses open through the desktop back-end's opener (no shell, no zombie).
        OpenPreferences(engine, options.prefsFile);
    }

    const int shippedStages = CountShippedStages(engine.application().streamingAssetsPath);
    if (shippedStages == 0) {
        // Without its stages the game can only say what is wrong (on screen
        // too): the player's progress waits, untouched, for them to come back.
        engine.prefs().RefuseWrites("the game's stages are missing, so the progress is left as it was");
        engine.log().Error("No stages in " + engine.application().streamingAssetsPath +
                           ": the progress is left as it was");
    }
    options.settings.StageIndexMax = std::max(1, shippedStages);
    // No store service on a desktop: achievements are kept by the game itself.
    options.settings.LocalAchievements = true;
    content::RegisterContent(engine, options.settings);
    if (const auto missing = content::MissingRegistrations(engine); !missing.empty()) {
        for (const std::string& name : missing) std::cerr << "bloomlight: this build lacks the " << name << "\n";
        return 1;
    }

    if (!options.windowSizeGiven) {
        if (const auto size = player_settings::RememberedWindowSize(engine.prefs())) {
            options.windowWidth = size->first;
            options.windowHeight = size->second;
        }
    }
    platform::HostOptions host;
    host.width = options.windowWidth;
    host.height = options.windowHeight;
    host.fullScreen = options.fullScreen;
    host.frames = options.frames;
    host.screenshotPath = options.screenshotPath;
    engine.screen().width = host.width;
    engine.screen().height = host.height;

    // The sound device is asked for on a worker while the window opens; the
    // sounds are then made on further workers, and not at all when there is
    // no device to hear them. Open() waits for the answer.
    desktop.StartOpeningSound([](bool hasDevice) {
        if (hasDevice) content::StartSoundSynthesis();
        else content::UseSilentSounds();
    });
    if (!desktop.Open(host)) {
        std::cerr << desktop.error() << "\n";
        return 1;
    }
    // A game starts with the logo and the title; the editor and the tests go straight in.
    const bool straightIn = options.noIntro || options.settings.ExecuteMode == eExecMode::Editor;
    engine.LoadSceneNow(options.icon       ? content::kAppIconScene
                        : options.showcase ? content::kUnitShowcaseScene
                        : straightIn       ? scenes::kMainScene
                                           : scenes::kLogoScene);
    const int status = desktop.Run(host);
    RememberResizedWindow(engine, host);
    if (status != 0) std::cerr << desktop.error() << "\n";
    if (options.settings.IsDevBuild) ReportFrameStats(desktop);
    return status;
}
