#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "camera/TovCamera.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "platform/headless/HeadlessHost.h"

using platform::KeyCode;
using platform::Quaternion;
using platform::Vector3;

namespace {

const Vector3 kStartPos{5, 10, -5};
const Quaternion kStartRot = Quaternion::Euler(45, 0, 0);
// Forward of the start pose: 45° down toward +z.
const Vector3 kStartForward{0, -std::sqrt(0.5f), std::sqrt(0.5f)};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        object = CreateMainCameraObject(host.engine(), kStartPos, kStartRot);
        camera = object->GetComponent<TovCamera>();
        view = object->GetComponent<platform::Camera>();
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(view, nullptr);
        host.Step();  // Start notes the screen size
    }

    platform::Transform& pose() { return object->transform(); }
    platform::GameObject& background() { return camera->BGImage->gameObject(); }
    void Resize(int width, int height) { host.engine().screen() = {width, height, false}; }
    Vector3 ExpectedBackgroundScale(float size, float ratio) { return {2 * size * ratio, 2 * size, 1}; }

    // Holds a key for exactly one frame of `seconds`; returns how far the camera went.
    Vector3 MoveWithKeyHeld(KeyCode key, double seconds) {
        const Vector3 before = pose().position();
        host.PressKey(key);
        host.Step(seconds);
        const Vector3 moved = pose().position() - before;
        host.ReleaseKey(key);
        host.Step();
        return moved;
    }

    platform::HeadlessHost host;  // 1280 x 720
    platform::GameObject* object = nullptr;
    TovCamera* camera = nullptr;
    platform::Camera* view = nullptr;
};

TEST_F(CameraTest, CreationMakesTheFourPresetsAndAHiddenBackgroundBehindTheBoard) {
    struct Row {
        eCameraMode mode;
        Vector3 position;
        Quaternion rotation;
        bool orthographic;
        float size;
    };
    const Row rows[] = {
        {eCameraMode::Perspective, kStartPos, kStartRot, false, 0},
        {eCameraMode::Top, {5, 8, 5}, Quaternion::Euler(90, 0, 0), true, 6},
        {eCameraMode::Quarter, kStartPos, kStartRot, true, 6},
        {eCameraMode::InGameIso, {1, 6, 1}, Quaternion::Euler(45, 45, 0), true, 5},
    };
    EXPECT_EQ(camera->m_Cameraz.size(), 4u);
    EXPECT_FALSE(background().activeSelf());
    EXPECT_EQ(background().parent(), object);
    EXPECT_GT(background().transform().localPosition.z, 100.0f);
    auto* renderer = background().GetComponent<platform::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->sharedMaterial);
    EXPECT_TRUE(renderer->sharedMaterial->unlit);
    EXPECT_TRUE(renderer->sharedMaterial->mainTexture);

    for (const Row& row : rows) {
        SCOPED_TRACE(CameraModeName(row.mode));
        for (const auto* presets : {&camera->m_Cameraz, &camera->m_CamerazOriginal}) {
            const TovCameraInfo& preset = presets->at(row.mode);
            EXPECT_EQ(preset.CameraMode, row.mode);
            EXPECT_EQ(preset.Position, row.position);
            EXPECT_EQ(preset.Rotation, row.rotation);
            EXPECT_EQ(preset.IsOrthographic, row.orthographic);
            EXPECT_EQ(preset.OrthographicSize, row.size);
        }
        camera->ChangeCamera(row.mode);
        EXPECT_EQ(camera->m_NowMode, row.mode);
        EXPECT_EQ(pose().position(), row.position);
        EXPECT_EQ(pose().rotation(), row.rotation);
        EXPECT_EQ(view->orthographic, row.orthographic);
        EXPECT_EQ(view->orthographicSize, row.size);
        EXPECT_EQ(background().activeSelf(), row.mode == eCameraMode::InGameIso);
    }
    // The top view looks straight down with the board's far rows at the top.
    camera->ChangeCamera(eCameraMode::Top);
    ExpectNear(pose().forward(), {0, -1, 0});
    ExpectNear(pose().up(), {0, 0, 1});
}

TEST_F(CameraTest, InGameViewIsWidenedOnTabletShapedScreensAndTheBackgroundFillsIt) {
    struct Row {
        const char* screen;
        int width, height;
        float factor;
        float shownSize;
        float factorAfter;
        float ratio;
    };
    const Row rows[] = {
        {"4:3", 1024, 768, 1.2f, 6, 1.2f, 1024.0f / 768},
        {"16:9", 1920, 1080, 1.2f, 5, 1.2f, 1920.0f / 1080},
        {"16:10", 1920, 1200, 1.2f, 6, 1.2f, 1.6f},
        {"exactly 1.7", 1700, 1000, 1.2f, 5, 1.2f, 1.7f},
        {"factor 0 on 4:3", 1024, 768, 0, 5, 1, 1024.0f / 768},
        {"zero height reads as wide", 800, 0, 1.2f, 5, 1.2f, 1.77f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.screen);
        Resize(row.width, row.height);
        camera->FactorToTablet = row.factor;
        TovCameraInfo stored;
        stored.Position = {2, 7, 2};
        stored.Rotation = Quaternion::Euler(40, 45, 0);
        stored.IsOrthographic = true;
        stored.OrthographicSize = 5;
        camera->SetInGameCamera(stored);

        EXPECT_EQ(camera->m_NowMode, eCameraMode::InGameIso);
        EXPECT_EQ(pose().position(), stored.Position);
        EXPECT_NEAR(view->orthographicSize, row.shownSize, 1e-5f);
        EXPECT_EQ(camera->FactorToTablet, row.factorAfter);
        EXPECT_EQ(camera->GetCameraInfo(eCameraMode::InGameIso).OrthographicSize, 5);
        EXPECT_TRUE(background().activeSelf());
        ExpectNear(background().transform().localScale, ExpectedBackgroundScale(row.shownSize, row.ratio));
    }
}

TEST_F(CameraTest, KeysMoveByTheCappedFrameTimeInEachMode) {
    const Vector3 f = kStartForward;
    struct Row {
        eCameraMode mode;
        KeyCode key;
        double frame;
        Vector3 moved;
    };
    // 20 units/s over at most 0.01 s is 0.2 per primitive. The arrow keys
    // drive the two input axes, which free flight adds at double weight.
    const Row rows[] = {
        {eCameraMode::Perspective, KeyCode::W, 0.1, f * 0.2f},
        {eCameraMode::Perspective, KeyCode::S, 0.1, f * -0.2f},
        {eCameraMode::Perspective, KeyCode::D, 0.1, {0.2f, 0, 0}},
        {eCameraMode::Perspective, KeyCode::A, 0.1, {-0.2f, 0, 0}},
        {eCameraMode::Perspective, KeyCode::E, 0.1, {0, 0.2f, 0}},
        {eCameraMode::Perspective, KeyCode::Q, 0.1, {0, -0.2f, 0}},
        {eCameraMode::Perspective, KeyCode::UpArrow, 0.1, f * 0.4f},
        {eCameraMode::Perspective, KeyCode::E, 0.005, {0, 0.1f, 0}},
        {eCameraMode::Quarter, KeyCode::W, 0.1, f * 0.2f},
        {eCameraMode::Top, KeyCode::W, 0.1, {0, 0, 0.2f}},
        {eCameraMode::Top, KeyCode::S, 0.1, {0, 0, -0.2f}},
        {eCameraMode::Top, KeyCode::A, 0.1, {-0.2f, 0, 0}},
        {eCameraMode::Top, KeyCode::D, 0.1, {0.2f, 0, 0}},
        {eCameraMode::Top, KeyCode::E, 0.1, {0, 0.2f, 0}},
        {eCameraMode::Top, KeyCode::UpArrow, 0.1, {0, 0, 0}},
        {eCameraMode::InGameIso, KeyCode::W, 0.1, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(CameraModeName(row.mode)) + " key " + std::to_string(static_cast<int>(row.key)) +
                     " frame " + std::to_string(row.frame));
        camera->ChangeCamera(row.mode);
        const Quaternion rotation = pose().rotation();
        ExpectNear(MoveWithKeyHeld(row.key, row.frame), row.moved);
        EXPECT_EQ(pose().rotation(), rotation);
    }
}

TEST_F(CameraTest, LeftShiftSpeedsUpFromTheNextFrame) {
    camera->ChangeCamera(eCameraMode::Perspective);
    host.PressKey(KeyCode::LeftShift);
    host.PressKey(KeyCode::E);
    const float start = pose().position().y;
    host.Step(0.01);
    EXPECT_NEAR(pose().position().y - start, 0.2f, 1e-4f);
    host.Step(0.01);
    EXPECT_NEAR(pose().position().y - start, 0.2f + 0.5f, 1e-4f);
    host.ReleaseKey(KeyCode::LeftShift);
    host.ReleaseKey(KeyCode::E);
    host.Step();
    EXPECT_EQ(camera->m_MoveSpeed, camera->m_BasicMoveSpeed);
}

TEST_F(CameraTest, RightMouseDragTurnsTheViewAndStopsTwentyDegreesAboveTheHorizon) {
    const float s20 = std::sin(20 * platform::Deg2Rad), c20 = std::cos(20 * platform::Deg2Rad);
    const float s35 = std::sin(35 * platform::Deg2Rad), c35 = std::cos(35 * platform::Deg2Rad);
    const float s55 = std::sin(55 * platform::Deg2Rad), c55 = std::cos(55 * platform::Deg2Rad);
    const float h = std::sqrt(0.5f);
    struct Row {
        const char* name;
        bool limit;
        float dx, dy;  // pixels per frame; 0.1° per pixel at a capped frame
        int frames;
        Vector3 forward;
    };
    const Row rows[] = {
        // From 45° down, 100° upward stops at 20° up (Euler x 340).
        {"upward is limited", true, 0, 100, 10, {0, s20, c20}},
        // 80° further down passes straight down to 125°: facing back, not limited.
        {"down past straight down is free", true, 0, -100, 8, {0, -s55, -c55}},
        {"upward without the limit", false, 0, 100, 8, {0, s35, c35}},
        // Dragging right turns right about the world up axis.
        {"right turns right", true, 100, 0, 3, {0.5f * h, -h, std::cos(30 * platform::Deg2Rad) * h}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        camera->m_CameraYAngleLimit = row.limit;
        camera->ChangeCamera(eCameraMode::Perspective);
        float x = 640, y = 360;
        host.MoveMouse(x, y);
        host.Step();  // the pointer is noted before the drag starts
        host.engine().input().PressMouseButton(1);
        for (int i = 0; i < row.frames; ++i) {
            x += row.dx;
            y += row.dy;
            host.MoveMouse(x, y);
            host.Step();
        }
        host.engine().input().ReleaseMouseButton(1);
        host.Step();
        ExpectNear(pose().forward(), row.forward, 1e-3f);
        if (row.limit && row.dy > 0) {
            EXPECT_NEAR(pose().rotation().EulerAngles().x, 340.0f, 1e-2f);
        }
    }
}

TEST_F(CameraTest, WheelMovesThePerspectiveCameraAndZoomsTheOrthographicViews) {
    struct Row {
        eCameraMode mode;
        float notches;
        Vector3 moved;
        float size;
    };
    // One notch is 0.1 of scroll input × 500 at a 0.01 s frame.
    const Row rows[] = {
        {eCameraMode::Perspective, 1, kStartForward * 10.0f, 0},
        {eCameraMode::Perspective, -1, kStartForward * -10.0f, 0},
        {eCameraMode::Top, 1, {0, 0, 0}, 5.5f},
        {eCameraMode::Top, -1, {0, 0, 0}, 6.5f},
        {eCameraMode::Quarter, 1, {0, 0, 0}, 5.5f},
        {eCameraMode::InGameIso, 1, {0, 0, 0}, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(CameraModeName(row.mode)) + " " + std::to_string(row.notches));
        camera->ChangeCamera(row.mode);
        const Vector3 before = pose().position();
        host.engine().input().Scroll(0, row.notches);
        host.Step();
        ExpectNear(pose().position() - before, row.moved);
        EXPECT_NEAR(view->orthographicSize, row.size, 1e-5f);
        EXPECT_EQ(camera->GetCameraInfo(row.mode).OrthographicSize, camera->m_CamerazOriginal.at(row.mode).OrthographicSize);
    }
}

TEST_F(CameraTest, LeavingAModeKeepsItsPresetUnlessSavedFirst) {
    camera->ChangeCamera(eCameraMode::Perspective);
    MoveWithKeyHeld(KeyCode::E, 0.1);
    camera->ChangeCamera(eCameraMode::Top);
    for (int i = 0; i < 5; ++i) MoveWithKeyHeld(KeyCode::W, 0.1);
    host.engine().input().Scroll(0, 1);
    host.Step();

    camera->ChangeCamera(eCameraMode::Perspective);
    EXPECT_EQ(pose().position(), kStartPos);
    EXPECT_EQ(pose().rotation(), kStartRot);
    EXPECT_FALSE(view->orthographic);

    camera->ChangeCamera(eCameraMode::Top);
    for (int i = 0; i < 5; ++i) MoveWithKeyHeld(KeyCode::W, 0.1);
    const Vector3 panned = pose().position();
    camera->SaveNowCameraInfo();
    camera->ChangeCamera(eCameraMode::Perspective);
    camera->ChangeCamera(eCameraMode::Top);
    EXPECT_EQ(pose().position(), panned);
    EXPECT_EQ(camera->m_CamerazOriginal.at(eCameraMode::Top).Position, (Vector3{5, 8, 5}));
}

TEST_F(CameraTest, ResetInTopReturnsToTheOriginalPoseButKeepsTheZoom) {
    camera->ChangeCamera(eCameraMode::Top);
    for (int i = 0; i < 3; ++i) MoveWithKeyHeld(KeyCode::D, 0.1);
    camera->SaveNowCameraInfo();
    host.engine().input().Scroll(0, 2);
    host.Step();
    ASSERT_NEAR(view->orthographicSize, 5, 1e-5f);

    camera->ResetNowSelectedCamerasPosition();
    EXPECT_EQ(pose().position(), (Vector3{5, 8, 5}));
    EXPECT_EQ(pose().rotation(), Quaternion::Euler(90, 0, 0));
    EXPECT_NEAR(view->orthographicSize, 5, 1e-5f);
    EXPECT_TRUE(view->orthographic);
    EXPECT_EQ(camera->GetCameraInfo(eCameraMode::Top).Position, (Vector3{5, 8, 5}));
}

TEST_F(CameraTest, ResizingTheWindowShowsAndRefitsTheBackgroundInAnyMode) {
    camera->GetCameraInfo(eCameraMode::Perspective).OrthographicSize = 4;
    camera->ChangeCamera(eCameraMode::Perspective);
    host.Step();
    EXPECT_FALSE(background().activeSelf());

    Resize(1024, 768);
    host.Step();
    EXPECT_TRUE(background().activeSelf());
    ExpectNear(background().transform().localScale, ExpectedBackgroundScale(4, 1024.0f / 768));
    EXPECT_EQ(camera->NowRes, (TovCamera::Resolution{1024, 768}));

    // Only a change of size triggers it.
    background().SetActive(false);
    host.Step();
    EXPECT_FALSE(background().activeSelf());

    // Frozen controls still follow the window.
    camera->m_DisableMove = true;
    Resize(1280, 720);
    host.PressKey(KeyCode::W);
    const Vector3 before = pose().position();
    host.Step(0.1);
    EXPECT_EQ(pose().position(), before);
    EXPECT_TRUE(background().activeSelf());
}

TEST_F(CameraTest, InGamePresetIsCopiedInLiveAndSavedFromTheCurrentView) {
    // The title scenes' pattern: zoom, move the live preset, apply it.
    camera->SetInGameCameraZoom(2.5f);
    camera->GetCameraInfo(eCameraMode::InGameIso).Position = {-5, 13, -5};
    camera->ChangeCamera(eCameraMode::InGameIso);
    EXPECT_EQ(pose().position(), (Vector3{-5, 13, -5}));
    EXPECT_EQ(view->orthographicSize, 2.5f);
    ExpectNear(background().transform().localScale, ExpectedBackgroundScale(2.5f, 1280.0f / 720));

    // A stage's view is copied: the loader's record can change afterwards.
    TovCameraInfo stored(eCameraMode::Perspective, {3, 9, 3}, Quaternion::Euler(50, 30, 0), true, 4);
    camera->SetInGameCamera(stored);
    stored.Position = {0, 0, 0};
    stored.OrthographicSize = 1;
    EXPECT_EQ(camera->GetCameraInfo(eCameraMode::InGameIso).Position, (Vector3{3, 9, 3}));
    EXPECT_EQ(camera->GetCameraInfo(eCameraMode::InGameIso).OrthographicSize, 4);

    // The editor defines the in-game view from a zoomed quarter view...
    camera->ChangeCamera(eCameraMode::Quarter);
    MoveWithKeyHeld(KeyCode::E, 0.1);
    host.engine().input().Scroll(0, 1);
    host.Step();
    camera->SaveNowCameraInfoToInGameCamera();
    const TovCameraInfo& inGame = camera->GetCameraInfo(eCameraMode::InGameIso);
    EXPECT_EQ(inGame.Position, pose().position());
    EXPECT_EQ(inGame.Rotation, pose().rotation());
    EXPECT_TRUE(inGame.IsOrthographic);
    EXPECT_NEAR(inGame.OrthographicSize, 5.5f, 1e-5f);

    // ...and saving from the widened in-game view keeps the unwidened size.
    Resize(1024, 768);
    camera->FactorToTablet = 1.2f;
    camera->ChangeCamera(eCameraMode::InGameIso);
    ASSERT_NEAR(view->orthographicSize, 6.6f, 1e-5f);
    camera->SaveNowCameraInfoToInGameCamera();
    EXPECT_NEAR(camera->GetCameraInfo(eCameraMode::InGameIso).OrthographicSize, 5.5f, 1e-5f);

    // From the perspective view the in-game view becomes a perspective one.
    camera->ChangeCamera(eCameraMode::Perspective);
    camera->SaveNowCameraInfoToInGameCamera();
    EXPECT_FALSE(camera->GetCameraInfo(eCameraMode::InGameIso).IsOrthographic);
}

TEST_F(CameraTest, BadModesAndMissingPartsAreLoggedAndChangeNothing) {
    camera->ChangeCamera(eCameraMode::Top);
    const Vector3 position = pose().position();

    camera->ChangeCamera(eCameraMode::Max);
    camera->ChangeCamera(static_cast<eCameraMode>(42));
    EXPECT_EQ(camera->m_NowMode, eCameraMode::Top);
    EXPECT_EQ(pose().position(), position);
    EXPECT_TRUE(host.LogContains("no preset for camera mode Max"));
    EXPECT_TRUE(host.LogContains("no preset for camera mode 42"));

    TovCameraInfo& missing = camera->GetCameraInfo(eCameraMode::Max);
    EXPECT_EQ(missing.OrthographicSize, 3);
    missing.OrthographicSize = 99;
    EXPECT_EQ(camera->GetCameraInfo(eCameraMode::Max).OrthographicSize, 3);
    EXPECT_EQ(camera->m_Cameraz.size(), 4u);

    // A camera without its background plane still switches views.
    camera->BGImage.Reset();
    camera->ChangeCamera(eCameraMode::InGameIso);
    EXPECT_EQ(camera->m_NowMode, eCameraMode::InGameIso);
    EXPECT_TRUE(host.LogContains("no background plane"));

    // A controller on an object without a Camera moves the object only.
    platform::GameObject* bare = host.engine().CreateObject("Bare");
    auto* lone = bare->AddComponent<TovCamera>();
    EXPECT_TRUE(host.LogContains("TovCamera: no Camera on \"Bare\""));
    lone->ChangeCamera(eCameraMode::Top);
    lone->ResizeIso(100);
    lone->SaveNowCameraInfoToInGameCamera();
    EXPECT_EQ(bare->transform().position(), (Vector3{5, 8, 5}));
    host.Step();
}

TEST(CameraModeNames, NamesRoundTripAndUnknownNamesAreRejected) {
    for (int value = 0; value < kCameraModeCount; ++value) {
        const auto mode = static_cast<eCameraMode>(value);
        eCameraMode parsed = eCameraMode::Max;
        ASSERT_TRUE(TryParseCameraMode(CameraModeName(mode), parsed));
        EXPECT_EQ(parsed, mode);
    }
    eCameraMode parsed = eCameraMode::Top;
    EXPECT_FALSE(TryParseCameraMode("Max", parsed));
    EXPECT_FALSE(TryParseCameraMode("top", parsed));
    EXPECT_EQ(parsed, eCameraMode::Top);
    EXPECT_EQ(CameraModeName(static_cast<eCameraMode>(-1)), nullptr);
}

}  // namespace
