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
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameSettings.h"
#include "app/TovGameManager.h"
#include "app/TovProcess.h"
#include "content/Content.h"
#include "editor/TovFileBrowser.h"
#include "editor/TovTopUI.h"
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

    platform::HeadlessHost host;
    ScreenSize size;
    TovGrid* grid = nullptr;
};

class EditorSession : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override {
        REQUIRE_TOOL(e2e::HaveXvfbAndXDoTool(), "Xvfb or xdotool is not installed");
        scratch = fs::path(BLOOMLIGHT_BINARY_DIR) / "test-output" / "EditorSession" / SizeName(GetParam());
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

INSTANTIATE_TEST_SUITE_P(Screens, EditorSession, ::testing::Values(ScreenSize{1280, 720}, ScreenSize{800, 600}),
                         [](const auto& info) { return SizeName(info.param); });

}  // namespace
#endif
