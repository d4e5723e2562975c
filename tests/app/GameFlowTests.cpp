#include <gtest/gtest.h>

#include "tests/app/GameFlowFixture.h"

using namespace gameflow;

TEST_F(GameFlow, DesktopLoadsTheSavedStageInTheFirstFrame) {
    SetStage(1, stages::Playground());
    SetStage(2, stages::OneSwap());
    SetSavedStage(2);
    Start(2);
    EXPECT_EQ(gm->StageIndexNow, 2);
    EXPECT_EQ(gm->GameState, eGameState::Playing);
    EXPECT_EQ(input->NowInputMode, eInputMode::eInGame);
    ASSERT_NE(UnitAt(0, 0), nullptr);
    EXPECT_EQ(UnitAt(0, 0)->UnitInfo.UnitType, eUnitType::ColorSpread);
    EXPECT_EQ(UnitAt(0, 0)->UnitInfo.UnitColor, eUnitColor::Red);
    EXPECT_TRUE(host.LogContains("LoadStage() - file path :\n" + (dataDir / "StreamingAssets" / "Stage_2.tvp").string()));
}

TEST_F(GameFlow, OneSwapClearsTheStage) {
    SetStage(1, stages::OneSwap());
    SetStage(2, stages::Playground());
    SetSavedStage(1);
    Start(2);
    Tap(0, 0);
    EXPECT_EQ(play->SelectMode, TovInput_InGame::eInGameSelectMode::FirstSelected);
    Tap(5, 4);
    EXPECT_EQ(input->NowInputMode, eInputMode::eBlocked);
    FinishSwap();
    host.Step();
    EXPECT_EQ(gm->GameState, eGameState::Clear);
    EXPECT_EQ(UnitAt(5, 4)->UnitInfo.UnitType, eUnitType::ColorSpread);
}
