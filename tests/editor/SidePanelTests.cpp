// The editor's sliding panels: folding offsets from the recorded layout,
// the initial states on entering the editor, hiding with the editor, and
// the environment panel's camera list and reset.
#include "camera/TovCamera.h"
#include "editor/TovEditorManager.h"
#include "editor/TovUIEnvironment.h"
#include "editor/TovUIFolding.h"
#include "platform/UiRoot.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

// Showing a panel subtracts the slide value from both edges of the chosen axis, and folding it in
// puts the recorded offsets back. Vertical 200 takes the bottom from -120 to -320 and the top from
// -40 to -240. A negative slide moves the other way: horizontal -25 takes the left from 10 to 35
// and the right from 60 to 85.
TEST(Folding, OffsetsComeFromTheRecordedLayoutSoFoldsNeverDrift) {
    struct Case {
        eUIFlodingDirection direction;
        int slide;
        platform::UiLayout shown;  // the absolute offsets after ShowOut
    };
    platform::UiLayout laidOut;
    laidOut.left = {0, 10};
    laidOut.right = {0, 60};
    laidOut.bottom = {1, -120};
    laidOut.top = {1, -40};
    // Starts from a copy of the recorded layout and replaces just the absolute offsets, so the
    // comparison also fails if a fold disturbs any other part of the layout.
    auto with = [&](float l, float r, float b, float t) {
        platform::UiLayout x = laidOut;
        x.left.absolute = l;
        x.right.absolute = r;
        x.bottom.absolute = b;
        x.top.absolute = t;
        return x;
    };
    const Case cases[] = {
        {eUIFlodingDirection::Vertical, 200, with(10, 60, -320, -240)},
        {eUIFlodingDirection::Vertical, -30, with(10, 60, -90, -10)},
        {eUIFlodingDirection::Horizontal, 200, with(-190, -140, -120, -40)},
        {eUIFlodingDirection::Horizontal, -25, with(35, 85, -120, -40)},
    };
    platform::HeadlessHost host;
    for (const Case& c : cases) {
        auto widget = host.engine().ui().Create<platform::UiWidget>("Panel");
        widget->layout = laidOut;
        platform::GameObject* object = host.engine().CreateObject("Panel");
        auto* fold = object->AddComponent<TovUIFolding>();
        fold->m_Anchor = widget;
        // Needs the anchor set beforehand, since the offsets are read from its layout, and must
        // run before the first fold, which works from the recorded numbers.
        fold->RecordLayout();
        fold->m_FoldingDirection = c.direction;
        fold->m_SlideValue = c.slide;
        EXPECT_EQ(fold->m_Top, -40);
        EXPECT_EQ(fold->m_Bottom, -120);
        for (int round = 0; round < 3; ++round) {
            fold->Fold(eUIFolidingState::ShowOut);
            // The second call must change nothing. An offset taken from the current layout instead
            // of the recorded one would move the bottom edge from -320 to -520 here.
            fold->Fold(eUIFolidingState::ShowOut);
            EXPECT_EQ(widget->layout, c.shown) << c.slide;
            EXPECT_EQ(fold->State, eUIFolidingState::ShowOut);
            fold->Fold(eUIFolidingState::FoldingIn);
            EXPECT_EQ(widget->layout, laidOut);
        }
        // The rounds end folded in, so the first click shows the panel and the second folds it
        // back.
        fold->OnClick();
        fold->OnClick();
        EXPECT_EQ(widget->layout, laidOut) << "two clicks return it";
        EXPECT_EQ(fold->State, eUIFolidingState::FoldingIn);
    }
}

class SidePanels : public Editor {
protected:
    // Looks the manager up in the scene and may return null, so a test should check the result
    // before using it.
    TovEditorManager* Manager() { return host.engine().FindObjectOfType<TovEditorManager>(); }
};

TEST_F(SidePanels, EnteringTheEditorShowsTopLeftAndRightOutAndTheStatusIn) {
    TovEditorManager* m = Manager();
    // The chain stops at the first null, and the assert ends the test before any of the panels is
    // used.
    ASSERT_TRUE(m && m->TopUIFold && m->LeftUIFold && m->RightUIFold && m->BottomUIFold);
    EXPECT_EQ(m->TopUIFold->State, eUIFolidingState::ShowOut);
    EXPECT_EQ(m->LeftUIFold->State, eUIFolidingState::ShowOut);
    EXPECT_EQ(m->RightUIFold->State, eUIFolidingState::ShowOut);
    // In and out depend on the panel: the status bar is folded in and still has to lie on the
    // screen below, whereas folding in the palette takes it off the left side.
    EXPECT_EQ(m->BottomUIFold->State, eUIFolidingState::FoldingIn);
    const float w = static_cast<float>(host.engine().screen().width), h = static_cast<float>(host.engine().screen().height);
    // Shown, every panel lies on the screen, and no two overlap.
    std::vector<platform::Rect> rects;
    for (TovUIFolding* f : {m->TopUIFold.get(), m->LeftUIFold.get(), m->RightUIFold.get(), m->BottomUIFold.get()}) {
        const platform::Rect r = f->m_Anchor->screenRect();
        EXPECT_GE(r.x, -0.5f);
        EXPECT_LE(r.xMax(), w + 0.5f);
        EXPECT_GE(r.y, -0.5f);
        EXPECT_LE(r.yMax(), h + 0.5f);
        // Each panel is checked against those before it, so four panels give six pairs. The
        // comparisons are strict, which lets panels touch: one ending at x = 200 and another
        // starting at 200 do not overlap.
        for (const platform::Rect& o : rects)
            EXPECT_FALSE(r.x < o.xMax() && o.x < r.xMax() && r.y < o.yMax() && o.y < r.yMax()) << f->gameObject().name;
        rects.push_back(r);
    }
    // The palette's tab folds it off to the left.
    m->LeftUIFold->OnClick();
    host.Step();
    // The panel's right edge must reach the screen's left edge, with half a pixel allowed for
    // rounding.
    EXPECT_LE(m->LeftUIFold->m_Anchor->screenRect().xMax(), 0.5f);
}

TEST_F(SidePanels, GameModeHidesThePanelsAndTheEditorBringsThemBack) {
    TovEditorManager* m = Manager();
    m->ActiveUI(false);
    host.Step();
    EXPECT_FALSE(m->LeftUIFold->m_Anchor->activeInHierarchy());
    // The lookup has to find the button even while it is hidden, because the result is used
    // without a null check.
    EXPECT_FALSE(host.engine().ui().Find("Delete")->activeInHierarchy());
    m->ActiveUI(true);
    host.Step();
    EXPECT_TRUE(host.engine().ui().Find("Delete")->activeInHierarchy());
}

TEST_F(SidePanels, ChoosingTopStoresThePerspectiveViewAndSwitches) {
    auto* env = host.engine().FindObjectOfType<TovUIEnvironment>();
    ASSERT_TRUE(env && env->m_CameraSelectList && env->m_MainCamera);
    TovCamera& cam = *env->m_MainCamera;
    // Perspective is made the current mode before the camera is moved, so the moved position
    // belongs to that mode and is what the switch to Top must store.
    cam.ChangeCamera(eCameraMode::Perspective);
    cam.transform().SetPosition({1.5f, 7.0f, -2.0f});
    ASSERT_TRUE(env->m_CameraSelectList->SetValue("Top"));
    EXPECT_EQ(cam.m_NowMode, eCameraMode::Top);
    EXPECT_EQ(LogCount("Camera : Top\n"), 1);
    const TovCameraInfo stored = cam.GetCameraInfo(eCameraMode::Perspective);
    EXPECT_NEAR(stored.Position.x, 1.5f, 1e-4);
    EXPECT_NEAR(stored.Position.y, 7.0f, 1e-4);
    // Reset puts the top view back to its preset.
    const platform::Vector3 preset = cam.transform().position();
    // Moved 3 units off first, so the reset has something to correct and the check cannot pass by
    // doing nothing.
    cam.transform().SetPosition(preset + platform::Vector3{3, 0, 0});
    env->OnCameraResetButtonClicked();
    EXPECT_NEAR(cam.transform().position().x, preset.x, 1e-3);
}

// The camera is changed directly and the list catches up within a frame.
TEST_F(SidePanels, TheCameraListFollowsAModeChosenElsewhere) {
    auto* env = host.engine().FindObjectOfType<TovUIEnvironment>();
    ASSERT_TRUE(env && env->m_CameraSelectList && env->m_MainCamera);
    for (eCameraMode mode : {eCameraMode::InGameIso, eCameraMode::Quarter, eCameraMode::Perspective}) {
        env->m_MainCamera->ChangeCamera(mode);
        host.Step();
        EXPECT_EQ(env->m_CameraSelectList->value(), CameraModeName(mode));
    }
    // Choosing from the list logs a "Camera : " line, so a zero count shows that updating the list
    // did not run the choice again, which would store and switch cameras a second time.
    EXPECT_EQ(LogCount("Camera : "), 0) << "following the camera chooses nothing";
}

}  // namespace
}  // namespace editortest
