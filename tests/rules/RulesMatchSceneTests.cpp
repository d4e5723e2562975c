// The rules core against the scene: the same board, blended once by the
// rules and once by the grid's colour layer on real unit objects, must give
// the same tiles, ray lines, target states and completion flags; and so
// after every move of a random game played on both. Run over every shipped
// stage and a few thousand generated boards.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "rules/Rules.h"
#include "tests/stages/StageSource.h"
#include "tests/units/PuzzleBoardFixture.h"
#include "units/TovUnitColorRay.h"
#include "units/TovUnitColorable.h"

using namespace testboard;

namespace {

const std::filesystem::path kSourceDir = std::filesystem::path(BLOOMLIGHT_SOURCE_DIR) / "data" / "stages" / "src";

class RulesMatchScene : public PuzzleBoard {
protected:
    // Puts `board` on the scene's (emptied) grid as a stage load does.
    void PlaceOnScene(const TovRulesBoard& board) {
        factory->RemoveAllUnit();
        for (int y = 0; y < grid->GridSizeY; ++y)
            for (int x = 0; x < grid->GridSizeX; ++x) grid->SetGrid({x, y}, nullptr, true);
        for (int y = 0; y < board.SizeY(); ++y)
            for (int x = 0; x < board.SizeX(); ++x) {
                const TovUnitInfo& info = board.Cell({x, y});
                if (info.UnitType == eUnitType::None) continue;
                ASSERT_NE(Create(x, y, info), nullptr) << UnitTypeName(info.UnitType) << " at " << x << "," << y;
            }
    }

    // The first difference between the scene's layer and the rules' result; empty when equal.
    std::string Difference(const TovRulesBoard& board) const {
        const TovColorLayer layer = rules::Blend(board);
        const TovCompletion completion = rules::CheckCompletion(board, layer);
        std::ostringstream why;
        size_t ray = 0;
        for (int y = 0; y < board.SizeY(); ++y)
            for (int x = 0; x < board.SizeX(); ++x) {
                const TovBlendingTile& scene = *grid->BlendingSystem->Tile({x, y});
                const TovLayerTile& mine = layer.Tile({x, y});
                bool same = scene.Color == mine.Color && scene.IsBlocked == mine.IsBlocked &&
                            scene.IsColorizeAndBlock == mine.IsColorizeAndBlock && scene.ReflectDir == mine.ReflectDir;
                for (size_t s = 0; s < 4; ++s) same = same && scene.EffectedColors[s].Color == mine.Slots[s];
                if (!same) {
                    why << "tile " << x << "," << y << ": scene " << UnitColorName(scene.Color) << " rules "
                        << UnitColorName(mine.Color);
                    return why.str();
                }
                TovUnit* unit = grid->GetUnit({x, y});
                if (!unit) continue;
                if (unit->UnitInfo != board.Cell({x, y})) return "the unit at " + std::to_string(x) + "," +
                                                                  std::to_string(y) + " differs";
                if (auto* source = dynamic_cast<TovUnitColorRay*>(unit)) {
                    for (size_t k = 0; k < 4; ++k, ++ray) {
                        if (ray >= layer.Rays.size()) return "the rules lack a ray";
                        const TovRayTrace& trace = layer.Rays[ray];
                        const TovColorRay& line = *source->Rays[k];
                        if (trace.source != TovPoint2D(x, y) || trace.rayIndex != static_cast<int>(k) ||
                            trace.RayColor != line.RayColor || trace.points != line.RayPosInGrid) {
                            why << "ray " << k << " of " << x << "," << y << " differs";
                            return why.str();
                        }
                    }
                }
                if (unit->IsCheckable()) {
                    const auto* target = dynamic_cast<TovUnitColorable*>(unit);
                    const bool satisfied = rules::TargetSatisfied(board.Cell({x, y}).UnitColor, mine.Color);
                    if (!target || target->PrevCompleteState != satisfied)
                        return "target " + std::to_string(x) + "," + std::to_string(y) + " differs";
                } else if (KindTraits(unit->UnitInfo.UnitType).isTarget) {
                    return "the traits call a non-target a target";
                }
            }
        if (ray != layer.Rays.size()) return "the rules have rays the scene lacks";
        if (completion.IsColorableExist != grid->IsColorableExist) return "IsColorableExist differs";
        if (completion.IsCompleteAllUnits != grid->IsCompleteAllUnits) return "IsCompleteAllUnits differs";
        if (rules::IsComplete(board, layer) != completion.IsCompleteAllUnits) return "IsComplete disagrees";
        return "";
    }

    // Plays `move` on the scene the way the play input ends it.
    void PlayOnScene(const TovMove& move) {
        if (move.IsSwap())
            grid->SwapUnit(grid->GetUnit(move.A), grid->GetUnit(move.B));
        else
            grid->GetUnit(move.A)->RotateToNextDirection();
        Rebuild();
    }
};

// A random board: any kind (the reserved ones too), colours and directions
// over their whole ranges, so odd values (rays of direction End, mirrors set
// Top, sprouts past stage 4) are covered as well as the usual ones.
TovRulesBoard RandomBoard(std::mt19937& random) {
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    TovRulesBoard board(10, 10);
    const int units = pick(1, 45);
    for (int i = 0; i < units; ++i) {
        TovUnitInfo info;
        info.UnitType = static_cast<eUnitType>(pick(1, 11));
        // Mostly the colours that mix, sometimes anything.
        static const eUnitColor kUsual[] = {eUnitColor::Red, eUnitColor::Yellow, eUnitColor::Green, eUnitColor::Blue,
                                            eUnitColor::Purple, eUnitColor::Orange, eUnitColor::Transparent};
        info.UnitColor = pick(0, 3) ? kUsual[pick(0, 6)] : static_cast<eUnitColor>(pick(0, 15));
        info.UnitDirection = static_cast<eUnitDirection>(pick(0, 5) ? pick(1, 4) : pick(0, 7));
        info.IsMovable = pick(0, 1);
        info.IsRotatable = pick(0, 1);
        for (auto& d : info.RayDirs) d = static_cast<eUnitDirection>(pick(0, 2) ? pick(0, 4) : pick(0, 7));
        for (auto& c : info.MultipleColors) c = kUsual[pick(0, 6)];
        board.Set({pick(0, 9), pick(0, 9)}, info);
    }
    return board;
}

}  // namespace

TEST_F(RulesMatchScene, EveryShippedStageAsLoaded) {
    const auto numbers = stagesource::ShippedStageNumbers(kSourceDir);
    ASSERT_FALSE(numbers.empty());
    for (int n : numbers) {
        std::string error;
        const auto stage = stagesource::ReadStage(kSourceDir / ("Stage_" + std::to_string(n) + ".json"), error);
        ASSERT_TRUE(stage) << error;
        TovRulesBoard board(10, 10);
        for (const auto& cell : stage->cells) board.Set({cell.x, cell.y}, cell.info);
        ASSERT_NO_FATAL_FAILURE(PlaceOnScene(board));
        Rebuild();
        EXPECT_EQ(Difference(board), "") << "Stage_" << n;
    }
}

TEST_F(RulesMatchScene, GeneratedBoardsThroughRandomGames) {
    std::mt19937 random(20261225);
    constexpr int kBoards = 3000;
    constexpr int kMovesPerBoard = 4;
    int movesPlayed = 0;
    for (int b = 0; b < kBoards; ++b) {
        TovRulesBoard board = RandomBoard(random);
        ASSERT_NO_FATAL_FAILURE(PlaceOnScene(board));
        Rebuild();
        ASSERT_EQ(Difference(board), "") << "board " << b << " as placed";
        for (int m = 0; m < kMovesPerBoard; ++m) {
            const std::vector<TovMove> moves = rules::LegalMoves(board);
            if (moves.empty()) break;
            const TovMove move = moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(random)];
            ASSERT_EQ(rules::CheckMove(board, move), "") << move.ToString();
            rules::ApplyMove(board, move);
            PlayOnScene(move);
            ++movesPlayed;
            ASSERT_EQ(Difference(board), "") << "board " << b << " after " << move.ToString();
        }
    }
    EXPECT_GT(movesPlayed, kBoards);  // the games did play
}
