// The whole game from launch to the ending and back, in the real window: the
// logo, the title and its touch, play resumed at the saved stage, the
// achievement list, the world map and a jump to a cleared stage, the arrows
// on to the last stage, its clear with an achievement notice, the ending and
// the title again. xdotool taps where a headless twin of the same scene says
// the controls are; the game's log says when each scene and stage arrives,
// and the screen is kept at every step for the artefacts.
#ifdef BLOOMLIGHT_GAME_BINARY
#include <chrono>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "content/AchievementScreens.h"
#include "platform/Preferences.h"
#include "platform/UiRoot.h"
#include "services/APIManager.h"
#include "tests/app/GameFlowFixture.h"
#include "tests/e2e/PixelColours.h"
#include "tests/e2e/PlayStageOneDisplay.h"
#include "ui/TovStageButton.h"
#include "ui/TovUIScreenButton.h"
#include "ui/TovWorldMap.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280, kHeight = 720;

// Three stages: two that wait for the player, and a last one complete as it loads.
void WriteShortDataFolder(const fs::path& data) {
    fs::create_directories(data / "StreamingAssets");
    fs::create_directories(data / "Text");
    gameflow::WriteStage(data / "StreamingAssets" / "Stage_1.tvp", gameflow::stages::Playground());
    gameflow::WriteStage(data / "StreamingAssets" / "Stage_2.tvp", gameflow::stages::OneSwap());
    gameflow::WriteStage(data / "StreamingAssets" / "Stage_3.tvp", gameflow::stages::CompleteOnLoad());
    std::ofstream(data / "Text" / "achievementdata", std::ios::binary)
        << "1,short.first,0,1,1,1,First Bloom,Clear stage 1\r\n"
           "2,short.all,0,1,3,1,Whole Garden,Clear every stage\r\n"
           "3,short.path,0,1,3,2,Garden Path,Clear the stages one after another\r\n"
           "4,short.moves,0,2,20,1,Second Thoughts,Make 20 moves in one stage\r\n";
}

// Stages 1 and 2 cleared, play resumes at stage 2.
std::map<std::string, int> SavedProgress() {
    return {{"IsStageDataExist", 1}, {"Stage_1_IsClear", 1}, {"Stage_2_IsClear", 1}, {"Stage_3_IsClear", 0}, {"LastStageIndex", 2}};
}

struct Point {
    int x, y;  // pixels from the top-left
};
Point Centre(const platform::Rect& r) { return {int(r.x + r.width * 0.5f), int(r.y + r.height * 0.5f)}; }

// Where the controls are: the same main scene, headless, at the window's size.
struct Controls {
    Point menu, worldMapCall, platformButton, rightArrow, stageOne, listClose, nextPage, stage70;
    platform::Rect mapCard, noticeCard;
};

Controls FindControls(const fs::path& data, int width = kWidth, int height = kHeight, int stages = 3,
                      const std::map<std::string, int>& progress = SavedProgress()) {
    platform::HeadlessHost host(width, height);
    auto& engine = host.engine();
    engine.application().dataPath = data.string();
    engine.application().streamingAssetsPath = (data / "StreamingAssets").string();
    for (const auto& [key, value] : progress) engine.prefs().SetInt(key, value);
    GameSettings settings;
    settings.StageIndexMax = stages;
    settings.LocalAchievements = true;
    content::RegisterContent(engine, settings);
    engine.DontDestroyOnLoad(engine.Instantiate(APIManager::kTemplatePath));
    EXPECT_TRUE(engine.LoadSceneNow("MainScene"));
    host.Step();
    TovUIInGame* ui = TovUIInGame::Instance;
    Controls c{};
    if (!ui) return c;
    auto rectOf = [&](platform::GameObject* object) {
        auto* button = object->GetComponent<TovUIScreenButton>();
        return button && button->Button ? button->Button->screenRect() : platform::Rect{};
    };
    c.menu = Centre(rectOf(&ui->MenuButton->gameObject()));
    ui->OpenMenu(true);
    ui->ShowArrows(true, true);
    host.Step();
    c.worldMapCall = Centre(rectOf(ui->WorldMapCall.get()));
    c.platformButton = Centre(rectOf(ui->PlatformButton.get()));
    c.rightArrow = Centre(rectOf(ui->RightArrow.get()));
    ui->ShowWorldMap(true);
    host.Step();
    c.stageOne = Centre(ui->WorldMap->StageButtions[1]->StageState->screenRect());
    if (ui->WorldMap->NextPage) c.nextPage = Centre(ui->WorldMap->NextPage->screenRect());
    if (stages >= 70) {
        ui->WorldMap->ShowPage(1);
        host.Step();
        c.stage70 = Centre(ui->WorldMap->StageButtions[70]->StageState->screenRect());
        ui->WorldMap->ShowPage(0);
    }
    c.mapCard = ui->WorldMap->content()->parent()->screenRect();
    auto* screens = APIManager::Instance ? APIManager::Instance->GetComponent<TovUIAchievementScreens>() : nullptr;
    if (screens) {
        screens->ShowList({});
        screens->ShowNotice({"id", "Title", "Text"});
        host.Step();
        c.listClose = Centre(screens->closeButton()->screenRect());
        c.noticeCard = engine.ui().Find("AchievementNotice")->screenRect();
    }
    return c;
}

// A pixel showing roughly `want` (hue and brightness), sampled round `p`.
bool Near(const e2e::Image& image, Point p, const platform::Color& want) {
    const auto patch = e2e::Patch(image, p.x, p.y, 3);
    return std::abs(patch[0] - want.r * 255) < 40 && std::abs(patch[1] - want.g * 255) < 40 && std::abs(patch[2] - want.b * 255) < 40;
}

class ShellFlow : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOL(e2e::HaveXvfbAndXDoTool(), "Xvfb or xdotool is not installed");
        scratch = fs::path(BLOOMLIGHT_BINARY_DIR) / "test-output" / "ShellFlow" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        artefacts = e2e::ArtefactFolder();
    }

    std::string Log() const {
        std::ifstream in(scratch / "game.log");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    int CountInLog(const std::string& text) const {
        const std::string log = Log();
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    }
    // Waits up to `seconds` for the log to hold `text` `count` times.
    bool WaitForLog(const std::string& text, int count, double seconds) {
        const auto start = e2e::Clock::now();
        while (e2e::SecondsSince(start) < seconds) {
            if (CountInLog(text) >= count) return true;
            if (!game.Running()) return CountInLog(text) >= count;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The newest picture for which `good` holds within `seconds` (or the last one read).
    template <typename Pred>
    std::optional<e2e::Image> WaitForPicture(double seconds, Pred good, bool* met) {
        return e2e::WaitForPicture(screen, game, seconds, good, met);
    }
    void Keep(const std::optional<e2e::Image>& image, const std::string& name) {
        if (image) e2e::SavePng(*image, artefacts / ("shell-" + name + ".png"));
    }
    bool Tap(Point p) { return screen.Tap(p.x, p.y, scratch / "xdotool.log"); }
    // Taps `p` until `done` holds: a tap that lands while a curtain is still
    // lifting (a slow machine) is ignored by the game, so it is tried again.
    template <typename Done>
    bool TapUntil(Point p, Done done, int attempts = 6) {
        for (int i = 0; i < attempts; ++i) {
            if (!Tap(p)) return false;
            const auto start = e2e::Clock::now();
            while (e2e::SecondsSince(start) < 2.0) {
                if (done()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        return done();
    }
    bool Shows(Point p, const platform::Color& want) {
        auto image = screen.Capture();
        return image && Near(*image, p, want);
    }
    void Note(const std::string& key, double value, const std::string& unit) {
        std::ostringstream line;
        line << std::fixed << std::setprecision(2) << key << " = " << value << " " << unit;
        std::cout << "[ measure  ] " << line.str() << std::endl;
        RecordProperty(key, line.str());
        std::ofstream(artefacts / "shell-measurements.txt", std::ios::app) << line.str() << "\n";
    }

    fs::path scratch, artefacts;
    e2e::VirtualScreen screen;
    e2e::ChildProcess game;
};

TEST_F(ShellFlow, FromLaunchThroughTheWorldMapAndTheLastStageToTheEndingAndBack) {
    const fs::path data = scratch / "data";
    WriteShortDataFolder(data);
    ASSERT_TRUE(platform::WriteFileAtomically(scratch / "prefs", platform::Preferences::Serialize(SavedProgress())));
    const Controls at = FindControls(data);
    ASSERT_GT(at.stageOne.x, 0);
    ASSERT_GT(at.listClose.x, 0);

    std::string why;
    ASSERT_TRUE(screen.Start(scratch, kWidth, kHeight, &why)) << why;
    const auto launched = e2e::Clock::now();
    ASSERT_TRUE(game.Start({e2e::GameBinary(), "--log", "--data", data.string(), "--prefs", (scratch / "prefs").string(), "--window",
                            std::to_string(kWidth) + "x" + std::to_string(kHeight)},
                           {"DISPLAY=" + screen.display(), "ASAN_OPTIONS=detect_leaks=0", "ALSOFT_DRIVERS=null",
                            "XDG_CONFIG_HOME=" + (scratch / "config").string()},
                           scratch / "game.log"));

    // The logo, then the title.
    ASSERT_TRUE(WaitForLog("--- CI Scene ---", 1, 20)) << Log();
    ASSERT_TRUE(WaitForLog("--- Title Scene ---", 1, 5)) << Log();
    const double toTitle = e2e::SecondsSince(launched);
    // The title has faded in when its invitation shows in full colour.
    const Point invitation{kWidth / 2 - 200, kHeight - 46 - 20};  // the pill, clear of its text and sheen
    bool met = false;
    auto title = WaitForPicture(10, [&](const e2e::Image& i) { return Near(i, invitation, {0.36f, 0.62f, 0.93f, 1}); }, &met);
    Keep(title, "1-title");
    ASSERT_TRUE(met) << "the title's invitation to touch does not show";
    const double titleShown = e2e::SecondsSince(launched);
    Note("launch to the title scene", 1000 * toTitle, "ms");
    Note("launch to the title shown (faded in)", 1000 * titleShown, "ms");

    // A touch: the fade-out, then play resumes at stage 2.
    // A touch in the last moments of the fade-in is ignored: touch again
    // until the title starts fading out.
    auto touched = e2e::Clock::now();
    bool accepted = false;
    for (int i = 0; i < 6 && !accepted; ++i) {
        touched = e2e::Clock::now();
        ASSERT_TRUE(Tap({kWidth / 2, kHeight / 2}));
        const auto start = e2e::Clock::now();
        while (!accepted && e2e::SecondsSince(start) < 1.5) {
            accepted = !Shows(invitation, {0.36f, 0.62f, 0.93f, 1}) || CountInLog("Stage_2.tvp") > 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_TRUE(accepted) << "the title does not take the touch";
    ASSERT_TRUE(WaitForLog("Stage_2.tvp", 1, 8)) << Log();
    const double toStage = e2e::SecondsSince(touched);
    EXPECT_EQ(CountInLog("Stage_1.tvp"), 0) << "play resumes at the saved stage";
    // The curtain lifts: the menu button shows in its blue.
    auto play = WaitForPicture(10, [&](const e2e::Image& i) { return Near(i, {at.menu.x - 26, at.menu.y + 24}, {0.36f, 0.62f, 0.93f, 1}); }, &met);
    Keep(play, "2-stage-2");
    ASSERT_TRUE(met) << "the main scene does not show";
    Note("touch to the first stage loaded", 1000 * toStage, "ms");
    Note("touch to the first stage shown", 1000 * e2e::SecondsSince(touched), "ms");

    const platform::Color blue{0.36f, 0.62f, 0.93f, 1}, amber{0.96f, 0.66f, 0.26f, 1};
    const Point platformSample{at.platformButton.x - 18, at.platformButton.y + 14};
    auto menuOpen = [&] { return Shows(platformSample, amber); };
    const Point closeSample{at.listClose.x - 80, at.listClose.y + 18};

    // The menu, then the achievements list (the start-up sign-in has already succeeded).
    ASSERT_TRUE(TapUntil(at.menu, menuOpen)) << "the menu does not open";
    ASSERT_TRUE(TapUntil(at.platformButton, [&] { return Shows(closeSample, blue); })) << "no achievement list\n" << Log();
    Keep(screen.Capture(), "3-achievements");
    ASSERT_TRUE(TapUntil(at.listClose, [&] { return !Shows(closeSample, blue); }));

    // The world map: stage 1 cleared, 2 being played, 3 not yet; a touch on 1 plays it.
    const Point stageOneSample{at.stageOne.x - 20, at.stageOne.y + 14};
    ASSERT_TRUE(TapUntil(at.worldMapCall, [&] { return Shows(stageOneSample, {1, 1, 1, 1}); }))
        << "the world map does not show stage 1 as cleared";
    Keep(screen.Capture(), "4-world-map");
    ASSERT_TRUE(TapUntil(at.stageOne, [&] { return CountInLog("Stage_1.tvp") >= 1; }, 2)) << Log();

    // On with the arrows: stage 2, then the last stage, which is complete as it loads.
    ASSERT_TRUE(TapUntil(at.menu, menuOpen)) << "the menu does not open again";
    ASSERT_TRUE(TapUntil(at.rightArrow, [&] { return CountInLog("Stage_2.tvp") >= 2; })) << Log();
    ASSERT_TRUE(TapUntil(at.rightArrow, [&] { return CountInLog("Stage_3.tvp") >= 1; })) << Log();

    // Its clear earns "Whole Garden": a notice at the top of the screen.
    const Point notice = Centre(at.noticeCard);
    // (Kept once the curtain has lifted off the board under it, for the
    // artefacts; on a slow machine the notice may be gone first.)
    bool noticeSeen = false;
    auto earned = WaitForPicture(6, [&](const e2e::Image& i) {
        const bool shown = Near(i, {notice.x, int(at.noticeCard.y) + 10}, {0.12f, 0.11f, 0.22f, 1});
        noticeSeen = noticeSeen || shown;
        const auto floor = e2e::Patch(i, kWidth / 2, kHeight - 170, 3);
        return shown && floor[0] + floor[1] + floor[2] > 360;
    }, &met);
    Keep(earned, "5-achievement-notice");
    EXPECT_TRUE(noticeSeen) << "no achievement notice";
    EXPECT_TRUE(WaitForLog("UnlockAchievement : short.all (success:True)", 1, 3)) << Log();

    // The ending, six seconds after the clear, faded in four seconds later.
    ASSERT_TRUE(WaitForLog("--- Ending Scene ---", 1, 12)) << Log();
    const Point hint{kWidth / 2 - 250, kHeight - 46 - 38 + 20};
    auto ending = WaitForPicture(12, [&](const e2e::Image& i) { return Near(i, hint, {0.12f, 0.11f, 0.22f, 1}); }, &met);
    Keep(ending, "6-ending");
    ASSERT_TRUE(ending);
    EXPECT_TRUE(met) << "the ending's hint does not show";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the fade-in's last steps
    // A tap does not leave it; the back key does.
    ASSERT_TRUE(Tap({kWidth / 2, kHeight / 2}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(CountInLog("--- Title Scene ---"), 1);
    for (int i = 0; i < 5 && CountInLog("--- Title Scene ---") < 2; ++i) {
        ASSERT_TRUE(screen.XDoTool({"key", "Escape"}, scratch / "xdotool.log"));
        WaitForLog("--- Title Scene ---", 2, 6);  // ignored while the ending still fades in
    }
    ASSERT_EQ(CountInLog("--- Title Scene ---"), 2) << Log();
    auto again = WaitForPicture(10, [&](const e2e::Image& i) { return Near(i, invitation, {0.36f, 0.62f, 0.93f, 1}); }, &met);
    Keep(again, "7-title-again");
    EXPECT_TRUE(met) << "the title does not show again";

    // The earned achievement is kept in the preferences.
    game.Stop();
    auto bytes = platform::ReadFileBytes(scratch / "prefs");
    ASSERT_TRUE(bytes);
    auto saved = platform::Preferences::Parse(std::string(bytes->begin(), bytes->end()), nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["Achievement_short.all_Unlocked"], 1);
    EXPECT_EQ((*saved)["Achievement_short.path_Steps"], 3);
    EXPECT_EQ((*saved)["SavePlatformLogin"], 1);
}

// The stage pack will grow: 74 stages at the smallest window, two pages,
// the second page shown and a stage on it chosen with one touch.
TEST_F(ShellFlow, SeventyFourStagesStayLegibleAndReachableOnTheSmallestWindow) {
    constexpr int width = 800, height = 600, stages = 74;
    const fs::path data = scratch / "data";
    fs::create_directories(data / "StreamingAssets");
    std::map<std::string, int> progress{{"IsStageDataExist", 1}, {"LastStageIndex", 41}};
    for (int n = 1; n <= stages; ++n) {
        gameflow::WriteStage(data / "StreamingAssets" / ("Stage_" + std::to_string(n) + ".tvp"), gameflow::stages::Playground());
        progress["Stage_" + std::to_string(n) + "_IsClear"] = n <= 40 || n == 70;
    }
    ASSERT_TRUE(platform::WriteFileAtomically(scratch / "prefs", platform::Preferences::Serialize(progress)));
    const Controls at = FindControls(data, width, height, stages, progress);
    ASSERT_GT(at.stage70.x, 0);

    std::string why;
    ASSERT_TRUE(screen.Start(scratch, width, height, &why)) << why;
    ASSERT_TRUE(game.Start({e2e::GameBinary(), "--log", "--no-intro", "--data", data.string(), "--prefs", (scratch / "prefs").string(),
                            "--window", std::to_string(width) + "x" + std::to_string(height)},
                           {"DISPLAY=" + screen.display(), "ASAN_OPTIONS=detect_leaks=0", "ALSOFT_DRIVERS=null",
                            "XDG_CONFIG_HOME=" + (scratch / "config").string()},
                           scratch / "game.log"));
    ASSERT_TRUE(WaitForLog("Stage_41.tvp", 1, 20)) << Log();
    const platform::Color amber{0.96f, 0.66f, 0.26f, 1};
    // The menu, the map on the page of stage 41, then the next page.
    ASSERT_TRUE(TapUntil(at.menu, [&] { return Shows({at.platformButton.x - 11, at.platformButton.y + 9}, amber); }));
    ASSERT_TRUE(TapUntil(at.worldMapCall, [&] { return Shows({at.stageOne.x - 12, at.stageOne.y + 9}, {1, 1, 1, 1}); }));
    Keep(screen.Capture(), "8-world-map-74-page-1");
    // Stage 70 is cleared (sky blue group) on the second page.
    ASSERT_TRUE(TapUntil(at.nextPage, [&] { return Shows({at.stage70.x - 12, at.stage70.y + 9}, {0, 0.807f, 0.996f, 1}); }));
    Keep(screen.Capture(), "9-world-map-74-page-2");
    ASSERT_TRUE(TapUntil(at.stage70, [&] { return CountInLog("Stage_70.tvp") >= 1; }, 2)) << Log();
}

}  // namespace
#endif
