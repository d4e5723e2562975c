/*
 * Unit tests that make units from descriptions through the fixture's factory and read back the
 * result, the counters, the serials and the log. Colour does not come from the description: the
 * factory looks it up in a static table keyed by kind, so a test sets the entry it depends on
 * before it creates a unit. Creating a unit takes the next serial and raises the count of its
 * kind; removing one lowers the count but gives no serial back. The last test needs no factory and
 * checks the colour values and material tables directly.
 */
#include <gtest/gtest.h>

#include "tests/units/PuzzleBoardFixture.h"

using namespace testboard;

namespace {
class UnitFactory : public PuzzleBoard {};
}  // namespace

TEST_F(UnitFactory, NewUnitsTakeTheirColourFromTheTableNotFromTheDescription) {
    TovUnitManager::SetUnitColor(eUnitColor::Red, eUnitType::ColorSpread);
    // The description asks for Blue while the table holds Red for ColorSpread, so a factory that
    // copied the description's colour would fail here.
    TovUnit* red = factory->CreateUnit_ByType(Spread(eUnitColor::Blue));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->UnitInfo.UnitColor, eUnitColor::Red);
    // The colour has to reach the visible piece as well as the record: the piece must carry the
    // very material the manager hands out for Red.
    EXPECT_EQ(MaterialOf(dynamic_cast<TovUnitColorSpread*>(red)->ObjectForColor), materials->GetMaterial(eUnitColor::Red));

    // The table is per kind: another kind keeps its own entry.
    TovUnitManager::SetUnitColor(eUnitColor::Green, eUnitType::Colorable);
    EXPECT_EQ(factory->CreateUnit_ByType(Target(eUnitColor::Red))->UnitInfo.UnitColor, eUnitColor::Green);
    EXPECT_EQ(TovUnitManager::GetUnitSelectedColor(eUnitType::ColorSpread), eUnitColor::Red);

    // Everything else of the description is copied, into the unit's own arrays.
    TovUnitInfo rayInfo = Ray(eUnitColor::None, {eUnitDirection::Left, eUnitDirection::None, eUnitDirection::Top,
                                                 eUnitDirection::None});
    rayInfo.IsRotatable = true;
    rayInfo.BlendType = eBlendType::OilPaints;
    TovUnit* ray = factory->CreateUnit_ByType(rayInfo);
    // Changing the description after creation must not reach the unit: slot 0 stays Left. Slot 2
    // still holds Top, so the None in slot 1 is kept as a gap and not closed up.
    rayInfo.RayDirs[0] = eUnitDirection::Bottom;
    EXPECT_EQ(ray->UnitInfo.RayDirs[0], eUnitDirection::Left);
    EXPECT_EQ(ray->UnitInfo.RayDirs[2], eUnitDirection::Top);
    EXPECT_TRUE(ray->UnitInfo.IsRotatable);
    EXPECT_EQ(ray->UnitInfo.BlendType, eBlendType::OilPaints);
}

TEST_F(UnitFactory, TheColourTableOutlivesTheFactoryAndFillsOnlyMissingKinds) {
    // With the table emptied and one entry put back, the new factory has to add the other eleven:
    // 1 + 11 = 12 entries, and ColorRay keeps its Purple.
    TovUnitManager::m_UnitColorToCreate.clear();
    TovUnitManager::SetUnitColor(eUnitColor::Purple, eUnitType::ColorRay);
    // A new scene: the old factory goes, a new one is created.
    host.engine().Destroy(&factory->gameObject());
    // The static Instance is empty as soon as the old factory is destroyed, with no frame in
    // between. From here on creation goes through the new factory.
    EXPECT_EQ(TovUnitManager::Instance, nullptr);
    auto* next = host.engine().CreateObject("NextScene")->AddComponent<TovUnitManager>();
    EXPECT_EQ(TovUnitManager::Instance, next);
    EXPECT_EQ(TovUnitManager::m_UnitColorToCreate.size(), 12u);
    EXPECT_EQ(TovUnitManager::GetUnitSelectedColor(eUnitType::ColorRay), eUnitColor::Purple);
    EXPECT_EQ(TovUnitManager::GetUnitSelectedColor(eUnitType::ColorSpread), eUnitColor::None);
    EXPECT_EQ(TovUnitManager::GetUnitSelectedColor(static_cast<eUnitType>(99)), eUnitColor::None);
    // A None entry counts as a colour like the others: it replaces the Red of the description and
    // does not fall back to it.
    EXPECT_EQ(next->CreateUnit_ByType(Spread(eUnitColor::Red))->UnitInfo.UnitColor, eUnitColor::None);
}

TEST_F(UnitFactory, TheOneArgumentColourSetterUsesTheKindBeingPlaced) {
    // The hook is static and would leak into later tests, so it is put back at the end. The checks
    // in between are EXPECT, which carry on after a failure, so the restore is still reached.
    auto saved = TovUnitManager::CurrentCreateUnitType;
    TovUnitManager::CurrentCreateUnitType = nullptr;
    TovUnitManager::SetUnitColor(eUnitColor::Yellow, eUnitType::Reflector);
    TovUnitManager::SetUnitColor(eUnitColor::Blue);  // no placement input: only a warning
    EXPECT_EQ(TovUnitManager::GetUnitSelectedColor(eUnitType::Reflector), eUnitColor::Yellow);
    EXPECT_TRUE(host.LogContains("SetUnitColor : no unit kind is being placed"));
    // The hook is asked when the setter runs. It answers Reflector, so Blue replaces the Yellow
    // that the failed call above left in place.
    TovUnitManager::CurrentCreateUnitType = [] { return eUnitType::Reflector; };
    TovUnitManager::SetUnitColor(eUnitColor::Blue);
    EXPECT_EQ(TovUnitManager::GetUnitSelectedColor(eUnitType::Reflector), eUnitColor::Blue);
    TovUnitManager::CurrentCreateUnitType = saved;
}

TEST_F(UnitFactory, SerialsOnlyGrowAndCountsFollowCreationAndRemoval) {
    // Serials are checked as offsets from the counter's present value, so the test does not depend
    // on where it starts. The counter holds the next serial to give: the first unit gets exactly
    // this value.
    const int first = factory->m_UnitUniqueIndexCount;
    TovUnit* a = factory->CreateUnit_ByType(Spread(eUnitColor::Red));
    TovUnit* b = factory->CreateUnit_ByType(Spread(eUnitColor::Red));
    TovUnit* c = factory->CreateUnit_ByType(Target(eUnitColor::Red));
    EXPECT_EQ(a->UniqueIndex, first);
    EXPECT_EQ(b->UniqueIndex, first + 1);
    EXPECT_EQ(c->UniqueIndex, first + 2);
    EXPECT_EQ(factory->GetUnitCount(eUnitType::ColorSpread), 2);
    EXPECT_EQ(factory->GetUnitCount(eUnitType::Colorable), 1);
    EXPECT_EQ(factory->m_UnitCountInfo.GetUnitCountAll(), 3);

    // Lowered by hand, so that the check below proves RemoveUnit raises it, whatever creation left
    // there.
    factory->m_IsUnitCountDataNeedToRefresh = false;
    factory->RemoveUnit(b);
    EXPECT_TRUE(factory->m_IsUnitCountDataNeedToRefresh);
    EXPECT_EQ(factory->GetUnitCount(eUnitType::ColorSpread), 1);
    EXPECT_EQ(factory->GetUnitList().size(), 2u);
    EXPECT_FALSE(b->IsAlive());  // destroyed at once
    // The new unit gets first + 3, although first + 1 was freed by the removal: a serial is not
    // used again.
    EXPECT_EQ(factory->CreateUnit_ByType(Spread(eUnitColor::Red))->UniqueIndex, first + 3);

    // Removing twice, or removing nothing, changes nothing.
    factory->RemoveUnit(b);
    factory->RemoveUnit(nullptr);
    // Three units remain: the first spread, the target and the spread just made. A second removal
    // that counted again would give 2.
    EXPECT_EQ(factory->m_UnitCountInfo.GetUnitCountAll(), 3);
    EXPECT_EQ(factory->GetUnitCount(static_cast<eUnitType>(-3)), 0);
}

TEST_F(UnitFactory, RemoveAllLogsTheCountAndRestoresTheCounters) {
    // A copy of the counters, not a reference, so that it can be compared after the removal.
    const auto before = factory->m_UnitCountInfo.m_UnitCountData;
    std::vector<TovUnit*> made;
    // Five units of four kinds, with ColorSpread twice: the kind's count is 2 while the log must
    // report 5.
    for (eUnitType type : {eUnitType::ColorSpread, eUnitType::ColorRay, eUnitType::Reflector, eUnitType::Colorable,
                           eUnitType::ColorSpread})
        made.push_back(factory->CreateUnit_ByType(Info(type, eUnitColor::Red)));
    EXPECT_EQ(factory->GetUnitCount(eUnitType::ColorSpread), 2);
    factory->RemoveAllUnit();
    EXPECT_TRUE(host.LogContains("Remove Count : 5"));
    EXPECT_EQ(factory->m_UnitCountInfo.m_UnitCountData, before);
    EXPECT_TRUE(factory->GetUnitList().empty());
    // No frame has run since the removal, so the pointers can still be asked whether their units
    // are alive.
    for (TovUnit* unit : made) EXPECT_FALSE(unit->IsAlive());
}

TEST_F(UnitFactory, CountDataListsKindsOneToElevenWithABreakAfterTen) {
    factory->CreateUnit_ByType(Info(eUnitType::Disabled, eUnitColor::None));
    EXPECT_EQ(factory->MakeUnitCountData(eUnitType::Disabled), "Disabled : 1");
    // A tab follows each entry, the last one included. The break comes after the tenth entry's
    // tab, so the eleventh kind starts the second row.
    EXPECT_EQ(factory->GetUnitCountData(),
              "Disabled : 1\tColorSpread : 0\tColorable : 0\tColorRay : 0\tColorChange : 0\t"
              "MultipleColorSpread : 0\tReflector : 0\tGrowSpread : 0\tDrawPaint : 0\tRainbowColorable : 0\t\n"
              "RainbowSpread : 0\t");
}

TEST_F(UnitFactory, MissingOrWrongTemplatesAreLoggedAndLeaveNoTrace) {
    const int serial = factory->m_UnitUniqueIndexCount;
    const size_t objects = host.engine().objectCount();
    // CountMax is no kind and has no template; kind 42 has no name either.
    EXPECT_EQ(factory->CreateUnit_ByType(Info(eUnitType::CountMax, eUnitColor::Red)), nullptr);
    EXPECT_EQ(factory->CreateUnit_ByType(Info(static_cast<eUnitType>(42), eUnitColor::Red)), nullptr);
    EXPECT_TRUE(host.LogContains("PreFab is null!\nMayBe wrong prefab path"));
    // The template sits under a real kind's path but makes an object without a TovUnit. This
    // failure comes after an object exists, so the factory must also destroy it.
    host.engine().RegisterTemplate("PreFab/Units/RainbowSpread",
                                   [](platform::Engine& e) { return e.CreateObject("NotAUnit"); });
    EXPECT_EQ(factory->CreateUnit_ByType(Info(eUnitType::RainbowSpread, eUnitColor::Red)), nullptr);
    EXPECT_TRUE(host.LogContains("PreFab isn't TovUnit !\nMayBe wrong prefab"));
    EXPECT_EQ(factory->GetUnitCount(eUnitType::CountMax), 0);
    EXPECT_EQ(factory->GetUnitCount(eUnitType::RainbowSpread), 0);
    // A failed creation uses up no serial, so the next unit's number has no gap.
    EXPECT_EQ(factory->m_UnitUniqueIndexCount, serial);
    EXPECT_TRUE(factory->GetUnitList().empty());
    host.Step();  // destroyed objects are released at the end of the frame
    EXPECT_EQ(host.engine().objectCount(), objects);
}

TEST(UnitMaterials, DisplayColoursAndTintedTables) {
    // None is fully clear. Values without a display colour, including numbers beyond either end of
    // the enum such as 200 and -1, share one dark red.
    struct Case {
        eUnitColor color;
        platform::Color rgba;
    } cases[] = {
        {eUnitColor::None, {0, 0, 0, 0}},          {eUnitColor::Blue, {0, 0.807f, 0.996f, 1}},
        {eUnitColor::Transparent, {0.3f, 0, 0, 1}}, {eUnitColor::Reserved, {0.3f, 0, 0, 1}},
        {eUnitColor::Gray, {0.5f, 0.5f, 0.5f, 1}},  {eUnitColor::Max, {0.3f, 0, 0, 1}},
        {static_cast<eUnitColor>(200), {0.3f, 0, 0, 1}}, {static_cast<eUnitColor>(-1), {0.3f, 0, 0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TovUnitMaterialManager_Texture::ConvertEnumToColor(c.color), c.rgba) << static_cast<int>(c.color);

    platform::Material base;
    base.name = "Body";
    auto table = TovUnitMaterialManager_Texture::MakeTintedTable(base);
    EXPECT_EQ(table[static_cast<int>(eUnitColor::Lime)]->mainColor, (platform::Color{0.8f, 0.964f, 0.38f, 1}));
    EXPECT_EQ(table[static_cast<int>(eUnitColor::Lime)]->name, "Body");
    // Red and the next colour have separate materials, so tinting one entry does not recolour
    // another.
    EXPECT_NE(table[1], table[2]);

    platform::HeadlessHost host;
    auto* manager = host.engine().CreateObject("M")->AddComponent<TovUnitMaterialManager_Texture>();
    manager->MainMaterials = table;
    EXPECT_EQ(manager->GetMaterial(eUnitColor::Red), table[1]);
    // Max lies past the table and gives null here, unlike the colour conversion above, which
    // answers with dark red.
    EXPECT_EQ(manager->GetMaterial(eUnitColor::Max), nullptr);
    EXPECT_EQ(manager->GetMaterial_Gradient(eUnitColor::Red), nullptr);  // empty table
    // A piece without a renderer, or no piece at all, is skipped.
    TovUnitMaterialManager_Texture::SetMainMaterialToObject(nullptr, eUnitColor::Red);
    TovUnitMaterialManager_Texture::SetMainMaterialToObject(host.engine().CreateObject("bare"), eUnitColor::Red);
}
