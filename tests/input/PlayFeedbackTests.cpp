// What play shows the player besides the moves themselves: the hover light
// and hand pointer on blocks a tap would move, the shake of a refused tap,
// drag-to-swap beside tap-tap, the arc of a swap and the swing of a turn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/UnitAnimations.h"
#include "content/UnitFeedback.h"
#include "content/UnitTurnMarks.h"
#include "input/TovPlayHover.h"
#include "platform/FrameSignature.h"
#include "platform/RenderFrame.h"
#include "platform/UiRoot.h"
#include "rules/TovUnitKindTraits.h"
#include "tests/app/GameFlowFixture.h"
#include "units/SwapArc.h"
#include "units/TovPosAni.h"
#include "units/TovUnitColorRay.h"

using namespace gameflow;
using Mode = TovInput_InGame::eInGameSelectMode;
using S = TovSoundPlayer;
using platform::Vector3;

namespace {

// A feedback piece is made the first time it shows: none made is none shown.
bool ChildShown(const TovUnit& unit, const std::string& name) {
    // FindChild gives null for a piece that was not made yet, so the pointer is tested before
    // activeSelf is read. A piece that exists but is switched off also counts as not shown.
    const platform::GameObject* child = unit.gameObject().FindChild(name);
    return child && child->activeSelf();
}

// Compares axis by axis, each strictly within eps. Directions that come out of a quaternion carry
// rounding, so they are compared here rather than with ==.
bool Near(Vector3 a, Vector3 b, float eps = 1e-3f) {
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps;
}

// Fixture for play on a stage of the test's choosing. A test calls Play first: hover is null until
// then, and the helpers below need a running board with a camera to aim at.
class PlayFeedback : public GameFlow {
protected:
    // SetStage comes before Start, so that stage 1 is the given board when it loads. A failed
    // ASSERT here leaves only this helper, and the calling test carries on after it.
    void Play(const Stage& stage) {
        SetStage(1, stage);
        Start(1);
        ASSERT_EQ(gm->GameState, eGameState::Playing);
        hover = input->GetComponent<TovPlayHover>();
        ASSERT_NE(hover, nullptr);
    }
    // Finds a screen point whose tap reaches the cell. It returns a value, so it can't use ASSERT:
    // a cell out of reach marks the test failed and goes on with the corner 0,0.
    platform::Vector2 PointAt(int x, int y) {
        auto point = TovInput_InGame::FindTapPoint_Debug(host.engine(), *grid, {x, y});
        EXPECT_TRUE(point) << "no screen point reaches cell " << x << "," << y;
        return point.value_or(platform::Vector2{0, 0});
    }
    // The frame stepped after the move lets the hover component see the new pointer place. Without
    // it HoveredUnit would still tell of the previous one.
    void PointTo(int x, int y) {
        const platform::Vector2 p = PointAt(x, y);
        host.MoveMouse(p.x, p.y);
        host.Step();
    }
    // Press on one cell, move to another with the button held, let go there.
    void Drag(platform::Vector2 from, platform::Vector2 to) {
        // Press, halfway, target and release each get a frame of their own, so the game sees a
        // held button travelling rather than a jump. From 100,200 to 300,400 the pointer stops
        // once at 200,300. A swap has only begun when this returns, so callers run FinishSwap
        // themselves.
        auto& in = host.engine().input();
        in.MoveMouse(from.x, from.y);
        in.PressMouseButton(0);
        host.Step();
        in.MoveMouse((from.x + to.x) / 2, (from.y + to.y) / 2);
        host.Step();
        in.MoveMouse(to.x, to.y);
        host.Step();
        in.ReleaseMouseButton(0);
        host.Step();
    }
    // A screen point whose picking ray meets no block (and no menu).
    platform::Vector2 OffTheBoard() {
        // Tries points 40 pixels apart, from 40,40 up to 1240,680, column by column, and takes the
        // first one free of both blocks and interface. The answer holds only for the board as it
        // stands at the call.
        for (float x = 40; x < 1280; x += 40)
            for (float y = 40; y < 720; y += 40)
                if (!TovInput_InGame::UnitAtScreenPoint_Debug(host.engine(), {x, y}) &&
                    !host.engine().ui().RaycastAt({x, y}))
                    return {x, y};
        ADD_FAILURE() << "every point hits something";
        return {0, 0};
    }
    static platform::GameObject* FeedbackPivot(TovUnit* unit) { return unit->gameObject().FindChild("Feedback"); }
    // Measures how far the pivot is turned from rest, whichever way it leans, so a shake to the
    // left and one to the right both read as positive. The unit must have its "Feedback" child.
    static float PivotYaw(TovUnit* unit) {
        return platform::Quaternion::Angle(FeedbackPivot(unit)->transform().localRotation,
                                           platform::Quaternion::Identity());
    }

    TovPlayHover* hover = nullptr;
};

// One block of every kind a stage can hold, with every pair of flags, on the
// even rows so none hides another from the camera.
Stage EveryKindAndFlags(std::vector<Block>& placed) {
    // The blocks go into the returned stage and into placed in the same order, so a test can walk
    // through what it put on the board.
    Stage stage;
    int x = 0, y = 0;
    for (const TovUnitKindTraits& traits : AllKindTraits()) {
        if (!traits.makeable) continue;
        // Bit 1 makes the block movable and bit 2 rotatable: 0 is fixed, 1 movable, 2 rotatable, 3
        // both.
        for (int flags = 0; flags < 4; ++flags) {
            Block b{x, y, traits.kind, eUnitColor::Blue, (flags & 1) != 0, (flags & 2) != 0, eUnitDirection::Left};
            if (traits.kind == eUnitType::Reflector) b.color = eUnitColor::None;
            // A ray source gets one ray, to the top, and its other three slots stay None.
            if (traits.isRaySource) b.rays = {eUnitDirection::Top, eUnitDirection::None, eUnitDirection::None,
                                              eUnitDirection::None};
            if (traits.kind == eUnitType::GrowSpread) b.direction = eUnitDirection::Top;
            stage.push_back(b);
            placed.push_back(b);
            // The comma puts both assignments under the if. Ten blocks fill a row, then x returns
            // to 0 and y skips one: the first two kinds take x 0 to 7 of row 0, the third takes 8
            // and 9 and goes on at 0,2 with its flags at 2.
            if (++x == 10) x = 0, y += 2;
        }
    }
    return stage;
}

}  // namespace

// ---------------------------------------------------------------- hover

TEST_F(PlayFeedback, HoverLightsExactlyTheBlocksATapWouldPickOrTurn) {
    std::vector<Block> placed;
    Play(EveryKindAndFlags(placed));
    for (const Block& b : placed) {
        SCOPED_TRACE(std::string(UnitTypeName(b.type)) + (b.movable ? " movable" : " fixed") +
                     (b.rotatable ? " rotatable" : ""));
        TovUnit* unit = UnitAt(b.x, b.y);
        ASSERT_NE(unit, nullptr);
        PointTo(b.x, b.y);
        // The light is read before the tap, because the tap itself changes what may be lit. The
        // verdict is kept here and held against the outcome further down.
        const bool lit = hover->HoveredUnit() == unit;
        auto* animator = unit->GetComponent<platform::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->GetBool("Hover"), lit);
        EXPECT_EQ(host.engine().application().cursorShape(),
                  lit ? platform::CursorShape::Hand : platform::CursorShape::Arrow);
        // The glow takes time to come up, so its amount is read after a wait. The comparison is
        // exact: the glow has to arrive at 1 within this time, and an unlit block has to stay at
        // 0.
        host.RunFor(0.3);
        auto* feedback = unit->GetComponent<content::UnitFeedback>();
        ASSERT_NE(feedback, nullptr);
        auto* glow = &feedback->hover;
        EXPECT_EQ(glow->amount(), lit ? 1.f : 0.f);

        // What the tap then does decides whether the light was right.
        const TovUnitInfo before = unit->UnitInfo;
        const int moves = gm->MovesToClear;
        Tap(b.x, b.y);
        const bool picked = play->SelectMode == Mode::FirstSelected;
        // MovesToClear counts upwards, one for each move made. A turn must raise it and also
        // change the block's own data, while a pick-up shows in SelectMode alone. A fixed mirror
        // that can turn gives picked false and turned true, so it must have been lit.
        const bool turned = gm->MovesToClear > moves && !(unit->UnitInfo == before);
        EXPECT_EQ(lit, picked || turned);
        if (!b.movable && !b.rotatable) {
            EXPECT_FALSE(lit) << "a fixed block never lights";
        }
        // A block still held would change which blocks light in the next round. A turned block may
        // stay as it is, since each one is visited once.
        if (picked) Tap(b.x, b.y);  // put it down again
        ASSERT_EQ(play->SelectMode, Mode::StandBy);
    }
}

// The floor frames and the turn ring are made the first time they show, and
// that one piece serves every showing after.
TEST_F(PlayFeedback, FeedbackPiecesAreMadeWhenFirstShownAndThenKept) {
    Play(stages::Playground());
    auto countNamed = [](const TovUnit& unit, const std::string& name) {
        int n = 0;
        // Counts direct children by name, whether switched on or off, so a hidden leftover or a
        // duplicate shows up in the number. The comparison adds 0 or 1.
        for (const auto& child : unit.gameObject().children()) n += child && child->name == name;
        return n;
    };
    const std::vector<TovUnit*> units = host.engine().FindObjectsOfType<TovUnit>();
    ASSERT_FALSE(units.empty());
    for (TovUnit* unit : units) {
        SCOPED_TRACE(UnitTypeName(unit->UnitInfo.UnitType));
        EXPECT_EQ(countNamed(*unit, "HoverFrame"), 0) << "nothing was pointed at yet";
        EXPECT_EQ(countNamed(*unit, "RefusalFrame"), 0) << "nothing was refused yet";
        // A ring that was made but is hidden counts 1 against an expected 0 and fails, and so does
        // a second ring beside a shown one.
        EXPECT_EQ(countNamed(*unit, "TurnRing"), ChildShown(*unit, "TurnRing") ? 1 : 0)
            << "a ring is made exactly when it shows";
    }
    TovUnit* lit = UnitAt(2, 2);
    ASSERT_NE(lit, nullptr);
    const platform::GameObject* frame = nullptr;
    // The first round makes the frame and remembers its address, the second must find that same
    // object. A frame destroyed and built anew would pass the count but might not match the
    // address.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        PointTo(2, 2);
        host.RunFor(0.3);
        ASSERT_EQ(countNamed(*lit, "HoverFrame"), 1);
        EXPECT_TRUE(ChildShown(*lit, "HoverFrame"));
        if (!frame) frame = lit->gameObject().FindChild("HoverFrame");
        EXPECT_EQ(lit->gameObject().FindChild("HoverFrame"), frame) << "the same frame lights again";
        const platform::Vector2 away = OffTheBoard();
        host.MoveMouse(away.x, away.y);
        host.RunFor(0.3);
        EXPECT_FALSE(ChildShown(*lit, "HoverFrame"));
    }
    for (TovUnit* unit : units) {
        if (unit != lit) {
            EXPECT_EQ(countNamed(*unit, "HoverFrame"), 0) << UnitTypeName(unit->UnitInfo.UnitType);
        }
    }
}

TEST_F(PlayFeedback, WithABlockHeldOnlyItsSwapPartnersLightAndNothingLightsWhileASwapRuns) {
    Play(stages::Playground());
    Tap(2, 2);
    ASSERT_EQ(play->SelectMode, Mode::FirstSelected);
    struct Case {
        const char* name;
        int x, y;
        bool lit;
    } cases[] = {
        {"the held block itself", 2, 2, false},  {"another movable block", 2, 6, true},
        {"a movable plain block", 8, 4, true},   {"a fixed turnable mirror", 6, 6, false},
        {"a fixed plain block", 8, 8, false},    {"empty floor", 4, 4, false},
    };
    // The loop only moves the pointer and taps nothing, so the block from 2,2 stays held through
    // all the cases. The plain block at 8,4 lights here although it can't be picked up by itself:
    // being movable is enough for the second half of a swap.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PointTo(c.x, c.y);
        EXPECT_EQ(hover->HoveredUnit() != nullptr, c.lit);
        if (c.lit) {
            EXPECT_EQ(hover->HoveredUnit(), UnitAt(c.x, c.y));
        }
    }
    Tap(2, 6);  // the swap starts: input is blocked
    ASSERT_EQ(input->NowInputMode, eInputMode::eBlocked);
    // The block at 6,2 is movable and would light if input were open, so the dark result comes
    // from the blocked input and not from the choice of cell.
    PointTo(6, 2);
    EXPECT_EQ(hover->HoveredUnit(), nullptr);
    EXPECT_EQ(host.engine().application().cursorShape(), platform::CursorShape::Arrow);
    FinishSwap();
}

TEST_F(PlayFeedback, AHoveredBoardGoesIdleOnceTheLightIsUp) {
    // No rays, no targets: nothing else on this board moves by itself.
    Play({{2, 2, eUnitType::ColorSpread, eUnitColor::Blue, true}, {6, 6, eUnitType::Disabled, eUnitColor::None, true}});
    platform::RenderFrame frame;
    platform::FrameSignature signature;
    // Each call compares the current frame with the one from the call before and then becomes the
    // new basis. Calls whose result is dropped just set that basis. The signature lives outside
    // the lambda because it has to remember between calls.
    auto changed = [&] {
        platform::CollectRenderFrame(host.engine(), frame);
        signature.Begin(frame, 1280, 720);
        return signature.FinishChanged();
    };
    host.RunFor(1.0);  // past the stage's fade-in
    changed();
    host.Step();
    ASSERT_FALSE(changed()) << "the board is idle before the pointer comes";
    PointTo(2, 2);
    ASSERT_EQ(hover->HoveredUnit(), UnitAt(2, 2));
    EXPECT_TRUE(changed()) << "the light comes up";
    // The fade must be over before the basis is taken anew, or its last steps would count as a
    // change.
    host.RunFor(content::HoverGlow::kSeconds + 0.1);
    changed();
    host.Step();
    EXPECT_FALSE(changed()) << "a lit block at rest draws the same frame again";
}

// ---------------------------------------------------------------- refused taps

TEST_F(PlayFeedback, ARefusedTapShakesTheBlockBrieflyAndMovesLeaveNone) {
    Play(stages::Playground());
    struct Case {
        const char* name;
        int holdX, holdY;  // a block picked up first (-1: none)
        int x, y;
        bool refused;
    } cases[] = {
        {"a target", -1, -1, 9, 0, true},
        {"a fixed plain block", -1, -1, 8, 8, true},
        {"a fixed colour changer that cannot turn", -1, -1, 4, 8, true},
        {"a movable plain block with nothing held", -1, -1, 8, 4, true},
        {"a fixed mirror while a block is held", 2, 2, 6, 6, true},
        {"a movable block (picked up)", -1, -1, 2, 2, false},
        {"a turnable mirror (turned)", -1, -1, 6, 6, false},
        {"the held block (put down)", 2, 2, 2, 2, false},
    };
    // The cases share one board, so each round ends by restoring it: nothing held and the mirror
    // facing left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.holdX >= 0) Tap(c.holdX, c.holdY);
        TovUnit* unit = UnitAt(c.x, c.y);
        auto* feedback = unit->GetComponent<content::UnitFeedback>();
        ASSERT_NE(feedback, nullptr);
        auto* shake = &feedback->refusal;
        // Taken after the pick-up, so that the sound of lifting the first block isn't mistaken for
        // the sound of the tap under test.
        const auto soundsBefore = host.audio().played().size();
        Tap(c.x, c.y);
        EXPECT_EQ(shake->isShaking(), c.refused);
        if (c.refused) {
            // Partway into the shake, when the lean should be visible. A reading at the very start
            // could still find the pivot at rest.
            host.RunFor(content::RefusalShake::kSeconds * 0.3);
            EXPECT_GT(PivotYaw(unit), 1.f) << "the shake shows";
            EXPECT_TRUE(ChildShown(*unit, "RefusalFrame")) << "with its red frame";
        }
        host.RunFor(content::RefusalShake::kSeconds + 0.05);
        EXPECT_LT(PivotYaw(unit), 1e-3f) << "and ends still";
        // The movement and the red frame end at different times: the pivot is still after
        // kSeconds, the frame has until kFrameSeconds. For a refused tap the three waits add up to
        // kFrameSeconds plus 0.3 of kSeconds plus 0.05, just past the end of both.
        host.RunFor(content::RefusalShake::kFrameSeconds - content::RefusalShake::kSeconds);
        EXPECT_FALSE(shake->isShaking());
        EXPECT_FALSE(ChildShown(*unit, "RefusalFrame"));
        // Sound is asked for only where a block was held. A refusal with empty hands can be
        // silent, as with the fixed colour changer at 4,8, which shakes without a sound.
        if (c.holdX >= 0) {
            EXPECT_GT(host.audio().played().size(), soundsBefore) << "the sound stays as well";
        }
        if (play->SelectMode == Mode::FirstSelected) Tap(c.x, c.y);
        // The held block has to be down before this tap, since with one in hand a tap on the
        // mirror would put it down instead of turning the mirror. One turn is enough, as the
        // mirror flips between left and right.
        if (UnitAt(6, 6)->UnitInfo.UnitDirection != eUnitDirection::Left) Tap(6, 6);  // turn the mirror back
        ASSERT_EQ(play->SelectMode, Mode::StandBy);
    }
}

// ---------------------------------------------------------------- drag to swap

TEST_F(PlayFeedback, ADragOntoAnotherMovableBlockSwapsThemAndAnyOtherDragChangesNothing) {
    Play(stages::Playground());
    struct Case {
        const char* name;
        int fromX, fromY;
        int toX, toY;  // -1: off the board
        bool swaps;
    } cases[] = {
        {"onto another movable block", 2, 2, 2, 6, true},
        {"onto a movable plain block", 2, 2, 8, 4, true},
        {"onto a fixed turnable mirror", 2, 2, 6, 6, false},
        {"onto a fixed plain block", 2, 2, 8, 8, false},
        {"off the board", 2, 2, -1, -1, false},
        {"from a fixed mirror onto a movable block", 6, 6, 2, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both blocks are remembered by address before the drag, so the checks can tell which
        // block stands in which cell afterwards. Off the board there is no second block, and to
        // stays null.
        TovUnit* from = UnitAt(c.fromX, c.fromY);
        TovUnit* to = c.toX >= 0 ? UnitAt(c.toX, c.toY) : nullptr;
        const auto mirror = UnitAt(6, 6)->UnitInfo;
        // Read anew in each round because an undo doesn't lower the count: the second swap starts
        // at 1 and must end at 2.
        const int moves = gm->MovesToClear;
        Drag(PointAt(c.fromX, c.fromY), c.toX >= 0 ? PointAt(c.toX, c.toY) : OffTheBoard());
        if (c.swaps) {
            EXPECT_EQ(input->NowInputMode, eInputMode::eBlocked) << "the swap runs";
            FinishSwap();
            EXPECT_EQ(UnitAt(c.fromX, c.fromY), to);
            EXPECT_EQ(UnitAt(c.toX, c.toY), from);
            EXPECT_EQ(gm->MovesToClear, moves + 1);
            ASSERT_TRUE(play->UndoLastMove());  // the next case starts from the same board
        } else {
            EXPECT_EQ(UnitAt(c.fromX, c.fromY), from);
            if (to) {
                EXPECT_EQ(UnitAt(c.toX, c.toY), to);
            }
            EXPECT_EQ(gm->MovesToClear, moves);
            EXPECT_EQ(UnitAt(6, 6)->UnitInfo, mirror) << "nothing turned";
        }
        EXPECT_EQ(play->SelectMode, Mode::StandBy) << "nothing is left held";
        EXPECT_EQ(input->NowInputMode, eInputMode::eInGame);
    }
}

TEST_F(PlayFeedback, ADragLiftsTheBlockAsThePointerLeavesItAndTapsWorkAsBefore) {
    Play(stages::Playground());
    auto& in = host.engine().input();
    const platform::Vector2 a = PointAt(2, 2), b = PointAt(2, 6);
    in.MoveMouse(a.x, a.y);
    in.PressMouseButton(0);
    host.Step();
    EXPECT_EQ(play->SelectMode, Mode::StandBy) << "a press alone picks nothing";
    // The pointer jumps to the other block in a single frame, with no stop between, and the block
    // where the button went down is still the one lifted.
    in.MoveMouse(b.x, b.y);
    host.Step();
    EXPECT_EQ(play->SelectMode, Mode::FirstSelected);
    EXPECT_EQ(play->FirstSelectedUnit.get(), UnitAt(2, 2));
    EXPECT_EQ(Played(&S::PickUp), 1);
    EXPECT_EQ(hover->HoveredUnit(), UnitAt(2, 6)) << "the block it would swap with lights";
    in.ReleaseMouseButton(0);
    host.Step();
    FinishSwap();
    EXPECT_EQ(Played(&S::SetDown), 1);
    EXPECT_EQ(gm->MovesToClear, 1);

    // Tap, tap: the same swap back, as it always was.
    TovUnit* yellow = UnitAt(2, 2);
    // After the drag the yellow block stands at 2,2 and the blue one at 2,6, so this picks up the
    // yellow one and sends it home.
    Tap(2, 2);
    Tap(2, 6);
    FinishSwap();
    EXPECT_EQ(UnitAt(2, 6), yellow);
    EXPECT_EQ(gm->MovesToClear, 2);
    // A press that wanders over its own block and lets go there is a tap.
    in.MoveMouse(a.x, a.y);
    // The pointer shifts by 2 and 1 pixels and stays on the block it pressed, so no drag begins
    // and the release picks the block up, leaving it held.
    in.PressMouseButton(0);
    host.Step();
    in.MoveMouse(a.x + 2, a.y + 1);
    host.Step();
    in.ReleaseMouseButton(0);
    host.Step();
    EXPECT_EQ(play->SelectMode, Mode::FirstSelected);
}

// ---------------------------------------------------------------- the swap arc

TEST(SwapArc, EndsAreExactAndTheMiddleIsLiftedWithTheTwoBlocksApart) {
    const Vector3 moves[] = {{4, 0, 0}, {0, 0, -3}, {2, 0, 5}, {-1, 0, 0}};
    for (const Vector3 move : moves) {
        SCOPED_TRACE(std::to_string(move.x) + "," + std::to_string(move.z));
        for (bool over : {true, false}) {
            // The ends are compared exactly, without a tolerance: any rest of the offset at 1
            // would leave the block's looks beside its cell after the swap.
            EXPECT_EQ(swap_arc::Offset(move, 0, over), Vector3{});
            EXPECT_EQ(swap_arc::Offset(move, 1, over), Vector3{});
        }
        // The partner travels the opposite way, hence -move, and is the one not lifted over.
        const Vector3 high = swap_arc::Offset(move, 0.5f, true), low = swap_arc::Offset(-move, 0.5f, false);
        EXPECT_NEAR(high.y, swap_arc::kOverHeight, 1e-5f);
        EXPECT_GT(high.y - low.y, 0.86f) << "clears the tallest block";
        // They lean apart, across the line they travel.
        const Vector3 apart = high - low;
        EXPECT_GT(std::abs(apart.x) + std::abs(apart.z), 0.3f);
        // A dot product of zero means the gap lies square to the path. For the move 4,0,0 it is 4
        // times apart.x, so the blocks may differ sideways in z but not along x.
        EXPECT_NEAR(apart.x * move.x + apart.z * move.z, 0.f, 1e-4f);
        // Rising to the middle, falling after it.
        EXPECT_LT(swap_arc::Offset(move, 0.25f, true).y, high.y);
        EXPECT_NEAR(swap_arc::Offset(move, 0.25f, true).y, swap_arc::Offset(move, 0.75f, true).y, 1e-5f);
    }
}

TEST_F(PlayFeedback, TheHeldBlockArcsOverItsPartnerWhileBothSlideStraightAndLandExactly) {
    Play(stages::Playground());
    TovUnit* blue = UnitAt(2, 2);
    TovUnit* yellow = UnitAt(2, 6);
    const Vector3 bluePlace = blue->transform().localPosition, yellowPlace = yellow->transform().localPosition;
    // The arc is carried by the "Visual" child while the unit itself slides along the floor, so
    // heights are read from the child and the straight path from the unit.
    platform::GameObject* blueLooks = blue->gameObject().FindChild("Visual");
    platform::GameObject* yellowLooks = yellow->gameObject().FindChild("Visual");
    Tap(2, 2);
    Tap(2, 6);
    auto* slide = blue->GetComponent<TovPosAni>();
    ASSERT_NE(slide, nullptr);
    float highest = 0, partnerAtThatMoment = 0;
    while (input->NowInputMode == eInputMode::eBlocked && slide->MovingState == TovPosAni::eMovingState::Moving) {
        // Looks only at the middle stretch, ratios between 0.3 and 0.7, and stores the partner's
        // height from the same frame as the peak. Two separate maxima could come from different
        // moments and would say nothing about the gap between the blocks.
        if (std::abs(slide->PosBlendRatio - 0.5f) < 0.2f && blueLooks->transform().position().y > highest) {
            highest = blueLooks->transform().position().y;
            partnerAtThatMoment = yellowLooks->transform().position().y;
        }
        // The unit itself keeps to the straight line of its slide (along the column, on the floor).
        EXPECT_EQ(blue->transform().localPosition.x, bluePlace.x);
        EXPECT_EQ(blue->transform().localPosition.y, bluePlace.y);
        host.Step();
    }
    EXPECT_GT(highest - partnerAtThatMoment, 0.6f) << "the held block passes high over the other";
    FinishSwap();
    EXPECT_EQ(blue->transform().localPosition, yellowPlace);
    EXPECT_EQ(yellow->transform().localPosition, bluePlace);
    // The units are exactly in place once the swap is finished. The looks get another half second
    // to settle before their offset from the unit is measured.
    host.RunFor(0.5);
    EXPECT_TRUE(Near(blueLooks->transform().localPosition, {}, 1e-5f)) << "the looks land on the unit's place";
    EXPECT_TRUE(Near(yellowLooks->transform().localPosition, {}, 1e-5f));
}

// ---------------------------------------------------------------- turns

TEST_F(PlayFeedback, ATurnIsInTheRulesAtOnceAndItsSwingEndsAtTheRulesFacing) {
    constexpr auto R = eUnitDirection::Right, N = eUnitDirection::None;
    Play({{4, 4, eUnitType::ColorRay, eUnitColor::Red, false, true, N, {R, N, N, N}}});
    auto* source = dynamic_cast<TovUnitColorRay*>(UnitAt(4, 4));
    ASSERT_NE(source, nullptr);
    auto* feedback = source->GetComponent<content::UnitFeedback>();
    ASSERT_NE(feedback, nullptr);
    auto* swing = &feedback->turnSwing;
    EXPECT_TRUE(ChildShown(*source, "TurnRing")) << "a turnable block shows its ring";
    host.RunFor(0.2);
    // Gives the pointing direction of the first arrow on show, or zero if there is none. Zero
    // matches none of the four ray directions, so the check at rest below also proves that an
    // arrow is visible.
    auto shownArrowDirection = [&]() -> Vector3 {
        for (const auto& arrow : source->ColorSpreadDirArrow)
            if (arrow && arrow->activeInHierarchy()) return arrow->transform().rotation() * Vector3::Forward();
        return {};
    };
    // Right and left are plus and minus x, top and bottom plus and minus z. Slot 0 is enough, as
    // the source was given a single ray.
    auto rulesDirection = [&]() -> Vector3 {
        switch (source->UnitInfo.RayDirs[0]) {
            case eUnitDirection::Left: return {-1, 0, 0};
            case eUnitDirection::Right: return {1, 0, 0};
            case eUnitDirection::Top: return {0, 0, 1};
            case eUnitDirection::Bottom: return {0, 0, -1};
            default: return {};
        }
    };
    ASSERT_TRUE(Near(shownArrowDirection(), rulesDirection())) << "at rest the arrow shows the ray";
    const Vector3 before = rulesDirection();
    Tap(4, 4);
    EXPECT_FALSE(Near(rulesDirection(), before)) << "the rules turned at once";
    EXPECT_EQ(gm->MovesToClear, 1);
    EXPECT_TRUE(swing->isSwinging());
    // Rules and picture disagree on purpose during the swing: the ray data has its new value while
    // the arrow is still on the way.
    EXPECT_FALSE(Near(shownArrowDirection(), rulesDirection())) << "the picture has not jumped";
    host.RunFor(content::TurnSwing::kSeconds + 0.05);
    EXPECT_FALSE(swing->isSwinging());
    EXPECT_TRUE(Near(shownArrowDirection(), rulesDirection())) << "the swing ends where the rules are";
    // An undo puts it back at once, without a swing the wrong way round (this
    // source has no direction of its own, which its turns give it for good).
    ASSERT_TRUE(play->UndoLastMove());
    // One frame is stepped so the picture can follow the undo, far less than a swing would need.
    // An arrow already at the old direction therefore got there without one.
    host.Step();
    EXPECT_FALSE(swing->isSwinging());
    EXPECT_TRUE(Near(rulesDirection(), before));
    EXPECT_TRUE(Near(shownArrowDirection(), before));
}
