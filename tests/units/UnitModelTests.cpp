#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/headless/HeadlessHost.h"
#include "units/TovPosAni.h"
#include "units/TovUnit.h"
#include "units/TovUnitAnimator.h"

using platform::Vector3;

namespace {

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
        unit->BlackBase = engine.CreateObject("Base", object);
    }
    engine.EndBatch();
    return unit;
}

}  // namespace

TEST(UnitModel, PointNeighboursAreNewPointsAndLeaveTheReceiverAlone) {
    const TovPoint2D p(3, 4);
    EXPECT_EQ(p.Left(), TovPoint2D(2, 4));
    EXPECT_EQ(p.Right(), TovPoint2D(4, 4));
    EXPECT_EQ(p.Top(), TovPoint2D(3, 5));
    EXPECT_EQ(p.Bottom(), TovPoint2D(3, 3));
    EXPECT_EQ(p, TovPoint2D(3, 4));
    EXPECT_NE(TovPoint2D(-1, 0), TovPoint2D(0, 0));
}

TEST(UnitModel, RotationFollowsTheTurningOrder) {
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
    copy.MultipleColors[0] = eUnitColor::Green;
    copy.RayDirs[1] = eUnitDirection::Bottom;
    EXPECT_EQ(source.MultipleColors[0], eUnitColor::Red);
    EXPECT_EQ(source.RayDirs[1], eUnitDirection::Top);
}

TEST(UnitModel, StoredFormsCopyTheirFieldsOnly) {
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

    TovUnitInfo_ToSave_V2 second;
    second.CopyFromUnitInfo(info);
    TovUnitInfo back;
    second.CopyToUnitInfo(back);
    EXPECT_EQ(back, info);
}

TEST(UnitModel, MarkersFollowTheMovableStateAndGhostsShowOnlyOnMovableBlocks) {
    platform::HeadlessHost host;
    TovUnit* unit = MakeUnit(host.engine(), {}, true);
    unit->SetMovable(false);
    EXPECT_TRUE(unit->CantMoveBoxInGame->activeSelf());
    EXPECT_FALSE(unit->BlackBase->activeSelf());
    unit->SetMovable(true);
    EXPECT_FALSE(unit->CantMoveBoxInGame->activeSelf());
    EXPECT_TRUE(unit->BlackBase->activeSelf());
    EXPECT_FALSE(unit->UnitInfo.IsMovable);  // the look only
    unit->ShowGhost(true);
    EXPECT_FALSE(unit->GhostForMove->activeSelf());
    unit->UnitInfo.IsMovable = true;
    unit->ShowGhost(true);
    EXPECT_TRUE(unit->GhostForMove->activeSelf());
    unit->ShowGhost(false);
    EXPECT_FALSE(unit->GhostForMove->activeSelf());
}

TEST(UnitModel, SelectionFiresTheSelectAndUnselectTriggers) {
    platform::HeadlessHost host;
    TovUnit* unit = MakeUnit(host.engine(), {});
    auto* animator = unit->GetComponent<platform::Animator>();
    unit->SetSelected(true);
    EXPECT_TRUE(unit->m_IsSelected);
    EXPECT_TRUE(animator->ConsumeTrigger("Select"));
    unit->SetSelected(false);
    EXPECT_TRUE(animator->ConsumeTrigger("Unselect"));
    unit->SetSelected_Editor(true);
    EXPECT_TRUE(unit->m_IsSelected);
    EXPECT_FALSE(animator->IsTriggerSet("Select"));
}

TEST(UnitModel, SwapRunsTheCallbackOnceWhenTheSecondUnitArrives) {
    platform::HeadlessHost host;
    TovUnit* a = MakeUnit(host.engine(), {1, 0, 1});
    TovUnit* b = MakeUnit(host.engine(), {3, 0, 1});
    int calls = 0;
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
    host.RunFor(0.16);
    EXPECT_EQ(calls, 0);
    const float midway = a->transform().localPosition.x;
    EXPECT_GT(midway, 1.2f);
    EXPECT_LT(midway, 2.8f);
    host.RunFor(0.3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a->transform().localPosition, (Vector3{3, 0, 1}));
    EXPECT_EQ(b->transform().localPosition, (Vector3{1, 0, 1}));
}

TEST(UnitAnimation, PositionFollowsTheBlendRatioOnlyWhileMoving) {
    platform::HeadlessHost host;
    TovUnit* unit = MakeUnit(host.engine(), {1, 0, 1});
    auto* posAni = unit->GetComponent<TovPosAni>();
    host.Step();
    posAni->StartMove({3, 0, 1});
    posAni->PosBlendRatio = 0.5f;
    host.RunFor(0.04);
    EXPECT_EQ(unit->transform().localPosition, (Vector3{2, 0, 1}));
    EXPECT_FALSE(unit->UnitAnimator->IsMovingComplete());
    posAni->OnMoveComplete();
    EXPECT_TRUE(unit->UnitAnimator->IsMovingComplete());
    posAni->PosBlendRatio = 1.0f;
    host.RunFor(0.04);
    EXPECT_EQ(unit->transform().localPosition, (Vector3{2, 0, 1}));
    unit->UnitAnimator->ReturnStandBy();
    EXPECT_FALSE(unit->UnitAnimator->IsMovingComplete());
}
