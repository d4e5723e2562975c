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

TEST_F(SceneFlow, ATouchOnTheTitleLoadsTheMainSceneOnceAndTheMusicRunsOn) {
    ASSERT_TRUE(host.engine().LoadSceneNow("TitleScene"));
    host.Step();
    TovSoundPlayer* player = TovSoundPlayer::Instance;
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->BGM->isPlaying());
    host.Click(640, 360);
    host.Click(640, 360);  // ignored: the change has begun
    host.RunFor(0.8);
    EXPECT_EQ(Scene(), "TitleScene");
    RunUntilSceneIsNot("TitleScene", 1.0);
    EXPECT_EQ(Scene(), "MainScene");
    host.Step();
    EXPECT_NE(TovProcess::Instance, nullptr);
    EXPECT_EQ(TovSoundPlayer::Instance, player);  // no second player
    EXPECT_TRUE(player->BGM->isPlaying());
}

TEST_F(SceneFlow, TheBackKeyInTheEndingLeadsToTheTitleAndATouchDoesNot) {
    ASSERT_TRUE(host.engine().LoadSceneNow("EndingScene"));
    host.Step();
    TovSoundPlayer* player = TovSoundPlayer::Instance;
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->EndingBGM->isPlaying());
    host.Click(640, 360);
    host.RunFor(2.0);
    EXPECT_EQ(Scene(), "EndingScene");
    host.TapKey(platform::KeyCode::Escape);
    EXPECT_FALSE(player->EndingBGM->isPlaying());
    RunUntilSceneIsNot("EndingScene", 1.2);
    EXPECT_EQ(Scene(), "TitleScene");
    host.Step();
    EXPECT_EQ(TovSoundPlayer::Instance, player);
    EXPECT_TRUE(player->BGM->isPlaying());  // the title's music from its start
}

}  // namespace
