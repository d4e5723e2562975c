// The flat rebuild of a move against the rules' own rebuild: on random boards
// of every size and kind, changed a unit at a time the way moves and edits
// change them, a layer kept up to date from the tiles the flat layer reports
// as changed must equal a fresh Blend of the same board (tiles and ray
// lines), the reported tiles must be exactly those whose cell differs from
// the rebuild before, and a board the flat layer refuses must hold a value
// outside the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>

#include "rules/Rules.h"
#include "rules/TovFlatLayer.h"

namespace {

using C = eUnitColor;
using D = eUnitDirection;

int Pick(std::mt19937& random, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

TovUnitInfo RandomUnit(std::mt19937& random) {
    static const C kUsual[] = {C::Red, C::Yellow, C::Green, C::Blue, C::Purple, C::Orange, C::Transparent};
    TovUnitInfo info;
    info.UnitType = static_cast<eUnitType>(Pick(random, 1, 11));
    // Mostly colours that mix, sometimes any value of the table, rarely one outside it.
    const int roll = Pick(random, 0, 400);
    info.UnitColor = roll == 0 ? static_cast<C>(Pick(random, 0, 1) ? Pick(random, 16, 300) : -Pick(random, 1, 5))
                     : roll < 15 ? static_cast<C>(Pick(random, 0, 15))
                                 : kUsual[Pick(random, 0, 6)];
    info.UnitDirection = static_cast<D>(Pick(random, 0, 5)    ? Pick(random, 1, 4)
                                        : Pick(random, 0, 60) ? Pick(random, -2, 14)
                                                              : Pick(random, 250, 300));
    for (auto& d : info.RayDirs) d = static_cast<D>(Pick(random, 0, 2) ? Pick(random, 0, 4) : Pick(random, 0, 7));
    for (auto& c : info.MultipleColors) c = Pick(random, 0, 400) ? kUsual[Pick(random, 0, 6)] : static_cast<C>(Pick(random, 16, 99));
    return info;
}

bool InTable(C c) { return static_cast<int>(c) >= 0 && static_cast<int>(c) < kUnitColorCount; }

// Whether a board holds a value the flat layer leaves to Blend.
bool HoldsValueOutsideTheTables(const TovRulesBoard& board) {
    for (const TovUnitInfo& info : board.Cells()) {
        if (info.UnitType == eUnitType::None) continue;
        if (!InTable(info.UnitColor)) return true;
        for (const C c : info.MultipleColors)
            if (!InTable(c)) return true;
        const int d = static_cast<int>(info.UnitDirection);
        if (KindTraits(info.UnitType).mark == eCellMark::Mirror && (d < 0 || d > 255)) return true;
    }
    return false;
}

std::vector<TovPoint2D> UnitCells(const TovRulesBoard& board) {
    std::vector<TovPoint2D> cells;
    for (int32_t y = 0; y < board.SizeY(); ++y)
        for (int32_t x = 0; x < board.SizeX(); ++x)
            if (board.Cell({x, y}).UnitType != eUnitType::None) cells.emplace_back(x, y);
    return cells;
}

// A layer kept the way the scene keeps its tiles: rebuilt by the flat layer
// where it can (only the reported tiles rewritten), by Blend where not.
class KeptLayer {
public:
    // Rebuilds for `board`; the answer says what went wrong (empty when all is well).
    std::string Rebuild(const TovRulesBoard& board) {
        const TovColorLayer fresh = rules::Blend(board);
        const std::vector<TovPoint2D> cells = UnitCells(board);
        if (shown_.SizeX() != board.SizeX() || shown_.SizeY() != board.SizeY()) {
            shown_ = TovColorLayer(board.SizeX(), board.SizeY());
            everyTileNext_ = true;
        }
        std::ostringstream why;
        if (!flat_.Build(board, cells, &shown_)) {
            if (!HoldsValueOutsideTheTables(board)) why << " refused a board of table values;";
            rules::Blend(board, cells, shown_, true);
            everyTileNext_ = true;
        } else {
            if (HoldsValueOutsideTheTables(board)) why << " built a board with values outside the tables;";
            std::set<size_t> reported;
            flat_.ForEachChanged(everyTileNext_, [&](TovPoint2D p, size_t index, const TovLayerTile& tile) {
                if (shown_.IndexOf(p) != index) why << " index of " << p.x << "," << p.y << " wrong;";
                if (!reported.insert(index).second) why << " tile " << p.x << "," << p.y << " reported twice;";
                shown_.SetTileAt(index, tile);
            });
            if (everyTileNext_ && reported.size() != static_cast<size_t>(board.SizeX() * board.SizeY()))
                why << " not every tile reported;";
            if (!everyTileNext_)
                for (int32_t x = 0; x < board.SizeX(); ++x)
                    for (int32_t y = 0; y < board.SizeY(); ++y) {
                        const size_t index = shown_.IndexOf({x, y});
                        const bool changed = !(before_.TileAt(index) == fresh.TileAt(index));
                        if (changed != (reported.count(index) == 1))
                            why << " tile " << x << "," << y << (changed ? " changed unreported;" : " reported unchanged;");
                    }
            everyTileNext_ = false;
        }
        if (!(shown_ == fresh)) {
            for (int32_t x = 0; x < board.SizeX(); ++x)
                for (int32_t y = 0; y < board.SizeY(); ++y)
                    if (!(shown_.Tile({x, y}) == fresh.Tile({x, y}))) why << " tile " << x << "," << y << " differs;";
            if (shown_.Rays != fresh.Rays) why << " ray lines differ;";
        }
        before_ = fresh;
        return why.str();
    }

private:
    TovFlatLayer flat_;
    TovColorLayer shown_;
    TovColorLayer before_;
    bool everyTileNext_ = true;
};

}  // namespace

// Random boards of `games` games, sized from `smallest` to `largest` cells a
// side with up to `mostUnits` units, each changed a unit at a time for
// `steps` rebuilds.
void PlayRandomBoards(uint32_t seed, int games, int smallest, int largest, int mostUnits, int steps) {
    std::mt19937 random(seed);
    int refused = 0, built = 0;
    for (int game = 0; game < games; ++game) {
        TovRulesBoard board(Pick(random, smallest, largest), Pick(random, smallest, largest));
        const int units = Pick(random, 1, std::min(mostUnits, board.SizeX() * board.SizeY()));
        for (int i = 0; i < units; ++i)
            board.Set({Pick(random, 0, board.SizeX() - 1), Pick(random, 0, board.SizeY() - 1)}, RandomUnit(random));
        KeptLayer kept;
        for (int step = 0; step < steps; ++step) {
            ASSERT_EQ(kept.Rebuild(board), "") << "game " << game << ", step " << step;
            (HoldsValueOutsideTheTables(board) ? refused : built) += 1;
            // A swap of two cells, a unit turned or recoloured, a unit put or taken away.
            const TovPoint2D a{Pick(random, 0, board.SizeX() - 1), Pick(random, 0, board.SizeY() - 1)};
            const TovPoint2D b{Pick(random, 0, board.SizeX() - 1), Pick(random, 0, board.SizeY() - 1)};
            switch (Pick(random, 0, 4)) {
                case 0: std::swap(board.Cell(a), board.Cell(b)); break;
                case 1: board.Cell(a).UnitDirection = NextDirection(board.Cell(a).UnitDirection); break;
                case 2: for (auto& d : board.Cell(a).RayDirs) d = NextDirection(d); break;
                case 3: board.Cell(a) = RandomUnit(random); break;
                case 4: board.Cell(a) = TovUnitInfo{}; break;
            }
        }
    }
    EXPECT_GT(refused, 0);  // both ways were taken
    EXPECT_GT(built, refused);
}

TEST(FlatLayer, RandomBoardsChangedAUnitAtATimeMatchAFreshBlend) { PlayRandomBoards(20261226, 1000, 1, 12, 144, 12); }

// Boards of several hundred to a few thousand tiles: a move changes tiles in
// one part of the board and leaves long stretches as they were.
TEST(FlatLayer, LargeBoardsChangedAUnitAtATimeMatchAFreshBlend) { PlayRandomBoards(20261227, 40, 20, 48, 30, 8); }

TEST(FlatLayer, ValuesOutsideTheTablesAreLeftToBlendAndTheNextRebuildReportsEveryTile) {
    auto unit = [](eUnitType type, C color, D direction) {
        TovUnitInfo info;
        info.UnitType = type;
        info.UnitColor = color;
        info.UnitDirection = direction;
        info.RayDirs = {D::Right, D::Top, D::None, D::None};
        info.MultipleColors = {C::Red, C::Blue, C::Green, C::Yellow};
        return info;
    };
    struct Case {
        const char* what;
        TovUnitInfo odd;
        bool built;
    };
    TovUnitInfo oddRays = unit(eUnitType::MultipleColorSpread, C::White, D::None);
    oddRays.MultipleColors[2] = static_cast<C>(99);
    const Case cases[] = {
        {"a spread of colour 16", unit(eUnitType::ColorSpread, static_cast<C>(16), D::None), false},
        {"a target of colour -1", unit(eUnitType::Colorable, static_cast<C>(-1), D::None), false},
        {"a ray of colour 1000", unit(eUnitType::ColorRay, static_cast<C>(1000), D::None), false},
        {"a multi-colour ray with a colour 99", oddRays, false},
        {"a mirror set to direction 256", unit(eUnitType::Reflector, C::None, static_cast<D>(256)), false},
        {"a mirror set to direction 7", unit(eUnitType::Reflector, C::None, static_cast<D>(7)), true},
        {"a sprout at stage 300", unit(eUnitType::GrowSpread, C::Blue, static_cast<D>(300)), true},
        {"a ray pointing End", unit(eUnitType::ColorRay, C::Red, D::End), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TovRulesBoard board(6, 5);
        TovUnitInfo ray = unit(eUnitType::ColorRay, C::Red, D::None);
        board.Set({0, 2}, ray);
        board.Set({4, 2}, unit(eUnitType::Colorable, C::Red, D::None));
        const std::vector<TovPoint2D> cells = {{0, 2}, {4, 2}, {2, 3}};
        TovFlatLayer flat;
        TovColorLayer rays;
        ASSERT_TRUE(flat.Build(board, cells, &rays));
        board.Set({2, 3}, c.odd);
        EXPECT_EQ(flat.Build(board, cells, &rays), c.built);
        if (!c.built) {
            // Blend shows that board; the next rebuild has nothing to compare with.
            board.Set({2, 3}, TovUnitInfo{});
            ASSERT_TRUE(flat.Build(board, cells, &rays));
        }
        int reported = 0;
        TovColorLayer shown(6, 5);
        flat.ForEachChanged(c.built, [&](TovPoint2D, size_t index, const TovLayerTile& tile) {
            ++reported;
            shown.SetTileAt(index, tile);
        });
        EXPECT_EQ(reported, 30);
        shown.Rays = rays.Rays;
        EXPECT_EQ(shown, rules::Blend(board));
    }
}
