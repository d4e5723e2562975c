/*
 * Builds colour sources, mirrors, sprouts and blocks straight from the unit factory, without
 * giving them a cell, and reads back what they show: active objects, renderer materials and
 * animator flags. Most tests then turn the unit with RotateToNextDirection and compare both its
 * description in UnitInfo and its visible parts. Where a test edits UnitInfo by hand, it follows
 * with an outfit, growth or turn call and checks what that call makes of the edited values.
 * Materials are compared as shared pointers, so a match means the same material object as in the
 * manager's table.
 */
#include <gtest/gtest.h>

#include "tests/units/PuzzleBoardFixture.h"

using namespace testboard;
using D = eUnitDirection;
using C = eUnitColor;

namespace {

class SourceUnits : public PuzzleBoard {
protected:
    // The cast yields null when the factory returns another class, and the tests use the result
    // without a check, so info.UnitType has to match T.
    template <class T>
    T* Make(TovUnitInfo info) {
        // The colour goes to the manager before the unit is made, the same order that Create keeps
        // for units placed on the board.
        TovUnitManager::SetUnitColor(info.UnitColor, info.UnitType);
        return dynamic_cast<T*>(factory->CreateUnit_ByType(info));
    }
};

// Reads the arrows by fixed slot, in the order Top, Left, Right, Bottom. RayDirs is a list of rays
// in any order, so a single ray {Left} at index 0 lights slot 1, not slot 0.
std::array<bool, 4> ShownArrows(const TovUnitColorRay& ray) {
    std::array<bool, 4> shown{};
    for (size_t i = 0; i < 4; ++i) shown[i] = ray.ColorSpreadDirArrow[i]->activeSelf();
    return shown;
}

}  // namespace

TEST_F(SourceUnits, SpreadsPickTheirBodyByMovabilityAndShowTheRainbowMarker) {
    // Spread leaves the movable flag false, which is what makes this one the fixed case.
    auto* fixed = Make<TovUnitColorSpread>(Spread(C::Blue));
    EXPECT_EQ(fixed->ObjectForColor, fixed->ObjectColor_Long.get());
    // IsMade asks about the piece without creating it; fetching it instead could make the very
    // body that must not exist.
    EXPECT_FALSE(fixed->ObjectColor_Short.IsMade()) << "a fixed spread never shows its short body";
    EXPECT_TRUE(fixed->CantMoveBoxInGame->activeSelf());
    EXPECT_EQ(MaterialOf(fixed->ObjectColor_Long), materials->GetMaterial(C::Blue));
    EXPECT_FALSE(fixed->Color_RainbowSpread.IsMade()) << "nor its rainbow coat";
    EXPECT_FALSE(fixed->BlackBase.IsMade()) << "nor a contact shadow";

    // Two things differ from the fixed spread: movable selects the short body and the contact
    // shadow, and Transparent brings in the rainbow coat.
    TovUnitInfo movableRainbow = Info(eUnitType::ColorSpread, C::Transparent, D::None, true);
    auto* rainbow = Make<TovUnitColorSpread>(movableRainbow);
    EXPECT_EQ(rainbow->ObjectForColor, rainbow->ObjectColor_Short.IfMade());
    EXPECT_FALSE(rainbow->ObjectColor_Long->activeSelf());
    EXPECT_TRUE(Shows(rainbow->BlackBase));
    EXPECT_TRUE(Shows(rainbow->Color_RainbowSpread));
    // The coat takes its own colour here, apart from the unit's Transparent.
    rainbow->SetRainbowSpreadColor(C::Orange);
    EXPECT_EQ(MaterialOf(rainbow->Color_RainbowSpread.IfMade()), materials->GetMaterial(C::Orange));
}

TEST_F(SourceUnits, ColourChangerCyclesFourColoursAndIgnoresOthers) {
    auto* changer = Make<TovUnitColorChange>(Info(eUnitType::ColorChange, C::Red));
    ASSERT_TRUE(changer->AnimatorForFlip);
    // The unit starts Red, so the first turn must give Green and the fourth must wrap back to Red.
    for (C expected : {C::Green, C::Blue, C::Yellow, C::Red}) {
        // Cleared before each turn, because a trigger left set by the previous pass would satisfy
        // the check below even if this turn fired nothing.
        changer->AnimatorForFlip->ResetTrigger("Activate");
        changer->RotateToNextDirection();
        EXPECT_EQ(changer->UnitInfo.UnitColor, expected);
        EXPECT_EQ(MaterialOf(changer->ObjectForColor), materials->GetMaterial(expected));
        EXPECT_TRUE(changer->AnimatorForFlip->IsTriggerSet("Activate"));
        // A turn steps the colour in place of the direction, which stays None throughout.
        EXPECT_EQ(changer->UnitInfo.UnitDirection, D::None);
    }
    // Orange lies outside the four-colour cycle, so a turn keeps the colour and fires no flip.
    auto* orange = Make<TovUnitColorChange>(Info(eUnitType::ColorChange, C::Orange));
    orange->RotateToNextDirection();
    EXPECT_EQ(orange->UnitInfo.UnitColor, C::Orange);
    EXPECT_FALSE(orange->AnimatorForFlip->IsTriggerSet("Activate"));
}

TEST_F(SourceUnits, RaySourceArrowsTurnWithTheRays) {
    auto* ray = Make<TovUnitColorRay>(Ray(C::Blue, {D::Left, D::None, D::None, D::None}));
    EXPECT_EQ(ShownArrows(*ray), (std::array<bool, 4>{false, true, false, false}));  // Top, Left, Right, Bottom
    EXPECT_EQ(MaterialOf(ray->ObjectForColor), materials->GetMaterial(C::Blue));
    // One turn moves the ray a quarter clockwise, Left to Top. The unit's own direction is stepped
    // separately, from None to Left, so the two values are not expected to agree.
    ray->RotateToNextDirection();
    EXPECT_EQ(ray->UnitInfo.RayDirs, (UnitDirections{D::Top, D::None, D::None, D::None}));
    EXPECT_EQ(ShownArrows(*ray), (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(ray->UnitInfo.UnitDirection, D::Left);  // turns as the base class does

    // Each entry turns in its own place: Bottom to Left, Right to Bottom, Top to Right, while None
    // stays None. No ray then points up, so slot 0 goes dark and the other three light.
    ray->UnitInfo.RayDirs = {D::Bottom, D::Right, D::None, D::Top};
    ray->RotateToNextDirection();
    EXPECT_EQ(ray->UnitInfo.RayDirs, (UnitDirections{D::Left, D::Bottom, D::None, D::Right}));
    EXPECT_EQ(ShownArrows(*ray), (std::array<bool, 4>{false, true, true, true}));
}

TEST_F(SourceUnits, MultiColourSourceTurnsRaysAndKeepsEachColourWithItsRay) {
    TovUnitInfo info = Info(eUnitType::MultipleColorSpread, C::White);
    // RayDirs and MultipleColors are parallel lists: the colour at index i belongs to the ray at
    // index i. Red therefore starts on the left side, which is slot 1.
    info.RayDirs = {D::Left, D::Top, D::Right, D::Bottom};
    info.MultipleColors = {C::Red, C::Yellow, C::Blue, C::Green};
    auto* multi = Make<TovUnitMultipleColor>(info);
    auto side = [&](int slot) { return MaterialOf(multi->ColorSpreadDirColor[static_cast<size_t>(slot)]); };
    // Slots Top, Left, Right, Bottom.
    EXPECT_EQ(side(1), materials->GetMaterial(C::Red));
    EXPECT_EQ(side(0), materials->GetMaterial(C::Yellow));
    // The turn rewrites the directions and leaves the colour list as it was; index 0 still holds
    // red but now points to Top, so red moves from slot 1 to slot 0.
    multi->RotateToNextDirection();
    EXPECT_EQ(multi->UnitInfo.RayDirs, (UnitDirections{D::Top, D::Right, D::Bottom, D::Left}));
    EXPECT_EQ(multi->UnitInfo.MultipleColors, (UnitColors{C::Red, C::Yellow, C::Blue, C::Green}));
    EXPECT_EQ(multi->UnitInfo.UnitDirection, D::None);
    EXPECT_EQ(side(0), materials->GetMaterial(C::Red));  // the red ray now goes up
    EXPECT_EQ(side(2), materials->GetMaterial(C::Yellow));
    EXPECT_EQ(side(3), materials->GetMaterial(C::Blue));
    EXPECT_EQ(side(1), materials->GetMaterial(C::Green));

    // Unused directions keep whatever material they had.
    multi->UnitInfo.RayDirs = {D::Top, D::None, D::None, D::None};
    // Index 0 alone has a direction, so Purple goes to the top. The Oranges belong to None entries
    // and reach no side, and the left side keeps the green it got from the turn.
    multi->UnitInfo.MultipleColors = {C::Purple, C::Orange, C::Orange, C::Orange};
    multi->MakeUnitOutfit();
    EXPECT_EQ(side(0), materials->GetMaterial(C::Purple));
    EXPECT_EQ(side(1), materials->GetMaterial(C::Green));
}

TEST_F(SourceUnits, ReflectorsFlipBetweenTheTwoDiagonalsOnly) {
    auto yaw = [](TovUnitReflector* r) { return r->ReflectorRotateObject->transform().localRotation; };
    // Rotatable but not movable, which selects the rotating base out of the three.
    auto* mirror = Make<TovUnitReflector>(Info(eUnitType::Reflector, C::None, D::Left, false, true));
    EXPECT_EQ(yaw(mirror), platform::Quaternion::Euler(0, 0, 0));
    EXPECT_TRUE(mirror->ReflectorBase_Rotate->activeSelf());
    EXPECT_FALSE(mirror->ReflectorBase_Move.IsMade()) << "a mirror that cannot move never shows its disc";
    EXPECT_FALSE(mirror->ReflectorBase_CantMove->activeSelf());
    // Left stands at yaw 0 and Right at yaw 90, so a second turn brings the mirror back to where
    // it began.
    mirror->RotateToNextDirection();
    EXPECT_EQ(mirror->UnitInfo.UnitDirection, D::Right);
    EXPECT_EQ(yaw(mirror), platform::Quaternion::Euler(0, 90, 0));
    mirror->RotateToNextDirection();
    EXPECT_EQ(mirror->UnitInfo.UnitDirection, D::Left);

    // Top is neither of the two directions a mirror flips between: the turn keeps the value and
    // logs it by name.
    auto* stuck = Make<TovUnitReflector>(Info(eUnitType::Reflector, C::None, D::Top));
    EXPECT_TRUE(stuck->ReflectorBase_CantMove->activeSelf());
    stuck->RotateToNextDirection();
    EXPECT_EQ(stuck->UnitInfo.UnitDirection, D::Top);
    EXPECT_TRUE(host.LogContains("Wrong unit direction :\nTop"));
    stuck->UnitInfo.UnitDirection = static_cast<D>(77);  // a damaged value is named by its number
    stuck->RotateToNextDirection();
    EXPECT_TRUE(host.LogContains("Wrong unit direction :\n77"));
}

TEST_F(SourceUnits, SproutGrowthFlagsFollowStageAndAxis) {
    // The order matters: indices 4 to 6 are the V flags, and the loop below recognises them by
    // index alone.
    static const char* const kFlags[] = {"Grow1", "Grow2", "Grow3", "Grow4", "GrowV2", "GrowV3", "GrowV4"};
    struct Case {
        int stage;
        bool vertical;
        const char* onlyTrue;  // every other flag that changes is false
        bool touchesV;         // whether the V flags are written
    } cases[] = {
        {1, false, "Grow1", true},  {2, false, "Grow2", false}, {3, false, "Grow3", false},
        {4, false, "Grow4", false}, {1, true, "Grow1", true},   {2, true, "GrowV2", true},
        {3, true, "GrowV3", true},  {4, true, "GrowV4", true},
    };
    // For stage 2 horizontal, Grow2 stays true, Grow1, Grow3 and Grow4 become false, and the V
    // flags keep the true they were given. Stage 1 writes the V flags on either axis, so there
    // they all become false.
    for (const auto& c : cases) {
        auto* sprout = Make<TovGrowSpread>(Sprout(C::Green, 1, c.vertical));
        platform::Animator& animator = *sprout->AnimatorForGrow;
        for (const char* flag : kFlags) animator.SetBool(flag, true);  // "unchanged" shows as true
        // A sprout stores its stage as a number in UnitDirection; the axis was already fixed by
        // the description it was made from.
        sprout->UnitInfo.UnitDirection = static_cast<D>(c.stage);
        sprout->MakeUnitOutfit();
        for (int i = 0; i < 7; ++i) {
            const bool isV = i >= 4;
            const bool expected = std::string(kFlags[i]) == c.onlyTrue || (isV && !c.touchesV);
            EXPECT_EQ(animator.GetBool(kFlags[i]), expected) << "stage " << c.stage << " vertical " << c.vertical
                                                             << " flag " << kFlags[i];
        }
        EXPECT_EQ(sprout->GrowDirection, c.vertical ? TovGrowSpread::eGrowDirection::Vertical
                                                    : TovGrowSpread::eGrowDirection::Horizontal);
        EXPECT_EQ(sprout->TopBottomArrow->activeSelf(), c.vertical);
        EXPECT_EQ(sprout->LeftRightArrow->activeSelf(), !c.vertical);
    }
}

TEST_F(SourceUnits, SproutRotationAdvancesTheStageAndWrapsToOne) {
    auto* sprout = Make<TovGrowSpread>(Sprout(C::Red, 4, false));
    EXPECT_EQ(MaterialOf(sprout->ObjectForColor_Button), materials->GetMaterial(C::Red));
    // Stage 4 is followed by stage 1, which is the value of Left, and the old stage's flag must be
    // cleared as the new one is set.
    sprout->RotateToNextDirection();
    EXPECT_EQ(sprout->UnitInfo.UnitDirection, D::Left);
    EXPECT_TRUE(sprout->AnimatorForGrow->GetBool("Grow1"));
    EXPECT_FALSE(sprout->AnimatorForGrow->GetBool("Grow4"));
    // Outside the four stages nothing is written.
    sprout->UnitInfo.UnitDirection = D::End;
    // Grow1 is still set from the turn above, so finding it true shows that this call left it
    // alone.
    sprout->SetGrowState();
    EXPECT_TRUE(sprout->AnimatorForGrow->GetBool("Grow1"));
}

TEST_F(SourceUnits, DisabledBlocksHaveNoBehaviourOfTheirOwn) {
    // Kept as a TovUnit pointer: the cast just proves the class, and both answers are then asked
    // through the base type.
    TovUnit* stone = factory->CreateUnit_ByType(Info(eUnitType::Disabled, C::Red));
    ASSERT_NE(dynamic_cast<TovUnitDisable*>(stone), nullptr);
    EXPECT_TRUE(stone->IsDisable());
    EXPECT_FALSE(stone->IsCheckable());
}
