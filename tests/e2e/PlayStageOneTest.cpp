// Stage 1 played in the real window, as a player would: the game runs in a
// private Xvfb screen, xdotool taps the blocks of the recorded solution, and
// the screen is read straight from Xvfb's framebuffer file. The same stage is
// played headless beside it; that run says where to tap and what the picture
// must show after each step: the board recoloured, the targets in bloom, the
// invitation to the next stage, and after a touch on it stage 2's board.
// It also notes how long the game takes to answer and what it costs in CPU.
#ifdef BLOOMLIGHT_GAME_BINARY
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSettings.h"
#include "app/TovGameManager.h"
#include "app/TovProcess.h"
#include "content/Content.h"
#include "content/UnitAnimations.h"
#include "grid/TovBlendingSystem.h"
#include "grid/TovGrid.h"
#include "input/TovInput_InGame.h"
#include "input/TovUserInput.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "platform/UiLabel.h"
#include "platform/UiRoot.h"
#include "platform/headless/HeadlessHost.h"
#include "rules/TovMove.h"
#include "tests/RequiredTools.h"
#include "tests/e2e/PixelColours.h"
#include "tests/e2e/MainSceneTwin.h"
#include "tests/e2e/PlayStageOneDisplay.h"
#include "ui/TovUIInGame.h"
#include "ui/TovUIScreenButton.h"
#include "units/TovUnitColorable.h"
#include "units/TovUnitMaterialManager_Texture.h"

namespace {

namespace fs = std::filesystem;
using platform::Vector3;

constexpr int kWidth = 1280, kHeight = 720;

// ---------------------------------------------------------------- colours

using e2e::Hsv;
using e2e::Patch;
using e2e::PixelHsv;
using e2e::Shows;

// The pale, unpainted board.
bool ShowsBareFloor(const unsigned char* p) {
    const Hsv got = PixelHsv(p);
    return got.saturation < 0.2f && got.value > 0.55f;
}

// Pixels of a rectangle (y from the top) in the white of on-screen text.
int WhitePixels(const e2e::Image& image, const platform::Rect& r) {
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(image.height, int(r.yMax())); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(image.width, int(r.xMax())); ++x) {
            const unsigned char* p = image.At(x, y);
            n += p[0] >= 245 && p[1] >= 245 && p[2] >= 245;  // the board's cream has less blue
        }
    return n;
}

std::string ColourText(const std::array<unsigned char, 3>& p) {
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

// ---------------------------------------------------------------- the solution

struct Move {
    bool swap = false;
    std::vector<TovPoint2D> cells;  // two for a swap, one for a turn
};

// The recorded solution, in the game's move grammar (';'- or line-separated).
std::vector<Move> ReadMoves(const fs::path& file) {
    std::vector<Move> moves;
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const auto parsed = rules::ParseMoves(text.str(), error);
    if (!parsed) {
        ADD_FAILURE() << file << ": " << error;
        return moves;
    }
    for (const TovWrittenMove& written : *parsed) {
        Move move;
        move.swap = written.move.IsSwap();
        move.cells.push_back(written.move.A);
        if (move.swap) move.cells.push_back(written.move.B);
        moves.push_back(move);
    }
    return moves;
}

// ---------------------------------------------------------------- the headless twin

// What the window must show at one moment: the colour of every free cell that
// the camera sees, and where to sample it.
struct BoardPicture {
    struct Cell {
        TovPoint2D cell;
        int x, y;  // pixel, from the top-left
        eUnitColor color;
    };
    std::vector<Cell> cells;
    std::vector<Cell> blocks;  // a point on each unit's visible face, its colour
};

struct Flower {
    TovPoint2D cell;
    eUnitColor color;
    platform::Color petal;
    platform::Rect stem;  // pixels from the top-left: from the block's top to over the head
    platform::Rect head;  // round the head
    bool bloomed;
};

// The main scene in game mode on the shipped stages, on the headless back-end
// with the window's screen size.
class StageTwin {
public:
    StageTwin() : host(kWidth, kHeight) {
        stageCount = e2e::OpenMainSceneOnBuiltStages(host);
        EXPECT_GT(stageCount, 0);
        gm = e2e::TwinGameManager();
    }

    std::pair<int, int> Pixel(Vector3 world) {
        const Vector3 s = platform::Camera::Main(host.engine())->WorldToScreenPoint(world);
        return {static_cast<int>(std::lround(s.x)), kHeight - static_cast<int>(std::lround(s.y))};
    }

    // The window pixel (from the top-left) to tap for `cell`, checked to reach it.
    std::optional<std::pair<int, int>> TapPixel(TovPoint2D cell) {
        auto p = TovInput_InGame::FindTapPoint_Debug(host.engine(), *gm->Grid, cell);
        if (!p) return std::nullopt;
        const int x = static_cast<int>(std::lround(p->x)), y = kHeight - static_cast<int>(std::lround(p->y));
        // The window turns pixel rows the other way up: y from the bottom = height - row.
        if (TovInput_InGame::UnitAtScreenPoint_Debug(host.engine(), {float(x), float(kHeight - y)}).get() !=
            gm->Grid->GetUnit(cell))
            return std::nullopt;
        return std::make_pair(x, y);
    }

    void Tap(int x, int y) { host.Click(float(x), float(kHeight - y)); }
    std::vector<eUnitColor> LayerColours() const {
        std::vector<eUnitColor> colours;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) colours.push_back(gm->Grid->BlendingSystem->GetColor({x, y}));
        return colours;
    }

    // A HUD card shown over the board (the invitation's) hides the floor under it.
    bool UnderShownCard(int px, int py) {
        TovUIInGame* ui = TovUIInGame::Instance;
        if (!ui) return false;
        host.engine().ui().SetScreenSize(kWidth, kHeight);
        for (const auto& element : ui->KeepBoardClearOf) {
            platform::UiWidget* widget = element ? element->widget() : nullptr;
            if (widget && widget->activeInHierarchy() &&
                host.engine().ui().ScreenRectOf(*widget).Contains({static_cast<float>(px), static_cast<float>(py)}))
                return true;
        }
        return false;
    }

    BoardPicture Picture() {
        BoardPicture picture;
        TovGrid& grid = *gm->Grid;
        const TovBlendingSystem& layer = *grid.BlendingSystem;
        auto occupied = [&](int x, int y) { return grid.GetUnit({x, y}) != nullptr; };
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                if (occupied(x, y)) {
                    if (auto tap = TapPixel({x, y}))
                        picture.blocks.push_back({{x, y}, tap->first, tap->second, grid.GetUnit({x, y})->UnitInfo.UnitColor});
                    continue;
                }
                // A block in front (towards the camera) may hide the middle of a cell, and
                // so may a flower two cells in front.
                if (!layer.CanPaintColor({x, y}) || (x > 0 && y > 0 && occupied(x - 1, y - 1)) ||
                    (x > 1 && y > 1 && occupied(x - 2, y - 2)))
                    continue;
                auto [px, py] = Pixel({x + 0.5f, 0, y + 0.5f});
                if (px < 3 || py < 3 || px >= kWidth - 3 || py >= kHeight - 3) continue;  // a close view cuts corners off
                if (UnderShownCard(px, py)) continue;
                picture.cells.push_back({{x, y}, px, py, layer.GetColor({x, y})});
            }
        return picture;
    }

    // Where each target's flower stands (from the block's top to over the
    // flower's head) and whether it is out.
    std::vector<Flower> Flowers() {
        std::vector<Flower> flowers;
        for (TovUnitColorable* target : host.engine().FindObjectsOfType<TovUnitColorable>()) {
            if (!target->AniForFlower || !target->ObjectForColorToBePainted) continue;
            auto* bloom = target->AniForFlower->GetComponent<content::FlowerBloom>();
            if (!bloom || !bloom->head || !bloom->bloom) continue;
            std::vector<platform::MeshRenderer*> renderers;
            bloom->head->GetComponentsInChildren<platform::MeshRenderer>(renderers);
            if (renderers.empty()) continue;
            const platform::Matrix4x4 body = target->ObjectForColorToBePainted->transform().LocalToWorld();
            const Vector3 top = body.MultiplyPoint({0, 0.5f, 0});
            auto [bx, by] = Pixel(top);
            auto [hx, hy] = Pixel(bloom->head->transform().position());
            Flower flower;
            flower.cell = target->PosInGrid;
            flower.color = target->UnitInfo.UnitColor;
            flower.petal = renderers.front()->sharedMaterial->mainColor;
            flower.stem = {float(std::min(bx, hx) - 20), float(std::min(by, hy) - 22), float(std::abs(bx - hx) + 40),
                           float(std::abs(by - hy) + 26)};
            flower.head = {float(hx - 14), float(hy - 16), 28, 22};
            flower.bloomed = target->AniForFlower->GetBool("On");
            flowers.push_back(flower);
        }
        return flowers;
    }

    platform::HeadlessHost host;
    TovGameManager* gm = nullptr;
    int stageCount = 0;
};

// Cells (and blocks) that do not show what the twin says; empty when the picture is right.
std::string BoardMisses(const e2e::Image& image, const BoardPicture& picture, bool withBlocks = true) {
    std::ostringstream misses;
    for (const auto& cell : picture.cells) {
        const auto p = Patch(image, cell.x, cell.y);
        bool ok = true;
        if (cell.color == eUnitColor::None)
            ok = ShowsBareFloor(p.data());
        else if (cell.color != eUnitColor::White)  // a White tile is hidden
            ok = Shows(p.data(), TovUnitMaterialManager_Texture::ConvertEnumToColor(cell.color));
        if (!ok)
            misses << " " << UnitColorName(cell.color) << "(" << cell.cell.x << "," << cell.cell.y << ") got "
                   << ColourText(p);
    }
    // A coloured block stands where the twin has one: its colour round the
    // tap point (which may fall on the white mark on its top).
    for (const auto& block : picture.blocks) {
        if (!withBlocks) break;
        if (block.color == eUnitColor::None || block.color == eUnitColor::White) continue;
        const platform::Color want = TovUnitMaterialManager_Texture::ConvertEnumToColor(block.color);
        int n = 0;
        for (int y = block.y - 10; y <= block.y + 10; ++y)
            for (int x = block.x - 10; x <= block.x + 10; ++x)
                n += x >= 0 && y >= 0 && x < image.width && y < image.height && Shows(image.At(x, y), want);
        if (n < 40) misses << " " << UnitColorName(block.color) << " block(" << block.cell.x << "," << block.cell.y << ")";
    }
    return misses.str();
}

// Flower pixels in a box: its petal colour, and the green of stem and leaves.
struct FlowerPixels {
    int petal = 0, green = 0;
};
FlowerPixels CountFlowerPixels(const e2e::Image& image, const Flower& flower) {
    FlowerPixels n;
    const platform::Color green = TovUnitMaterialManager_Texture::ConvertEnumToColor(eUnitColor::Green);
    auto count = [&](const platform::Rect& r, const platform::Color& want) {
        int found = 0;
        for (int y = std::max(0, int(r.y)); y < std::min(image.height, int(r.yMax())); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(image.width, int(r.xMax())); ++x)
                found += Shows(image.At(x, y), want);
        return found;
    };
    n.green = count(flower.stem, green);
    n.petal = count(flower.head, flower.petal);
    return n;
}

// Mean brightness (HSV value) of the cells the picture has bare.
float BareFloorBrightness(const e2e::Image& image, const BoardPicture& picture) {
    float sum = 0;
    int n = 0;
    for (const auto& cell : picture.cells)
        if (cell.color == eUnitColor::None) {
            sum += PixelHsv(Patch(image, cell.x, cell.y).data()).value;
            ++n;
        }
    return n ? sum / n : 0;
}

// Pixels of a rectangle that differ clearly between two pictures.
int ChangedPixels(const e2e::Image& a, const e2e::Image& b, const platform::Rect& r) {
    if (a.width != b.width || a.height != b.height) return 0;
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(a.height, int(r.yMax())); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(a.width, int(r.xMax())); ++x) {
            const unsigned char *p = a.At(x, y), *q = b.At(x, y);
            n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
        }
    return n;
}

// ---------------------------------------------------------------- the run

class PlayStageOne : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOL(e2e::HaveXvfbAndXDoTool(), "Xvfb or xdotool is not installed");
        // A folder per test: ctest may run them side by side.
        scratch = fs::path(BLOOMLIGHT_BINARY_DIR) / "test-output" / "PlayStageOne" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        artefacts = e2e::ArtefactFolder();
    }

    template <typename Pred>
    std::optional<e2e::Image> WaitForPicture(double seconds, Pred good, bool* met = nullptr) {
        return e2e::WaitForPicture(screen, game, seconds, good, met);
    }
    std::string GameLog() { return e2e::GameLogText(scratch / "game.log", game); }

    void Note(const std::string& key, double value, const std::string& unit) {
        std::ostringstream line;
        line << std::fixed << std::setprecision(2) << key << " = " << value << " " << unit;
        measurements << line.str() << "\n";
        std::cout << "[ measure  ] " << line.str() << std::endl;
        RecordProperty(key, line.str());
    }

    fs::path scratch, artefacts;
    std::ostringstream measurements;
    // The screen outlives the game that draws on it.
    e2e::VirtualScreen screen;
    e2e::ChildProcess game;
};

TEST_F(PlayStageOne, TheSolutionRecoloursTheBoardBloomsTheTargetsAndLeadsToStageTwo) {
    for (const char* name :
         {"play-1-before.png", "play-2-after-swap.png", "play-3-cleared.png", "play-4-stage-2.png", "play-5-restarted.png"})
        fs::remove(artefacts / name);
    const std::vector<Move> moves = ReadMoves(fs::path(BLOOMLIGHT_SOURCE_DIR) / "data/stages/src/Stage_1.moves");
    ASSERT_FALSE(moves.empty());

    // The twin plays first and says what to tap and what each picture holds.
    StageTwin twin;
    ASSERT_NE(twin.gm, nullptr);
    ASSERT_GE(twin.stageCount, 2) << "the shipped stages are not built";
    ASSERT_EQ(twin.gm->StageIndexNow, 1);
    ASSERT_EQ(twin.gm->GameState, eGameState::Playing);
    const BoardPicture before = twin.Picture();
    for (const Flower& f : twin.Flowers()) ASSERT_FALSE(f.bloomed) << "target " << f.cell.x << "," << f.cell.y;
    std::vector<std::vector<std::pair<int, int>>> taps;  // per move
    std::vector<BoardPicture> afterMove;
    int layerFrames = -1, slideFrames = 0;  // of the first move, counted from the frame that handles the tap
    for (const Move& move : moves) {
        std::vector<std::pair<int, int>> points;
        std::vector<std::vector<eUnitColor>> layers;  // per frame of the move
        for (TovPoint2D cell : move.cells) {
            auto tap = twin.TapPixel(cell);
            ASSERT_TRUE(tap) << "no screen point reaches cell " << cell.x << "," << cell.y;
            points.push_back(*tap);
            twin.Tap(tap->first, tap->second);
        }
        layers.push_back(twin.LayerColours());
        for (int i = 0; i < 120 && twin.gm->UserInput->NowInputMode == eInputMode::eBlocked &&
                        twin.gm->GameState == eGameState::Playing;
             ++i) {
            twin.host.Step();
            layers.push_back(twin.LayerColours());
        }
        twin.host.Step();
        taps.push_back(points);
        afterMove.push_back(twin.Picture());
        if (afterMove.size() == 1) {
            slideFrames = static_cast<int>(layers.size()) - 1;
            for (size_t f = 0; f < layers.size() && layerFrames < 0; ++f)
                if (layers[f] == twin.LayerColours()) layerFrames = static_cast<int>(f);
        }
    }
    twin.host.StepFrames(2);
    ASSERT_EQ(twin.gm->GameState, eGameState::Clear) << "the recorded solution does not clear stage 1";
    twin.host.RunFor(1.6);  // the flowers open, the invitation comes
    const std::vector<Flower> flowersAfter = twin.Flowers();
    ASSERT_FALSE(flowersAfter.empty());
    for (const Flower& f : flowersAfter) EXPECT_TRUE(f.bloomed) << "target " << f.cell.x << "," << f.cell.y;
    const BoardPicture cleared = twin.Picture();
    auto* touch = TovUIInGame::Instance && TovUIInGame::Instance->TouchToNextStage
                      ? TovUIInGame::Instance->TouchToNextStage->GetComponent<TovUIScreenButton>()
                      : nullptr;
    ASSERT_TRUE(touch && touch->CaptionLabel && TovUIInGame::Instance->TouchToNextStage->activeSelf());
    const platform::Rect caption = touch->CaptionLabel->screenRect();
    ASSERT_GT(caption.width, 0);
    const int touchX = static_cast<int>(caption.x + caption.width / 2), touchY = static_cast<int>(caption.y + caption.height / 2);
    twin.Tap(touchX, touchY);
    twin.host.RunFor(2.5);
    ASSERT_EQ(twin.gm->StageIndexNow, 2);
    const auto loadStart = e2e::Clock::now();
    twin.gm->GoToStage(nullptr, 2);  // once more, timed: the load alone, without the fades
    const double loadSeconds = e2e::SecondsSince(loadStart);
    twin.host.RunFor(2.0);
    const BoardPicture stage2 = twin.Picture();
    ASSERT_FALSE(stage2.blocks.empty());

    // The real game in its own screen, with fresh progress: it starts on stage 1.
    std::string why;
    ASSERT_TRUE(screen.Start(scratch, kWidth, kHeight, &why)) << why;
    const auto launched = e2e::Clock::now();
    ASSERT_TRUE(game.Start({e2e::GameBinary(), "--no-intro", "--log", "--data", (fs::path(BLOOMLIGHT_BINARY_DIR) / "data").string(), "--prefs",
                            (scratch / "prefs").string(), "--window", std::to_string(kWidth) + "x" + std::to_string(kHeight)},
                           {"DISPLAY=" + screen.display(), "ASAN_OPTIONS=detect_leaks=0", "ALSOFT_DRIVERS=null",
                            "XDG_CONFIG_HOME=" + (scratch / "config").string()},
                           scratch / "game.log"));
    const fs::path xlog = scratch / "xdotool.log";
    ASSERT_TRUE(screen.XDoTool({"search", "--sync", "--name", "Bloomlight"}, xlog)) << GameLog();

    bool met = false;
    auto shot = WaitForPicture(15, [&](const e2e::Image& i) { return BoardMisses(i, before).empty(); }, &met);
    ASSERT_TRUE(shot) << "nothing to read from the screen";
    ASSERT_EQ(shot->width, kWidth);
    e2e::SavePng(*shot, artefacts / "play-1-before.png");
    ASSERT_TRUE(met) << "stage 1 is not shown as loaded:" << BoardMisses(*shot, before) << "\n" << GameLog();
    Note("launch to stage 1 on screen", 1000 * e2e::SecondsSince(launched), "ms");
    // Nothing green yet where the flowers will stand.
    for (const Flower& f : flowersAfter) {
        const FlowerPixels n = CountFlowerPixels(*shot, f);
        EXPECT_LT(n.green, 5) << "a flower above the waiting target " << f.cell.x << "," << f.cell.y;
    }

    // Idle: the stage waits for the player.
    const double idleCpu0 = game.CpuSeconds().value_or(0);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double idleCpu = game.CpuSeconds().value_or(0) - idleCpu0;
    Note("CPU while idle", 100 * idleCpu, "% of a core");

    e2e::Image lastMove;  // the moment the last move has landed
    // Before the last move no flower can be out; once it has landed a slow
    // build may already be opening them, so this is what a flower is told from.
    e2e::Image beforeLastMove;
    for (size_t m = 0; m < moves.size(); ++m) {
        SCOPED_TRACE("move " + std::to_string(m + 1));
        if (m + 1 == moves.size()) {
            auto now = screen.Capture();
            ASSERT_TRUE(now) << "nothing to read from the screen";
            beforeLastMove = std::move(*now);
        }
        for (size_t t = 0; t + 1 < taps[m].size(); ++t) {
            ASSERT_TRUE(screen.Tap(taps[m][t].first, taps[m][t].second, xlog));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const double cpu0 = game.CpuSeconds().value_or(0);
        ASSERT_TRUE(screen.Tap(taps[m].back().first, taps[m].back().second, xlog));
        const auto tapped = e2e::Clock::now();  // the release has been sent
        // First the cells take their new colours, then the blocks arrive.
        WaitForPicture(3, [&](const e2e::Image& i) { return BoardMisses(i, afterMove[m], false).empty(); });
        const double answer = e2e::SecondsSince(tapped);
        auto after = WaitForPicture(3, [&](const e2e::Image& i) { return BoardMisses(i, afterMove[m]).empty(); }, &met);
        ASSERT_TRUE(after);
        const double arrived = e2e::SecondsSince(tapped);
        if (m + 1 == moves.size()) lastMove = *after;
        if (m == 0) e2e::SavePng(*after, artefacts / "play-2-after-swap.png");
        ASSERT_TRUE(met) << "the board is not recoloured:" << BoardMisses(*after, afterMove[m]);
        // The board changed where the move says it does.
        int changed = 0;
        const BoardPicture& was = m == 0 ? before : afterMove[m - 1];
        for (const auto& cell : afterMove[m].cells)
            for (const auto& old : was.cells)
                changed += old.cell.x == cell.cell.x && old.cell.y == cell.cell.y && old.color != cell.color;
        if (moves[m].swap) {
            EXPECT_GT(changed, 0) << "the swap recoloured no visible cell";
        }
        if (m == 0) {
            Note("tap to recoloured cells on screen", 1000 * answer, "ms");
            Note("tap to blocks arrived on screen", 1000 * arrived, "ms");
            Note("tap to recoloured layer, headless twin", layerFrames, "frames");
            Note("swap slide, headless twin", slideFrames, "frames");
        }
        // Let the slide end before the next tap; meanwhile, what a move costs.
        const double slide = 0.45;
        if (arrived < slide) std::this_thread::sleep_for(std::chrono::duration<double>(slide - arrived));
        if (m == 0) {
            const double cpu = game.CpuSeconds().value_or(0) - cpu0;
            Note("CPU during a swap", 100 * cpu / e2e::SecondsSince(tapped), "% of a core");
        }
    }

    // Cleared: every target in bloom, the board as the twin has it, and the
    // invitation below the board.
    // (The first stage's explanation stood there until the first tap.)
    const int captionBefore = WhitePixels(lastMove, caption);
    EXPECT_LT(captionBefore, 100) << "text where the invitation will be";
    // A flower: its stem's green, its petals' colour round the head, and the
    // head's box no longer as it was before the last move (the floor behind a
    // flower may share its colour).
    auto flowerShows = [&](const e2e::Image& image, const Flower& f, std::string* why) {
        const FlowerPixels n = CountFlowerPixels(image, f);
        const int changed = ChangedPixels(beforeLastMove, image, f.head);
        if (why)
            *why = "green " + std::to_string(n.green) + ", petal " + std::to_string(n.petal) + ", changed " +
                   std::to_string(changed);
        return n.green >= 15 && n.petal >= 30 && changed >= 60;
    };
    auto bloomed = [&](const e2e::Image& image) {
        for (const Flower& f : flowersAfter)
            if (!flowerShows(image, f, nullptr)) return false;
        return WhitePixels(image, caption) > 1000;
    };
    auto done = WaitForPicture(5, bloomed, &met);
    ASSERT_TRUE(done);
    e2e::SavePng(*done, artefacts / "play-3-cleared.png");
    for (const Flower& f : flowersAfter) {
        std::string why;
        EXPECT_TRUE(flowerShows(*done, f, &why)) << "no flower above target " << f.cell.x << "," << f.cell.y << ": " << why;
    }
    EXPECT_GT(WhitePixels(*done, caption), 1000) << "no invitation to the next stage";
    EXPECT_EQ(BoardMisses(*done, cleared), "");

    // A touch on the invitation: the curtain falls, stage 2 comes.
    ASSERT_TRUE(screen.Tap(touchX, touchY, xlog));
    const auto touched = e2e::Clock::now();
    auto next = WaitForPicture(8, [&](const e2e::Image& i) { return BoardMisses(i, stage2).empty(); }, &met);
    ASSERT_TRUE(next);
    const double drawn = e2e::SecondsSince(touched);
    // The board shows through the lifting curtain first; the picture kept is
    // the one with the curtain gone: the bare floor as bright as on stage 1.
    const float floor = BareFloorBrightness(lastMove, afterMove.back());
    auto lifted = WaitForPicture(
        4, [&](const e2e::Image& i) { return BareFloorBrightness(i, stage2) >= floor - 0.03f && BoardMisses(i, stage2).empty(); },
        &met);
    ASSERT_TRUE(lifted);
    e2e::SavePng(*lifted, artefacts / "play-4-stage-2.png");
    ASSERT_TRUE(met) << "stage 2 is not shown:" << BoardMisses(*lifted, stage2) << " floor "
                     << BareFloorBrightness(*lifted, stage2) << " against " << floor << "\n"
                     << GameLog();
    Note("touch to stage 2 drawn (curtain lifting)", 1000 * drawn, "ms");
    Note("touch to stage 2 with the curtain gone", 1000 * e2e::SecondsSince(touched), "ms");
    Note("stage 2 load, headless twin", 1000 * loadSeconds, "ms");
    // A different board: blocks stand where stage 1 had bare floor.
    int newBlocks = 0;
    for (const auto& block : stage2.blocks)
        for (const auto& cell : before.cells)
            if (cell.cell.x == block.cell.x && cell.cell.y == block.cell.y && cell.color == eUnitColor::None) ++newBlocks;
    EXPECT_GT(newBlocks, 0) << "stage 2 has its blocks where stage 1 had them";
    EXPECT_NE(GameLog().find("Stage_2.tvp"), std::string::npos);

    EXPECT_TRUE(game.Running()) << GameLog();
    game.Stop();
    std::ofstream(artefacts / "play-measurements.txt") << measurements.str();

    // The progress outlives the game: started again on the same preferences,
    // it resumes at stage 2 with stage 1 recorded as cleared.
    const auto prefsText = [&] {
        std::ifstream in(scratch / "prefs");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }();
    EXPECT_NE(prefsText.find("Stage_1_IsClear\t1\n"), std::string::npos) << prefsText;
    EXPECT_NE(prefsText.find("LastStageIndex\t2\n"), std::string::npos) << prefsText;
    const fs::path againLog = scratch / "game-again.log";
    ASSERT_TRUE(game.Start({e2e::GameBinary(), "--no-intro", "--log", "--data", (fs::path(BLOOMLIGHT_BINARY_DIR) / "data").string(), "--prefs",
                            (scratch / "prefs").string(), "--window", std::to_string(kWidth) + "x" + std::to_string(kHeight)},
                           {"DISPLAY=" + screen.display(), "ASAN_OPTIONS=detect_leaks=0", "ALSOFT_DRIVERS=null",
                            "XDG_CONFIG_HOME=" + (scratch / "config").string()},
                           againLog));
    auto resumed = WaitForPicture(15, [&](const e2e::Image& i) { return BoardMisses(i, stage2).empty(); }, &met);
    ASSERT_TRUE(resumed);
    e2e::SavePng(*resumed, artefacts / "play-5-restarted.png");
    const auto again = [&] {
        std::ifstream in(againLog);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }();
    EXPECT_TRUE(met) << "the second start does not show stage 2:" << BoardMisses(*resumed, stage2) << "\n" << again;
    EXPECT_NE(again.find("Stage_2.tvp"), std::string::npos) << again;
    EXPECT_EQ(again.find("Stage_1.tvp"), std::string::npos) << again;
    game.Stop();
}

// A development build says at exit how soon the first frame came and what a
// frame cost; here on stage 1 waiting for the player.
TEST_F(PlayStageOne, DevBuildReportsFrameCostAtExit) {
    std::string why;
    ASSERT_TRUE(screen.Start(scratch, kWidth, kHeight, &why)) << why;
    constexpr int kFrames = 180;
    const auto launched = e2e::Clock::now();
    ASSERT_TRUE(game.Start({e2e::GameBinary(), "--no-intro", "--dev", "--frames", std::to_string(kFrames), "--data",
                            (fs::path(BLOOMLIGHT_BINARY_DIR) / "data").string(), "--prefs", (scratch / "prefs").string()},
                           {"DISPLAY=" + screen.display(), "ASAN_OPTIONS=detect_leaks=0", "ALSOFT_DRIVERS=null",
                            "XDG_CONFIG_HOME=" + (scratch / "config").string()},
                           scratch / "game.log"));
    const auto status = game.Wait(25);
    const double wall = e2e::SecondsSince(launched);
    ASSERT_TRUE(status) << "still running after " << kFrames << " frames";
    std::ifstream in(scratch / "game.log");
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(*status, 0) << log;
    const auto at = log.find("bloomlight: first frame after ");
    ASSERT_NE(at, std::string::npos) << log;
    double firstFrame = 0, cpuPerFrame = 0;
    long frames = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + at, "bloomlight: first frame after %lf s; %ld frames; %lf ms CPU per frame",
                          &firstFrame, &frames, &cpuPerFrame),
              3)
        << log.substr(at);
    EXPECT_EQ(frames, kFrames);
    EXPECT_GT(firstFrame, 0);
    EXPECT_GT(cpuPerFrame, 0);
    Note("first frame after opening the window", 1000 * firstFrame, "ms");
    Note("CPU per frame, whole run (game's own report)", cpuPerFrame, "ms");
    Note("frames per second after the first frame", (frames - 1) / std::max(0.001, wall - firstFrame), "frames/s");
    std::ofstream(artefacts / "play-frame-cost.txt") << measurements.str();
}

TEST_F(PlayStageOne, ATerminationSignalEndsTheGameLikeClosingItsWindow) {
    std::string why;
    ASSERT_TRUE(screen.Start(scratch, kWidth, kHeight, &why)) << why;
    ASSERT_TRUE(game.Start({e2e::GameBinary(), "--no-intro", "--dev", "--data", (fs::path(BLOOMLIGHT_BINARY_DIR) / "data").string(),
                            "--prefs", (scratch / "prefs").string()},
                           {"DISPLAY=" + screen.display(), "ASAN_OPTIONS=detect_leaks=0", "ALSOFT_DRIVERS=null",
                            "XDG_CONFIG_HOME=" + (scratch / "config").string()},
                           scratch / "game.log"));
    const auto readLog = [&] {
        std::ifstream in(scratch / "game.log");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // Wait until stage 1 is on the board, then ask politely.
    const auto started = e2e::Clock::now();
    while (readLog().find("Stage_1.tvp") == std::string::npos && e2e::SecondsSince(started) < 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(readLog().find("Stage_1.tvp"), std::string::npos) << readLog();
    ASSERT_EQ(kill(game.pid(), SIGTERM), 0);
    const auto status = game.Wait(10);
    ASSERT_TRUE(status) << "still running after SIGTERM";
    EXPECT_EQ(*status, 0) << readLog();
    EXPECT_NE(readLog().find("bloomlight: first frame after "), std::string::npos) << "the frame loop ended normally";
}

}  // namespace
#endif
