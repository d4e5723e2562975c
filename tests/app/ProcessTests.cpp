/*
 * Starts the main scene on the headless host and checks how the process object sets it up for game
 * or editor mode, and how keys and clicks reach the in-game menu and the quit dialog. The scene
 * tests share a fixture: they call Start first, then set the run-time platform, send input through
 * the host, and read the outcome from widgets, played clips or application flags. The last two
 * tests load no scene and check only the debug log modes and the logger's queue. Log mode and
 * queue are static, so those tests put them back before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameSettings.h"
#include "app/Logger.h"
#include "app/TovDebug.h"
#include "app/TovGameManager.h"
#include "app/TovProcess.h"
#include "app/TovScreenDebug.h"
#include "camera/TovCamera.h"
#include "content/Content.h"
#include "editor/TovEditorManager.h"
#include "grid/TovGrid.h"
#include "platform/AudioSource.h"
#include "platform/UiRoot.h"
#include "platform/headless/HeadlessHost.h"
#include "ui/TovSoundPlayer.h"
#include "ui/TovUIInGame.h"

using platform::KeyCode;
using platform::RuntimePlatform;

namespace {

// GoogleTest builds a new fixture for each test, so no test sees another's host, but static
// members such as the instances and the platform outlive it.
class ProcessTest : public ::testing::Test {
protected:
    // Builds and starts the main scene, like the game's first frame.
    void Start(GameSettings settings = {}) {
        // The settings are handed over before the scene loads, so a test has to choose its mode
        // and platform in the call to Start.
        content::RegisterContent(host.engine(), settings);
        ASSERT_TRUE(host.engine().LoadSceneNow("MainScene"));
        host.Step();
        process = TovProcess::Instance;
        ASSERT_NE(process, nullptr);
    }
    // The null check lets the log listener below call this while the scene is still loading; with
    // no sound player yet the answer is false.
    bool BgmPlaying() const { return TovSoundPlayer::Instance && TovSoundPlayer::Instance->BGM->isPlaying(); }
    // Picks the menu click out of the host's record of played clips by clip name, so music and
    // other sounds do not count. The record grows during a test, so callers compare sizes before
    // and after an action.
    std::vector<std::string> ClicksPlayed() {
        std::vector<std::string> clicks;
        for (const auto& p : host.audio().played())
            if (TovSoundPlayer::Instance && p.clip == TovSoundPlayer::Instance->MenuClick->clip->name) clicks.push_back(p.clip);
        return clicks;
    }

    platform::HeadlessHost host;
    // Not owned here, and set only by Start; a later scene load does not refresh it.
    TovProcess* process = nullptr;
};

}  // namespace

TEST_F(ProcessTest, GameModeStartsGridThenGameFlowThenMusic) {
    std::vector<std::string> events;
    // Attached before Start, because the lines it waits for are written during the scene load and
    // the first frame.
    host.engine().log().AddListener([&](const std::string& line, const std::string&, platform::LogType) {
        auto* camera = host.engine().FindObjectOfType<TovCamera>();
        // With position 0, rfind can match only at the start of the line, so this is a prefix test
        // and the load time that follows may vary.
        if (line.rfind("Floor.InitializeGrid()\nLoad Time : ", 0) == 0) events.push_back("grid");
        if (line == "GameManager - ResetGame\n") {
            // Initialize (the in-game view) has run before the first reset; the music waits.
            events.push_back(std::string("reset") + (camera && camera->m_NowMode == eCameraMode::InGameIso ? "+view" : "") +
                             (BgmPlaying() ? "+music" : ""));
        }
        if (line.rfind("LoadStage()\nPlatform : ", 0) == 0) events.push_back("load");
    });
    Start();
    // The whole list is compared, so a missing, extra or misplaced event fails. Neither reset
    // carries "+music", yet the music plays once Start returns, so it must have begun after the
    // second reset.
    EXPECT_EQ(events, (std::vector<std::string>{"grid", "reset+view", "reset+view", "load"}));
    EXPECT_TRUE(BgmPlaying());
    EXPECT_EQ(process->ExecuteMode, eExecMode::Game);
    EXPECT_EQ(TovProcess::GetPlatform, ePlatform::NonSteamPC);
    EXPECT_EQ(host.engine().application().targetFrameRate, 60);
    EXPECT_EQ(host.engine().application().vSyncCount, 1);
    EXPECT_TRUE(process->GameManager->enabled());
    EXPECT_FALSE(process->EditorManager->IsUIActive());
    EXPECT_EQ(process->ScreenDebug->FullGUI, eTestGUI::Hide);
    EXPECT_EQ(process->Floor->GridSizeX, 10);
}

TEST_F(ProcessTest, EditorModeShowsTheEditorAndStopsClearDetection) {
    GameSettings settings;
    settings.ExecuteMode = eExecMode::Editor;
    settings.Platform = ePlatform::GooglePlay;
    Start(settings);
    EXPECT_EQ(process->ExecuteMode, eExecMode::Editor);
    // GetPlatform is static and keeps this value after the test; the default start above expects
    // NonSteamPC in either order, so every start must write it again.
    EXPECT_EQ(TovProcess::GetPlatform, ePlatform::GooglePlay);
    // The default start gives 1. Mode and platform both differ here, so this check does not tell
    // which of them decides it.
    EXPECT_EQ(host.engine().application().vSyncCount, 0);
    EXPECT_FALSE(process->GameManager->enabled());
    EXPECT_FALSE(process->GameManager->InGameUI->gameObject().activeSelf());
    EXPECT_TRUE(process->EditorManager->IsUIActive());
    EXPECT_TRUE(process->ScreenDebug->IsShowDebug);
    EXPECT_EQ(process->ScreenDebug->FullGUI, eTestGUI::Show);
    EXPECT_TRUE(process->Floor->IsPickingPlaneShow);
    EXPECT_FALSE(BgmPlaying());
    // Switching at run time needs no tear-down.
    process->SetUpGameMode();
    // No frame runs between the switch and these checks, so it has to take effect within the call.
    EXPECT_EQ(process->ExecuteMode, eExecMode::Game);
    EXPECT_TRUE(process->GameManager->enabled());
}

TEST_F(ProcessTest, ReturningToTheMainSceneReusesTheSoundPlayer) {
    Start();
    TovSoundPlayer* first = TovSoundPlayer::Instance;
    ASSERT_TRUE(host.engine().LoadSceneNow("MainScene"));
    host.Step();
    EXPECT_EQ(TovSoundPlayer::Instance, first);
    // The pointer check would still pass if the reloaded scene added a second player without
    // making it the Instance, so the players are counted too.
    EXPECT_EQ(host.engine().FindObjectsOfType<TovSoundPlayer>().size(), 1u);
}

TEST_F(ProcessTest, BackAndMenuKeysFollowTheRunTimePlatform) {
    enum class Expect { BackButton, ClickOnly, ExitToggle };
    struct Case {
        RuntimePlatform platform;
        Expect onBack;
    } cases[] = {
        {RuntimePlatform::WindowsPlayer, Expect::BackButton}, {RuntimePlatform::WindowsEditor, Expect::BackButton},
        {RuntimePlatform::Android, Expect::BackButton},       {RuntimePlatform::IPhonePlayer, Expect::ClickOnly},
        {RuntimePlatform::LinuxPlayer, Expect::ExitToggle},   {RuntimePlatform::OSXPlayer, Expect::ExitToggle},
        {RuntimePlatform::WebGLPlayer, Expect::ExitToggle},
    };
    Start();
    TovUIInGame* ui = TovUIInGame::Instance;
    ASSERT_NE(ui, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::RuntimePlatformName(c.platform));
        // The platform changes while the same scene keeps running, so key handling must look it up
        // at each press and not remember it from startup.
        host.engine().application().runtimePlatform = c.platform;
        // Each case begins with the menu open and the dialog hidden, whatever the previous case
        // left behind.
        ui->OpenMenu(true);
        ui->ExitMenu->gameObject().SetActive(false);
        const size_t clicksBefore = ClicksPlayed().size();
        // Escape and Menu in the same frame: only Back counts.
        host.PressKey(KeyCode::Escape);
        host.PressKey(KeyCode::Menu);
        host.Step();
        host.ReleaseKey(KeyCode::Escape);
        host.ReleaseKey(KeyCode::Menu);
        host.Step();
        // One click for two keys. Menu toggles the menu, so had it counted as well, the menu
        // states expected below would be reversed.
        EXPECT_EQ(ClicksPlayed().size(), clicksBefore + 1);
        switch (c.onBack) {
            case Expect::BackButton:  // the back button closes the open menu first
                EXPECT_EQ(ui->MenuMode, TovUIInGame::eMenuMode::Closed);
                EXPECT_FALSE(ui->ExitMenu->IsActive());
                break;
            case Expect::ClickOnly:
                EXPECT_EQ(ui->MenuMode, TovUIInGame::eMenuMode::Open);
                EXPECT_FALSE(ui->ExitMenu->IsActive());
                break;
            case Expect::ExitToggle:
                EXPECT_EQ(ui->MenuMode, TovUIInGame::eMenuMode::Open);
                EXPECT_TRUE(ui->ExitMenu->IsActive());
                break;
        }
        // Menu alone toggles the menu on every platform.
        host.TapKey(KeyCode::Menu);
        // The toggle starts from what Back left: the back button closed the menu, so Menu opens
        // it; in the other cases it was still open, so Menu closes it.
        EXPECT_EQ(ui->MenuMode, c.onBack == Expect::BackButton ? TovUIInGame::eMenuMode::Open
                                                               : TovUIInGame::eMenuMode::Closed);
    }
    // Home counts as Back.
    host.engine().application().runtimePlatform = RuntimePlatform::LinuxPlayer;
    // The last case left the dialog showing and Home toggles it, so it is hidden first.
    ui->ExitMenu->gameObject().SetActive(false);
    host.TapKey(KeyCode::Home);
    EXPECT_TRUE(ui->ExitMenu->IsActive());
}

TEST_F(ProcessTest, TheQuitDialogAsksAndItsButtonsAnswer) {
    Start();
    host.engine().application().runtimePlatform = RuntimePlatform::LinuxPlayer;
    TovUIInGame* ui = TovUIInGame::Instance;
    ASSERT_NE(ui, nullptr);
    platform::UiRoot& widgets = host.engine().ui();
    const auto tapWidget = [&](const char* name) {
        platform::Ref<platform::UiWidget> widget = widgets.Find(name);
        ASSERT_TRUE(widget) << name;
        ASSERT_TRUE(widget->activeInHierarchy()) << name << " is not shown";
        const platform::Rect r = widgets.ScreenRectOf(*widget);  // origin top-left
        // The rectangle measures y from the top, but Click takes it from the bottom. On a screen
        // 720 high, a widget at y 100 with height 40 has its centre 120 below the top, so the
        // click goes to 600.
        host.Click(r.x + r.width / 2, widgets.screenSize().y - (r.y + r.height / 2));
        host.Step();
    };
    EXPECT_FALSE(widgets.Find("ExitYes")->activeInHierarchy()) << "hidden until asked";

    host.TapKey(KeyCode::Escape);
    ASSERT_TRUE(ui->ExitMenu->IsActive());
    host.Step();
    tapWidget("ExitNo");
    EXPECT_FALSE(ui->ExitMenu->IsActive());
    EXPECT_FALSE(widgets.Find("ExitCard")->activeInHierarchy());
    EXPECT_FALSE(host.engine().application().quitRequested);

    // Relies on ExitNo having closed the dialog: Escape toggles, so with it still open this press
    // would hide ExitYes and the tap would fail.
    host.TapKey(KeyCode::Escape);
    host.Step();
    tapWidget("ExitYes");
    EXPECT_TRUE(host.engine().application().quitRequested);
}

TEST_F(ProcessTest, TheQuitDialogAnswersEnterYAndNAndOtherwiseIgnoresThem) {
    struct Case {
        const char* name;
        KeyCode key;
        bool quits;
    } cases[] = {{"Enter", KeyCode::Return, true}, {"Y", KeyCode::Y, true}, {"N", KeyCode::N, false}};
    Start();
    host.engine().application().runtimePlatform = RuntimePlatform::LinuxPlayer;
    TovUIInGame* ui = TovUIInGame::Instance;
    ASSERT_NE(ui, nullptr);
    // With no dialog asking, the answer keys do nothing.
    for (KeyCode key : {KeyCode::Return, KeyCode::Y, KeyCode::N}) host.TapKey(key);
    EXPECT_FALSE(ui->ExitMenu->IsActive());
    EXPECT_FALSE(host.engine().application().quitRequested);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Enter and Y leave the flag set, so it is cleared for each case; otherwise N would seem
        // to quit.
        host.engine().application().quitRequested = false;
        host.TapKey(KeyCode::Escape);
        ASSERT_TRUE(ui->ExitMenu->IsActive());
        host.TapKey(c.key);
        EXPECT_EQ(host.engine().application().quitRequested, c.quits);
        if (!c.quits) {
            EXPECT_FALSE(ui->ExitMenu->IsActive());
        }
        // An accepted quit is not required to close the dialog, and one left open would turn the
        // next Escape into a dismissal.
        ui->ExitMenu->gameObject().SetActive(false);
    }
    // Escape asks and Escape takes the question back.
    host.engine().application().quitRequested = false;
    host.TapKey(KeyCode::Escape);
    host.TapKey(KeyCode::Escape);
    EXPECT_FALSE(ui->ExitMenu->IsActive());
    EXPECT_FALSE(host.engine().application().quitRequested);
}

TEST_F(ProcessTest, F11AndAltEnterToggleFullScreenWithoutAnsweringTheQuitDialog) {
    Start();
    host.engine().application().runtimePlatform = RuntimePlatform::LinuxPlayer;
    platform::Screen& screen = host.engine().screen();
    ASSERT_FALSE(screen.fullScreen);
    host.TapKey(KeyCode::F11);
    EXPECT_TRUE(screen.fullScreen);
    host.TapKey(KeyCode::F11);
    EXPECT_FALSE(screen.fullScreen);
    host.TapKey(KeyCode::Return);
    EXPECT_FALSE(screen.fullScreen) << "Enter alone is not a full-screen key";

    // The dialog is opened first because plain Enter would then quit, which makes a wrongly
    // handled Alt+Enter visible.
    host.TapKey(KeyCode::Escape);
    ASSERT_TRUE(TovUIInGame::Instance->ExitMenu->IsActive());
    // Alt stays held around the tap, so it is down when Enter arrives.
    host.PressKey(KeyCode::LeftAlt);
    host.TapKey(KeyCode::Return);
    host.ReleaseKey(KeyCode::LeftAlt);
    host.Step();
    EXPECT_TRUE(screen.fullScreen);
    EXPECT_FALSE(host.engine().application().quitRequested) << "Alt+Enter is not the dialog's Enter";
    EXPECT_TRUE(TovUIInGame::Instance->ExitMenu->IsActive());
}

TEST(TovDebugTest, LogModesDecideWhetherBothLinesAreWritten) {
    platform::HeadlessHost host;
    struct Case {
        TovDebug::eLogMode mode;
        bool writes;
    } cases[] = {{TovDebug::eLogMode::Debug, true},
                 {TovDebug::eLogMode::ReleaseLog, true},
                 {TovDebug::eLogMode::ReleaseNonLog, false}};
    for (const auto& c : cases) {
        host.ClearLog();
        // Trace lines are counted from here, so the test does not depend on ClearLog emptying them
        // too.
        const size_t tracesBefore = host.traceLines().size();
        TovDebug::m_LogMode = c.mode;
        TovDebug::LogC("hello", "yellow");
        if (c.writes) {
            ASSERT_EQ(host.logLines().size(), 1u);
            // The colour tag goes into the log line only; the trace line has the bare text behind
            // its own prefix.
            EXPECT_EQ(host.logLines()[0], "<color=yellow>hello</color>\n");
            ASSERT_EQ(host.traceLines().size(), tracesBefore + 1);
            EXPECT_EQ(host.traceLines().back(), "TovLogger ---------- hello\n");
        } else {
            EXPECT_TRUE(host.logLines().empty());
            EXPECT_EQ(host.traceLines().size(), tracesBefore);
        }
    }
    // The last case leaves logging off, which would silence LogC for later tests in the same
    // process.
    TovDebug::m_LogMode = TovDebug::eLogMode::Debug;
}

TEST(LoggerTest, KeepsTheLastFiveLinesWithTheirTimes) {
    platform::HeadlessHost host;
    // The queue is static and may still hold lines from an earlier test.
    Logger::queue().clear();
    auto* logger = host.engine().CreateObject("Logger")->AddComponent<Logger>();
    // Moves the clock to 0.25, the time stamped on the lines below.
    host.Step(0.25);
    for (int i = 1; i <= 6; ++i) host.engine().log().Info("message " + std::to_string(i));
    ASSERT_EQ(Logger::queue().size(), 5u);
    // Six messages into five places: message 1 is dropped, so the front is the oldest one kept and
    // the back the newest.
    EXPECT_EQ(Logger::queue().front(), "0.25 - message 2");
    EXPECT_EQ(Logger::queue().back(), "0.25 - message 6");
    host.Step();  // draws the strip
    logger->SetEnabled(false);
    host.engine().log().Info("not shown");
    // A disabled logger no longer receives messages, so the newest line is still message 6.
    EXPECT_EQ(Logger::queue().back(), "0.25 - message 6");
    EXPECT_FALSE(host.engine().log().HasMessageReceiver());
    Logger::queue().clear();
}
