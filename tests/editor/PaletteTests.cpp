// The unit palette and its colour picker on the real editor scene: which
// kinds take a block size or a colour, what a left or right click on a unit
// button does, the ray toggles' slots and the ray colour buttons.
#include "editor/TovUIColorPick.h"
#include "editor/TovUIUnitSelect.h"
#include "editor/TovUIUnitSelectInfo.h"
#include "platform/UiRoot.h"
#include "tests/editor/EditorFixture.h"
#include "ui/TovUIButtonColorSet.h"
#include "units/TovUnitMaterialManager_Texture.h"

namespace editortest {
namespace {

// The editor fixture with the palette and its one colour picker at hand. Both belong to the loaded
// scene, so the pointers are borrowed.
class Palette : public Editor {
protected:
    void SetUp() override {
        // Has to come first: it loads the scene that the palette is looked up in.
        Editor::SetUp();
        palette = host.engine().FindObjectOfType<TovUIUnitSelect>();
        ASSERT_NE(palette, nullptr);
        picker = palette->m_ColorPickWindow.get();
        ASSERT_NE(picker, nullptr);
    }
    // Looks a button up by its object's name and skips empty slots. A miss is recorded as a
    // failure and the first button returned, since a reference must refer to something; the test
    // then goes on but cannot pass.
    platform::GameObject& Button(const std::string& name) {
        for (auto& b : palette->m_Buttons)
            if (b && b->name == name) return *b;
        ADD_FAILURE() << "no palette button " << name;
        return *palette->m_Buttons.front();
    }
    // An unknown widget fails the test and yields a default point, so the optional is never read
    // while empty.
    Vector2 WidgetPixel(const std::string& name) {
        const auto p = driver->WidgetPixel(name);
        EXPECT_TRUE(p) << name;
        return p.value_or(Vector2{});
    }
    // Fills the command bar's size fields as an author would; choosing a kind may then reset them
    // to 1.
    void TypeSize(const char* x, const char* y) {
        bar->m_CreateSizeX->text = x;
        bar->m_CreateSizeY->text = y;
    }
    TovUIUnitSelect* palette = nullptr;
    TovUIColorPick* picker = nullptr;
};

TEST(PaletteRules, OnlySpreadsAndColourableBlocksTakeABlockSizeAndEveryKindAboveWallsTakesAColour) {
    for (int k = 0; k < kUnitTypeCount; ++k) {
        const auto kind = static_cast<eUnitType>(k);
        SCOPED_TRACE(UnitTypeName(kind));
        EXPECT_EQ(TovUIUnitSelect::CanCreateBySize(kind), kind == eUnitType::ColorSpread || kind == eUnitType::Colorable);
        // Rests on the order of the enum: the kinds with values 0 and 1 take no colour and all
        // later ones do. A kind inserted near the front would shift this.
        EXPECT_EQ(TovUIUnitSelect::CanColorSelect(kind), k > 1);
    }
}

TEST_F(Palette, AClickOnAMirrorResetsTheSizeOpensThePickerAndItsPickColoursLaterMirrors) {
    // Any size but 1x1 will do, so that the reset below can be seen.
    TypeSize("3", "3");
    const Vector2 p = WidgetPixel("UnitReflector");
    host.Click(p.x, p.y);  // through the button's own listener
    EXPECT_EQ(TovInput_Create::NowCreateUnitInfo.UnitType, eUnitType::Reflector);
    EXPECT_EQ(bar->m_CreateSizeX->text, "1");
    EXPECT_EQ(bar->m_CreateSizeY->text, "1");
    ASSERT_TRUE(picker->IsOpen());
    // Noted before the pick, to show that blue goes to mirrors alone and leaves the spread's
    // colour as it was.
    const eUnitColor spread = TovUnitManager::GetUnitSelectedColor(eUnitType::ColorSpread);
    picker->OnClickBlue();
    EXPECT_FALSE(picker->IsOpen());
    EXPECT_EQ(TovUnitManager::GetUnitSelectedColor(eUnitType::Reflector), eUnitColor::Blue);
    EXPECT_EQ(TovUnitManager::GetUnitSelectedColor(eUnitType::ColorSpread), spread);
    // Exactly one line: the click must reach the palette once, not through two routes.
    EXPECT_EQ(LogCount("SelectUnit\n Type : Reflector / Direction : Left"), 1);
    // The picked colour is kept per kind and applied when a unit is made, so only placing one
    // shows that it arrived.
    ClickCell({4, 4});
    ASSERT_NE(At(4, 4), nullptr);
    EXPECT_EQ(At(4, 4)->UnitInfo.UnitColor, eUnitColor::Blue);
}

TEST_F(Palette, KindsDecideTheSizeAndThePicker) {
    struct Case {
        const char* button;
        bool keepsSize, opensPicker;
    };
    const Case cases[] = {{"UnitDisabled", false, false},
                          {"UnitColorable", true, true},
                          {"UnitSpread", true, true},
                          {"UnitColorRay", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Without this, a picker left open by the case before would count as opened by this one.
        picker->CloseSelf();
        // The two sizes differ from 1 and from each other, so resetting only one of them or
        // swapping them would show.
        TypeSize("4", "2");
        palette->ButtonMessage(Button(c.button), 0);
        EXPECT_EQ(bar->m_CreateSizeX->text, c.keepsSize ? "4" : "1");
        EXPECT_EQ(bar->m_CreateSizeY->text, c.keepsSize ? "2" : "1");
        EXPECT_EQ(picker->IsOpen(), c.opensPicker);
    }
}

TEST_F(Palette, RayColourButtonTwoTakesTransparentAndNoKindsColourChanges) {
    // Every kind's colour is noted first, because the same picker also sets those; a ray pick must
    // go to its slot and nowhere else.
    std::vector<eUnitColor> before;
    for (int k = 0; k < kUnitTypeCount; ++k) before.push_back(TovUnitManager::GetUnitSelectedColor(static_cast<eUnitType>(k)));
    palette->OnColorPick2();
    ASSERT_TRUE(picker->IsOpen());
    picker->OnClickTransparent();
    // The buttons count from one and the slots from zero, so button two writes slot 1 and slot 0
    // stays None.
    EXPECT_EQ(TovInput_Create::NowCreateUnitInfo.MultipleColors[1], eUnitColor::Transparent);
    EXPECT_EQ(TovInput_Create::NowCreateUnitInfo.MultipleColors[0], eUnitColor::None);
    // The button itself must show the picked colour; alpha is compared as well because
    // transparency lies there.
    const platform::Color shown = palette->RayColor2->ButtonForColor->colors.normal;
    const platform::Color want = TovUnitMaterialManager_Texture::ConvertEnumToColor(eUnitColor::Transparent);
    EXPECT_FLOAT_EQ(shown.r, want.r);
    EXPECT_FLOAT_EQ(shown.a, want.a);
    for (int k = 0; k < kUnitTypeCount; ++k)
        EXPECT_EQ(TovUnitManager::GetUnitSelectedColor(static_cast<eUnitType>(k)), before[k]) << k;
}

TEST_F(Palette, RayTogglesWriteTheirOwnSlots) {
    // Toggles 1 to 4 own slots 0 to 3 and write Top, Left, Right and Bottom. With 2 and 4 on, the
    // slots read None, Left, None, Bottom; a toggle switched off puts None back in its own slot
    // and does not move the others up.
    palette->RayDir2Check->SetIsOn(true);
    palette->RayDir4Check->SetIsOn(true);
    using D = eUnitDirection;
    EXPECT_EQ(TovInput_Create::NowCreateUnitInfo.RayDirs, (UnitDirections{D::None, D::Left, D::None, D::Bottom}));
    palette->RayDir1Check->SetIsOn(true);
    palette->RayDir3Check->SetIsOn(true);
    palette->RayDir2Check->SetIsOn(false);
    EXPECT_EQ(TovInput_Create::NowCreateUnitInfo.RayDirs, (UnitDirections{D::Top, D::None, D::Right, D::Bottom}));
    // Another kind keeps them.
    palette->ButtonMessage(Button("UnitSpread"), 0);
    EXPECT_EQ(TovInput_Create::NowCreateUnitInfo.RayDirs, (UnitDirections{D::Top, D::None, D::Right, D::Bottom}));
}

TEST_F(Palette, FlagsFollowTheChosenButtonAndTheToggles) {
    palette->ButtonMessage(Button("UnitColorRay"), 0);
    // The ray's palette entry is rotatable, and choosing it sets both the toggle and the unit
    // info.
    EXPECT_TRUE(palette->RotatableCheck->isOn());
    EXPECT_TRUE(TovInput_Create::NowCreateUnitInfo.IsRotatable);
    palette->MovableCheck->SetIsOn(true);
    EXPECT_TRUE(TovInput_Create::NowCreateUnitInfo.IsMovable);
    // The new entry's flags overwrite both, so the movable flag set by hand does not carry over to
    // the next kind.
    palette->ButtonMessage(Button("UnitSpread"), 0);
    EXPECT_FALSE(palette->MovableCheck->isOn());
    EXPECT_FALSE(TovInput_Create::NowCreateUnitInfo.IsMovable);
    EXPECT_FALSE(TovInput_Create::NowCreateUnitInfo.IsRotatable);
}

TEST_F(Palette, RightClickOpensTheVariationRowWithoutChangingTheKindAndPlacementClosesIt) {
    palette->ButtonMessage(Button("UnitSpread"), 0);
    // Choosing the spread opened the picker. It is closed here so that the check after the right
    // click says something.
    picker->CloseSelf();
    platform::GameObject& mirror = Button("UnitReflector");
    auto* info = mirror.GetComponent<TovUIUnitSelectInfo>();
    ASSERT_EQ(info->m_Variations.size(), 1u);
    // The second argument is the mouse button: 1 opens the row of variations, while 0 chooses a
    // kind.
    palette->ButtonMessage(mirror, 1);
    EXPECT_TRUE(info->m_Variations[0]->activeSelf());
    EXPECT_EQ(TovInput_Create::NowCreateUnitInfo.UnitType, eUnitType::ColorSpread);
    EXPECT_FALSE(picker->IsOpen());
    // A variation chooses its facing.
    palette->ButtonMessage(Button("UnitReflectorTop"), 0);
    EXPECT_EQ(TovInput_Create::NowCreateUnitInfo.UnitType, eUnitType::Reflector);
    EXPECT_EQ(TovInput_Create::NowCreateUnitInfo.UnitDirection, eUnitDirection::Top);
    picker->CloseSelf();
    EXPECT_FALSE(info->m_Variations[0]->activeSelf()) << "closing the picker closes the rows";
    palette->ButtonMessage(mirror, 1);
    // Chooses a kind with the row still open, which also opens the picker. Placing a unit then has
    // to close both.
    palette->ButtonMessage(Button("UnitSpread"), 0);
    ClickCell({2, 2});
    EXPECT_FALSE(info->m_Variations[0]->activeSelf());
    EXPECT_FALSE(picker->IsOpen());
}

TEST_F(Palette, AButtonWithoutUnitInfoIsRefused) {
    // An object without the info component has no kind to offer, so the click must leave the
    // current choice alone.
    platform::GameObject* stray = host.engine().CreateObject("Stray");
    const eUnitType before = TovInput_Create::NowCreateUnitInfo.UnitType;
    palette->ButtonMessage(*stray, 0);
    EXPECT_EQ(LogCount("Selected UI  is not TovUIUnitSelectInfo\n"), 1);
    EXPECT_EQ(TovInput_Create::NowCreateUnitInfo.UnitType, before);
}

TEST_F(Palette, APickerOpeningReplacesTheEarlierOne) {
    palette->OnColorPick1();
    // One picker serves all the ray buttons, so the second request takes it over: green goes to
    // slot 2, and slot 0, which asked first, gets nothing.
    palette->OnColorPick3();
    picker->OnClickGreen();
    EXPECT_EQ(TovInput_Create::NowCreateUnitInfo.MultipleColors[0], eUnitColor::None);
    EXPECT_EQ(TovInput_Create::NowCreateUnitInfo.MultipleColors[2], eUnitColor::Green);
}

}  // namespace
}  // namespace editortest
