// The hint played in the real window, as a player would: open the menu,
// press the hint button twice, play the marked blocks until the stage
// clears, read the clear card with the best move count, go on and find the
// cleared stage starred on the world map. A headless twin of the same size
// plays first and says where everything is; the game runs in a private Xvfb
// screen with its own home and config folders, xdotool taps, and every wait
// is bounded. The pictures of each step are kept, at two window sizes.
#ifdef BLOOMLIGHT_GAME_BINARY
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameSettings.h"
#include "app/TovGameManager.h"
#include "app/TovProcess.h"
#include "content/Content.h"
#include "content/HintGlow.h"
#include "grid/TovGrid.h"
#include "input/TovInput_InGame.h"
#include "input/TovPlayHint.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/UiLabel.h"
#include "platform/headless/HeadlessHost.h"
#include "rules/TovSolveTask.h"
#include "tests/RequiredTools.h"
#include "tests/e2e/PixelColours.h"
#include "tests/e2e/MainSceneTwin.h"
#include "tests/e2e/PlayStageOneDisplay.h"
#include "ui/TovStageButton.h"
#include "ui/TovUIInGame.h"
#include "ui/TovUIScreenButton.h"
#include "ui/TovUIScreenLabel.h"

namespace {

namespace fs = std::filesystem;

struct Point {
    int x = 0, y = 0;  // pixels from the top-left
};

Point Centre(const platform::Rect& r) { return {int(r.x + r.width / 2), int(r.y + r.height / 2)}; }

// Pixels round `at` of a hint arrow's warm gold body and of its dark rim.
std::pair<int, int> HintArrowPixels(const e2e::Image& image, Point at, int radius) {
    int gold = 0, rim = 0;
    for (int y = at.y - radius; y <= at.y + radius; ++y)
        for (int x = at.x - radius; x <= at.x + radius; ++x) {
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            const e2e::Hsv p = e2e::PixelHsv(image.At(x, y));
            gold += p.hue >= 28 && p.hue <= 56 && p.saturation > 0.35f && p.value > 0.8f;
            rim += p.value < 0.45f;  // the dark violet rim, over any floor
        }
    return {gold, rim};
}
bool ShowsHintArrow(const e2e::Image& image, Point at, int radius) {
    const auto [gold, rim] = HintArrowPixels(image, at, radius);
    return gold >= 8 && rim >= 8;
}
std::string ArrowReport(const e2e::Image& image, const std::vector<Point>& arrows, int radius) {
    std::string text;
    for (const Point& a : arrows) {
        const auto [gold, rim] = HintArrowPixels(image, a, radius);
        text += " (" + std::to_string(a.x) + "," + std::to_string(a.y) + "): gold " + std::to_string(gold) + ", rim " +
                std::to_string(rim);
    }
    return text;
}

// Pixels of a rectangle showing `colour`.
int PixelsShowing(const e2e::Image& image, const platform::Rect& r, const platform::Color& colour) {
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(image.height, int(r.yMax())); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(image.width, int(r.xMax())); ++x)
            n += e2e::Shows(image.At(x, y), colour, 14);
    return n;
}

int DarkPixels(const e2e::Image& image, const platform::Rect& r) {
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(image.height, int(r.yMax())); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(image.width, int(r.xMax())); ++x)
            n += e2e::PixelHsv(image.At(x, y)).value < 0.35f;
    return n;
}

int WhitePixels(const e2e::Image& image, const platform::Rect& r) {
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(image.height, int(r.yMax())); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(image.width, int(r.xMax())); ++x) {
            const unsigned char* p = image.At(x, y);
            n += p[0] >= 235 && p[1] >= 235 && p[2] >= 235;
        }
    return n;
}

// What the twin found out: where to tap and what to look for.
struct Script {
    Point menu, hint;
    std::vector<Point> arrows;  // after the first ask, then after the second
    std::vector<Point> taps;    // the hinted move's blocks
    int arrowRadius = 12;
    platform::Rect clearCard;
    std::string clearText;
    Point next;
    platform::Rect nextCaption;  // "Touch to next stage"
    Point worldMap;
    platform::Rect star;       // stage 1's best-moves star on the map
    platform::Rect starBesideNone;  // the same corner of stage 2's button, which has none
};

class HintTwin {
public:
    HintTwin(int width, int height) : host(width, height), width(width), height(height) {
        EXPECT_GT(e2e::OpenMainSceneOnBuiltStages(host), 0);
        gm = e2e::TwinGameManager();
        ui = TovUIInGame::Instance;
        hint = host.engine().FindObjectOfType<TovPlayHint>();
    }

    Point Pixel(platform::Vector3 world) {
        const platform::Vector3 s = platform::Camera::Main(host.engine())->WorldToScreenPoint(world);
        return {int(std::lround(s.x)), height - int(std::lround(s.y))};
    }
    void Tap(Point p) { host.Click(float(p.x), float(height - p.y)); }
    static platform::Rect RectOf(const platform::Ref<TovUIScreenButton>& b) {
        return b && b->Button ? b->Button->screenRect() : platform::Rect{};
    }
    // Where the arrows of the marks stand now.
    std::vector<Point> Arrows() {
        std::vector<Point> points;
        for (auto* glow : host.engine().FindObjectsOfType<content::HintGlow>())
            if (glow->marker && glow->gameObject().name == "HintGlow") points.push_back(Pixel(glow->marker->transform().position()));
        return points;
    }

    platform::HeadlessHost host;
    int width, height;
    TovGameManager* gm = nullptr;
    TovUIInGame* ui = nullptr;
    TovPlayHint* hint = nullptr;
};

class HintPlay : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        REQUIRE_TOOL(e2e::HaveXvfbAndXDoTool(), "Xvfb or xdotool is not installed");
        artefacts = e2e::ArtefactFolder();
        scratch = artefacts / "run";
        fs::remove_all(scratch);
        fs::create_directories(scratch / "home");
    }

    template <typename Pred>
    std::optional<e2e::Image> WaitForPicture(double seconds, Pred good, bool* met) {
        return e2e::WaitForPicture(screen, game, seconds, good, met);
    }
    std::string GameLog() {
        std::ifstream in(scratch / "game.log");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    fs::path artefacts, scratch;
    e2e::VirtualScreen screen;
    e2e::ChildProcess game;
};

// The twin plays stage 1 with the hint and writes down the script.
Script PlayInTwin(int width, int height) {
    Script s;
    HintTwin twin(width, height);
    EXPECT_TRUE(twin.gm && twin.ui && twin.hint);
    if (!twin.gm || !twin.ui || !twin.hint) return s;
    EXPECT_EQ(twin.gm->StageIndexNow, 1);
    if (twin.gm->OptimumSearch()) {
        EXPECT_TRUE(twin.gm->OptimumSearch()->WaitFor(30));
    }
    twin.host.RunFor(1.5);
    const float scale = float(height) / 720;
    s.arrowRadius = std::max(8, int(std::lround(14 * scale)));
    s.menu = Centre(HintTwin::RectOf(twin.ui->MenuButton));
    twin.Tap(s.menu);
    twin.host.RunFor(0.5);
    const platform::Rect hintRect = HintTwin::RectOf(twin.ui->HintButton);
    EXPECT_GT(hintRect.width, 0) << "the open menu shows no hint button";
    s.hint = Centre(hintRect);
    for (int ask = 1; ask <= 2; ++ask) {
        twin.Tap(s.hint);
        twin.host.RunFor(0.5);
        EXPECT_EQ(twin.hint->ShownSteps(), ask);
    }
    s.arrows = twin.Arrows();
    EXPECT_EQ(s.arrows.size(), 2u) << "two arrows after two asks";
    const std::optional<TovMove> move = twin.hint->MarkedMove();
    EXPECT_TRUE(move && move->IsSwap()) << "stage 1 is cleared by one swap";
    if (!move) return s;
    for (TovPoint2D cell : {move->A, move->B}) {
        auto p = TovInput_InGame::FindTapPoint_Debug(twin.host.engine(), *twin.gm->Grid, cell);
        EXPECT_TRUE(p) << "no screen point reaches " << cell.x << "," << cell.y;
        if (!p) return s;
        s.taps.push_back({int(std::lround(p->x)), height - int(std::lround(p->y))});
        twin.Tap(s.taps.back());
    }
    twin.host.RunFor(2.5);
    EXPECT_EQ(twin.gm->GameState, eGameState::Clear);
    const std::optional<int> best = twin.gm->OptimalMovesNow();
    EXPECT_EQ(best, 1);
    s.clearText = twin.ui->ClearCard ? twin.ui->ClearCard->text() : "";
    EXPECT_EQ(s.clearText, TovUIInGame::ClearResultText(1, best));
    if (twin.ui->ClearCard && twin.ui->ClearCard->Label) s.clearCard = twin.ui->ClearCard->Label->screenRect();
    auto* touch = twin.ui->TouchToNextStage ? twin.ui->TouchToNextStage->GetComponent<TovUIScreenButton>() : nullptr;
    EXPECT_TRUE(touch && touch->CaptionLabel);
    if (!touch || !touch->CaptionLabel) return s;
    s.nextCaption = touch->CaptionLabel->screenRect();
    s.next = Centre(s.nextCaption);
    twin.Tap(s.next);
    twin.host.RunFor(3);
    EXPECT_EQ(twin.gm->StageIndexNow, 2);
    EXPECT_EQ(twin.ui->MenuMode, TovUIInGame::eMenuMode::Open) << "the menu stays open into the next stage";
    auto* mapCall = twin.ui->WorldMapCall ? twin.ui->WorldMapCall->GetComponent<TovUIScreenButton>() : nullptr;
    EXPECT_TRUE(mapCall && mapCall->Button);
    if (!mapCall || !mapCall->Button) return s;
    s.worldMap = Centre(mapCall->Button->screenRect());
    twin.Tap(s.worldMap);
    twin.host.RunFor(1);
    EXPECT_TRUE(twin.ui->WorldMap && twin.ui->WorldMap->IsActive);
    for (auto* button : twin.host.engine().FindObjectsOfType<TovStageButton>()) {
        if (!button->StageInfo || !button->BestStar) continue;
        if (button->StageInfo->Index == 1) {
            EXPECT_TRUE(button->BestStar->activeInHierarchy()) << "no star on stage 1, cleared in the fewest moves";
            s.star = button->BestStar->screenRect();
        }
        if (button->StageInfo->Index == 2) {
            EXPECT_FALSE(button->BestStar->activeInHierarchy());
            s.starBesideNone = button->BestStar->screenRect();
        }
    }
    return s;
}

}  // namespace

TEST_P(HintPlay, TwoAsksShowTheMoveThatClearsInTheFewestMovesAndTheMapStarsTheStage) {
    const auto [width, height] = GetParam();
    for (const char* name : {"hint-0-menu.png", "hint-1-block.png", "hint-2-partner.png", "hint-3-cleared.png", "hint-4-world-map.png"})
        fs::remove(artefacts / name);
    const Script s = PlayInTwin(width, height);
    ASSERT_FALSE(HasFailure()) << "the twin did not get through";
    ASSERT_GT(s.star.width, 0);

    std::string why;
    ASSERT_TRUE(screen.Start(scratch, width, height, &why)) << why;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    ASSERT_TRUE(game.Start({e2e::GameBinary(), "--no-intro", "--log", "--data", (fs::path(BLOOMLIGHT_BINARY_DIR) / "data").string(),
                            "--prefs", (scratch / "prefs").string(), "--window", size},
                           {"DISPLAY=" + screen.display(), "HOME=" + (scratch / "home").string(), "ASAN_OPTIONS=detect_leaks=0",
                            "ALSOFT_DRIVERS=null", "XDG_CONFIG_HOME=" + (scratch / "config").string(),
                            "XDG_DATA_HOME=" + (scratch / "data").string()},
                           scratch / "game.log"));
    const fs::path xlog = scratch / "xdotool.log";
    ASSERT_TRUE(screen.XDoTool({"search", "--sync", "--name", "Bloomlight"}, xlog)) << GameLog();

    bool met = false;
    const platform::Color blue{0.36f, 0.62f, 0.93f, 1}, amber{0.96f, 0.66f, 0.26f, 1};
    auto around = [](Point p, int r) { return platform::Rect{float(p.x - r), float(p.y - r), float(2 * r), float(2 * r)}; };
    // Stage 1 is up and its search done: the menu button shows, the log says the stage is loaded.
    auto shot = WaitForPicture(20, [&](const e2e::Image& i) {
        return PixelsShowing(i, around(s.menu, 6), blue) > 60 && GameLog().find("Stage_1.tvp") != std::string::npos;
    }, &met);
    ASSERT_TRUE(shot && met) << "stage 1 never showed\n" << GameLog();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the curtain lifts
    const auto before = screen.Capture();
    ASSERT_TRUE(before);
    for (const Point& a : s.arrows) EXPECT_FALSE(ShowsHintArrow(*before, a, s.arrowRadius)) << "an arrow before any ask";

    // The menu opens with the hint button.
    ASSERT_TRUE(screen.Tap(s.menu.x, s.menu.y, xlog));
    shot = WaitForPicture(5, [&](const e2e::Image& i) { return PixelsShowing(i, around({s.hint.x - s.arrowRadius * 3 / 2, s.hint.y}, 3), amber) > 10; }, &met);
    ASSERT_TRUE(shot);
    e2e::SavePng(*shot, artefacts / "hint-0-menu.png");
    ASSERT_TRUE(met) << "no hint button in the open menu";

    // First ask: one arrow; second: both.
    for (size_t ask = 1; ask <= 2; ++ask) {
        SCOPED_TRACE("ask " + std::to_string(ask));
        ASSERT_TRUE(screen.Tap(s.hint.x, s.hint.y, xlog));
        shot = WaitForPicture(10, [&](const e2e::Image& i) {
            int shown = 0;
            for (const Point& a : s.arrows) shown += ShowsHintArrow(i, a, s.arrowRadius);
            return shown == int(ask);
        }, &met);
        ASSERT_TRUE(shot);
        e2e::SavePng(*shot, artefacts / (ask == 1 ? "hint-1-block.png" : "hint-2-partner.png"));
        ASSERT_TRUE(met) << "the picture does not show " << ask << " arrow(s):" << ArrowReport(*shot, s.arrows, s.arrowRadius);
    }
    EXPECT_NE(GameLog().find("Hint : step 2 of swap"), std::string::npos) << GameLog();

    // The marked blocks, swapped: the stage clears and the card says it was the best.
    for (const Point& tap : s.taps) {
        ASSERT_TRUE(screen.Tap(tap.x, tap.y, xlog));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // The invitation comes after the clear's wait, and the card where the badge was comes in
    // the same frame (both belong to the clear invitation): the first picture with the
    // invitation shows the card too. Every picture is one whole frame; a picture read from
    // Xvfb's screen file while a frame was being copied into it once showed the invitation
    // at the bottom and the frame before it, without the card, at the top.
    const int captionArea = int(s.nextCaption.width * s.nextCaption.height);
    shot = WaitForPicture(10, [&](const e2e::Image& i) { return WhitePixels(i, s.nextCaption) > captionArea / 60; }, &met);
    ASSERT_TRUE(shot);
    e2e::SavePng(*shot, artefacts / "hint-3-cleared.png");
    ASSERT_TRUE(met) << "no invitation to the next stage\n" << GameLog();
    // The card: its dark panel with the white writing of "1 move / the best" on it.
    EXPECT_GT(WhitePixels(*shot, s.clearCard), 80) << "no writing on the clear card (\"" << s.clearText << "\")";
    EXPECT_GT(DarkPixels(*shot, s.clearCard), int(s.clearCard.width * s.clearCard.height) / 3) << "no clear card";
    for (const Point& a : s.arrows) EXPECT_FALSE(ShowsHintArrow(*shot, a, s.arrowRadius)) << "an arrow after the move";

    // On to stage 2 (the menu stays open), then the world map: stage 1 starred.
    ASSERT_TRUE(screen.Tap(s.next.x, s.next.y, xlog));
    const auto touched = e2e::Clock::now();
    while (GameLog().find("Stage_2.tvp") == std::string::npos && e2e::SecondsSince(touched) < 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(GameLog().find("Stage_2.tvp"), std::string::npos) << GameLog();
    shot = WaitForPicture(6, [&](const e2e::Image& i) { return PixelsShowing(i, around(s.worldMap, 6), blue) > 60; }, &met);
    ASSERT_TRUE(shot && met) << "no world map button on stage 2";
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // the curtain lifts
    ASSERT_TRUE(screen.Tap(s.worldMap.x, s.worldMap.y, xlog));
    const platform::Color gold{0.98f, 0.74f, 0.22f, 1};
    const int starArea = int(s.star.width * s.star.height);
    shot = WaitForPicture(6, [&](const e2e::Image& i) { return PixelsShowing(i, s.star, gold) > starArea / 5; }, &met);
    ASSERT_TRUE(shot);
    e2e::SavePng(*shot, artefacts / "hint-4-world-map.png");
    ASSERT_TRUE(met) << "no star on stage 1's button";
    EXPECT_LT(PixelsShowing(*shot, s.starBesideNone, gold), starArea / 10) << "a star on stage 2, never cleared";
    EXPECT_TRUE(game.Running()) << GameLog();
    game.Stop();
}

INSTANTIATE_TEST_SUITE_P(Sizes, HintPlay, ::testing::Values(std::make_pair(1280, 720), std::make_pair(800, 600)),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });
#endif
