/*
 * Unit tests for the behaviour of a single unit and its records: directions, selection, copying,
 * markers, pieces made on demand, and movement. Most build a unit on a headless engine through one
 * helper, and the record tests need no engine at all. Movement is tested at two levels: some tests
 * call the completion methods by hand to fix their order, while others let the host's clock run
 * and look at positions. Marker looks and the stored movable flag are separate state, and the
 * tests rely on that difference.
 */
#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/headless/HeadlessHost.h"
#include "units/LazyPiece.h"
#include "units/TovPosAni.h"
#include "units/TovUnit.h"
#include "units/TovUnitAnimator.h"

using platform::Vector3;

namespace {

// The components, the place and the optional pieces are added between BeginBatch and EndBatch, so
// the unit is fully put together when the batch closes. With withGhost, the ghost and the
// can't-move box exist from the start, while the black base is only given a maker. The engine owns
// the result, so the pointer must not outlive the host.
TovUnit* MakeUnit(platform::Engine& engine, Vector3 place, bool withGhost = false) {
    engine.BeginBatch();
    platform::GameObject* object = engine.CreateObject("Unit");
    object->AddComponent<platform::Animator>();
    object->AddComponent<TovPosAni>();
    object->AddComponent<TovUnitAnimator>();
    auto* unit = object->AddComponent<TovUnit>();
    object->transform().localPosition = place;
    if (withGhost) {
        unit->GhostForMove = engine.CreateObject("Ghost", object);
        unit->CantMoveBoxInGame = engine.CreateObject("CantMove", object);
        // Runs when the base is first needed. The base starts hidden, so if a test finds it
        // active, it was shown on purpose.
        unit->BlackBase.MakeWhenNeeded(object, [](platform::GameObject& parent, TovUnit&) {
            platform::GameObject* base = parent.engine().CreateObject("Base", &parent);
            base->SetActive(false);
            return base;
        });
    }
    engine.EndBatch();
    return unit;
}

}  // namespace

TEST(UnitModel, PointNeighboursAreNewPointsAndLeaveTheReceiverAlone) {
    const TovPoint2D p(3, 4);
    EXPECT_EQ(p.Left(), TovPoint2D(2, 4));
    EXPECT_EQ(p.Right(), TovPoint2D(4, 4));
    // Top adds one to y and Bottom takes one away, so y grows upwards: from (3, 4) to (3, 5) and
    // (3, 3).
    EXPECT_EQ(p.Top(), TovPoint2D(3, 5));
    EXPECT_EQ(p.Bottom(), TovPoint2D(3, 3));
    EXPECT_EQ(p, TovPoint2D(3, 4));
    EXPECT_NE(TovPoint2D(-1, 0), TovPoint2D(0, 0));
}

TEST(UnitModel, RotationFollowsTheTurningOrder) {
    // The ring is Left, Top, Right, Bottom and back to Left. None is outside it and enters at
    // Left, so a unit without a direction gets one on its first turn.
    const std::pair<eUnitDirection, eUnitDirection> cases[] = {
        {eUnitDirection::None, eUnitDirection::Left},   {eUnitDirection::Left, eUnitDirection::Top},
        {eUnitDirection::Top, eUnitDirection::Right},   {eUnitDirection::Right, eUnitDirection::Bottom},
        {eUnitDirection::Bottom, eUnitDirection::Left},
    };
    platform::HeadlessHost host;
    TovUnit* unit = MakeUnit(host.engine(), {});
    for (auto [from, to] : cases) {
        unit->UnitInfo.UnitDirection = from;
        unit->RotateToNextDirection();
        EXPECT_EQ(unit->UnitInfo.UnitDirection, to) << UnitDirectionName(from);
    }
}

TEST(UnitModel, SelectableWhenMovableRotatableOrAColourChanger) {
    // One of three conditions is enough: movable, rotatable, or the kind ColorChange. The
    // ColorChange row has both flags false and is still selectable.
    struct Case {
        eUnitType type;
        bool movable, rotatable, selectable;
    } cases[] = {
        {eUnitType::ColorSpread, false, false, false}, {eUnitType::ColorSpread, true, false, true},
        {eUnitType::Reflector, false, true, true},     {eUnitType::ColorChange, false, false, true},
        {eUnitType::Colorable, false, false, false},
    };
    platform::HeadlessHost host;
    TovUnit* unit = MakeUnit(host.engine(), {});
    for (const auto& c : cases) {
        unit->UnitInfo.UnitType = c.type;
        unit->UnitInfo.IsMovable = c.movable;
        unit->UnitInfo.IsRotatable = c.rotatable;
        EXPECT_EQ(unit->IsSelectable(), c.selectable) << UnitTypeName(c.type);
        // Switching follows the movable flag alone, so a colour changer that can be selected still
        // cannot be swapped.
        EXPECT_EQ(unit->CanSwitch(), c.movable);
        EXPECT_EQ(unit->CanRotate(), c.rotatable);
    }
}

TEST(UnitModel, CopyFromCopiesByElementSoTheInfosStayIndependent) {
    TovUnitInfo source;
    source.UnitType = eUnitType::MultipleColorSpread;
    source.UnitColor = eUnitColor::Red;
    source.BlendType = eBlendType::OilPaints;
    source.RayDirs = {eUnitDirection::Left, eUnitDirection::Top, eUnitDirection::None, eUnitDirection::None};
    source.MultipleColors = {eUnitColor::Red, eUnitColor::Blue, eUnitColor::None, eUnitColor::None};
    TovUnitInfo copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy, source);
    // Each array is changed at one index in the copy; if the two records shared storage, the
    // source would change too.
    copy.MultipleColors[0] = eUnitColor::Green;
    copy.RayDirs[1] = eUnitDirection::Bottom;
    EXPECT_EQ(source.MultipleColors[0], eUnitColor::Red);
    EXPECT_EQ(source.RayDirs[1], eUnitDirection::Top);
}

TEST(UnitModel, StoredFormsCopyTheirFieldsOnly) {
    // These three fields are not part of the first stored form. They are marked beforehand so that
    // an overwrite would show.
    TovUnitInfo info;
    info.BlendType = eBlendType::Additive;
    info.RayDirs[2] = eUnitDirection::Right;
    info.MultipleColors[3] = eUnitColor::Purple;
    TovUnitInfo_ToSave first;
    first.UnitType = eUnitType::ColorRay;
    first.UnitColor = eUnitColor::Yellow;
    first.UnitDirection = eUnitDirection::Top;
    first.IsMovable = true;
    first.IsRotatable = true;
    first.CopyToUnitInfo(info);
    EXPECT_EQ(info.UnitType, eUnitType::ColorRay);
    EXPECT_TRUE(info.IsRotatable);
    EXPECT_EQ(info.BlendType, eBlendType::Additive);  // untouched
    EXPECT_EQ(info.RayDirs[2], eUnitDirection::Right);
    EXPECT_EQ(info.MultipleColors[3], eUnitColor::Purple);

    // The second form also has to carry those three fields: going out and back into a fresh record
    // must give an equal one.
    TovUnitInfo_ToSave_V2 second;
    second.CopyFromUnitInfo(info);
    TovUnitInfo back;
    second.CopyToUnitInfo(back);
    EXPECT_EQ(back, info);
}

TEST(UnitModel, MarkersFollowTheMovableStateAndGhostsShowOnlyOnMovableBlocks) {
    platform::HeadlessHost host;
    TovUnit* unit = MakeUnit(host.engine(), {}, true);
    // The two markers are opposites: the box shows on a fixed unit, the black base on a movable
    // one.
    unit->SetMovable(false);
    EXPECT_TRUE(unit->CantMoveBoxInGame->activeSelf());
    EXPECT_FALSE(unit->BlackBase.IsMade()) << "hiding an unmade marker makes nothing";
    unit->SetMovable(true);
    EXPECT_FALSE(unit->CantMoveBoxInGame->activeSelf());
    ASSERT_TRUE(unit->BlackBase.IsMade());
    EXPECT_TRUE(unit->BlackBase.IfMade()->activeSelf());
    const platform::GameObject* base = unit->BlackBase.IfMade();
    unit->SetMovable(false);
    EXPECT_FALSE(base->activeSelf());
    unit->SetMovable(true);
    EXPECT_EQ(unit->BlackBase.IfMade(), base) << "kept once made";
    EXPECT_FALSE(unit->UnitInfo.IsMovable);  // the look only
    // The markers now show a movable unit, but ShowGhost goes by UnitInfo.IsMovable, which is
    // still false, so the ghost stays hidden until the flag itself is set.
    unit->ShowGhost(true);
    EXPECT_FALSE(unit->GhostForMove.IfMade()->activeSelf());
    unit->UnitInfo.IsMovable = true;
    unit->ShowGhost(true);
    EXPECT_TRUE(unit->GhostForMove.IfMade()->activeSelf());
    unit->ShowGhost(false);
    EXPECT_FALSE(unit->GhostForMove.IfMade()->activeSelf());
}

// A piece made on first need: asking to hide it makes nothing, the first
// ask to show (or to have it) makes it once, under its parent, and the same
// piece serves every ask after; once its parent is gone nothing is made.
TEST(UnitModel, ALazyPieceIsMadeOnFirstNeedThenKept) {
    platform::HeadlessHost host;
    // Static, so the maker can count its calls without capturing anything. It is set to zero
    // separately because a static keeps its value if the test runs again in the same process.
    static int made;
    made = 0;
    auto maker = [](platform::GameObject& parent, TovUnit&) {
        ++made;
        platform::GameObject* piece = parent.engine().CreateObject("Piece", &parent);
        // Made hidden, so a plain Get gives a piece that exists but is not shown, as the third
        // case expects.
        piece->SetActive(false);
        return piece;
    };
    enum class Ask { Hide, Show, Get };
    const struct Case {
        const char* name;
        Ask first;
        bool madeByFirst, shownAfterFirst;
    } cases[] = {
        {"hidden first", Ask::Hide, false, false},
        {"shown first", Ask::Show, true, true},
        {"asked for first", Ask::Get, true, false},
    };
    auto ask = [](LazyPiece<platform::GameObject>& piece, TovUnit& owner, Ask what) {
        switch (what) {
            case Ask::Hide: return piece.SetShown(owner, false);
            case Ask::Show: return piece.SetShown(owner, true);
            case Ask::Get: return piece.Get(owner);
        }
        // The cast matters: the lambda's return type is deduced, and a bare nullptr would have a
        // different type from the pointers returned in the switch.
        return static_cast<platform::GameObject*>(nullptr);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        made = 0;
        TovUnit* unit = MakeUnit(host.engine(), {});
        // The parent is a child of the unit, not the unit itself, so the parent check can tell
        // whether the piece was put under the right object.
        platform::GameObject* parent = host.engine().CreateObject("Parent", &unit->gameObject());
        LazyPiece<platform::GameObject> piece;
        piece.MakeWhenNeeded(parent, maker);
        EXPECT_FALSE(piece.IsMade());
        ask(piece, *unit, c.first);
        EXPECT_EQ(piece.IsMade(), c.madeByFirst);
        // IfMade gives null for an unmade piece, so it is tested before activeSelf is called;
        // unmade then counts as not shown.
        EXPECT_EQ(piece.IfMade() && piece.IfMade()->activeSelf(), c.shownAfterFirst);
        platform::GameObject* shown = piece.SetShown(*unit, true);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->parent(), parent);
        EXPECT_TRUE(shown->activeSelf());
        // Once the piece is made, even Hide returns it. The round ends with Hide, which is why the
        // piece must be inactive afterwards.
        for (Ask again : {Ask::Hide, Ask::Get, Ask::Show, Ask::Hide}) EXPECT_EQ(ask(piece, *unit, again), shown);
        EXPECT_FALSE(shown->activeSelf());
        EXPECT_EQ(made, 1) << "made once, then kept";
        host.engine().Destroy(&unit->gameObject());
    }
    // A piece whose parent is gone before it was needed is never made.
    TovUnit* owner = MakeUnit(host.engine(), {});
    platform::GameObject* parent = host.engine().CreateObject("Parent", &owner->gameObject());
    LazyPiece<platform::GameObject> orphan;
    orphan.MakeWhenNeeded(parent, maker);
    // The owner stays alive and only the parent goes. The frame that follows releases it, so the
    // lazy piece has to notice a parent that no longer exists.
    host.engine().Destroy(parent);
    host.Step();
    made = 0;
    EXPECT_EQ(orphan.SetShown(*owner, true), nullptr);
    EXPECT_EQ(made, 0);
}

TEST(UnitModel, SelectionFiresTheSelectAndUnselectTriggers) {
    platform::HeadlessHost host;
    TovUnit* unit = MakeUnit(host.engine(), {});
    auto* animator = unit->GetComponent<platform::Animator>();
    unit->SetSelected(true);
    EXPECT_TRUE(unit->m_IsSelected);
    // Consuming also clears the trigger; the last check of this test relies on that to find Select
    // unset.
    EXPECT_TRUE(animator->ConsumeTrigger("Select"));
    unit->SetSelected(false);
    EXPECT_TRUE(animator->ConsumeTrigger("Unselect"));
    // The editor variant sets the flag but fires no trigger.
    unit->SetSelected_Editor(true);
    EXPECT_TRUE(unit->m_IsSelected);
    EXPECT_FALSE(animator->IsTriggerSet("Select"));
}

TEST(UnitModel, SwapRunsTheCallbackOnceWhenTheSecondUnitArrives) {
    platform::HeadlessHost host;
    TovUnit* a = MakeUnit(host.engine(), {1, 0, 1});
    TovUnit* b = MakeUnit(host.engine(), {3, 0, 1});
    int calls = 0;
    // One call links both units to each other, so the swap is not started on the second unit as
    // well. No frame runs here: the completions are called by hand to control their order.
    a->SwapAnimation(b, [&] { ++calls; });
    EXPECT_EQ(a->AnotherSwapUnit.get(), b);
    EXPECT_EQ(b->AnotherSwapUnit.get(), a);
    // Either unit may finish first; only the second runs the callback.
    b->OnSwapComplete();
    EXPECT_EQ(calls, 0);
    a->OnSwapComplete();
    EXPECT_EQ(calls, 1);
    // Both are back at stand-by, so a stray completion runs nothing.
    a->OnSwapComplete();
    EXPECT_EQ(calls, 1);
}

TEST(UnitModel, SwapAnimationSlidesBothUnitsAndCompletesOnItsOwn) {
    platform::HeadlessHost host;
    TovUnit* a = MakeUnit(host.engine(), {1, 0, 1});
    TovUnit* b = MakeUnit(host.engine(), {3, 0, 1});
    host.Step();
    int calls = 0;
    a->SwapAnimation(b, [&] { ++calls; });
    // After 0.16 s the slide from 1 to 3 is under way. The bounds leave 0.2 at both ends, so the
    // test does not depend on the exact curve.
    host.RunFor(0.16);
    EXPECT_EQ(calls, 0);
    const float midway = a->transform().localPosition.x;
    EXPECT_GT(midway, 1.2f);
    EXPECT_LT(midway, 2.8f);
    host.RunFor(0.3);
    EXPECT_EQ(calls, 1);
    // At 0.46 s in total each unit stands exactly on the other's old place, with no remainder from
    // the blending.
    EXPECT_EQ(a->transform().localPosition, (Vector3{3, 0, 1}));
    EXPECT_EQ(b->transform().localPosition, (Vector3{1, 0, 1}));
}

TEST(UnitAnimation, PositionFollowsTheBlendRatioOnlyWhileMoving) {
    platform::HeadlessHost host;
    TovUnit* unit = MakeUnit(host.engine(), {1, 0, 1});
    auto* posAni = unit->GetComponent<TovPosAni>();
    host.Step();
    posAni->StartMove({3, 0, 1});
    // Set by hand in place of the animation: half of the way from 1 to 3 is 1 + 2 * 0.5 = 2.
    posAni->PosBlendRatio = 0.5f;
    host.RunFor(0.04);
    EXPECT_EQ(unit->transform().localPosition, (Vector3{2, 0, 1}));
    EXPECT_FALSE(unit->UnitAnimator->IsMovingComplete());
    posAni->OnMoveComplete();
    EXPECT_TRUE(unit->UnitAnimator->IsMovingComplete());
    // If the blend were still applied, a ratio of 1 would put the unit at 3. It stays at 2, which
    // also shows that OnMoveComplete does not jump to the target.
    posAni->PosBlendRatio = 1.0f;
    host.RunFor(0.04);
    EXPECT_EQ(unit->transform().localPosition, (Vector3{2, 0, 1}));
    // The completed state lasts until ReturnStandBy clears it, so a later move does not start out
    // looking finished.
    unit->UnitAnimator->ReturnStandBy();
    EXPECT_FALSE(unit->UnitAnimator->IsMovingComplete());
}
