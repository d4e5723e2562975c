// The in-game view's framing: the maths that keeps or moves a stored view,
// the camera that applies it when a stage loads and when the window changes,
// and the shipped pack itself: every block of every stage shows whole and
// clear of the HUD at the window shapes players use.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "app/GameSettings.h"
#include "app/TovProcess.h"
#include "camera/BoardFraming.h"
#include "camera/TovCamera.h"
#include "content/BoardFraming.h"
#include "content/Content.h"
#include "grid/TovGrid.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "platform/UiRoot.h"
#include "platform/headless/HeadlessHost.h"
#include "stagedata/TovDataHandler_V3.h"
#include "app/TovGameManager.h"
#include "ui/TovUIInGame.h"
#include "units/TovUnit.h"
#include "units/TovUnitManager.h"

namespace fs = std::filesystem;
using framing::OrthoView;
using framing::WorldBox;
using platform::Quaternion;
using platform::Rect;
using platform::Vector3;

namespace {

// The standard in-game direction: 45° down, from the board's near corner.
const Quaternion kIso = Quaternion::Euler(45, 45, 0);

// A block standing on cell (x, y) of the board.
WorldBox Cell(int x, int y) { return {{x + 0.f, 0, y + 0.f}, {x + 1.f, 1.3f, y + 1.f}}; }

// A view that looks at the middle of cell (x, y) from `distance` away.
OrthoView LookingAt(float x, float y, float size, float distance = 10) {
    const Vector3 target{x, 0, y};
    return {target - (kIso * Vector3{0, 0, 1}) * distance, kIso, size};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) + " x " +
           std::to_string(r.height);
}

// ------------------------------------------------------------------ the maths

TEST(BoardFramingMaths, FitsEveryBoardTheWayItShouldAndChangesNoMoreThanNeeded) {
    const std::vector<WorldBox> middle{Cell(4, 4), Cell(5, 5), Cell(4, 5)};
    const std::vector<WorldBox> wholeBoard{Cell(0, 0), Cell(9, 9), Cell(0, 9), Cell(9, 0)};
    const std::vector<WorldBox> offToOneSide{Cell(8, 0), Cell(9, 0), Cell(9, 1)};
    const std::vector<Rect> corners{{0, 0, 150, 100}, {1180, 0, 100, 100}};
    struct Case {
        const char* name;
        std::vector<WorldBox> boxes;
        OrthoView stored;
        float width, height;
        std::vector<Rect> keepOut;
        bool keepsStored, keepsSize;
    } cases[] = {
        {"a view that already fits is kept", middle, LookingAt(5, 5, 5), 1280, 720, corners, true, true},
        {"a board too big for the view is widened", wholeBoard, LookingAt(5, 5, 3), 1280, 720, corners, false, false},
        {"blocks off to one side are panned to, at the stored size", offToOneSide, LookingAt(2, 2, 5), 1280, 720,
         {}, false, true},
        {"a portrait window widens the view", wholeBoard, LookingAt(5, 5, 5), 480, 720, {}, false, false},
        {"a block under the HUD is moved out from under it", {Cell(5, 5)}, LookingAt(5, 5, 5), 1280, 720,
         {{560, 280, 160, 160}}, false, true},
        {"a square window", wholeBoard, LookingAt(5, 5, 6), 800, 800, corners, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float margin = framing::MarginPixels(c.width, c.height);
        const OrthoView fitted = framing::FitView(c.boxes, c.stored, c.width, c.height, c.keepOut, margin);
        EXPECT_TRUE(framing::ShowsAll(c.boxes, fitted, c.width, c.height, c.keepOut, margin));
        EXPECT_EQ(fitted.position == c.stored.position && fitted.orthographicSize == c.stored.orthographicSize,
                  c.keepsStored);
        if (c.keepsSize) EXPECT_FLOAT_EQ(fitted.orthographicSize, c.stored.orthographicSize);
        else EXPECT_GT(fitted.orthographicSize, c.stored.orthographicSize);
        // The view keeps looking the way the stage looks, and never zooms in.
        EXPECT_EQ(fitted.rotation, c.stored.rotation);
        EXPECT_GE(fitted.orthographicSize, c.stored.orthographicSize);
    }
}

TEST(BoardFramingMaths, NothingToShowOrNoWindowKeepsTheStoredView) {
    const OrthoView stored = LookingAt(5, 5, 3);
    for (auto [boxes, width, height] : {std::tuple{std::vector<WorldBox>{}, 1280.f, 720.f},
                                        std::tuple{std::vector<WorldBox>{Cell(0, 0), Cell(9, 9)}, 0.f, 720.f},
                                        std::tuple{std::vector<WorldBox>{Cell(0, 0), Cell(9, 9)}, 1280.f, 0.f}}) {
        const OrthoView fitted = framing::FitView(boxes, stored, width, height, {}, 8);
        EXPECT_EQ(fitted.position, stored.position);
        EXPECT_EQ(fitted.orthographicSize, stored.orthographicSize);
    }
}

TEST(BoardFramingMaths, ProjectedBoxesMatchTheCamerasOwnProjection) {
    platform::HeadlessHost host(800, 600);
    platform::GameObject* object = host.engine().CreateObject("Eye");
    auto* eye = object->AddComponent<platform::Camera>();
    const OrthoView view = LookingAt(3, 6, 4.5f);
    object->transform().SetPosition(view.position);
    object->transform().SetRotation(view.rotation);
    eye->orthographic = true;
    eye->orthographicSize = view.orthographicSize;
    const WorldBox box = Cell(2, 7);
    const Rect r = framing::ProjectBox(box, view, 800, 600);
    for (const Vector3 corner : {box.min, box.max, Vector3{box.min.x, box.max.y, box.max.z}}) {
        const Vector3 p = eye->WorldToScreenPoint(corner);
        EXPECT_GE(p.x, r.x - 0.01f);
        EXPECT_LE(p.x, r.xMax() + 0.01f);
        EXPECT_GE(600 - p.y, r.y - 0.01f);
        EXPECT_LE(600 - p.y, r.yMax() + 0.01f);
    }
}

// ------------------------------------------------------------------ the camera

class FramedCamera : public ::testing::Test {
protected:
    void SetUp() override {
        object = CreateMainCameraObject(host.engine());
        camera = object->GetComponent<TovCamera>();
        view = object->GetComponent<platform::Camera>();
        ASSERT_NE(camera, nullptr);
        camera->FramedBoxes = [this] { return boxes; };
        camera->KeepOutBoxes = [] { return std::vector<Rect>{{0, 0, 200, 120}}; };
        host.Step();
    }
    OrthoView OnScreen() const {
        return {object->transform().position(), object->transform().rotation(), view->orthographicSize};
    }
    bool ShowsAllNow() {
        const auto& s = host.engine().screen();
        const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
        return framing::ShowsAll(boxes, OnScreen(), w, h, camera->KeepOutBoxes(), framing::MarginPixels(w, h));
    }

    platform::HeadlessHost host;
    platform::GameObject* object = nullptr;
    TovCamera* camera = nullptr;
    platform::Camera* view = nullptr;
    std::vector<WorldBox> boxes{Cell(0, 0), Cell(9, 9), Cell(0, 9), Cell(9, 0)};
};

TEST_F(FramedCamera, TheInGameViewIsFramedAsItLoadsAndAgainWhenTheWindowChangesShape) {
    const OrthoView close = LookingAt(5, 5, 3);
    camera->SetInGameCamera({eCameraMode::InGameIso, close.position, close.rotation, true, close.orthographicSize});
    EXPECT_TRUE(ShowsAllNow());
    for (auto [w, h] : {std::pair{480, 720}, std::pair{1920, 1080}, std::pair{800, 600}, std::pair{300, 900}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        host.engine().screen().width = w;
        host.engine().screen().height = h;
        host.Step();
        EXPECT_TRUE(ShowsAllNow());
    }
}

TEST_F(FramedCamera, TheViewTakenBackFromTheScreenIsTheStagesOwn) {
    // The editor stores the in-game view from what the camera shows: the
    // framing added for this window must not end up in the stage file.
    const OrthoView close = LookingAt(2, 3, 3);  // off the board's middle, and close
    host.engine().screen() = {480, 720, false};  // tablet-shaped, and far too narrow for the stored view
    host.Step();
    camera->SetInGameCamera({eCameraMode::InGameIso, close.position, close.rotation, true, close.orthographicSize});
    ASSERT_NE(object->transform().position(), close.position) << "the framing did not pan";
    ASSERT_GT(view->orthographicSize, close.orthographicSize * camera->GetTabletZoomFactor()) << "nor widen";
    camera->SaveNowCameraInfoToInGameCamera();
    const TovCameraInfo& preset = camera->GetCameraInfo(eCameraMode::InGameIso);
    EXPECT_NEAR(preset.Position.x, close.position.x, 1e-4f);
    EXPECT_NEAR(preset.Position.y, close.position.y, 1e-4f);
    EXPECT_NEAR(preset.Position.z, close.position.z, 1e-4f);
    EXPECT_NEAR(preset.OrthographicSize, close.orthographicSize, 1e-4f);
}

TEST_F(FramedCamera, OtherModesAreNeverFramed) {
    camera->ChangeCamera(eCameraMode::Top);
    const TovCameraInfo& top = camera->GetCameraInfo(eCameraMode::Top);
    EXPECT_EQ(object->transform().position(), top.Position);
    EXPECT_EQ(view->orthographicSize, top.OrthographicSize);
}

// ------------------------------------------------------------------ the shipped pack

// The world box of what a block draws: every shown mesh under it, except
// pieces shrunk to nothing (waiting to grow) and a sprout's growth, which
// lies over the cells it paints rather than on the sprout's own cell.
void AddMesh(const platform::Mesh& mesh, const platform::Matrix4x4& toWorld, WorldBox& box, bool& any) {
    if (mesh.positions.empty()) return;
    WorldBox piece{toWorld.MultiplyPoint(mesh.positions.front()), toWorld.MultiplyPoint(mesh.positions.front())};
    for (const Vector3& p : mesh.positions) {
        const Vector3 w = toWorld.MultiplyPoint(p);
        piece.min = platform::Min(piece.min, w);
        piece.max = platform::Max(piece.max, w);
    }
    const Vector3 size = piece.max - piece.min;
    if (std::max({size.x, size.y, size.z}) < 1e-3f) return;
    box.min = platform::Min(box.min, piece.min);
    box.max = platform::Max(box.max, piece.max);
    any = true;
}

void AddDrawn(const platform::GameObject& object, WorldBox& box, bool& any) {
    if (!object.activeSelf() || object.name == "GrowAxis") return;
    for (const auto& component : object.components()) {
        if (!component->IsAlive() || !component->enabled()) continue;
        if (const auto* r = dynamic_cast<const platform::MeshRenderer*>(component.get()); r && r->mesh)
            AddMesh(*r->mesh, r->ModelMatrix(), box, any);
        if (const auto* pieces = dynamic_cast<const platform::MeshPieces*>(component.get())) {
            const platform::Matrix4x4 toWorld = object.transform().LocalToWorld();
            for (const auto& piece : pieces->pieces())
                if (piece.mesh) AddMesh(*piece.mesh, toWorld * piece.pose(), box, any);
        }
    }
    for (const auto& child : object.children())
        if (child) AddDrawn(*child, box, any);
}

std::optional<WorldBox> DrawnBox(const TovUnit& unit) {
    constexpr float kFar = std::numeric_limits<float>::max();
    WorldBox box{{kFar, kFar, kFar}, {-kFar, -kFar, -kFar}};
    bool any = false;
    AddDrawn(unit.gameObject(), box, any);
    if (!any) return std::nullopt;
    return box;
}

int CountStages(const fs::path& folder) {
    int count = 0;
    while (fs::exists(folder / ("Stage_" + std::to_string(count + 1) + ".tvp"))) ++count;
    return count;
}

struct WindowShape {
    int width, height;
};

// One window shape per test, so each stays short under the sanitizers.
class ShippedStageFraming : public ::testing::TestWithParam<WindowShape> {};

TEST_P(ShippedStageFraming, EveryBlockShowsWholeAndClearOfTheHud) {
    const int width = GetParam().width, height = GetParam().height;
    const fs::path pack = fs::path(BLOOMLIGHT_BINARY_DIR) / "data" / "StreamingAssets";
    const int stageCount = CountStages(pack);
    ASSERT_GT(stageCount, 0) << "no stages in " << pack;

    platform::HeadlessHost host;
    host.engine().application().streamingAssetsPath = pack.string();
    host.engine().application().runtimePlatform = platform::RuntimePlatform::LinuxPlayer;
    GameSettings settings;
    settings.StageIndexMax = stageCount;
    content::RegisterContent(host.engine(), settings);
    ASSERT_TRUE(host.engine().LoadSceneNow("MainScene"));
    host.Step();
    TovGameManager* gm = TovProcess::Instance->GameManager.get();
    TovGrid* grid = gm->Grid.get();
    TovCamera* camera = gm->MainCamera.get();
    auto* eye = camera->GetComponent<platform::Camera>();
    TovUIInGame* ui = TovUIInGame::Instance;
    ASSERT_TRUE(grid && camera && eye && ui);

    // The widgets that lie over the board, by name, whatever else the menu lists.
    const char* const named[] = {"StageIndex", "UndoButton", "MenuButton", "ClearCard", "NextStageCard"};
    for (int stage = 1; stage <= stageCount; ++stage) {
        // Loaded in a square window, then shown in this one: the window's
        // change frames the stage afresh, as a player's resize does.
        host.engine().screen().width = host.engine().screen().height = 1000;
        host.Step();
        // The stage goes onto the board the way the game loads it (without
        // the optimum search a game load starts beside it).
        TovUnitManager::Instance->RemoveAllUnit();
        grid->ResetGridSystem();
        TovDataHandler_V3 loader;
        ASSERT_NO_THROW(loader.LoadFromFile((pack / ("Stage_" + std::to_string(stage) + ".tvp")).string(),
                                            *grid->PickingPlane, *camera));
        {
            host.engine().screen().width = width;
            host.engine().screen().height = height;
            host.Step();
            platform::UiRoot& root = host.engine().ui();
            root.SetScreenSize(width, height);
            std::vector<std::pair<std::string, Rect>> hud;
            for (const char* name : named) {
                const auto widget = root.Find(name);
                ASSERT_TRUE(widget) << "no HUD widget " << name;
                hud.emplace_back(name, root.ScreenRectOf(*widget));
            }
            for (const Rect& r : ui->KeepBoardClearBoxes()) hud.emplace_back("a widget over the board", r);

            int blocks = 0;
            for (const auto& unit : TovUnitManager::Instance->GetUnitList()) {
                if (!unit) continue;
                const auto box = DrawnBox(*unit);
                ASSERT_TRUE(box) << "stage " << stage << ": a block draws nothing";
                ++blocks;
                float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
                for (int i = 0; i < 8; ++i) {
                    const Vector3 corner{(i & 1) ? box->max.x : box->min.x, (i & 2) ? box->max.y : box->min.y,
                                         (i & 4) ? box->max.z : box->min.z};
                    const Vector3 p = eye->WorldToScreenPoint(corner);
                    left = std::min(left, p.x);
                    right = std::max(right, p.x);
                    top = std::min(top, height - p.y);
                    bottom = std::max(bottom, height - p.y);
                }
                const Rect onScreen{left, top, right - left, bottom - top};
                const std::string where = "stage " + std::to_string(stage) + " at " + std::to_string(width) + "x" +
                                          std::to_string(height) + ": the block on " + unit->gameObject().name +
                                          " drawn at " + Describe(onScreen);
                EXPECT_TRUE(left >= 0 && top >= 0 && right <= width && bottom <= height) << where << " leaves the window";
                for (const auto& [name, r] : hud) EXPECT_FALSE(Overlap(onScreen, r)) << where << " is under " << name << " " << Describe(r);
            }
            EXPECT_GT(blocks, 0) << "stage " << stage << " has no blocks";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ShippedStageFraming,
                         ::testing::Values(WindowShape{1280, 720}, WindowShape{800, 600}, WindowShape{480, 720},
                                           WindowShape{1920, 1080}),
                         [](const ::testing::TestParamInfo<WindowShape>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
