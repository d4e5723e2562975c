// The move grammar and the play rules of the rules core.
#include <gtest/gtest.h>

#include "rules/Rules.h"

namespace {

using D = eUnitDirection;
using C = eUnitColor;
using K = eUnitType;

// Sets only these five fields; RayDirs and MultipleColors keep the defaults of TovUnitInfo, so a
// test that cares about ray directions has to fill them in afterwards.
TovUnitInfo Unit(K kind, bool movable, bool rotatable, C color = C::Red, D direction = D::None) {
    TovUnitInfo info;
    info.UnitType = kind;
    info.UnitColor = color;
    info.UnitDirection = direction;
    info.IsMovable = movable;
    info.IsRotatable = rotatable;
    return info;
}

}  // namespace

// An empty or blank text is a success with no moves, which callers must tell apart from a failed
// parse. The last row shows that parsing checks the grammar only: "turn -1,12" is read without
// complaint, and whether a cell lies on the board is left to CheckMove.
TEST(MoveText, ReadsBothSeparatorsAndSkipsBlankEntries) {
    struct Case {
        const char* text;
        std::vector<TovMove> moves;
    } cases[] = {
        {"", {}},
        {" ; \n;", {}},
        {"turn 2,2", {TovMove::Turn({2, 2})}},
        {"swap 3,4 5,4; turn 2,2", {TovMove::Swap({3, 4}, {5, 4}), TovMove::Turn({2, 2})}},
        {"swap 3,4 5,4\nturn 2,2\n", {TovMove::Swap({3, 4}, {5, 4}), TovMove::Turn({2, 2})}},
        {"  turn 0,9 ;\r\n swap  1,1   2,2 ;", {TovMove::Turn({0, 9}), TovMove::Swap({1, 1}, {2, 2})}},
        {"turn -1,12", {TovMove::Turn({-1, 12})}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto parsed = rules::ParseMoves(c.text, error);
        ASSERT_TRUE(parsed) << c.text << ": " << error;
        std::vector<TovMove> moves;
        for (const auto& written : *parsed) moves.push_back(written.move);
        EXPECT_EQ(moves, c.moves) << c.text;
    }
}

// One bad entry fails the whole text: "turn 1,1; bogus" gives no moves at all, although its first
// entry is valid. A coordinate too large for 32 bits is refused too, not wrapped or clamped.
TEST(MoveText, RefusesBadEntriesNamingThem) {
    for (const char* bad : {"turn", "turn 2", "turn 2,", "turn ,2", "turn 2,2 3,3", "swap 1,1", "swap 1,1 2",
                            "spin 1,1", "turn 1.5,2", "turn 1,2x", "turn 99999999999,1", "swap 1,1 2,2 3,3",
                            "turn 1,1; bogus"}) {
        std::string error;
        EXPECT_FALSE(rules::ParseMoves(bad, error)) << bad;
        EXPECT_NE(error.find("bad move \""), std::string::npos) << bad << ": " << error;
        EXPECT_NE(error.find("expected \"swap X1,Y1 X2,Y2\" or \"turn X,Y\""), std::string::npos) << error;
    }
}

TEST(MoveText, WritesWhatItReads) {
    const std::vector<TovMove> moves{TovMove::Swap({3, 4}, {5, 4}), TovMove::Turn({2, 2})};
    EXPECT_EQ(rules::FormatMoves(moves), "swap 3,4 5,4; turn 2,2");
    std::string error;
    const auto back = rules::ParseMoves(rules::FormatMoves(moves), error);
    ASSERT_TRUE(back);
    // Has to stop the test on a wrong size, because the lines below index both entries.
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].move, moves[0]);
    // Each parsed entry keeps its own source text beside the move, without the separator or the
    // space after it.
    EXPECT_EQ((*back)[0].text, "swap 3,4 5,4");
    EXPECT_EQ((*back)[1].move, moves[1]);
}

TEST(PlayRules, WhichMovesABoardAllows) {
    TovRulesBoard board(10, 10);
    board.Set({0, 0}, Unit(K::ColorSpread, true, false));
    board.Set({1, 0}, Unit(K::Disabled, true, false));           // movable stone: only a partner
    board.Set({2, 0}, Unit(K::Disabled, true, false));
    board.Set({3, 0}, Unit(K::Reflector, false, true, C::None, D::Left));
    board.Set({4, 0}, Unit(K::ColorChange, false, false));      // selectable, but no move
    board.Set({5, 0}, Unit(K::Disabled, false, true));          // a stone is floor to a tap
    board.Set({6, 0}, Unit(K::Colorable, true, true));          // movable wins over rotatable
    // The order counts, since the lists are compared as vectors. Four units are movable (cells 0,
    // 1, 2 and 6), which makes six pairs; the pair of stones 1 and 2 drops out and leaves five
    // swaps. Each pair appears once, with the stone as the second cell, and the turn follows the
    // swaps.
    const std::vector<TovMove> expected{
        TovMove::Swap({0, 0}, {1, 0}), TovMove::Swap({0, 0}, {2, 0}), TovMove::Swap({0, 0}, {6, 0}),
        TovMove::Swap({6, 0}, {1, 0}), TovMove::Swap({6, 0}, {2, 0}), TovMove::Turn({3, 0}),
    };
    EXPECT_EQ(rules::LegalMoves(board), expected);
    // LegalMoves and CheckMove must agree; an empty answer from CheckMove means the move is
    // allowed.
    for (const TovMove& move : expected) EXPECT_EQ(rules::CheckMove(board, move), "") << move.ToString();

    struct Refused {
        TovMove move;
        const char* why;
    } refused[] = {
        {TovMove::Swap({1, 0}, {2, 0}), "two disabled blocks cannot be swapped"},
        {TovMove::Swap({0, 0}, {0, 0}), "a block cannot be swapped with itself"},
        {TovMove::Swap({0, 0}, {3, 0}), "the block at 3,0 is not movable"},
        {TovMove::Swap({0, 0}, {9, 9}), "there is no block at 9,9"},
        {TovMove::Swap({0, 0}, {10, 0}), "10,0 is outside the 10 x 10 board"},
        {TovMove::Turn({4, 0}), "the block at 4,0 cannot be turned"},
        {TovMove::Turn({5, 0}), "the block at 5,0 cannot be turned"},
        {TovMove::Turn({6, 0}), "the block at 6,0 is movable: a tap picks it up"},
        {TovMove::Turn({-1, 0}), "-1,0 is outside the 10 x 10 board"},
    };
    // A position of 0 means the answer begins with the expected reason, so further wording after
    // it is accepted.
    for (const auto& r : refused) EXPECT_EQ(rules::CheckMove(board, r.move).find(r.why), 0u)
        << r.move.ToString() << ": " << rules::CheckMove(board, r.move);
}

TEST(PlayRules, EachKindTurnsItsOwnWay) {
    struct Case {
        TovUnitInfo before, after;
    };
    // Works on a copy, so the unit passed in stays as it was.
    auto rays = [](TovUnitInfo info, std::array<D, 4> dirs) {
        info.RayDirs = dirs;
        return info;
    };
    // The last row shows the full cycle: Left, Top, Right, Bottom, then Left again. None and End
    // stay put as ray directions. A ColorRay also steps its UnitDirection (None becomes Left),
    // while a MultipleColorSpread turns only its rays and keeps Top. A Reflector flips Left to
    // Right instead of stepping, and colours or directions outside a kind's cycle, such as Orange
    // or a mirror's Top, are left alone.
    Case cases[] = {
        {Unit(K::ColorChange, false, true, C::Red), Unit(K::ColorChange, false, true, C::Green)},
        {Unit(K::ColorChange, false, true, C::Yellow), Unit(K::ColorChange, false, true, C::Red)},
        {Unit(K::ColorChange, false, true, C::Orange), Unit(K::ColorChange, false, true, C::Orange)},
        {Unit(K::Reflector, false, true, C::None, D::Left), Unit(K::Reflector, false, true, C::None, D::Right)},
        {Unit(K::Reflector, false, true, C::None, D::Top), Unit(K::Reflector, false, true, C::None, D::Top)},
        {Unit(K::GrowSpread, false, true, C::Red, D::Bottom), Unit(K::GrowSpread, false, true, C::Red, D::Left)},
        {rays(Unit(K::ColorRay, false, true, C::Red, D::None), {D::Left, D::None, D::Bottom, D::End}),
         rays(Unit(K::ColorRay, false, true, C::Red, D::Left), {D::Top, D::None, D::Left, D::End})},
        {rays(Unit(K::MultipleColorSpread, false, true, C::Red, D::Top), {D::Left, D::Top, D::Right, D::Bottom}),
         rays(Unit(K::MultipleColorSpread, false, true, C::Red, D::Top), {D::Top, D::Right, D::Bottom, D::Left})},
    };
    for (const auto& c : cases) {
        // TurnUnit changes its argument in place. Comparing the whole unit afterwards also catches
        // a turn that touches a field it should leave alone.
        TovUnitInfo info = c.before;
        rules::TurnUnit(info);
        EXPECT_EQ(info, c.after) << UnitTypeName(c.before.UnitType);
    }
}

// The two kinds differ, so a move that merely copied one cell over the other would fail one of the
// checks.
TEST(PlayRules, ASwapExchangesTheTwoCells) {
    TovRulesBoard board(10, 10);
    board.Set({2, 3}, Unit(K::ColorSpread, true, false, C::Red));
    board.Set({5, 3}, Unit(K::Colorable, true, false, C::Blue));
    rules::ApplyMove(board, TovMove::Swap({2, 3}, {5, 3}));
    EXPECT_EQ(board.At({2, 3}).UnitType, K::Colorable);
    EXPECT_EQ(board.At({5, 3}).UnitType, K::ColorSpread);
}

TEST(KindTraits, OneRowPerKindAndOnlyRealKindsMakeable) {
    for (int k = 0; k < kUnitTypeCount; ++k) {
        // The row found for a kind must carry that same kind, so a row added out of order in the
        // table shows up here.
        const TovUnitKindTraits& traits = KindTraits(static_cast<eUnitType>(k));
        EXPECT_EQ(static_cast<int>(traits.kind), k);
        EXPECT_EQ(traits.makeable, k != 0) << k;
    }
    // Values that are no real kind still get traits back, marked as not makeable, so a lookup with
    // a number cast to a kind needs no range check first for these.
    EXPECT_FALSE(KindTraits(eUnitType::CountMax).makeable);
    EXPECT_FALSE(KindTraits(static_cast<eUnitType>(-3)).makeable);
    EXPECT_TRUE(KindTraits(eUnitType::Colorable).isTarget);
}
