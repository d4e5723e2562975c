// Stage 12 in the real game at a wide, a 4:3 and a portrait window, kept as
// pictures to look at; every block of it can be tapped in each of them, as
// the game frames it (a headless twin at the same size finds the pixels, the
// screenshot shows a block there rather than the floor or the sky).
#ifdef BLOOMLIGHT_GAME_BINARY
#include <filesystem>
#include <string>

#include "input/TovInput_InGame.h"
#include "tests/app/GameFlowFixture.h"
#include "tests/e2e/GameRunner.h"
#include "tests/e2e/PixelColours.h"

namespace {

namespace fs = std::filesystem;

struct Window {
    int width, height;
};

class FramingScreens : public ::testing::TestWithParam<Window> {};

TEST_P(FramingScreens, StageTwelveShowsEveryBlockAtThisWindowShape) {
    if (!e2e::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const auto [width, height] = GetParam();
    const fs::path pack = fs::path(BLOOMLIGHT_BINARY_DIR) / "data" / "StreamingAssets";
    const fs::path stage = pack / "Stage_12.tvp";
    ASSERT_TRUE(fs::exists(stage));
    const fs::path shot = e2e::ArtefactFolder() / ("stage-12-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
    ASSERT_EQ(e2e::RunGame("--stage " + stage.string() + " --frames 40 --window " + std::to_string(width) + "x" +
                           std::to_string(height) + " --screenshot " + shot.string()),
              0);
    const e2e::Image image = e2e::LoadPng(shot);
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);

    // The same stage on a headless twin of the same size.
    platform::HeadlessHost host(width, height);
    host.engine().application().streamingAssetsPath = pack.string();
    host.engine().application().runtimePlatform = platform::RuntimePlatform::LinuxPlayer;
    host.engine().prefs().SetInt("IsStageDataExist", 1);
    host.engine().prefs().SetInt("LastStageIndex", 12);
    GameSettings settings;
    settings.StageIndexMax = 12;
    content::RegisterContent(host.engine(), settings);
    ASSERT_TRUE(host.engine().LoadSceneNow("MainScene"));
    host.Step();
    TovGameManager* gm = TovProcess::Instance->GameManager.get();
    ASSERT_EQ(gm->StageIndexNow, 12);
    int blocks = 0;
    for (int y = 0; y < gm->Grid->GridSizeY; ++y)
        for (int x = 0; x < gm->Grid->GridSizeX; ++x) {
            TovUnit* unit = gm->Grid->GetMainGridData({x, y});
            if (!unit) continue;
            ++blocks;
            const auto point = TovInput_InGame::FindTapPoint_Debug(host.engine(), *gm->Grid, {x, y});
            ASSERT_TRUE(point) << "the block on " << x << "," << y << " cannot be tapped at " << width << "x" << height;
            const int px = static_cast<int>(point->x), py = height - 1 - static_cast<int>(point->y);
            ASSERT_TRUE(px >= 0 && py >= 0 && px < width && py < height);
            // Round the tap point a block's face: not the cream floor, not the
            // dark sky (a white mark on the block may lie right under it).
            int drawn = 0;
            for (int dy = -5; dy <= 5; ++dy)
                for (int dx = -5; dx <= 5; ++dx) {
                    const int qx = px + dx, qy = py + dy;
                    if (qx < 0 || qy < 0 || qx >= width || qy >= height) continue;
                    const e2e::Hsv hsv = e2e::PixelHsv(image.At(qx, qy));
                    drawn += hsv.value > 0.25f && !(hsv.saturation < 0.2f && hsv.value > 0.8f);
                }
            EXPECT_GE(drawn, 20) << "no block drawn on " << x << "," << y << " at " << px << "," << py;
        }
    EXPECT_GT(blocks, 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, FramingScreens,
                         ::testing::Values(Window{480, 720}, Window{800, 600}, Window{1280, 720}),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
#endif
