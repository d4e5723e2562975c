// The developer overlay in a development build of the editor: its keys,
// its buttons (clicked where the overlay draws them) and the mode switch
// that test-plays the board being built and comes back to it.
#include "app/TovGameManager.h"
#include "app/DebugOverlayLayout.h"
#include "app/TovScreenDebug.h"
#include "editor/TovEditorManager.h"
#include "camera/TovCamera.h"
#include "progress/TovStageInfo.h"
#include "progress/TovStageManager.h"
#include "ui/TovScreenEffect.h"
#include "ui/TovUIInGame.h"
#include "tests/StepUntil.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

// Loads the main scene in editor mode with the development build switched on, then gives the tests
// the running process, its overlay and its floor grid. Clicks are aimed at the rectangles the
// overlay reports, so the tests hold no button positions of their own.
class DebugOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a folder under its own name, wiped first, so stage files from another
        // test or an earlier run cannot change the result.
        scratch = fs::path(BLOOMLIGHT_BINARY_DIR) / "test-output" / "DebugOverlay" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(scratch);
        fs::create_directories(scratch / "StreamingAssets");
        // Set before the scene is loaded, so that whatever reads stage files at start finds this
        // test's empty folder.
        host.engine().application().streamingAssetsPath = (scratch / "StreamingAssets").string();
        // This is static and outlives a test, so without the reset a unit choice made by an
        // earlier test would carry over.
        TovInput_Create::NowCreateUnitInfo = TovUnitInfo{};
        GameSettings settings;
        settings.ExecuteMode = eExecMode::Editor;
        settings.IsDevBuild = true;
        // The stage buttons wrap at this number, and the cleared test play uses stage 3 as the
        // last one before the ending.
        settings.StageIndexMax = 3;
        content::RegisterContent(host.engine(), settings);
        ASSERT_TRUE(host.engine().LoadSceneNow("MainScene"));
        host.Step();
        process = TovProcess::Instance;
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use these
        // pointers without checking them again.
        ASSERT_NE(process, nullptr);
        overlay = process->ScreenDebug.get();
        ASSERT_NE(overlay, nullptr);
        grid = process->Floor.get();
    }
    // Clicks the middle of an overlay rectangle given from the top-left.
    void ClickRect(const platform::Rect& r) {
        // The overlay measures from the top and the pointer from the bottom. On a screen 720 high,
        // a rectangle with y 10 and height 20 has its middle 20 below the top, so the click goes
        // to 700.
        const float height = static_cast<float>(host.engine().screen().height);
        host.Click(r.x + r.width / 2, height - (r.y + r.height / 2));
    }
    // Clicks a developer button where the overlay draws it this frame.
    void ClickButton(debugoverlay::eButton button) {
        // The layout is asked for at each click and not stored, because it changes when the
        // overlay is hidden or shown.
        ClickRect(overlay->CurrentLayout().buttons[static_cast<int>(button)]);
    }
    void ClickHideShow() { ClickRect(overlay->CurrentLayout().hideShow); }
    // A board that clears as soon as it is played: the red spread paints the red target.
    void BuildABoardThatClearsAtOnce() {
        // Colours are set per unit type on the manager, because the two unit infos below carry
        // only a type.
        TovUnitManager::SetUnitColor(eUnitColor::Red, eUnitType::Colorable);
        TovUnitManager::SetUnitColor(eUnitColor::Red, eUnitType::ColorSpread);
        TovUnitInfo target, spread;
        target.UnitType = eUnitType::Colorable;
        spread.UnitType = eUnitType::ColorSpread;
        grid->PickingPlane->CreateUnitToGrid({5, 5}, target);
        grid->PickingPlane->CreateUnitToGrid({5, 4}, spread);
        grid->ResetGridSystem();
    }

    // The host owns the engine and its scene. The raw pointers below are only borrowed from that
    // scene and are filled in by SetUp.
    platform::HeadlessHost host;
    fs::path scratch;
    TovProcess* process = nullptr;
    TovScreenDebug* overlay = nullptr;
    TovGrid* grid = nullptr;
};

// The overlay has two separate switches: the key flips IsShowDebug, while the Hide and Show
// buttons in the next test change FullGUI.
TEST_F(DebugOverlay, ShownFullInTheEditorAndTheBackquoteKeyHidesAndShowsIt) {
    EXPECT_TRUE(overlay->IsShowDebug);
    EXPECT_EQ(overlay->FullGUI, eTestGUI::Show);
    host.TapKey(platform::KeyCode::BackQuote);
    EXPECT_FALSE(overlay->IsShowDebug);
    host.TapKey(platform::KeyCode::BackQuote);
    EXPECT_TRUE(overlay->IsShowDebug);
}

TEST_F(DebugOverlay, HideAndShowButtonsShareTheCorner) {
    // Taken while the overlay is full, to compare with the rectangle that is left once it is
    // hidden.
    const platform::Rect corner = overlay->CurrentLayout().hideShow;
    ClickHideShow();
    EXPECT_EQ(overlay->FullGUI, eTestGUI::Hide);
    EXPECT_EQ(overlay->CurrentLayout().hideShow, corner) << "Show takes the place of Hide";
    ClickHideShow();
    EXPECT_EQ(overlay->FullGUI, eTestGUI::Show);
}

TEST_F(DebugOverlay, CameraButtonCyclesTheModesInItsOrder) {
    TovCamera* camera = overlay->MainCamera.get();
    ASSERT_NE(camera, nullptr);
    // Fixes the starting point, since the button steps on from the current mode. The fourth click
    // must come back to Perspective, which proves that the cycle closes.
    camera->ChangeCamera(eCameraMode::Perspective);
    const eCameraMode order[] = {eCameraMode::Top, eCameraMode::InGameIso, eCameraMode::Quarter, eCameraMode::Perspective};
    for (eCameraMode next : order) {
        ClickButton(debugoverlay::eButton::Camera);
        EXPECT_EQ(camera->m_NowMode, next);
    }
}

TEST_F(DebugOverlay, StageButtonsWrapAround) {
    TovGameManager* game = overlay->GameManager.get();
    ASSERT_NE(game, nullptr);
    // Stages count from 1 to StageIndexMax, here 3: Prev from 1 gives 3, and Next from 3 gives 1
    // again.
    game->StageIndexNow = 1;
    ClickButton(debugoverlay::eButton::PrevStage);
    EXPECT_EQ(game->StageIndexNow, 3);
    ClickButton(debugoverlay::eButton::NextStage);
    EXPECT_EQ(game->StageIndexNow, 1);
}

TEST_F(DebugOverlay, GridButtonAndUuidButton) {
    const bool shown = grid->IsPickingPlaneShow;
    ClickButton(debugoverlay::eButton::ToggleGrid);
    EXPECT_NE(grid->IsPickingPlaneShow, shown);
    // The button puts a P in front of the present value, so abc becomes Pabc.
    process->UUID = "abc";
    ClickButton(debugoverlay::eButton::UUID);
    EXPECT_EQ(process->UUID, "Pabc");
}

TEST_F(DebugOverlay, SpaceTestPlaysTheBoardBeingBuiltAndComesBackToIt) {
    TovUnitManager::SetUnitColor(eUnitColor::Red, eUnitType::ColorSpread);
    TovUnitInfo spread;
    spread.UnitType = eUnitType::ColorSpread;
    spread.IsMovable = true;
    grid->PickingPlane->CreateUnitToGrid({2, 2}, spread);
    grid->PickingPlane->CreateUnitToGrid({5, 5}, spread);
    // The same key goes both ways: from the editor it starts play, and from play it returns to the
    // editor.
    host.TapKey(platform::KeyCode::Space);
    EXPECT_EQ(process->ExecuteMode, eExecMode::Game);
    // Starting play also shrinks the overlay, so a test that needs its buttons during play has to
    // show it again.
    EXPECT_EQ(overlay->FullGUI, eTestGUI::Hide);
    EXPECT_NE(grid->GetMainGridData({2, 2}), nullptr) << "play runs on the editor's board";
    EXPECT_NE(grid->GetMainGridData({5, 5}), nullptr);
    // A play move changes the board; back in the editor the built board returns.
    TovUnitManager::Instance->RemoveAllUnit();
    host.TapKey(platform::KeyCode::Space);
    EXPECT_EQ(process->ExecuteMode, eExecMode::Editor);
    // The units were all removed during play, so they can be back only because the switch to play
    // kept the board as it was built.
    EXPECT_NE(grid->GetMainGridData({2, 2}), nullptr);
    EXPECT_NE(grid->GetMainGridData({5, 5}), nullptr);
}

TEST_F(DebugOverlay, ClearingATestPlayedBoardRecordsNoStageClear) {
    TovGameManager* game = overlay->GameManager.get();
    ASSERT_TRUE(game && game->StageManager);
    // A copy and not a reference, so that a change made by the clear would show in the comparison
    // below.
    const TovStageInfo before = *game->GetNowStageInfo();
    // If the stage were already marked clear, the test could not tell whether the test play had
    // marked it.
    ASSERT_FALSE(before.IsClear);
    BuildABoardThatClearsAtOnce();
    host.TapKey(platform::KeyCode::Space);
    ASSERT_EQ(process->ExecuteMode, eExecMode::Game);
    ASSERT_TRUE(test_support::StepUntil(host, [&] { return game->GameState == eGameState::Clear; }, 3, "the clear"));
    host.StepFrames(90);  // through the clear sequence's waits
    EXPECT_EQ(*game->GetNowStageInfo(), before) << "the editor's board is no stage of the pack";
    // Looks the stage up in the stage manager as well, so that a clear recorded there but not in
    // the current info is caught too.
    EXPECT_FALSE(game->StageManager->GetStageInfo(game->StageIndexNow)->IsClear);
}

// Back from a test play that cleared, the editor looks as the author left
// it: the camera where it was (mode, pose, zoom), no clear light, no
// invitation to the next stage, the board as built, and nothing of the clear
// (its waits, the ending after the last stage) going on behind the editor.
TEST_F(DebugOverlay, BackFromAClearedTestPlayTheEditorLooksAsTheAuthorLeftIt) {
    // Each case varies the camera, the stage and the moment of return, because the clear sequence
    // has different waits pending at 10 frames and at 90, and after the last stage it leads on to
    // the ending.
    struct Case {
        const char* name;
        eCameraMode mode;
        Vector3 flownTo;
        float zoom;             // the orthographic size the wheel left
        int stageIndex;         // 3 is the last: its clear leads on to the ending
        int framesBeforeReturn;  // after the clear; 90 is past the sequence's first wait
    } cases[] = {
        {"flown perspective, back once invited on", eCameraMode::Perspective, {2, 9, -4}, 0, 1, 90},
        {"panned and zoomed top view, back within the clear's first second", eCameraMode::Top, {3, 8, 7}, 4.5f, 2, 10},
        {"quarter view, back before the last stage's ending", eCameraMode::Quarter, {-1, 7, -2}, 8, 3, 90},
    };
    TovGameManager* game = overlay->GameManager.get();
    TovCamera* camera = overlay->MainCamera.get();
    ASSERT_TRUE(game && camera && game->ScreenEffect && game->InGameUI && game->InGameUI->TouchToNextStage);
    auto* view = camera->GetComponent<platform::Camera>();
    ASSERT_NE(view, nullptr);
    // Built once, before the loop. The second and third cases can clear only if the return from
    // the previous test play really brought the board back.
    BuildABoardThatClearsAtOnce();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode comes first, because changing it may move the camera and would then overwrite
        // the position and zoom set below.
        camera->ChangeCamera(c.mode);
        camera->transform().SetPosition(c.flownTo);
        // A zoom of 0 means that the case leaves the size alone, as the perspective case does.
        if (c.zoom > 0) view->orthographicSize = c.zoom;
        // Read after the mode, position and zoom are all set, so it holds the view the editor has
        // to return to.
        const TovCamera::View before = camera->CurrentView();
        game->StageIndexNow = c.stageIndex;

        host.TapKey(platform::KeyCode::Space);
        ASSERT_EQ(process->ExecuteMode, eExecMode::Game);
        // Play switches the camera by itself, so the author's view is really lost in between and
        // has to be restored.
        EXPECT_EQ(camera->m_NowMode, eCameraMode::InGameIso) << "play shows the in-game view";
        ASSERT_TRUE(test_support::StepUntil(host, [&] { return game->GameState == eGameState::Clear; }, 3, "the clear"));
        host.StepFrames(c.framesBeforeReturn);
        // Makes sure that there is a light to put out. Without it, the checks for a dark
        // background below would pass even if the clear had shown nothing.
        EXPECT_TRUE(game->ScreenEffect->IsActive || game->ScreenEffect->BGColor.a > 0) << "the clear lit the background";

        host.TapKey(platform::KeyCode::Space);
        ASSERT_EQ(process->ExecuteMode, eExecMode::Editor);
        // Anything left running from the clear would act during these frames, such as the ending
        // replacing the scene, so the state is checked only after them.
        host.StepFrames(400);  // well past every wait of the clear sequence, the ending's too
        EXPECT_EQ(host.engine().activeSceneName(), "MainScene");
        EXPECT_EQ(camera->m_NowMode, c.mode);
        const TovCamera::View after = camera->CurrentView();
        // Position is compared with the case's own value, not only with the earlier reading, so a
        // move that was never applied would fail too.
        EXPECT_EQ(after.shown.Position, c.flownTo);
        EXPECT_EQ(after.shown.Rotation, before.shown.Rotation);
        EXPECT_EQ(after.shown.IsOrthographic, before.shown.IsOrthographic);
        EXPECT_FLOAT_EQ(after.shown.OrthographicSize, before.shown.OrthographicSize);
        ASSERT_TRUE(camera->BGImage);
        EXPECT_FALSE(camera->BGImage->gameObject().activeSelf()) << "the in-game backdrop belongs to play";
        EXPECT_FALSE(game->ScreenEffect->IsActive);
        EXPECT_EQ(game->ScreenEffect->BGColor.a, 0.0f) << "the clear light is out";
        ASSERT_TRUE(game->ScreenEffect->BGMaterialForAlpha);
        // The alpha is held both in BGColor and in the material, so both must be back at zero.
        EXPECT_EQ(game->ScreenEffect->BGMaterialForAlpha->mainColor.a, 0.0f);
        EXPECT_FALSE(game->InGameUI->TouchToNextStage->activeSelf()) << "no invitation to the next stage";
        EXPECT_NE(grid->GetMainGridData({5, 5}), nullptr) << "the board as built";
        EXPECT_NE(grid->GetMainGridData({5, 4}), nullptr);
        ASSERT_TRUE(process->EditorManager->UserInput);
        EXPECT_EQ(process->EditorManager->UserInput->NowInputMode, eInputMode::eCreateUnit) << "placement, not blocked play";
    }
}

TEST_F(DebugOverlay, InfoBoxNamesTheFigures) {
    const std::string text = overlay->InfoText();
    // Every label but the first is searched with its line break, which makes sure that each figure
    // starts a line of its own. The resolution is that of a host made without a size.
    for (const char* line : {"CameraPos : ", "\nCameraZoom : ", "\nScreenRes : 1280x720", "\nInputMode : eCreateUnit",
                             "\nStage : ", "\nFileName : ", "\nMoves : ", "\nTimes : "})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// The overlay on screens of several sizes, in the editor and in play (full,
// as after its Show button): its pieces fit the window, never overlap one
// another, and keep clear of the editor's panels and the in-game menu button.
struct FitCase {
    int width, height;
    eExecMode mode;
};

// Holds no host of its own, since the host needs the window size and is therefore made inside the
// test from the parameter.
class DebugOverlayFit : public ::testing::TestWithParam<FitCase> {};

bool Inside(const platform::Rect& r, float w, float h) {
    // The 0.01 allows for float rounding at the right and lower edges. Width and height must be
    // above 0, so a layout cannot pass by collapsing a piece to nothing.
    return r.x >= 0 && r.y >= 0 && r.xMax() <= w + 0.01f && r.yMax() <= h + 0.01f && r.width > 0 && r.height > 0;
}

std::string Name(const platform::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + ")";
}

TEST_P(DebugOverlayFit, PiecesFitTheWindowApartAndClearOfThePanels) {
    const FitCase c = GetParam();
    platform::HeadlessHost host(c.width, c.height);
    // Size and mode both go into the folder name, such as 1280x720-editor, so that the cases do
    // not share files.
    const fs::path scratch = fs::path(BLOOMLIGHT_BINARY_DIR) / "test-output" / "DebugOverlayFit" /
                             (std::to_string(c.width) + "x" + std::to_string(c.height) +
                              (c.mode == eExecMode::Editor ? "-editor" : "-game"));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "StreamingAssets");
    host.engine().application().streamingAssetsPath = (scratch / "StreamingAssets").string();
    GameSettings settings;
    settings.ExecuteMode = c.mode;
    settings.IsDevBuild = true;
    settings.StageIndexMax = 1;
    content::RegisterContent(host.engine(), settings);
    ASSERT_TRUE(host.engine().LoadSceneNow("MainScene"));
    host.Step();
    // The process may be missing if the scene did not start properly. Falling back to null turns
    // that into a failed check instead of a crash.
    TovScreenDebug* overlay = TovProcess::Instance ? TovProcess::Instance->ScreenDebug.get() : nullptr;
    ASSERT_NE(overlay, nullptr);
    // Set directly, so that both modes are measured with the full set of buttons. The Step gives
    // the overlay a frame in that state before its layout is read.
    overlay->FullGUI = eTestGUI::Show;
    host.Step();

    const std::vector<platform::Rect> keepClear = overlay->KeepClearRects();
    // An empty list would let the comparisons with the panels pass without testing anything, so a
    // minimum of 4 in the editor and 1 in play is required first.
    ASSERT_GE(keepClear.size(), c.mode == eExecMode::Editor ? 4u : 1u) << "the panels or the menu button are seen";
    const debugoverlay::Layout layout = overlay->CurrentLayout();
    ASSERT_TRUE(layout.full);
    std::vector<std::pair<std::string, platform::Rect>> pieces{{"Hide", layout.hideShow}, {"info box", layout.infoBox}};
    // Relies on the button values running from 0 to kButtonCount - 1, the same numbers that index
    // the layout's buttons.
    for (int b = 0; b < debugoverlay::kButtonCount; ++b)
        pieces.emplace_back(overlay->ButtonText(static_cast<debugoverlay::eButton>(b)), layout.buttons[b]);
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_TRUE(Inside(pieces[i].second, w, h)) << pieces[i].first << " " << Name(pieces[i].second);
        // Starting at i + 1 compares each pair once and never a piece with itself.
        for (size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_FALSE(debugoverlay::Overlaps(pieces[i].second, pieces[j].second))
                << pieces[i].first << " " << Name(pieces[i].second) << " over " << pieces[j].first << " "
                << Name(pieces[j].second);
        EXPECT_FALSE(debugoverlay::Overlaps(pieces[i].second, layout.logArea))
            << pieces[i].first << " over the log strip " << Name(layout.logArea);
        for (const platform::Rect& k : keepClear)
            EXPECT_FALSE(debugoverlay::Overlaps(pieces[i].second, k))
                << pieces[i].first << " " << Name(pieces[i].second) << " over a panel " << Name(k);
    }
    // The log strip may give up height to make room for the rest, but no more than half of
    // kLogHeight.
    EXPECT_GE(layout.logArea.height, debugoverlay::kLogHeight / 2) << Name(layout.logArea);
    for (const platform::Rect& k : keepClear)
        EXPECT_FALSE(debugoverlay::Overlaps(layout.logArea, k)) << "log strip " << Name(layout.logArea) << " over " << Name(k);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DebugOverlayFit,
                         ::testing::Values(FitCase{1280, 720, eExecMode::Editor}, FitCase{800, 600, eExecMode::Editor},
                                           FitCase{1024, 768, eExecMode::Editor}, FitCase{1920, 1080, eExecMode::Editor},
                                           FitCase{640, 480, eExecMode::Editor}, FitCase{1280, 600, eExecMode::Editor},
                                           FitCase{1280, 720, eExecMode::Game}, FitCase{800, 600, eExecMode::Game},
                                           FitCase{640, 480, eExecMode::Game}),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in these names
                             // and needs them to be unique. The mode at the end keeps
                             // 1280x720Editor and 1280x720Game apart.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    (info.param.mode == eExecMode::Editor ? "Editor" : "Game");
                         });

// On a window too small for room beside the panels the card still fits the window.
TEST(DebugOverlayLayout, ShrinksToATinyWindow) {
    // The one area to keep clear covers the whole window, so no free place exists. Fitting the
    // window then counts for more than avoiding the panel, and that is why no overlap with the
    // panel is checked here.
    const debugoverlay::Layout layout = debugoverlay::LayOut({320, 240}, true, {{0, 0, 320, 240}});
    for (const platform::Rect& r : layout.buttons) {
        EXPECT_TRUE(Inside(r, 320, 240)) << Name(r);
        EXPECT_FALSE(debugoverlay::Overlaps(r, layout.infoBox)) << Name(r);
        EXPECT_FALSE(debugoverlay::Overlaps(r, layout.hideShow)) << Name(r);
    }
    EXPECT_TRUE(Inside(layout.infoBox, 320, 240)) << Name(layout.infoBox);
}

}  // namespace
}  // namespace editortest
