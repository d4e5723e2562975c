// The shipped pack as a whole: no two stages are the same board up to a
// turn or a mirror image of the board (and where on it the blocks stand),
// after the teaching stages none falls to one move, and the groups the
// world map colours get harder, the last two needing ten moves or more.
// Each stage's optimum is its recorded solution's length, which the solver
// tests prove optimal stage by stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "rules/TovMove.h"
#include "rules/TovSolver.h"
#include "tests/stages/StageSource.h"
#include "ui/TovStageButton.h"

namespace fs = std::filesystem;
using namespace stagesource;

namespace {

const fs::path kSourceDir = fs::path(BLOOMLIGHT_SOURCE_DIR) / "data" / "stages" / "src";
constexpr int kTeachingStages = 16;

using D = eUnitDirection;

// One of the eight turns and mirror images of the square: (x, y) -> (a x + b y, c x + d y).
struct Symmetry {
    int a, b, c, d;
};
constexpr Symmetry kSymmetries[] = {{1, 0, 0, 1},  {0, -1, 1, 0},  {-1, 0, 0, -1}, {0, 1, -1, 0},
                                    {-1, 0, 0, 1}, {1, 0, 0, -1},  {0, 1, 1, 0},   {0, -1, -1, 0}};

D Turned(const Symmetry& s, D d) {
    int x = 0, y = 0;
    switch (d) {
        case D::Left: x = -1; break;
        case D::Right: x = 1; break;
        case D::Top: y = 1; break;  // Top is y + 1 on the board
        case D::Bottom: y = -1; break;
        default: return d;
    }
    const int tx = s.a * x + s.b * y, ty = s.c * x + s.d * y;
    return tx < 0 ? D::Left : tx > 0 ? D::Right : ty > 0 ? D::Top : D::Bottom;
}

// What a unit is to the rules, written so that it reads the same after the symmetry.
std::string UnitKey(const Symmetry& s, const TovUnitInfo& unit) {
    const TovUnitInfo look = rules::RulesLook(unit);
    std::string key = std::to_string(static_cast<int>(look.UnitType)) + "/" + std::to_string(static_cast<int>(look.UnitColor)) +
                      (look.IsMovable ? "m" : "") + (look.IsRotatable ? "r" : "");
    if (look.UnitType == eUnitType::Reflector) {
        // A mirror's line: "/" (Right) runs along (1, 1), "\" (Left) along (1, -1).
        if (look.UnitDirection == D::Left || look.UnitDirection == D::Right) {
            const int lx = 1, ly = look.UnitDirection == D::Right ? 1 : -1;
            const int tx = s.a * lx + s.b * ly, ty = s.c * lx + s.d * ly;
            key += tx * ty > 0 ? "/" : "\\";
        } else {
            key += "|" + std::to_string(static_cast<int>(look.UnitDirection));
        }
    } else if (look.UnitType == eUnitType::GrowSpread) {
        const bool vertical = look.RayDirs[0] != D::None;
        const bool turnedVertical = (vertical ? s.d : s.c) != 0;  // where (0,1) or (1,0) goes
        key += (turnedVertical ? "v" : "h") + std::to_string(static_cast<int>(look.UnitDirection));
    } else {
        // Rays: the set of (direction, colour) pairs, in a fixed order.
        std::vector<std::string> rays;
        for (size_t k = 0; k < 4; ++k)
            if (look.RayDirs[k] != D::None)
                rays.push_back(std::to_string(static_cast<int>(Turned(s, look.RayDirs[k]))) + ":" +
                               std::to_string(static_cast<int>(look.MultipleColors[k])));
        std::sort(rays.begin(), rays.end());
        for (const std::string& ray : rays) key += "," + ray;
    }
    return key;
}

// The same text for two boards exactly when one is the other turned, mirrored or moved over the board.
std::string Canonical(const Stage& stage) {
    std::string best;
    for (const Symmetry& s : kSymmetries) {
        std::vector<std::tuple<int, int, std::string>> cells;
        for (const Cell& cell : stage.cells)
            cells.emplace_back(s.a * cell.x + s.b * cell.y, s.c * cell.x + s.d * cell.y, UnitKey(s, cell.info));
        int minX = INT32_MAX, minY = INT32_MAX;
        for (const auto& [x, y, key] : cells) minX = std::min(minX, x), minY = std::min(minY, y);
        std::sort(cells.begin(), cells.end());
        std::string text;
        for (const auto& [x, y, key] : cells) text += std::to_string(x - minX) + "," + std::to_string(y - minY) + "=" + key + ";";
        if (best.empty() || text < best) best = text;
    }
    return best;
}

struct PackStage {
    int number;
    Stage stage;
    size_t optimum;  // the recorded solution's length
};

std::vector<PackStage> ReadPack() {
    std::vector<PackStage> pack;
    for (int n : ShippedStageNumbers(kSourceDir)) {
        std::string error;
        const std::string name = "Stage_" + std::to_string(n);
        auto stage = ReadStage(kSourceDir / (name + ".json"), error);
        auto text = ReadText(kSourceDir / (name + ".moves"));
        EXPECT_TRUE(stage) << name << ": " << error;
        EXPECT_TRUE(text) << name << ": no solution";
        if (!stage || !text) continue;
        auto moves = rules::ParseMoves(*text, error);
        EXPECT_TRUE(moves) << name << ": " << error;
        if (moves) pack.push_back({n, *stage, moves->size()});
    }
    return pack;
}

// The world map's groups: runs of stages that share a group colour.
std::vector<std::vector<const PackStage*>> Groups(const std::vector<PackStage>& pack) {
    std::vector<std::vector<const PackStage*>> groups;
    std::optional<platform::Color> colour;
    for (const PackStage& stage : pack) {
        const auto here = TovStageButton::GroupColor(stage.number);
        const bool same = colour && here && here->r == colour->r && here->g == colour->g && here->b == colour->b;
        if (groups.empty() || !same) groups.emplace_back();
        groups.back().push_back(&stage);
        colour = here;
    }
    return groups;
}

}  // namespace

TEST(ShippedPack, NoTwoStagesAreTheSameBoardTurnedMirroredOrMoved) {
    // The check itself: a ray sent up into a mirror that turns it onto a
    // target reads the same as its mirror image moved over the board, and
    // not the same with the mirror turned the other way (the ray misses).
    auto unit = [](eUnitType kind, D direction, D ray) {
        TovUnitInfo info;
        info.UnitType = kind;
        info.UnitColor = eUnitColor::Red;
        info.UnitDirection = direction;
        info.RayDirs[0] = ray;
        return info;
    };
    Stage a;
    a.cells = {{2, 3, unit(eUnitType::ColorRay, D::None, D::Top)},
               {2, 6, unit(eUnitType::Reflector, D::Right, D::None)},
               {4, 6, unit(eUnitType::Colorable, D::None, D::None)}};
    Stage mirrored;
    mirrored.cells = {{7, 3, unit(eUnitType::ColorRay, D::None, D::Top)},
                      {7, 6, unit(eUnitType::Reflector, D::Left, D::None)},
                      {5, 6, unit(eUnitType::Colorable, D::None, D::None)}};
    Stage missing = a;
    missing.cells[1].info.UnitDirection = D::Left;
    EXPECT_EQ(Canonical(a), Canonical(mirrored));
    EXPECT_NE(Canonical(a), Canonical(missing));

    std::map<std::string, int> first;
    for (const PackStage& stage : ReadPack()) {
        const auto [where, isNew] = first.emplace(Canonical(stage.stage), stage.number);
        EXPECT_TRUE(isNew) << "Stage_" << stage.number << " is Stage_" << where->second << " turned, mirrored or moved";
    }
}

TEST(ShippedPack, AfterTheTeachingStagesNoneFallsToOneMove) {
    for (const PackStage& stage : ReadPack()) {
        if (stage.number > kTeachingStages) {
            EXPECT_GE(stage.optimum, 2u) << "Stage_" << stage.number;
        }
    }
}

TEST(ShippedPack, TheWorldMapGroupsGetHarderAndTheLastTwoNeedTenMoves) {
    const std::vector<PackStage> pack = ReadPack();
    const auto groups = Groups(pack);
    ASSERT_GE(groups.size(), 3u) << "the pack fills at least three world-map groups";
    auto median = [](const std::vector<const PackStage*>& group) {
        std::vector<size_t> optima;
        for (const PackStage* stage : group)
            if (stage->number > kTeachingStages) optima.push_back(stage->optimum);
        std::sort(optima.begin(), optima.end());
        return optima.empty() ? size_t{0} : optima[optima.size() / 2];
    };
    for (size_t g = 1; g < groups.size(); ++g)
        EXPECT_GE(median(groups[g]), median(groups[g - 1]))
            << "group " << g + 1 << " (from Stage_" << groups[g].front()->number << ") is easier than the one before";
    for (size_t g = groups.size() - 2; g < groups.size(); ++g)
        for (const PackStage* stage : groups[g])
            EXPECT_GE(stage->optimum, 10u) << "Stage_" << stage->number << " in one of the last two groups";
}
