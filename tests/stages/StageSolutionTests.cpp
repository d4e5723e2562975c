// Every shipped stage source, checked against the real rules: the stage is
// not cleared as it is laid out, its recorded solution is a sequence of moves
// the play rules allow, the board clears on the last move and not before, and
// its camera frames the whole board on a 16:9 screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/CameraMath.h"
#include "rules/TovMove.h"
#include "tests/stages/StageSource.h"
#include "tests/units/PuzzleBoardFixture.h"

namespace fs = std::filesystem;
using namespace stagesource;

namespace {

const fs::path kSourceDir = fs::path(BLOOMLIGHT_SOURCE_DIR) / "data" / "stages" / "src";

std::vector<int> Stages() { return ShippedStageNumbers(kSourceDir); }

fs::path SourceOf(int n) { return kSourceDir / ("Stage_" + std::to_string(n) + ".json"); }
fs::path MovesOf(int n) { return kSourceDir / ("Stage_" + std::to_string(n) + ".moves"); }

std::string Describe(const TovGrid& grid) {
    std::string text;
    for (int y = 0; y < grid.GridSizeY; ++y)
        for (int x = 0; x < grid.GridSizeX; ++x) {
            TovUnit* unit = grid.GetUnit({x, y});
            if (!unit || !unit->IsCheckable()) continue;
            text += " target " + std::to_string(x) + "," + std::to_string(y) + " wants " +
                    UnitColorName(unit->UnitInfo.UnitColor) + " has " +
                    UnitColorName(grid.BlendingSystem->GetColor({x, y})) + ";";
        }
    return text;
}

class ShippedStage : public testboard::PuzzleBoard, public ::testing::WithParamInterface<int> {
protected:
    void Load() {
        std::string error;
        auto read = ReadStage(SourceOf(GetParam()), error);
        ASSERT_TRUE(read) << error;
        stage = *read;
        auto text = ReadText(MovesOf(GetParam()));
        ASSERT_TRUE(text) << "no solution file " << MovesOf(GetParam());
        auto parsed = ParseMoves(*text, error);
        ASSERT_TRUE(parsed) << error;
        moves = *parsed;
        for (const Cell& cell : stage.cells) ASSERT_NE(Create(cell.x, cell.y, cell.info), nullptr);
        Rebuild();
    }

    // Applies one move as play does it, or says why the play rules refuse it.
    std::string Apply(const Move& move) {
        const TovMove played = move.isSwap ? TovMove::Swap(move.a, move.b) : TovMove::Turn(move.a);
        const std::string refused = rules::CheckMove(grid->RulesBoard(), played);
        if (!refused.empty()) return refused;
        if (move.isSwap)
            grid->SwapUnit(grid->GetUnit(move.a), grid->GetUnit(move.b));
        else
            grid->GetUnit(move.a)->RotateToNextDirection();
        Rebuild();
        return "";
    }

    Stage stage;
    std::vector<Move> moves;
};

TEST(ShippedStages, AtLeastTwelveWithoutGaps) {
    const auto numbers = Stages();
    EXPECT_GE(numbers.size(), 12u);
    // Nothing beyond the first gap: the game counts stages up to the first missing one.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(kSourceDir))
        if (entry.path().extension() == ".json") ++files;
    EXPECT_EQ(files, numbers.size());
}

TEST_P(ShippedStage, IsAWellFormedBoard) {
    ASSERT_NO_FATAL_FAILURE(Load());
    EXPECT_EQ(stage.sizeX, 10);
    EXPECT_EQ(stage.sizeY, 10);
    std::set<std::pair<int, int>> seen;
    int targets = 0, previous = -1;
    for (const Cell& cell : stage.cells) {
        EXPECT_TRUE(seen.insert({cell.x, cell.y}).second) << "two records for " << cell.x << "," << cell.y;
        EXPECT_NE(cell.info.UnitType, eUnitType::None) << cell.x << "," << cell.y;
        EXPECT_LE(static_cast<int>(cell.info.UnitType), static_cast<int>(eUnitType::GrowSpread))
            << "reserved kind at " << cell.x << "," << cell.y;
        const int order = cell.y * 10 + cell.x;
        EXPECT_GT(order, previous) << "cells out of scan order at " << cell.x << "," << cell.y;
        previous = order;
        if (cell.info.UnitType == eUnitType::Colorable) ++targets;
    }
    EXPECT_GT(targets, 0);
    EXPECT_FALSE(moves.empty());
}

TEST_P(ShippedStage, SolutionClearsOnItsLastMoveOnly) {
    ASSERT_NO_FATAL_FAILURE(Load());
    EXPECT_FALSE(grid->IsCompleteAllUnits) << "cleared before the first move:" << Describe(*grid);
    for (size_t i = 0; i < moves.size(); ++i) {
        const std::string refused = Apply(moves[i]);
        ASSERT_EQ(refused, "") << "move " << i + 1 << " (" << moves[i].text << ")";
        if (i + 1 < moves.size()) {
            EXPECT_FALSE(grid->IsCompleteAllUnits)
                << "cleared early, after move " << i + 1 << " (" << moves[i].text << ")";
        }
    }
    EXPECT_TRUE(grid->IsCompleteAllUnits) << "not cleared after the solution:" << Describe(*grid);
}

TEST_P(ShippedStage, CameraFramesTheBoard) {
    ASSERT_NO_FATAL_FAILURE(Load());
    const Camera& c = stage.camera;
    EXPECT_TRUE(c.IsOrthographic);
    const platform::Quaternion rotation{c.RotX, c.RotY, c.RotZ, c.RotW};
    EXPECT_NEAR(platform::Quaternion::Dot(rotation, rotation), 1.0f, 1e-3f);
    // The stages share the board's isometric angle, so the board never seems to turn between stages.
    EXPECT_LT(platform::Quaternion::Angle(rotation, platform::Quaternion::Euler(45, 45, 0)), 0.5f);

    platform::CameraProjection projection;
    projection.orthographic = true;
    projection.orthographicSize = c.OrthographicSize;
    const float w = 1280, h = 720;
    const platform::Vector3 position{c.Pos[0], c.Pos[1], c.Pos[2]};
    float minX = w, maxX = 0, minY = h, maxY = 0;
    for (const Cell& cell : stage.cells)
        for (float dx : {0.0f, 1.0f})
            for (float dz : {0.0f, 1.0f})
                for (float up : {0.0f, 1.2f}) {  // the floor and the top of a bloomed flower
                    const platform::Vector3 world{cell.x + dx, up, cell.y + dz};
                    const platform::Vector3 s = platform::WorldToScreenPoint(world, position, rotation, projection, w, h);
                    EXPECT_GT(s.z, projection.nearClip) << "behind the camera: " << cell.x << "," << cell.y;
                    minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
                    minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
                }
    // Everything in view with a margin, and the blocks not lost in the middle of the screen
    // (the first stage's few blocks sit in the standard view of the whole board).
    EXPECT_GT(minX, 0.03f * w);
    EXPECT_LT(maxX, 0.97f * w);
    EXPECT_GT(minY, 0.03f * h);
    EXPECT_LT(maxY, 0.97f * h);
    EXPECT_GT(std::max((maxX - minX) / w, (maxY - minY) / h), 0.3f) << "the board fills too little of the view";
}

INSTANTIATE_TEST_SUITE_P(Source, ShippedStage, ::testing::ValuesIn(Stages()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Stage_" + std::to_string(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ShippedStage);

}  // namespace
