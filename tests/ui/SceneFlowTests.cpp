// The scenes around play hand on to each other: the logo to the title, a
// touch on the title to the main scene, the back key in the ending to the
// title. The sound player made by the first of them is the one of the run.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameSettings.h"
#include "app/TovProcess.h"
#include "content/Content.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/headless/HeadlessHost.h"
#include "ui/TovEndingScene.h"
#include "ui/TovSoundPlayer.h"
#include "ui/TovTitleScene.h"
#include "ui/TovUITitleScene.h"
#include "camera/TovCamera.h"
#include "services/APIManager.h"

namespace {

namespace fs = std::filesystem;

class SceneFlow : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const fs::path dir = fs::path(BLOOMLIGHT_BINARY_DIR) / "test-output" / "SceneFlow" / info->name();
        fs::remove_all(dir);
        fs::create_directories(dir / "StreamingAssets");  // no stages: the main scene plays an empty board
        host.engine().application().streamingAssetsPath = (dir / "StreamingAssets").string();
        GameSettings settings;
        content::RegisterContent(host.engine(), settings);
    }
    const std::string& Scene() { return host.engine().activeSceneName(); }
    // Steps until the scene changes, at most `seconds`.
    void RunUntilSceneIsNot(const std::string& scene, double seconds) {
        for (double t = 0; t < seconds && Scene() == scene; t += platform::HeadlessHost::kFrame) host.Step();
    }

    platform::HeadlessHost host;
};

TEST_F(SceneFlow, TheLogoHandsOnToTheTitleAfterOneSecond) {
    ASSERT_TRUE(host.engine().LoadSceneNow("LogoScene"));
    EXPECT_TRUE(host.LogContains("--- CI Scene ---"));
    host.RunFor(0.9);
    EXPECT_EQ(Scene(), "LogoScene");
    host.RunFor(0.2);
    EXPECT_EQ(Scene(), "TitleScene");
    EXPECT_TRUE(host.LogContains("--- Title Scene ---"));
}

TovTitleScene* Title(platform::Engine& engine) { return engine.FindObjectOfType<TovTitleScene>(); }
TovEndingScene* Ending(platform::Engine& engine) { return engine.FindObjectOfType<TovEndingScene>(); }

TEST_F(SceneFlow, TheTitleFadesInThenATouchFadesOutAndLoadsTheMainSceneOnce) {
    ASSERT_TRUE(host.engine().LoadSceneNow("TitleScene"));
    host.Step();
    TovTitleScene* title = Title(host.engine());
    ASSERT_TRUE(title && title->UITitleScene && title->UITitleScene->BlackCurtain);
    TovFadeOut* curtain = title->UITitleScene->BlackCurtain.get();
    TovSoundPlayer* player = TovSoundPlayer::Instance;
    ASSERT_NE(player, nullptr);
    // The fade-in: black at first, the touch locked, no music yet.
    EXPECT_TRUE(curtain->gameObject().activeSelf());
    EXPECT_GT(curtain->alpha(), 0.9f);
    EXPECT_TRUE(title->InputLock);
    EXPECT_FALSE(player->BGM->isPlaying());
    host.Click(640, 360);  // ignored: the title is still fading in
    host.RunFor(0.5);
    EXPECT_NEAR(curtain->alpha(), 0.45f, 0.1f);
    host.RunFor(0.6);
    EXPECT_FALSE(curtain->gameObject().activeSelf());
    EXPECT_FALSE(title->InputLock);
    EXPECT_TRUE(title->TitleAnimator->GetBool("Active"));
    EXPECT_TRUE(player->BGM->isPlaying());
    EXPECT_EQ(Scene(), "TitleScene") << "the touch during the fade-in was ignored";

    const int clicksBefore = host.audio().played().size();
    host.Click(640, 360);
    EXPECT_TRUE(title->InputLock);
    EXPECT_TRUE(curtain->gameObject().activeSelf());
    host.Click(640, 360);  // ignored: the change has begun
    EXPECT_EQ(static_cast<int>(host.audio().played().size()), clicksBefore + 1) << "one click sound";
    host.RunFor(0.9);
    EXPECT_GT(curtain->alpha(), 0.7f);
    EXPECT_EQ(Scene(), "TitleScene");
    host.RunFor(0.9);  // faded out; the real-time second before the load runs
    EXPECT_EQ(Scene(), "TitleScene");
    RunUntilSceneIsNot("TitleScene", 0.4);
    EXPECT_EQ(Scene(), "MainScene");
    host.Step();
    EXPECT_NE(TovProcess::Instance, nullptr);
    EXPECT_EQ(TovSoundPlayer::Instance, player);  // no second player
    EXPECT_TRUE(player->BGM->isPlaying()) << "the title music runs on into play";
}

TEST_F(SceneFlow, TheTitleMakesTheSharedSingletonsOnceAndSetsTheSceneCameraUp) {
    ASSERT_TRUE(host.engine().LoadSceneNow("TitleScene"));
    host.Step();
    APIManager* manager = APIManager::Instance;
    ASSERT_NE(manager, nullptr);
    TovSoundPlayer* player = TovSoundPlayer::Instance;
    TovTitleScene* title = Title(host.engine());
    ASSERT_TRUE(title->InGameCamera);
    EXPECT_EQ(title->InGameCamera->m_NowMode, eCameraMode::InGameIso);
    const platform::Vector3 position = title->InGameCamera->transform().position();
    EXPECT_NEAR(position.x, -5, 1e-4);
    EXPECT_NEAR(position.y, 13, 1e-4);
    EXPECT_NEAR(position.z, -5, 1e-4);
    EXPECT_NEAR(title->InGameCamera->GetCameraInfo(eCameraMode::InGameIso).OrthographicSize, 2.5f, 1e-4);
    // Title, ending and title again: still the same two.
    for (const char* scene : {"EndingScene", "MainScene", "TitleScene"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(host.engine().LoadSceneNow(scene));
        host.Step();
        EXPECT_EQ(APIManager::Instance, manager);
        EXPECT_EQ(TovSoundPlayer::Instance, player);
    }
    EXPECT_EQ(host.engine().FindObjectsOfType<APIManager>().size(), 1u);
    EXPECT_EQ(host.engine().FindObjectsOfType<TovSoundPlayer>().size(), 1u);
}

TEST_F(SceneFlow, EscapeOnTheTitleQuits) {
    ASSERT_TRUE(host.engine().LoadSceneNow("TitleScene"));
    host.Step();
    EXPECT_FALSE(host.engine().application().quitRequested);
    host.TapKey(platform::KeyCode::Escape);
    EXPECT_TRUE(host.engine().application().quitRequested);
}

TEST_F(SceneFlow, TheEndingFadesInForFourSecondsAndOnlyTheBackKeyLeadsToTheTitle) {
    ASSERT_TRUE(host.engine().LoadSceneNow("EndingScene"));
    host.Step();
    TovSoundPlayer* player = TovSoundPlayer::Instance;
    ASSERT_NE(player, nullptr);
    TovEndingScene* ending = Ending(host.engine());
    ASSERT_TRUE(ending && ending->UIEndingScene && ending->UIEndingScene->BlackCurtain);
    TovFadeOut* curtain = ending->UIEndingScene->BlackCurtain.get();
    EXPECT_FALSE(player->EndingBGM->isPlaying());
    host.RunFor(2.0);
    EXPECT_NEAR(curtain->alpha(), 0.5f, 0.1f);
    host.TapKey(platform::KeyCode::Escape);  // ignored during the fade-in
    host.RunFor(2.1);
    EXPECT_FALSE(curtain->gameObject().activeSelf());
    EXPECT_TRUE(player->EndingBGM->isPlaying());
    EXPECT_FALSE(ending->InputLock);
    host.Click(640, 360);  // a touch does not leave the ending
    host.RunFor(3.0);
    EXPECT_EQ(Scene(), "EndingScene");

    host.TapKey(platform::KeyCode::Home);
    EXPECT_TRUE(ending->InputLock);
    EXPECT_TRUE(curtain->gameObject().activeSelf());
    host.TapKey(platform::KeyCode::Escape);  // ignored: the change has begun
    host.RunFor(1.9);
    EXPECT_TRUE(player->EndingBGM->isPlaying()) << "the music stops once the fade-out is over";
    host.RunFor(0.2);
    EXPECT_FALSE(player->EndingBGM->isPlaying());
    EXPECT_EQ(Scene(), "EndingScene");
    RunUntilSceneIsNot("EndingScene", 1.2);
    EXPECT_EQ(Scene(), "TitleScene");
    host.RunFor(1.1);
    EXPECT_EQ(TovSoundPlayer::Instance, player);
    EXPECT_TRUE(player->BGM->isPlaying());  // the title's music from its start
}

TEST_F(SceneFlow, TheWaitsBeforeASceneLoadCountRealTime) {
    ASSERT_TRUE(host.engine().LoadSceneNow("TitleScene"));
    host.Step();
    host.RunFor(1.1);
    host.engine().time().timeScale = 0.25;  // game time crawls; the fades follow it, the last wait does not
    host.Click(640, 360);
    // The fade-out takes one second of game time: four real seconds here.
    for (int i = 0; i < 60 * 4 + 6; ++i) host.Step();
    EXPECT_EQ(Scene(), "TitleScene");
    for (int i = 0; i < 60 + 6 && Scene() == "TitleScene"; ++i) host.Step();
    EXPECT_EQ(Scene(), "MainScene") << "one real second after the fade";
    host.engine().time().timeScale = 1;
}

}  // namespace
