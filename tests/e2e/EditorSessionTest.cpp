// An editing session in the real window, as an author works: the editor runs
// in a private Xvfb screen and xdotool moves, presses and types. The author
// paints units, drags a rectangle round them, copies and pastes them
// elsewhere, paints once more and undoes that, then saves through the
// in-program browser under a new name. The saved file is then played in game
// mode, where the board must hold what was painted. A headless editor of the
// same screen size says where the cells and the browser's controls are.
// Pictures of every step go to the artefact folder; the time from a press to
// the painted unit on screen is noted.
#ifdef BLOOMLIGHT_GAME_BINARY
#include <array>
#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameSettings.h"
#include "app/TovGameManager.h"
#include "app/TovProcess.h"
#include "app/TovScreenDebug.h"
#include "content/Content.h"
#include "editor/TovFileBrowser.h"
#include "editor/TovTopUI.h"
#include "editor/TovUIColorPick.h"
#include "editor/TovUIUnitSelect.h"
#include "grid/TovGrid.h"
#include "grid/TovPickingPlane.h"
#include "input/TovInput_InGame.h"
#include "platform/Camera.h"
#include "platform/Files.h"
#include "platform/UiRoot.h"
#include "platform/headless/HeadlessHost.h"
#include "stagedata/StageRecords.h"
#include "stagedata/TovDataHandler_V3.h"
#include "tests/e2e/PixelColours.h"
#include "tests/e2e/PlayStageOneDisplay.h"
#include "units/TovUnitManager.h"

namespace {

namespace fs = std::filesystem;
using platform::Vector2;
using platform::Vector3;

// The longest a step may take to show: a loaded machine drawing with software
// GL may need many slow frames. The waits end as soon as the picture shows.
constexpr double kStepSeconds = 10;

struct ScreenSize {
    int width, height;
};

std::string SizeName(const ScreenSize& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// The pale, unpainted board.
bool BareFloor(const unsigned char* p) {
    const e2e::Hsv got = e2e::PixelHsv(p);
    return got.saturation < 0.2f && got.value > 0.55f;
}

// The main scene on the headless back-end with the window's screen size.
class Twin {
public:
    Twin(ScreenSize size, eExecMode mode, const fs::path& dataDir, int stages) : host(size.width, size.height), size(size) {
        host.engine().application().streamingAssetsPath = (dataDir / "StreamingAssets").string();
        host.engine().application().runtimePlatform = platform::RuntimePlatform::LinuxPlayer;
        GameSettings settings;
        settings.ExecuteMode = mode;
        settings.StageIndexMax = stages;
        content::RegisterContent(host.engine(), settings);
        EXPECT_TRUE(host.engine().LoadSceneNow("MainScene"));
        host.StepFrames(3);
        grid = TovProcess::Instance ? TovProcess::Instance->Floor.get() : nullptr;
    }
    // The window pixel (from the top-left) of a point `height` above the cell's centre.
    std::pair<int, int> Pixel(TovPoint2D cell, float height = 0) const {
        const Vector3 local = grid->PickingPlane->GetUnitPosInGridPos(cell) + Vector3{0, height, 0};
        const Vector3 world = grid->transform().LocalToWorld().MultiplyPoint(local);
        const Vector3 s = platform::Camera::Main(const_cast<platform::HeadlessHost&>(host).engine())->WorldToScreenPoint(world);
        return {static_cast<int>(std::lround(s.x)), size.height - static_cast<int>(std::lround(s.y))};
    }

    // The window pixel of the centre of a command bar button.
    std::pair<int, int> Button(const std::string& name) {
        platform::Ref<platform::UiWidget> w = host.engine().ui().Find(name);
        EXPECT_TRUE(w) << name;
        if (!w) return {0, 0};
        const platform::Rect r = w->screenRect();
        return {static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2)};
    }

    // The pixel (from the top-left) where a tap in play reaches the unit on `cell`.
    std::pair<int, int> PlayTap(TovPoint2D cell) {
        const auto tap = TovInput_InGame::FindTapPoint_Debug(host.engine(), *grid, cell);
        EXPECT_TRUE(tap) << "no screen point reaches cell " << cell.x << "," << cell.y;
        if (!tap) return {0, 0};
        return {int(std::lround(tap->x)), size.height - int(std::lround(tap->y))};
    }
    void TapInPlay(TovPoint2D cell) {
        const auto p = PlayTap(cell);
        host.Click(float(p.first), float(size.height - p.second));
    }
    // A unit made as the palette makes it: the kind's colour to create, then the flags.
    void Put(TovPoint2D cell, eUnitType type, eUnitColor color, bool movable) {
        TovUnitManager::SetUnitColor(color, type);
        TovUnitInfo info;
        info.UnitType = type;
        info.IsMovable = movable;
        EXPECT_NE(grid->PickingPlane->CreateUnitToGrid(cell, info), nullptr);
        grid->ResetGridSystem();
    }
    TovScreenDebug* Overlay() const { return TovProcess::Instance ? TovProcess::Instance->ScreenDebug.get() : nullptr; }
    static std::pair<int, int> Centre(const platform::Rect& r) {
        return {static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2)};
    }

    platform::HeadlessHost host;
    ScreenSize size;
    TovGrid* grid = nullptr;
};

class EditorSession : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override {
        REQUIRE_TOOL(e2e::HaveXvfbAndXDoTool(), "Xvfb or xdotool is not installed");
        // A folder per test and screen: ctest runs them side by side.
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        test = test.substr(0, test.find('/'));
        scratch = fs::path(BLOOMLIGHT_BINARY_DIR) / "test-output" / "EditorSession" / test / SizeName(GetParam());
        fs::remove_all(scratch);
        // The shipped stages, twice: the editor's folder and the one the game plays from.
        const fs::path shipped = fs::path(BLOOMLIGHT_BINARY_DIR) / "data" / "StreamingAssets";
        for (const char* folder : {"edit", "play"}) {
            fs::create_directories(scratch / folder / "StreamingAssets");
            for (const auto& entry : fs::directory_iterator(shipped))
                if (entry.path().extension() == ".tvp") {
                    fs::copy_file(entry.path(), scratch / folder / "StreamingAssets" / entry.path().filename());
                    if (std::string(folder) == "edit") ++stageCount;
                }
        }
        artefacts = e2e::ArtefactFolder();
    }

    template <typename Pred>
    std::optional<e2e::Image> WaitForPicture(double seconds, Pred good, bool* met = nullptr) {
        return e2e::WaitForPicture(screen, game, seconds, good, met);
    }
    // The picture once the screen has held still for a moment (the GUI and log settle).
    // Clicks a mode button until its lit colour shows (a slow frame may miss a quick click).
    bool ClickBarButton(std::pair<int, int> p) {
        auto lit = [&](const e2e::Image& i) {
            // Between the caption and the lower edge.
            const auto* px = i.At(p.first, p.second + int(0.3f * 34.f * std::min(GetParam().width / 1280.f, GetParam().height / 720.f)));
            return px[1] > px[0] + 40 && px[1] > px[2] + 20;  // the bright green of the current mode
        };
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!X({"mousemove", std::to_string(p.first), std::to_string(p.second), "sleep", "0.1", "mousedown", "1",
                    "sleep", "0.12", "mouseup", "1"}))
                return false;
            bool met = false;
            WaitForPicture(2, lit, &met);
            if (met) return true;
        }
        return false;
    }
    std::optional<e2e::Image> Settled() {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        return screen.Capture();
    }
    void Keep(const std::optional<e2e::Image>& image, const std::string& step) {
        if (image) e2e::SavePng(*image, artefacts / ("editor-" + SizeName(GetParam()) + "-" + step + ".png"));
    }
    bool X(const std::vector<std::string>& args) { return screen.XDoTool(args, scratch / "xdotool.log"); }
    // Ctrl held over a few frames round a key, as a person presses a shortcut.
    bool Chord(const std::string& key) {
        return X({"keydown", "ctrl", "sleep", "0.06", "key", key, "sleep", "0.06", "keyup", "ctrl", "sleep", "0.03"});
    }
    bool Tap(std::pair<int, int> p) { return screen.Tap(p.first, p.second, scratch / "xdotool.log"); }
    std::string GameLog() { return e2e::GameLogText(scratch / "game.log", game); }
    bool StartGame(const std::vector<std::string>& extra, const fs::path& dataDir) {
        std::vector<std::string> argv = {e2e::GameBinary(), "--no-intro", "--data", dataDir.string(), "--prefs",
                                         (scratch / "prefs").string(), "--window", SizeName(GetParam())};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return game.Start(argv,
                          {"DISPLAY=" + screen.display(), "ASAN_OPTIONS=detect_leaks=0", "ALSOFT_DRIVERS=null",
                           "XDG_CONFIG_HOME=" + (scratch / "config").string()},
                          scratch / "game.log");
    }
    // How often the game's log holds `text`.
    int CountInLog(const std::string& text) {
        std::ifstream in(scratch / "game.log");
        const std::string log((std::istreambuf_iterator<char>(in)), {});
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++n;
        return n;
    }
    // Waits up to `seconds` for the log to hold `text` at least `count` times.
    bool WaitForLog(const std::string& text, int count, double seconds) {
        const auto start = e2e::Clock::now();
        while (CountInLog(text) < count) {
            if (e2e::SecondsSince(start) >= seconds || !game.Running()) return CountInLog(text) >= count;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    // Taps a point and waits for the picture to change there (a toggle's box,
    // a window opening or closing): what the tap did, seen on the screen.
    bool TapAndSeeChange(std::pair<int, int> p, std::pair<int, int> look, const std::string& step) {
        const auto before = screen.Capture();
        if (!before || !Tap(p)) return false;
        const auto* was = before->At(look.first, look.second);
        const std::array<unsigned char, 3> old{was[0], was[1], was[2]};
        bool met = false;
        auto shot = WaitForPicture(kStepSeconds, [&](const e2e::Image& i) {
            const auto* now = i.At(look.first, look.second);
            return std::abs(now[0] - old[0]) + std::abs(now[1] - old[1]) + std::abs(now[2] - old[2]) > 60;
        }, &met);
        if (!met) ADD_FAILURE() << step << ": the screen did not change at " << look.first << "," << look.second;
        return met;
    }
    // Taps a text field and waits until it shows the ring of keyboard focus,
    // so the typing that follows goes into it.
    // A tap that lands before the browser's first frame finds no field yet,
    // so it is tried again while the ring stays away, within the one bound.
    bool FocusField(const platform::Rect& field) {
        auto ring = [&](const e2e::Image& i) {
            const auto* p = i.At(int(field.x + field.width / 2), int(field.y + 1));
            return p[2] > 200 && p[2] > p[0] + 90 && p[1] > p[0] + 30;  // the ring's blue
        };
        const auto start = e2e::Clock::now();
        bool met = false;
        while (!met && e2e::SecondsSince(start) < kStepSeconds && game.Running()) {
            if (!Tap({int(field.x + field.width / 2), int(field.y + field.height / 2)})) return false;
            WaitForPicture(std::min(2.0, kStepSeconds - e2e::SecondsSince(start)), ring, &met);
        }
        return met;
    }
    // The browser's window, field and buttons as the twin draws them.
    const FileBrowser* BrowserLayout(Twin& twin, bool save) {
        TovTopUI* bar = twin.host.engine().FindObjectOfType<TovTopUI>();
        if (save) bar->SaveDataToFile();
        else bar->LoadDataFromFile();
        twin.host.StepFrames(2);
        return twin.host.engine().FindObjectOfType<TovFileBrowser>()->m_FileBrowser.get();
    }

    void Note(const std::string& key, double value, const std::string& unit) {
        std::ostringstream line;
        line << std::fixed << std::setprecision(2) << key << " (" << SizeName(GetParam()) << ") = " << value << " " << unit;
        std::cout << "[ measure  ] " << line.str() << std::endl;
        RecordProperty(key, line.str());
    }

    fs::path scratch, artefacts;
    int stageCount = 0;
    e2e::VirtualScreen screen;
    e2e::ChildProcess game;
};

TEST_P(EditorSession, PaintSelectCopyPasteUndoSaveThenPlayTheSavedStage) {
    const ScreenSize size = GetParam();
    Twin twin(size, eExecMode::Editor, scratch / "edit", stageCount);
    ASSERT_NE(twin.grid, nullptr);
    auto bare = [&](const e2e::Image& i, TovPoint2D cell) {
        const auto [x, y] = twin.Pixel(cell, 0.3f);
        return BareFloor(e2e::Patch(i, x, y).data());
    };
    const std::vector<TovPoint2D> painted{{2, 2}, {3, 2}, {2, 3}};
    const std::vector<TovPoint2D> pasted{{6, 6}, {7, 6}, {6, 7}};
    const TovPoint2D undone{8, 1};

    // The twin counts the frames from the press to the unit on the board.
    {
        const auto p = twin.Pixel({9, 9});
        twin.host.MoveMouse(float(p.first), float(size.height - p.second));
        twin.host.Step();
        twin.host.engine().input().PressMouseButton(0);
        int frames = 0;
        while (frames < 10 && !twin.grid->GetUnit({9, 9})) {
            twin.host.Step();
            ++frames;
        }
        twin.host.engine().input().ReleaseMouseButton(0);
        twin.host.Step();
        Note("press to unit on the board, headless twin", frames, "frames");
        TovUnitManager::Instance->RemoveAllUnit();
        twin.host.Step();
    }

    std::string why;
    ASSERT_TRUE(screen.Start(scratch, size.width, size.height, &why)) << why;
    ASSERT_TRUE(StartGame({"--editor"}, scratch / "edit"));
    ASSERT_TRUE(X({"search", "--sync", "--name", "Bloomlight"})) << GameLog();
    bool met = false;
    auto shot = WaitForPicture(20, [&](const e2e::Image& i) { return bare(i, {0, 0}); }, &met);
    ASSERT_TRUE(met) << "the editor's board never showed\n" << GameLog();
    Keep(Settled(), "1-start");

    // Paint three units, one click each; the first is timed from the press.
    for (size_t i = 0; i < painted.size(); ++i) {
        const auto p = twin.Pixel(painted[i]);
        ASSERT_TRUE(X({"mousemove", std::to_string(p.first), std::to_string(p.second)}));
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        const auto pressed = e2e::Clock::now();
        ASSERT_TRUE(X({"mousedown", "1"}));
        WaitForPicture(kStepSeconds, [&](const e2e::Image& im) { return !bare(im, painted[i]); }, &met);
        const double seconds = e2e::SecondsSince(pressed);
        ASSERT_TRUE(met) << "no unit appeared on cell " << painted[i].x << "," << painted[i].y << "\n" << GameLog();
        if (i == 0) {
            Note("press to painted unit on screen", 1000 * seconds, "ms");
            Note("press to painted unit on screen", seconds * 60, "frames at 60 Hz");
        }
        ASSERT_TRUE(X({"mouseup", "1"}));
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    Keep(Settled(), "2-painted");

    // Select mode from the command bar, then a rectangle dragged round the three units.
    ASSERT_TRUE(ClickBarButton(twin.Button("SelectMode"))) << "select mode did not light up\n" << GameLog();
    const auto from = twin.Pixel({1, 1}), to = twin.Pixel({4, 4}, 0.6f);
    ASSERT_TRUE(X({"mousemove", std::to_string(from.first), std::to_string(from.second), "sleep", "0.05", "mousedown", "1"}));
    for (int step = 1; step <= 4; ++step) {
        const int x = from.first + (to.first - from.first) * step / 4, y = from.second + (to.second - from.second) * step / 4;
        ASSERT_TRUE(X({"mousemove", std::to_string(x), std::to_string(y), "sleep", "0.04"}));
    }
    Keep(Settled(), "3-dragging");
    ASSERT_TRUE(X({"mouseup", "1"}));
    Keep(Settled(), "4-selected");

    // Copy, point at (6, 6), paste.
    const auto target = twin.Pixel(pasted[0]);
    ASSERT_TRUE(Chord("c"));
    ASSERT_TRUE(X({"mousemove", std::to_string(target.first), std::to_string(target.second), "sleep", "0.1"}));
    ASSERT_TRUE(Chord("v"));
    shot = WaitForPicture(kStepSeconds, [&](const e2e::Image& i) {
        for (TovPoint2D c : pasted)
            if (bare(i, c)) return false;
        return true;
    }, &met);
    Keep(Settled(), "5-pasted");
    ASSERT_TRUE(met) << "the paste did not show\n" << GameLog();

    // Back in create mode: a click beside the board records the board with
    // the paste; one more unit, then Ctrl+Z takes that unit away again.
    ASSERT_TRUE(ClickBarButton(twin.Button("CreateMode"))) << "create mode did not light up\n" << GameLog();
    ASSERT_TRUE(Tap(twin.Pixel({-2, 5})));
    const auto last = twin.Pixel(undone);
    ASSERT_TRUE(X({"mousemove", std::to_string(last.first), std::to_string(last.second), "sleep", "0.06", "mousedown", "1"}));
    WaitForPicture(kStepSeconds, [&](const e2e::Image& i) { return !bare(i, undone); }, &met);
    ASSERT_TRUE(X({"mouseup", "1"}));
    ASSERT_TRUE(met) << "the last unit was not painted";
    ASSERT_TRUE(Chord("z"));
    shot = WaitForPicture(kStepSeconds, [&](const e2e::Image& i) { return bare(i, undone); }, &met);
    Keep(Settled(), "6-undone");
    ASSERT_TRUE(met) << "undo did not take the last unit away\n" << GameLog();

    // Save through the browser under a new name: the bar's Save button.
    const auto saveButton = twin.Button("Save");
    twin.host.engine().FindObjectOfType<TovTopUI>()->SaveDataToFile();
    twin.host.StepFrames(2);
    const FileBrowser* layout = twin.host.engine().FindObjectOfType<TovFileBrowser>()->m_FileBrowser.get();
    ASSERT_NE(layout, nullptr);
    const platform::Rect window = layout->m_WindowRect, field = layout->m_NameFieldRect, save = layout->m_ConfirmRect;
    EXPECT_GE(window.x, 0);
    EXPECT_LE(window.xMax(), size.width);
    EXPECT_LE(window.yMax(), size.height);
    ASSERT_TRUE(Tap(saveButton));
    const e2e::Image before = *shot;
    WaitForPicture(kStepSeconds, [&](const e2e::Image& i) {
        const auto* title = i.At(int(window.x + window.width / 2), int(window.y + 8));
        const auto* was = before.At(int(window.x + window.width / 2), int(window.y + 8));
        return std::abs(title[0] - was[0]) + std::abs(title[1] - was[1]) + std::abs(title[2] - was[2]) > 30;
    }, &met);
    Keep(Settled(), "7-browser");
    ASSERT_TRUE(met) << "the browser did not open\n" << GameLog();
    auto centre = [](platform::Rect r) {
        return std::pair<int, int>{int(r.x + r.width / 2), int(r.y + r.height / 2)};
    };
    ASSERT_TRUE(Tap(centre(field)));
    ASSERT_TRUE(X({"type", "--delay", "40", "Painted"}));
    Keep(Settled(), "8-named");
    ASSERT_TRUE(Tap(centre(save)));
    const fs::path saved = scratch / "edit" / "StreamingAssets" / "Painted.tvp";
    for (const auto start = e2e::Clock::now(); !fs::exists(saved) && e2e::SecondsSince(start) < kStepSeconds;)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    Keep(Settled(), "9-saved");
    ASSERT_TRUE(fs::exists(saved)) << GameLog();

    // The file holds the painted and the pasted units, and not the undone one.
    auto bytes = platform::ReadFileBytes(saved);
    ASSERT_TRUE(bytes);
    const auto stage = StageRecords::DecodeAs<TovDataHandler_V3>(*bytes);
    ASSERT_TRUE(stage.SavedGridInfo);
    std::vector<TovPoint2D> cells;
    for (const auto& placed : stage.SavedGridInfo->Cells()) {
        cells.push_back({placed.x, placed.y});
        EXPECT_EQ(placed.cell.UnitType, eUnitType::ColorSpread);
        EXPECT_EQ(placed.cell.UnitColor, eUnitColor::Red);
    }
    EXPECT_EQ(cells, (std::vector<TovPoint2D>{{2, 2}, {3, 2}, {2, 3}, {6, 6}, {7, 6}, {6, 7}}));
    game.Stop();

    // Played as stage 1: the game shows those units on the board.
    fs::copy_file(saved, scratch / "play" / "StreamingAssets" / "Stage_1.tvp", fs::copy_options::overwrite_existing);
    Twin play(size, eExecMode::Game, scratch / "play", stageCount);
    ASSERT_NE(play.grid, nullptr);
    std::vector<std::pair<TovPoint2D, std::pair<int, int>>> units;
    for (TovPoint2D c : cells) {
        ASSERT_NE(play.grid->GetUnit(c), nullptr);
        auto tap = TovInput_InGame::FindTapPoint_Debug(play.host.engine(), *play.grid, c);
        ASSERT_TRUE(tap) << c.x << "," << c.y;
        units.push_back({c, {int(std::lround(tap->x)), size.height - int(std::lround(tap->y))}});
    }
    const auto empty = play.Pixel({9, 0}), far = play.Pixel({0, 9});
    ASSERT_TRUE(StartGame({}, scratch / "play"));
    // Waited for in full colour: while the stage fades in, the units show but not yet red.
    auto played = WaitForPicture(20, [&](const e2e::Image& i) {
        for (const auto& [cell, p] : units)
            if (!e2e::Shows(e2e::Patch(i, p.first, p.second).data(), {0.9f, 0.2f, 0.2f, 1}, 30)) return false;
        return BareFloor(e2e::Patch(i, empty.first, empty.second).data()) &&
               BareFloor(e2e::Patch(i, far.first, far.second).data());
    }, &met);
    Keep(played, "10-played");
    ASSERT_TRUE(met) << "stage 1 does not show the painted units\n" << GameLog();
    for (const auto& [cell, p] : units)
        EXPECT_TRUE(e2e::Shows(e2e::Patch(*played, p.first, p.second).data(), {0.9f, 0.2f, 0.2f, 1}, 30))
            << "cell " << cell.x << "," << cell.y << " is not red";
}

// A stage built with the palette, the command bar and the shortcuts alone,
// test-played in game mode (Space) until it clears, brought back to the
// editor with the overlay's mode button, saved, and opened again in a new
// run of the game: the board comes back as it was built.
TEST_P(EditorSession, BuildTestPlayClearSaveThenOpenInANewRun) {
    const ScreenSize size = GetParam();
    Twin twin(size, eExecMode::Editor, scratch / "edit", stageCount);
    ASSERT_NE(twin.grid, nullptr);
    // The stage: a red target, a movable red spread far from it and a
    // movable blue spread beside it; one swap clears it.
    const TovPoint2D target{4, 4}, spread{1, 1}, blue{4, 3}, stray{7, 7};
    auto bare = [&](const e2e::Image& i, TovPoint2D c) {
        const auto [x, y] = twin.Pixel(c, 0.3f);
        return BareFloor(e2e::Patch(i, x, y).data());
    };
    // Where the cells show in a freshly started editor (the twin's view moves with the test play).
    std::map<std::pair<int, int>, std::pair<int, int>> fresh;
    for (TovPoint2D c : {target, spread, blue, stray, TovPoint2D{0, 0}}) fresh[{c.x, c.y}] = twin.Pixel(c, 0.3f);
    auto bareAtStart = [&](const e2e::Image& i, TovPoint2D c) {
        const auto [x, y] = fresh.at({c.x, c.y});
        return BareFloor(e2e::Patch(i, x, y).data());
    };
    const std::map<eUnitColor, std::pair<int, int>> swatch{{eUnitColor::Red, twin.Button("PickRed")},
                                                           {eUnitColor::Blue, twin.Button("PickBlue")}};
    // A toggle is on when its box shows the green tick (its hover look has no green).
    auto tickShown = [&](const e2e::Image& i, const char* name) {
        const platform::Rect r = twin.host.engine().ui().Find(name)->screenRect();
        for (int y = int(r.y); y < int(r.yMax()); ++y)
            for (int x = int(r.x); x < int(r.x + r.height); ++x) {
                const auto* p = i.At(x, y);
                if (p[1] > p[0] + 50 && p[1] > p[2] + 15) return true;
            }
        return false;
    };
    auto switchOn = [&](const char* name, const std::string& step) {
        bool on = false;
        const auto now = screen.Capture();
        if (now && tickShown(*now, name)) return true;
        EXPECT_TRUE(Tap(twin.Button(name)));
        WaitForPicture(kStepSeconds, [&](const e2e::Image& i) { return tickShown(i, name); }, &on);
        EXPECT_TRUE(on) << step << ": no tick in the box\n" << GameLog();
        return on;
    };

    std::string why;
    ASSERT_TRUE(screen.Start(scratch, size.width, size.height, &why)) << why;
    ASSERT_TRUE(StartGame({"--editor", "--dev", "--log"}, scratch / "edit"));
    ASSERT_TRUE(X({"search", "--sync", "--name", "Bloomlight"})) << GameLog();
    bool met = false;
    WaitForPicture(20, [&](const e2e::Image& i) { return bare(i, {0, 0}); }, &met);
    ASSERT_TRUE(met) << "the editor's board never showed\n" << GameLog();

    // Paints one unit of the kind chosen: press, the unit shows, release.
    auto paint = [&](TovPoint2D c, const std::string& what) {
        const auto p = twin.Pixel(c);
        EXPECT_TRUE(X({"mousemove", std::to_string(p.first), std::to_string(p.second), "sleep", "0.06", "mousedown", "1"}));
        bool shown = false;
        WaitForPicture(kStepSeconds, [&](const e2e::Image& i) { return !bare(i, c); }, &shown);
        EXPECT_TRUE(X({"mouseup", "1", "sleep", "0.06"}));
        EXPECT_TRUE(shown) << what << " did not show on cell " << c.x << "," << c.y << "\n" << GameLog();
        return shown;
    };
    // Chooses a kind on the palette; it opens the colour picker, where the
    // colour is picked (the picker closes again).
    auto choose = [&](const char* button, const char* kind, eUnitColor colour) {
        const int before = CountInLog(std::string(" Type : ") + kind + " ");
        const auto at = swatch.at(colour);
        EXPECT_TRUE(TapAndSeeChange(twin.Button(button), at, std::string("the picker opening for ") + kind));
        EXPECT_TRUE(WaitForLog(std::string(" Type : ") + kind + " ", before + 1, kStepSeconds)) << kind << "\n" << GameLog();
        Keep(Settled(), std::string("picker-") + kind + "-" + UnitColorName(colour));
        EXPECT_TRUE(TapAndSeeChange(at, at, std::string("picking ") + UnitColorName(colour) + " for " + kind));
    };

    choose("UnitColorable", "Colorable", eUnitColor::Red);
    ASSERT_TRUE(paint(target, "the target"));
    choose("UnitSpread", "ColorSpread", eUnitColor::Red);
    ASSERT_TRUE(switchOn("MovableCheck", "Move on for the red spread"));
    ASSERT_TRUE(paint(spread, "the red spread"));
    choose("UnitSpread", "ColorSpread", eUnitColor::Blue);
    ASSERT_TRUE(switchOn("MovableCheck", "Move on for the blue spread"));
    ASSERT_TRUE(paint(blue, "the blue spread"));
    // One spread too many, taken back with Ctrl+Z.
    ASSERT_TRUE(paint(stray, "the stray spread"));
    ASSERT_TRUE(Chord("z"));
    WaitForPicture(kStepSeconds, [&](const e2e::Image& i) { return bare(i, stray); }, &met);
    ASSERT_TRUE(met) << "Ctrl+Z did not take the stray spread away\n" << GameLog();
    // The status bar's verdict on the built board.
    ASSERT_TRUE(WaitForLog("Solver : solvable in 1 move", 1, kStepSeconds)) << GameLog();
    Keep(Settled(), "build-1-built");

    // The twin builds the same board, then plays it as the game will.
    twin.Put(target, eUnitType::Colorable, eUnitColor::Red, false);
    twin.Put(spread, eUnitType::ColorSpread, eUnitColor::Red, true);
    twin.Put(blue, eUnitType::ColorSpread, eUnitColor::Blue, true);
    TovProcess::Instance->SetUpGameMode();
    twin.host.StepFrames(3);
    const auto spreadTap = twin.PlayTap(spread), blueTap = twin.PlayTap(blue);
    // Low on the spread's body: its side, plain red (the top carries a pulsing mark).
    const auto spreadSide = twin.Pixel(spread, 0.12f);

    // Test play: Space, then the swap that clears the board.
    ASSERT_TRUE(X({"key", "space"}));
    ASSERT_TRUE(WaitForLog("GameManager - ResetGame", 1, kStepSeconds)) << GameLog();
    WaitForPicture(kStepSeconds, [&](const e2e::Image& i) {
        return e2e::Shows(e2e::Patch(i, spreadSide.first, spreadSide.second, 1).data(), {0.9f, 0.2f, 0.2f, 1}, 40);
    }, &met);
    Keep(Settled(), "build-2-test-play");
    ASSERT_TRUE(met) << "game mode does not show the built board's spread at " << spreadSide.first << ","
                     << spreadSide.second << "\n" << GameLog();
    ASSERT_TRUE(Tap(spreadTap));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(Tap(blueTap));
    ASSERT_TRUE(WaitForLog("GameManager - ClearRoutine : after WaitForSeconds(1)", 1, kStepSeconds))
        << "the test play did not clear\n" << GameLog();
    Keep(Settled(), "build-3-cleared");

    // The twin clears too, so its overlay sits where the game's does.
    twin.TapInPlay(spread);
    twin.TapInPlay(blue);
    TovGameManager* twinGame = TovProcess::Instance->GameManager.get();
    for (int i = 0; i < 300 && twinGame->GameState != eGameState::Clear; ++i) twin.host.Step();
    twin.host.StepFrames(90);
    ASSERT_EQ(twinGame->GameState, eGameState::Clear);
    const platform::Rect show = twin.Overlay()->CurrentLayout().hideShow;
    twin.Overlay()->FullGUI = eTestGUI::Show;
    twin.host.Step();
    const platform::Rect mode =
        twin.Overlay()->CurrentLayout().buttons[static_cast<int>(debugoverlay::eButton::ExecMode)];

    // Back to the editor with the overlay: Show, then its mode button.
    ASSERT_TRUE(TapAndSeeChange(Twin::Centre(show), Twin::Centre(mode), "the overlay's Show button"));
    Keep(Settled(), "build-4-overlay");
    TovProcess::Instance->SetUpEditorMode();
    twin.host.StepFrames(3);
    const auto saveButton = twin.Button("Save");
    const int editorEntries = CountInLog("GameManager - ResetGame");
    ASSERT_TRUE(Tap(Twin::Centre(mode)));
    WaitForPicture(kStepSeconds, [&](const e2e::Image& i) {
        return !bare(i, spread) && !bare(i, blue) && !bare(i, target) && bare(i, stray) && bare(i, {2, 8});
    }, &met);
    Keep(Settled(), "build-5-back-in-editor");
    ASSERT_TRUE(met) << "the editor did not get the built board back\n" << GameLog();
    EXPECT_EQ(CountInLog("GameManager - ResetGame"), editorEntries);

    // Saved through the browser under a new name.
    const FileBrowser* saving = BrowserLayout(twin, true);
    ASSERT_NE(saving, nullptr);
    const platform::Rect saveField = saving->m_NameFieldRect, saveConfirm = saving->m_ConfirmRect;
    twin.host.engine().FindObjectOfType<TovFileBrowser>()->m_FileBrowser->OnCancelClicked();
    twin.host.StepFrames(2);
    const int browsers = CountInLog("TovTopUI::SaveDataToFile");
    ASSERT_TRUE(Tap(saveButton));
    ASSERT_TRUE(WaitForLog("TovTopUI::SaveDataToFile", browsers + 1, kStepSeconds)) << GameLog();
    ASSERT_TRUE(FocusField(saveField)) << "the name field never took the keys\n" << GameLog();
    ASSERT_TRUE(X({"type", "--delay", "40", "Built"}));
    Keep(Settled(), "build-6-naming");
    ASSERT_TRUE(Tap(Twin::Centre(saveConfirm)));
    const fs::path saved = scratch / "edit" / "StreamingAssets" / "Built.tvp";
    for (const auto start = e2e::Clock::now(); !fs::exists(saved) && e2e::SecondsSince(start) < kStepSeconds;)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(fs::exists(saved)) << GameLog();
    game.Stop();

    // The file holds the board as built, flags and colours included.
    struct Expected {
        TovPoint2D cell;
        eUnitType type;
        eUnitColor color;
        bool movable;
    };
    // In the file's order: y, then x.
    const std::vector<Expected> expected{{spread, eUnitType::ColorSpread, eUnitColor::Red, true},
                                         {blue, eUnitType::ColorSpread, eUnitColor::Blue, true},
                                         {target, eUnitType::Colorable, eUnitColor::Red, false}};
    {
        auto bytes = platform::ReadFileBytes(saved);
        ASSERT_TRUE(bytes);
        const auto stage = StageRecords::DecodeAs<TovDataHandler_V3>(*bytes);
        ASSERT_TRUE(stage.SavedGridInfo);
        std::vector<Expected> got;
        for (const auto& placed : stage.SavedGridInfo->Cells())
            got.push_back({{placed.x, placed.y}, placed.cell.UnitType, placed.cell.UnitColor, placed.cell.IsMovable});
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].cell, expected[i].cell) << i;
            EXPECT_EQ(got[i].type, expected[i].type) << i;
            EXPECT_EQ(got[i].color, expected[i].color) << i;
            EXPECT_EQ(got[i].movable, expected[i].movable) << i;
        }
    }

    // A new run of the game opens it through the browser.
    TovUnitManager::Instance->RemoveAllUnit();
    twin.host.Step();
    const FileBrowser* opening = BrowserLayout(twin, false);
    ASSERT_NE(opening, nullptr);
    const platform::Rect openField = opening->m_NameFieldRect, openConfirm = opening->m_ConfirmRect;
    twin.host.engine().FindObjectOfType<TovFileBrowser>()->m_FileBrowser->OnCancelClicked();
    twin.host.StepFrames(2);
    ASSERT_TRUE(StartGame({"--editor", "--dev", "--log"}, scratch / "edit"));
    ASSERT_TRUE(X({"search", "--sync", "--name", "Bloomlight"})) << GameLog();
    WaitForPicture(20, [&](const e2e::Image& i) { return bareAtStart(i, {0, 0}) && bareAtStart(i, spread); }, &met);
    ASSERT_TRUE(met) << "the new run's editor never showed an empty board\n" << GameLog();
    const int loads = CountInLog("TovTopUI::LoadDataFromFile");
    ASSERT_TRUE(Tap(twin.Button("Open")));
    ASSERT_TRUE(WaitForLog("TovTopUI::LoadDataFromFile", loads + 1, kStepSeconds)) << GameLog();
    ASSERT_TRUE(FocusField(openField)) << "the name field never took the keys\n" << GameLog();
    ASSERT_TRUE(X({"type", "--delay", "40", "Built.tvp"}));
    Keep(Settled(), "build-7-opening");
    // The log file goes on from the first run: what this run adds is counted.
    const std::string loadedPath = "Path : " + saved.string(), verdict = "Solver : solvable in 1 move";
    const int paths = CountInLog(loadedPath), verdicts = CountInLog(verdict);
    ASSERT_TRUE(Tap(Twin::Centre(openConfirm)));
    ASSERT_TRUE(WaitForLog(loadedPath, paths + 1, kStepSeconds)) << GameLog();
    // The load puts the stage's in-game view on: the twin loads the file too.
    {
        TovTopUI* bar = twin.host.engine().FindObjectOfType<TovTopUI>();
        TovUnitManager::Instance->RemoveAllUnit();
        bar->DataHandlerV3.LoadFromFile(saved.string(), *twin.grid->PickingPlane, *bar->m_Camera);
        twin.grid->ResetGridSystem();
        twin.host.StepFrames(2);
    }
    WaitForPicture(kStepSeconds, [&](const e2e::Image& i) {
        for (const Expected& e : expected)
            if (bare(i, e.cell)) return false;
        return bare(i, stray) && bare(i, {0, 0});
    }, &met);
    Keep(Settled(), "build-8-opened");
    ASSERT_TRUE(met) << "the opened board does not show the built units\n" << GameLog();
    EXPECT_TRUE(WaitForLog(verdict, verdicts + 1, kStepSeconds)) << "the opened board's verdict\n" << GameLog();
}

// The editor with each of its panels and windows open, as an author sees it:
// a variation row, the colour picker, the camera list and the file browser
// beside the command bar and the status bar. Each step waits until its window
// shows; the pictures are kept to be looked at.
TEST_P(EditorSession, EachPanelOpen) {
    const ScreenSize size = GetParam();
    Twin twin(size, eExecMode::Editor, scratch / "edit", stageCount);
    ASSERT_NE(twin.grid, nullptr);
    auto rect = [&](const char* name) {
        platform::Ref<platform::UiWidget> w = twin.host.engine().ui().Find(name);
        EXPECT_TRUE(w) << name;
        return w ? w->screenRect() : platform::Rect{};
    };
    auto inside = [](const platform::Rect& r) {  // a point inside, off the centre's caption
        return std::pair<int, int>{int(r.x + r.width * 0.85f), int(r.y + r.height * 0.5f)};
    };
    const platform::Rect row = rect("UnitColorRayVariations");
    // The picker's close button is made when the picker first shows.
    TovUIUnitSelect* twinPalette = twin.host.engine().FindObjectOfType<TovUIUnitSelect>();
    ASSERT_NE(twinPalette, nullptr);
    TovUIColorPick* twinPicker = twinPalette->m_ColorPickWindow.get();
    ASSERT_NE(twinPicker, nullptr);
    twinPicker->OpenSelf([](eUnitColor) {});
    twin.host.StepFrames(2);
    const auto closePicker = twin.Button("PickClose");
    twinPicker->CloseSelf();
    twin.host.StepFrames(2);
    const platform::Rect list = rect("CameraSelectList");

    std::string why;
    ASSERT_TRUE(screen.Start(scratch, size.width, size.height, &why)) << why;
    ASSERT_TRUE(StartGame({"--editor"}, scratch / "edit"));
    ASSERT_TRUE(X({"search", "--sync", "--name", "Bloomlight"})) << GameLog();
    bool met = false;
    WaitForPicture(20, [&](const e2e::Image& i) {
        const auto [x, y] = twin.Pixel({0, 0}, 0.3f);
        return BareFloor(e2e::Patch(i, x, y).data());
    }, &met);
    ASSERT_TRUE(met) << "the editor's board never showed\n" << GameLog();
    Keep(Settled(), "panels-1-start");

    // A right-click on the ray's button opens its row of facings.
    const auto ray = twin.Button("UnitColorRay");
    const auto before = screen.Capture();
    ASSERT_TRUE(before);
    // The pointer rests on the button first: a right button pressed as the
    // pointer arrives would also turn the view by the whole way it came.
    ASSERT_TRUE(X({"mousemove", std::to_string(ray.first), std::to_string(ray.second), "sleep", "0.5", "click", "3"}));
    const auto rowPoint = inside(row);
    auto changed = [&](const e2e::Image& a, const e2e::Image& b, std::pair<int, int> p) {
        const auto* x = a.At(p.first, p.second);
        const auto* y = b.At(p.first, p.second);
        return std::abs(x[0] - y[0]) + std::abs(x[1] - y[1]) + std::abs(x[2] - y[2]) > 40;
    };
    WaitForPicture(kStepSeconds, [&](const e2e::Image& i) { return changed(i, *before, rowPoint); }, &met);
    Keep(Settled(), "panels-2-variations");
    ASSERT_TRUE(met) << "the variation row did not open\n" << GameLog();

    // A left-click on the ray takes it and opens the picker; its close button shuts both.
    const auto red = twin.Button("PickRed");  // a bright swatch, unlike the dark card round it
    ASSERT_TRUE(TapAndSeeChange(ray, red, "the colour picker opening"));
    Keep(Settled(), "panels-3-picker");
    ASSERT_TRUE(TapAndSeeChange(closePicker, red, "the colour picker closing"));

    // The camera list of the environment panel, opened and shut again.
    const auto listCentre = Twin::Centre(list);
    const std::pair<int, int> below{listCentre.first, int(list.yMax() + list.height * 1.5f)};
    ASSERT_TRUE(TapAndSeeChange(listCentre, below, "the camera list opening"));
    Keep(Settled(), "panels-4-camera-list");
    ASSERT_TRUE(X({"key", "Escape"}));
    ASSERT_TRUE(TapAndSeeChange(listCentre, below, "the camera list closing"));

    // The file browser, opened from the bar and cancelled.
    const FileBrowser* browser = BrowserLayout(twin, false);
    ASSERT_NE(browser, nullptr);
    const platform::Rect window = browser->m_WindowRect, cancel = browser->m_CancelRect;
    twin.host.engine().FindObjectOfType<TovFileBrowser>()->m_FileBrowser->OnCancelClicked();
    twin.host.StepFrames(2);
    const std::pair<int, int> title{int(window.x + window.width / 2), int(window.y + 8)};
    ASSERT_TRUE(TapAndSeeChange(twin.Button("Open"), title, "the file browser opening"));
    Keep(Settled(), "panels-5-browser");
    ASSERT_TRUE(TapAndSeeChange(Twin::Centre(cancel), title, "the file browser closing"));
    Keep(Settled(), "panels-6-closed");
}

INSTANTIATE_TEST_SUITE_P(Screens, EditorSession, ::testing::Values(ScreenSize{1280, 720}, ScreenSize{800, 600}),
                         [](const auto& info) { return SizeName(info.param); });

}  // namespace
#endif
