/*
 * Places targets on the board and checks when a cell colour satisfies them and what they then
 * show, sound and animate. Most checks skip the colour sources: CheckWith writes a colour into the
 * target's cell, runs CheckState and leaves the result to be read from the flower, the sound log
 * and the animator triggers. The quadrant test instead places real ray sources and rebuilds the
 * board. A target remembers its previous check, so the step tables are sequences whose order
 * matters, while the case tables take a new target for each row.
 */
#include <gtest/gtest.h>

#include "content/Flowers.h"
#include "content/UnitAnimations.h"
#include "tests/units/PuzzleBoardFixture.h"

using namespace testboard;
using D = eUnitDirection;
using C = eUnitColor;

namespace {

class Targets : public PuzzleBoard {
protected:
    // The default cell is shared by the looping tests, which remove their target before placing
    // the next one there.
    TovUnitColorable* PlaceTarget(C wanted, int x = 4, int y = 4) {
        return CreateAs<TovUnitColorable>(x, y, Target(wanted));
    }
    // The cell colour as a rebuild would leave it, without any source.
    bool CheckWith(TovUnitColorable* target, C onCell) {
        // The cell must hold its colour before CheckState looks at it. It keeps that colour until
        // the next write, since no rebuild runs in between.
        TileAt(target->PosInGrid.x, target->PosInGrid.y).SetColor(onCell);
        return target->CheckState(*grid);
    }
    // Three things have to hold together: the satisfied piece is made and active, a flower has
    // been chosen, and that flower's "On" flag is set. The null test comes before the flag is
    // read.
    bool Blooming(TovUnitColorable* target) const {
        return Shows(target->TargetForComplete) && target->AniForFlower &&
               target->AniForFlower->GetBool("On");
    }
};

}  // namespace

TEST_F(Targets, SatisfactionByWantedColourAndCellColour) {
    // The rows follow three rules. A Transparent cell satisfies the targets tried on it, a
    // Transparent target accepts a colour but not None, and otherwise the two must be equal: Green
    // on Lime and Red on Orange both fail, though the colours are related.
    struct Case {
        C wanted, onCell;
        bool satisfied;
    } cases[] = {
        {C::Green, C::Green, true},         {C::Green, C::Transparent, true}, {C::Green, C::Lime, false},
        {C::Green, C::None, false},         {C::Transparent, C::None, false}, {C::Transparent, C::Orange, true},
        {C::Transparent, C::Transparent, true}, {C::White, C::White, true},   {C::Red, C::Orange, false},
    };
    for (const auto& c : cases) {
        TovUnitColorable* target = PlaceTarget(c.wanted);
        // This call has to come before Blooming, which reads the state that the check leaves
        // behind.
        EXPECT_EQ(CheckWith(target, c.onCell), c.satisfied)
            << UnitColorName(c.wanted) << " on " << UnitColorName(c.onCell);
        EXPECT_EQ(Blooming(target), c.satisfied);
        // Removed so that the next row starts in the same cell with a target that has no earlier
        // check to remember.
        factory->RemoveUnit(target);
    }
}

TEST_F(Targets, EachColourBloomsInItsFlower) {
    struct Case {
        C color;
        // A pointer to member names the field expected to hold the flower, so one loop can read a
        // different field for each row. Lime and Emerald map to the fields called YellowGreen and
        // BlueGreen, and Black, White and Gray share the yellow flower.
        LazyPiece<platform::Animator> TovUnitColorable::*flower;
    } cases[] = {
        {C::Red, &TovUnitColorable::AniForFlower_Red},       {C::Orange, &TovUnitColorable::AniForFlower_Orange},
        {C::Yellow, &TovUnitColorable::AniForFlower_Yellow}, {C::Lime, &TovUnitColorable::AniForFlower_YellowGreen},
        {C::Green, &TovUnitColorable::AniForFlower_Green},   {C::Emerald, &TovUnitColorable::AniForFlower_BlueGreen},
        {C::Blue, &TovUnitColorable::AniForFlower_Blue},     {C::Marine, &TovUnitColorable::AniForFlower_Marine},
        {C::Purple, &TovUnitColorable::AniForFlower_Purple}, {C::Magenta, &TovUnitColorable::AniForFlower_Magenta},
        {C::Black, &TovUnitColorable::AniForFlower_Yellow},  {C::White, &TovUnitColorable::AniForFlower_Yellow},
        {C::Gray, &TovUnitColorable::AniForFlower_Yellow},
    };
    for (const auto& c : cases) {
        TovUnitColorable* target = PlaceTarget(c.color);
        // No check has run yet, so the flower is already chosen when the target is placed. Two
        // null pointers would also compare equal here; the counts below rule that out by requiring
        // one flower to be made and shown.
        EXPECT_EQ(target->AniForFlower, (target->*c.flower).IfMade()) << UnitColorName(c.color);
        int shown = 0, made = 0;
        for (auto* f : {&target->AniForFlower_Blue, &target->AniForFlower_BlueGreen, &target->AniForFlower_Green,
                        &target->AniForFlower_Magenta, &target->AniForFlower_Marine, &target->AniForFlower_Orange,
                        &target->AniForFlower_Purple, &target->AniForFlower_Red, &target->AniForFlower_Yellow,
                        &target->AniForFlower_YellowGreen})
            if (platform::Animator* flower = f->IfMade()) {
                ++made;
                // The active state counts as 0 or 1, so shown can never exceed made.
                shown += flower->gameObject().activeSelf();
            }
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(made, 1) << "only the flower in use is made";
        EXPECT_FALSE(Shows(target->Color_Rainbow));
        factory->RemoveUnit(target);
    }
}

TEST_F(Targets, ANormalTargetSoundsAndBloomsOnlyWhenItBecomesSatisfied) {
    TovUnitColorable* target = PlaceTarget(C::Blue);
    // Satisfied, satisfied, unsatisfied, satisfied: the sound plays on the two transitions.
    const struct Step {
        C onCell;
        bool changed;
        // A running total, because the log of played sounds is not emptied between steps.
        int soundsSoFar;
    } steps[] = {{C::Blue, true, 1}, {C::Blue, false, 1}, {C::Red, false, 1}, {C::Blue, true, 2}};
    for (const auto& step : steps) {
        // Stopped and emptied before each check, so that isPlaying tells whether this step started
        // the effect and not whether an earlier one is still running.
        target->TreeEffect->Stop();
        target->TreeEffect->Clear();
        CheckWith(target, step.onCell);
        // The flag marks becoming satisfied, not just any change: the step from Blue to Red leaves
        // it false.
        EXPECT_EQ(target->ChangedThisTime, step.changed);
        EXPECT_EQ(BlockCompleteSounds(), step.soundsSoFar);
        EXPECT_EQ(target->TreeEffect->isPlaying(), step.changed);
    }
    // Wilting fires "Deactivate" only while the satisfied animation's object is shown.
    target->AniForColored->ResetTrigger("Deactivate");
    // The last step left the target satisfied, so this is a real wilt. The reset above removes the
    // "Deactivate" that the Red step may have left set, which would otherwise make this check pass
    // by itself.
    CheckWith(target, C::None);
    EXPECT_TRUE(target->AniForColored->IsTriggerSet("Deactivate"));
    EXPECT_FALSE(target->TreeEffect->gameObject().activeSelf());
    EXPECT_FALSE(Blooming(target));
}

TEST_F(Targets, ARainbowTargetReBloomsWheneverTheSatisfyingColourChanges) {
    TovUnitColorable* rainbow = PlaceTarget(C::Transparent);
    EXPECT_TRUE(Shows(rainbow->Color_Rainbow));
    const struct Step {
        C onCell;
        bool satisfied;
        LazyPiece<platform::Animator> TovUnitColorable::*flower;  // null: unchanged
        int soundsSoFar;
        // The last satisfying colour, which goes back to None on a wilt. That is why Red, None,
        // Red sounds twice for Red, while Orange followed by Orange sounds once.
        C prev;
    } steps[] = {
        {C::None, false, nullptr, 0, C::None},
        {C::Orange, true, &TovUnitColorable::AniForFlower_Orange, 1, C::Orange},
        {C::Orange, true, &TovUnitColorable::AniForFlower_Orange, 1, C::Orange},  // same colour: quiet
        {C::Red, true, &TovUnitColorable::AniForFlower_Red, 2, C::Red},
        {C::None, false, nullptr, 2, C::None},
        {C::Red, true, &TovUnitColorable::AniForFlower_Red, 3, C::Red},  // back from wilted: blooms again
    };
    for (const auto& step : steps) {
        EXPECT_EQ(CheckWith(rainbow, step.onCell), step.satisfied) << UnitColorName(step.onCell);
        // A null member pointer tests false, so the unsatisfied steps make no claim about which
        // flower is selected.
        if (step.flower) {
            EXPECT_EQ(rainbow->AniForFlower, (rainbow->*step.flower).IfMade()) << UnitColorName(step.onCell);
        }
        EXPECT_EQ(BlockCompleteSounds(), step.soundsSoFar) << UnitColorName(step.onCell);
        EXPECT_EQ(rainbow->prevNowColor, step.prev);
        EXPECT_EQ(Blooming(rainbow), step.satisfied);
    }
    // The bodies show the colour that arrived.
    EXPECT_EQ(MaterialOf(rainbow->ObjectForColorToBePainted), materials->GetMaterial(C::Red));
    EXPECT_EQ(MaterialOf(rainbow->TargetForComplete.IfMade()), materials->GetMaterial(C::Red));
}

TEST_F(Targets, QuadrantsShowWhatEntersFromEachSideAndTheCentreTheMixture) {
    TovUnitColorable* target = PlaceTarget(C::Orange, 4, 4);
    // The source sits in the target's column and shines up it, since y grows upwards; the yellow
    // one shares the target's row. Each colour thus reaches the target through a different side.
    Create(4, 0, Ray(C::Red, {D::Top, D::None, D::None, D::None}));       // enters from below
    Create(0, 4, Ray(C::Yellow, {D::Right, D::None, D::None, D::None}));  // enters from the left
    // Sources have no effect on the cell until the rebuild, which also runs the completion check
    // that sets PrevCompleteState and IsCompleteAllUnits.
    Rebuild();
    EXPECT_EQ(ColorAt(4, 4), C::Orange);
    EXPECT_TRUE(target->PrevCompleteState);
    EXPECT_EQ(MaterialOf(target->Blend_Bottom), materials->GetMaterial_Gradient(C::Red));
    EXPECT_EQ(MaterialOf(target->Blend_Left), materials->GetMaterial_Gradient(C::Yellow));
    // A side that nothing enters still gets a material, the gradient for None.
    EXPECT_EQ(MaterialOf(target->Blend_Top), materials->GetMaterial_Gradient(C::None));
    EXPECT_EQ(MaterialOf(target->Blend_Right), materials->GetMaterial_Gradient(C::None));
    // The centre is looked up in a different table from the four sides, so the two getters are not
    // interchangeable.
    EXPECT_EQ(MaterialOf(target->Blend_Result), materials->GetMaterial_GradientMain(C::Orange));
    EXPECT_TRUE(grid->IsCompleteAllUnits);
}

TEST_F(Targets, BodyFollowsMovabilityAndTakesTheWantedColour) {
    // The two targets are alive together, so each needs its own cell.
    TovUnitColorable* fixed = PlaceTarget(C::Purple, 1, 1);
    EXPECT_EQ(fixed->ObjectForColorToBePainted, fixed->ObjectTobe_Long.get());
    EXPECT_EQ(MaterialOf(fixed->ObjectTobe_Long), materials->GetMaterial(C::Purple));
    EXPECT_FALSE(fixed->ObjectTobe_Short.IsMade()) << "a fixed target never shows its short body";
    EXPECT_EQ(MaterialOf(fixed->SatisfiedRing()), materials->GetMaterial(C::Purple)) << "made in the wanted colour";
    auto* movable = CreateAs<TovUnitColorable>(2, 2, Info(eUnitType::Colorable, C::Purple, D::None, true));
    EXPECT_EQ(movable->ObjectForColorToBePainted, movable->ObjectTobe_Short.IfMade());
    EXPECT_FALSE(movable->ObjectTobe_Long->activeSelf());
}

// A target carries ten flowers but shows one: a flower's pieces are made the
// first time it blooms and kept through its wilts and blooms after.
TEST_F(Targets, AFlowerIsMadeOnItsFirstBloomAndKeptAfterwards) {
    TovUnitColorable* target = PlaceTarget(C::Red);
    // Accepts null, because IfMade gives null for a flower that has not been made.
    auto bloomOf = [](platform::Animator* flower) {
        return flower ? flower->GetComponent<content::FlowerBloom>() : nullptr;
    };
    // Counts flowers by their head, not by their animator: Get creates the animator piece on
    // demand, so after one call all the flowers have one. A flower without a head must also have
    // an empty bloom object.
    auto madeFlowers = [&] {
        int made = 0;
        for (C color : content::kFlowerColors) {
            content::FlowerBloom* bloom = bloomOf(target->FlowerFor(color).Get(*target));
            EXPECT_NE(bloom, nullptr) << UnitColorName(color);
            if (bloom && bloom->head) ++made;
            if (bloom && !bloom->head) {
                EXPECT_TRUE(bloom->Bloom().children().empty()) << UnitColorName(color);
            }
        }
        return made;
    };
    // A frame has to pass first, so that anything a waiting target would make during an update has
    // had its chance to appear.
    host.Step();
    // This loop must run before madeFlowers, because calling Bloom() there has to supply an object
    // even where none exists yet, and the bloom would no longer be missing.
    for (C color : content::kFlowerColors) {
        content::FlowerBloom* bloom = bloomOf(target->FlowerFor(color).Get(*target));
        ASSERT_NE(bloom, nullptr) << UnitColorName(color);
        EXPECT_FALSE(bloom->bloom) << UnitColorName(color) << ": not even the bloom is made while waiting";
    }
    EXPECT_EQ(madeFlowers(), 0) << "a waiting target has made no flower";

    CheckWith(target, C::Red);
    // The head is looked for after a frame has run, not straight after the check.
    host.Step();
    content::FlowerBloom* red = bloomOf(target->AniForFlower_Red.IfMade());
    // Fatal on failure, since red and its head are dereferenced below.
    ASSERT_TRUE(red && red->head);
    EXPECT_EQ(madeFlowers(), 1);
    std::vector<platform::MeshRenderer*> pieces;
    red->head->GetComponentsInChildren<platform::MeshRenderer>(pieces);
    EXPECT_FALSE(pieces.empty()) << "the head has its petals";
    // The plain address is kept for comparison alone: a rebuilt head would show up as a different
    // pointer while this one still exists.
    const platform::GameObject* head = red->head.get();

    CheckWith(target, C::None);
    // Wilting takes time, so the bloom is expected to be hidden after a second of frames and not
    // at once.
    host.RunFor(1.0);
    EXPECT_FALSE(red->bloom->activeSelf()) << "wilted";
    CheckWith(target, C::Red);
    host.Step();
    EXPECT_TRUE(red->bloom->activeSelf());
    EXPECT_EQ(red->head.get(), head) << "the same pieces bloom again";
    EXPECT_EQ(madeFlowers(), 1);
}

// Each check sets "Activate" (satisfied) or "Deactivate" (not) on the
// satisfied animation, however often it ran before and whatever consumed or
// reset the animator's triggers in between, as a frame's animations do.
TEST_F(Targets, EveryCheckSetsItsTriggerAgainAfterTheAnimatorConsumedIt) {
    TovUnitColorable* target = PlaceTarget(C::Blue);
    platform::Animator& animator = *target->AniForColored;
    using Between = void (*)(platform::Animator&);
    const struct Step {
        const char* what;
        C onCell;
        // A plain function pointer is enough because none of the lambdas capture anything; each
        // acts on the animator it is handed.
        Between between;
        // Both values describe the animator after the check. A check sets its own trigger without
        // clearing the opposite one, so the last row expects both: nothing consumed the
        // "Deactivate" left by the row before.
        bool activateSet, deactivateSet;
    } steps[] = {
        {"satisfied", C::Blue, [](platform::Animator&) {}, true, false},
        {"again, its trigger consumed", C::Blue, [](platform::Animator& a) { a.ConsumeTrigger("Activate"); }, true, false},
        {"again, untouched", C::Blue, [](platform::Animator&) {}, true, false},
        {"again, its trigger reset", C::Blue, [](platform::Animator& a) { a.ResetTrigger("Activate"); }, true, false},
        {"again, another trigger set and consumed",
         C::Blue, [](platform::Animator& a) { a.SetTrigger("Other"), a.ConsumeTrigger("Other"), a.ConsumeTrigger("Activate"); },
         true, false},
        {"wilted, the bloom consumed", C::Red, [](platform::Animator& a) { a.ConsumeTrigger("Activate"); }, false, true},
        {"still wilted, consumed", C::Red, [](platform::Animator& a) { a.ConsumeTrigger("Deactivate"); }, false, true},
        {"still wilted, untouched", C::Red, [](platform::Animator&) {}, false, true},
        {"satisfied again", C::Blue, [](platform::Animator&) {}, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The tampering comes before the check, so a trigger found set afterwards was either left
        // untouched or set again by CheckState.
        step.between(animator);
        CheckWith(target, step.onCell);
        EXPECT_EQ(animator.IsTriggerSet("Activate"), step.activateSet);
        EXPECT_EQ(animator.IsTriggerSet("Deactivate"), step.deactivateSet);
    }
}
