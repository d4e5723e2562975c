// The developer overlay in a development build of the editor: its keys,
// its buttons (clicked where the overlay draws them) and the mode switch
// that test-plays the board being built and comes back to it.
#include "app/TovGameManager.h"
#include "app/TovScreenDebug.h"
#include "camera/TovCamera.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

class DebugOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = fs::path(BLOOMLIGHT_BINARY_DIR) / "test-output" / "DebugOverlay" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(scratch);
        fs::create_directories(scratch / "StreamingAssets");
        host.engine().application().streamingAssetsPath = (scratch / "StreamingAssets").string();
        TovInput_Create::NowCreateUnitInfo = TovUnitInfo{};
        GameSettings settings;
        settings.ExecuteMode = eExecMode::Editor;
        settings.IsDevBuild = true;
        settings.StageIndexMax = 3;
        content::RegisterContent(host.engine(), settings);
        ASSERT_TRUE(host.engine().LoadSceneNow("MainScene"));
        host.Step();
        process = TovProcess::Instance;
        ASSERT_NE(process, nullptr);
        overlay = process->ScreenDebug.get();
        ASSERT_NE(overlay, nullptr);
        grid = process->Floor.get();
    }
    // Clicks the middle of an overlay rectangle given from the top-left.
    void ClickRect(float x, float y, float w, float h) {
        const float height = static_cast<float>(host.engine().screen().height);
        host.Click(x + w / 2, height - (y + h / 2));
    }
    float W() { return static_cast<float>(host.engine().screen().width); }
    float H() { return static_cast<float>(host.engine().screen().height); }

    platform::HeadlessHost host;
    fs::path scratch;
    TovProcess* process = nullptr;
    TovScreenDebug* overlay = nullptr;
    TovGrid* grid = nullptr;
};

TEST_F(DebugOverlay, ShownFullInTheEditorAndTheBackquoteKeyHidesAndShowsIt) {
    EXPECT_TRUE(overlay->IsShowDebug);
    EXPECT_EQ(overlay->FullGUI, eTestGUI::Show);
    host.TapKey(platform::KeyCode::BackQuote);
    EXPECT_FALSE(overlay->IsShowDebug);
    host.TapKey(platform::KeyCode::BackQuote);
    EXPECT_TRUE(overlay->IsShowDebug);
}

TEST_F(DebugOverlay, HideAndShowButtonsShareTheCorner) {
    ClickRect(W() - 50, 0, 50, 50);
    EXPECT_EQ(overlay->FullGUI, eTestGUI::Hide);
    ClickRect(W() - 50, 0, 50, 50);
    EXPECT_EQ(overlay->FullGUI, eTestGUI::Show);
}

TEST_F(DebugOverlay, CameraButtonCyclesTheModesInItsOrder) {
    TovCamera* camera = overlay->MainCamera.get();
    ASSERT_NE(camera, nullptr);
    camera->ChangeCamera(eCameraMode::Perspective);
    const eCameraMode order[] = {eCameraMode::Top, eCameraMode::InGameIso, eCameraMode::Quarter, eCameraMode::Perspective};
    for (eCameraMode next : order) {
        ClickRect(300, H() - 50, 100, 50);
        EXPECT_EQ(camera->m_NowMode, next);
    }
}

TEST_F(DebugOverlay, StageButtonsWrapAround) {
    TovGameManager* game = overlay->GameManager.get();
    ASSERT_NE(game, nullptr);
    game->StageIndexNow = 1;
    ClickRect(100, H() - 50, 100, 50);
    EXPECT_EQ(game->StageIndexNow, 3);
    ClickRect(700, H() - 50, 100, 50);
    EXPECT_EQ(game->StageIndexNow, 1);
}

TEST_F(DebugOverlay, GridButtonAndUuidButton) {
    const bool shown = grid->IsPickingPlaneShow;
    ClickRect(200, H() - 50, 100, 50);
    EXPECT_NE(grid->IsPickingPlaneShow, shown);
    process->UUID = "abc";
    ClickRect(700, H() - 150, 100, 50);
    EXPECT_EQ(process->UUID, "Pabc");
}

TEST_F(DebugOverlay, SpaceTestPlaysTheBoardBeingBuiltAndComesBackToIt) {
    TovUnitManager::SetUnitColor(eUnitColor::Red, eUnitType::ColorSpread);
    TovUnitInfo spread;
    spread.UnitType = eUnitType::ColorSpread;
    spread.IsMovable = true;
    grid->PickingPlane->CreateUnitToGrid({2, 2}, spread);
    grid->PickingPlane->CreateUnitToGrid({5, 5}, spread);
    host.TapKey(platform::KeyCode::Space);
    EXPECT_EQ(process->ExecuteMode, eExecMode::Game);
    EXPECT_EQ(overlay->FullGUI, eTestGUI::Hide);
    EXPECT_NE(grid->GetMainGridData({2, 2}), nullptr) << "play runs on the editor's board";
    EXPECT_NE(grid->GetMainGridData({5, 5}), nullptr);
    // A play move changes the board; back in the editor the built board returns.
    TovUnitManager::Instance->RemoveAllUnit();
    host.TapKey(platform::KeyCode::Space);
    EXPECT_EQ(process->ExecuteMode, eExecMode::Editor);
    EXPECT_NE(grid->GetMainGridData({2, 2}), nullptr);
    EXPECT_NE(grid->GetMainGridData({5, 5}), nullptr);
}

TEST_F(DebugOverlay, InfoBoxNamesTheFigures) {
    const std::string text = overlay->InfoText();
    for (const char* line : {"CameraPos : ", "\nCameraZoom : ", "\nScreenRes : 1280x720", "\nInputMode : eCreateUnit",
                             "\nStage : ", "\nFileName : ", "\nMoves : ", "\nTimes : "})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

}  // namespace
}  // namespace editortest
