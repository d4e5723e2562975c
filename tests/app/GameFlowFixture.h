#pragma once
// A real main scene in game mode on the headless back-end, playing stage
// files written for the test: tap cells under the stage's camera, step the
// clock, read the flow's state, the log and the sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/GameSettings.h"
#include "app/TovGameManager.h"
#include "app/TovProcess.h"
#include "content/Content.h"
#include "grid/TovGrid.h"
#include "input/TovInput_InGame.h"
#include "input/TovUserInput.h"
#include "platform/AudioSource.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessHost.h"
#include "progress/TovStageManager.h"
#include "rules/TovSolveTask.h"
#include "stagedata/StageRecords.h"
#include "stagedata/TovDataHandler_V3.h"
#include "tests/StepUntil.h"
#include "ui/TovScreenEffect.h"
#include "ui/TovSoundPlayer.h"
#include "ui/TovUIInGame.h"
#include "units/TovUnitManager.h"

namespace gameflow {

namespace fs = std::filesystem;

// One cell of a stage written for a test.
struct Block {
    int x, y;
    eUnitType type;
    eUnitColor color = eUnitColor::None;
    bool movable = false;
    bool rotatable = false;
    eUnitDirection direction = eUnitDirection::None;
    UnitDirections rays{eUnitDirection::None, eUnitDirection::None, eUnitDirection::None, eUnitDirection::None};
};
using Stage = std::vector<Block>;

// The in-game view of every test stage: the standard iso view, a little wider.
inline TovCameraInfo TestStageCamera() {
    return {eCameraMode::InGameIso, {1, 6, 1}, platform::Quaternion::Euler(45, 45, 0), true, 6};
}

inline void WriteStage(const fs::path& file, const Stage& stage) {
    TovDataHandler_V3 handler;
    handler.SavedGridInfo.emplace(10, 10);
    for (const Block& b : stage) {
        TovUnitInfo_ToSave_V2 cell;
        cell.UnitType = b.type;
        cell.UnitColor = b.color;
        cell.UnitDirection = b.direction;
        cell.IsMovable = b.movable;
        cell.IsRotatable = b.rotatable;
        cell.RayDirs = b.rays;
        handler.SavedGridInfo->Set(b.x, b.y, cell);
    }
    handler.CameraInfo.CopyFrom(TestStageCamera());
    ASSERT_TRUE(platform::WriteFileAtomically(file, StageRecords::Encode(TovStageObject(handler))));
}

// Puzzles the tests play.
namespace stages {
// A red spread far away and a movable plain block beside a red target: one
// swap of the two clears the stage.
inline Stage OneSwap() {
    return {{0, 0, eUnitType::ColorSpread, eUnitColor::Red, true},
            {5, 4, eUnitType::Disabled, eUnitColor::None, true},
            {5, 5, eUnitType::Colorable, eUnitColor::Red}};
}
// The red spread already stands beside the target.
inline Stage CompleteOnLoad() {
    return {{5, 4, eUnitType::ColorSpread, eUnitColor::Red}, {5, 5, eUnitType::Colorable, eUnitColor::Red}};
}
// Never complete: a target nothing can reach, and blocks to tap. The ray
// runs right into the turnable mirror.
inline Stage Playground() {
    constexpr auto R = eUnitDirection::Right, N = eUnitDirection::None;
    return {{2, 2, eUnitType::ColorSpread, eUnitColor::Blue, true},
            {2, 6, eUnitType::ColorSpread, eUnitColor::Yellow, true},
            {3, 6, eUnitType::ColorRay, eUnitColor::Red, false, false, N, {R, N, N, N}},
            {6, 2, eUnitType::ColorSpread, eUnitColor::Green, true, true},  // movable and rotatable
            {6, 6, eUnitType::Reflector, eUnitColor::None, false, true, eUnitDirection::Left},
            {4, 8, eUnitType::ColorChange, eUnitColor::Red},               // fixed, not rotatable
            {8, 4, eUnitType::Disabled, eUnitColor::None, true},            // a movable plain block
            {8, 8, eUnitType::Disabled, eUnitColor::None},                  // a fixed plain block
            {9, 0, eUnitType::Colorable, eUnitColor::Purple}};
}
}  // namespace stages

class GameFlow : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dataDir = fs::path(BLOOMLIGHT_BINARY_DIR) / "test-output" / "GameFlow" / name;
        fs::remove_all(dataDir);
        fs::create_directories(dataDir / "StreamingAssets");
        host.engine().application().streamingAssetsPath = (dataDir / "StreamingAssets").string();
        host.engine().application().runtimePlatform = platform::RuntimePlatform::LinuxPlayer;
    }
    void SetStage(int n, const Stage& stage) {
        WriteStage(dataDir / "StreamingAssets" / ("Stage_" + std::to_string(n) + ".tvp"), stage);
    }
    // Saved progress that resumes at `stage`.
    void SetSavedStage(int stage) {
        host.engine().prefs().SetInt("IsStageDataExist", 1);
        host.engine().prefs().SetInt("LastStageIndex", stage);
    }

    // Builds and starts the main scene in game mode with `stageCount` stages.
    void Start(int stageCount, ePlatform platform = ePlatform::NonSteamPC) {
        GameSettings settings;
        settings.ExecuteMode = eExecMode::Game;
        settings.Platform = platform;
        settings.StageIndexMax = stageCount;
        content::RegisterContent(host.engine(), settings);
        ASSERT_TRUE(host.engine().LoadSceneNow("MainScene"));
        host.Step();
        ASSERT_NE(TovProcess::Instance, nullptr);
        gm = TovProcess::Instance->GameManager.get();
        ASSERT_NE(gm, nullptr);
        grid = gm->Grid.get();
        input = gm->UserInput.get();
        play = input ? input->InputInGame.get() : nullptr;
        ASSERT_NE(play, nullptr);
    }

    // Stage 1, one swap from clear (stage 2 to go on to), where saved progress resumes.
    void StartOneSwapStage() {
        SetStage(1, stages::OneSwap());
        SetStage(2, stages::Playground());
        SetSavedStage(1);
        Start(2);
    }
    // Waits (bounded) for the background search of the stage's fewest moves,
    // so what depends on the optimum does not depend on the machine's speed.
    void WaitForOptimum() {
        ASSERT_TRUE(gm->OptimumSearch());
        ASSERT_TRUE(gm->OptimumSearch()->WaitFor(30));
    }

    TovUnit* UnitAt(int x, int y) const { return grid->GetMainGridData({x, y}); }
    // A tap (press, then release a frame later) on the cell's block, or on its floor.
    void Tap(int x, int y) {
        auto point = TovInput_InGame::FindTapPoint_Debug(host.engine(), *grid, {x, y});
        ASSERT_TRUE(point) << "no screen point reaches cell " << x << "," << y;
        host.Click(point->x, point->y);
    }
    // Runs until the swap that has started has ended.
    void FinishSwap() {
        EXPECT_TRUE(test_support::StepUntil(
            host, [&] { return input->NowInputMode != eInputMode::eBlocked || gm->GameState != eGameState::Playing; },
            2, "the swap to end"));
    }
    // Runs until the game has judged the stage (the clear check leaves Playing).
    ::testing::AssertionResult StepUntilJudged() {
        return test_support::StepUntil(host, [&] { return gm->GameState != eGameState::Playing; }, 10,
                                       "the stage to leave the Playing state");
    }

    // Effects played so far, by their source on the sound player.
    int Played(platform::Ref<platform::AudioSource> TovSoundPlayer::*source) {
        auto* player = TovSoundPlayer::Instance;
        if (!player || !(player->*source) || !(player->*source)->clip) return 0;
        const std::string clip = (player->*source)->clip->name;
        int n = 0;
        for (const auto& p : host.audio().played()) n += p.clip == clip;
        return n;
    }
    int CountLog(const std::string& text) const {
        int n = 0;
        for (const auto& line : host.logLines()) n += line.find(text) != std::string::npos;
        return n;
    }

    platform::HeadlessHost host;
    fs::path dataDir;
    TovGameManager* gm = nullptr;
    TovGrid* grid = nullptr;
    TovUserInput* input = nullptr;
    TovInput_InGame* play = nullptr;
};

}  // namespace gameflow
