// The unit templates as the game builds them: every kind comes out of the
// factory with its class, animation components, pick collider and all the
// pieces its class drives, and the pieces move the way the parameters say.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "content/Board.h"
#include "content/BoardTemplates.h"
#include "content/Flowers.h"
#include "content/UnitAnimations.h"
#include "content/UnitFeedback.h"
#include "content/UnitMaterials.h"
#include "content/UnitParts.h"
#include "content/UnitTemplates.h"
#include "grid/TovColorRay.h"
#include "grid/TovGrid.h"
#include "grid/TovLineUVAni.h"
#include "grid/TovPickingPlane.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"
#include "platform/headless/HeadlessHost.h"
#include "rules/TovUnitKindTraits.h"
#include "tests/content/UnitBoard.h"
#include "units/TovGrowSpread.h"
#include "units/TovPosAni.h"
#include "units/TovUnitAnimator.h"
#include "units/TovUnitColorChange.h"
#include "units/TovUnitColorRay.h"
#include "units/TovUnitColorSpread.h"
#include "units/TovUnitColorable.h"
#include "units/TovUnitDisable.h"
#include "units/TovUnitManager.h"
#include "units/TovUnitMaterialManager_Texture.h"
#include "units/TovUnitMultipleColor.h"
#include "units/TovUnitReflector.h"

namespace {

using platform::GameObject;
using platform::Ref;
using platform::Vector3;
using Materials = TovUnitMaterialManager_Texture;
using C = eUnitColor;
using D = eUnitDirection;
using T = eUnitType;

// Fields without a parameter, such as IsRotatable and MultipleColors, keep the defaults of
// TovUnitInfo; a test that needs them sets them afterwards.
TovUnitInfo Info(T type, C color, bool movable, D direction = D::None,
                 UnitDirections rays = {D::None, D::None, D::None, D::None}) {
    TovUnitInfo info;
    info.UnitType = type;
    info.UnitColor = color;
    info.IsMovable = movable;
    info.UnitDirection = direction;
    info.RayDirs = rays;
    return info;
}

// A null piece counts as hidden, so the result of IfMade() can be passed in before the piece
// exists. An active piece under a hidden parent is hidden as well.
bool Shown(const Ref<GameObject>& piece) { return piece && piece->activeInHierarchy(); }

// Reads the local scale only, so the scale of a parent does not count.
float Height(const Ref<GameObject>& body) { return body ? body->transform().localScale.y : 0; }

// The piece draws itself, with the table's main material of `color`.
::testing::AssertionResult WearsColour(const Materials& materials, const Ref<GameObject>& piece, C color) {
    // The null check has to come first because the later messages read the piece's name. The
    // material must equal the table's own entry, so one that merely looks the same does not pass.
    if (!piece) return ::testing::AssertionFailure() << "piece missing";
    auto* renderer = piece->GetComponent<platform::MeshRenderer>();
    if (!renderer || !renderer->mesh) return ::testing::AssertionFailure() << piece->name << " draws nothing";
    if (renderer->sharedMaterial != materials.GetMaterial(color))
        return ::testing::AssertionFailure() << piece->name << " does not wear the " << UnitColorName(color)
                                             << " material";
    return ::testing::AssertionSuccess();
}

// Where a piece's local +z points in the world, flattened onto the ground.
Vector3 FacingOnGround(const GameObject& piece) {
    // The height is dropped before normalizing, so a tilted piece still gives a direction of
    // length 1. A piece that points straight up or down has no direction on the ground to report.
    Vector3 f = piece.transform().rotation() * Vector3::Forward();
    f.y = 0;
    return f.Normalized();
}

bool Near(Vector3 a, Vector3 b, float tolerance = 0.02f) { return (a - b).Magnitude() < tolerance; }

// Gives each test a new headless host with a board on it. The grid and material pointers refer to
// components inside that host's engine, so they are of use only while the host lives.
class UnitLooks : public ::testing::Test {
protected:
    void SetUp() override {
        const content_test::UnitBoard board = content_test::BuildUnitBoard(host.engine());
        grid = board.grid;
        materials = board.materials;
    }

    TovUnit* Create(int x, int y, const TovUnitInfo& info) {
        // The manager is told the colour and type first, then the picking plane gets the full info
        // for the cell. Both calls take their values from the same info, so they cannot disagree.
        TovUnitManager::SetUnitColor(info.UnitColor, info.UnitType);
        return grid->PickingPlane->CreateUnitToGrid({x, y}, info);
    }
    // Returns null when nothing was created and also when the unit is of another class, so callers
    // check the result before use. The check here is an EXPECT because an ASSERT cannot be used in
    // a function that returns a value.
    template <class U>
    U* CreateAs(int x, int y, const TovUnitInfo& info) {
        TovUnit* unit = Create(x, y, info);
        EXPECT_NE(unit, nullptr) << UnitTypeName(info.UnitType);
        return dynamic_cast<U*>(unit);
    }
    // Tests call this after placing or turning units. The blending write comes first, so the
    // completion check runs on the board as it stands now.
    void Rebuild() {
        grid->WriteToBlendingSystem();
        grid->CheckAllUnitComplete();
    }

    platform::HeadlessHost host;
    TovGrid* grid = nullptr;
    Materials* materials = nullptr;
};

// ---------------------------------------------------------------- every kind, every piece

using PieceCheck = std::function<void(const Materials&, TovUnit&, bool movable)>;

// The short body is made only when the block is movable; asked for, a
// fixed block's is made hidden.
void CheckBodies(const Materials& m, TovUnit& unit, LazyPiece<GameObject>& shortBody, const Ref<GameObject>& tallBody,
                 bool movable) {
    // IsMade() and IfMade() only look, while Get() makes the piece. The looks therefore come
    // first: after the Get() below, a fixed block would report its short body as made too.
    ASSERT_TRUE(tallBody);
    EXPECT_EQ(shortBody.IsMade(), movable) << "made when first shown";
    EXPECT_EQ(Shown(shortBody.IfMade()), movable);
    EXPECT_EQ(Shown(tallBody), !movable);
    EXPECT_TRUE(WearsColour(m, movable ? Ref<GameObject>(shortBody.IfMade()) : tallBody, C::Red));
    GameObject* made = shortBody.Get(unit);
    ASSERT_NE(made, nullptr);
    // A second Get() must return the same object, or each request would add another body to the
    // unit.
    EXPECT_EQ(shortBody.Get(unit), made) << "kept once made";
    EXPECT_EQ(Shown(made), movable);
    EXPECT_GT(Height(tallBody), 1.5f * Height(made)) << "a fixed body is clearly taller than a movable one";
}

void CheckSpread(const Materials& m, TovUnit& unit, bool movable) {
    auto* spread = dynamic_cast<TovUnitColorSpread*>(&unit);
    ASSERT_NE(spread, nullptr);
    CheckBodies(m, *spread, spread->ObjectColor_Short, spread->ObjectColor_Long, movable);
    // This has to be asked before the colour is set, because setting it makes the coat.
    EXPECT_FALSE(spread->Color_RainbowSpread.IsMade()) << "only a rainbow spread shows its coat";
    spread->SetRainbowSpreadColor(C::Orange);  // the marker carries a renderer of its own
    EXPECT_TRUE(WearsColour(m, spread->Color_RainbowSpread.IfMade(), C::Orange));
    // Setting the colour dresses the coat but does not show it, since this unit is a plain red
    // spread.
    EXPECT_FALSE(Shown(spread->Color_RainbowSpread.IfMade()));
}

void CheckTarget(const Materials& m, TovUnit& unit, bool movable) {
    auto* target = dynamic_cast<TovUnitColorable*>(&unit);
    ASSERT_NE(target, nullptr);
    CheckBodies(m, *target, target->ObjectTobe_Short, target->ObjectTobe_Long, movable);
    // The ring and the rainbow coat are made when first shown; asked for,
    // they come hidden, the ring in the wanted colour.
    EXPECT_FALSE(target->TargetForComplete.IsMade());
    // Both IsMade() checks stand before SatisfiedRing() and Get(), which make the pieces.
    EXPECT_FALSE(target->Color_Rainbow.IsMade());
    EXPECT_TRUE(WearsColour(m, target->SatisfiedRing(), C::Red));
    EXPECT_FALSE(Shown(target->SatisfiedRing()));
    ASSERT_TRUE(target->TreeEffect);
    // The effect is a component, so it is the object that carries it which must be hidden until
    // the target blooms.
    EXPECT_FALSE(Shown(&target->TreeEffect->gameObject()));
    ASSERT_NE(target->Color_Rainbow.Get(*target), nullptr);
    EXPECT_FALSE(Shown(target->Color_Rainbow.IfMade()));
    ASSERT_TRUE(target->AniForColored);
    EXPECT_TRUE(target->AniForColored->gameObject().activeSelf());

    // Ten flowers, each an animator on an object of its own; the Red one is
    // chosen, and the only one made until another is asked for.
    std::set<const GameObject*> flowerObjects;
    // This pass only looks. The next one calls Get(), which makes the missing flowers, so the two
    // loops cannot be merged.
    for (C color : content::kFlowerColors)
        EXPECT_EQ(target->FlowerFor(color).IsMade(), color == C::Red) << UnitColorName(color);
    for (C color : content::kFlowerColors) {
        platform::Animator* flower = target->FlowerFor(color).Get(*target);
        ASSERT_TRUE(flower) << UnitColorName(color);
        flowerObjects.insert(&flower->gameObject());
        // Making a flower on request must not show it: the nine that are not Red come out
        // inactive.
        EXPECT_EQ(flower->gameObject().activeSelf(), color == C::Red) << UnitColorName(color);
    }
    // The set keeps each address once, so two colours sharing an object would bring the size below
    // ten.
    EXPECT_EQ(flowerObjects.size(), 10u);

    // Each quadrant wedge points to its own side; the centre sits in the middle.
    const std::pair<Ref<GameObject>, Vector3> quadrants[] = {
        {target->Blend_Top, {0, 0, 1}}, {target->Blend_Left, {-1, 0, 0}},
        {target->Blend_Right, {1, 0, 0}}, {target->Blend_Bottom, {0, 0, -1}}};
    for (const auto& [piece, side] : quadrants) {
        ASSERT_TRUE(piece);
        EXPECT_NE(piece->GetComponent<platform::MeshRenderer>(), nullptr) << piece->name;
        // On the ground +z is the top side and -x the left one, so the Left wedge has to face (-1,
        // 0, 0).
        EXPECT_TRUE(Near(FacingOnGround(*piece), side)) << piece->name;
    }
    ASSERT_TRUE(target->Blend_Result);
    EXPECT_NE(target->Blend_Result->GetComponent<platform::MeshRenderer>(), nullptr);
}

// Serves both the single-colour and the multi-colour source, which keep their rays and arrows in
// the same four slots.
void CheckRayPieces(TovUnitColorRay& source) {
    auto* scroller = source.GetComponent<TovLineUVAni>();
    ASSERT_NE(scroller, nullptr) << "ray textures scroll";
    std::set<const platform::LineRenderer*> scrolled;
    // Collects the scrolled lines by address so that each ray's line can be looked up below. The
    // order of the list does not matter.
    for (const auto& line : scroller->LinesForAni) scrolled.insert(line.get());
    for (int k = 0; k < 4; ++k) {
        const Ref<TovColorRay>& ray = source.Rays[static_cast<size_t>(k)];
        ASSERT_TRUE(ray) << k;
        ASSERT_TRUE(ray->ColorRays) << k;
        EXPECT_NE(ray->ColorRays->texture, nullptr) << k;
        EXPECT_EQ(scrolled.count(ray->ColorRays.get()), 1u) << "ray " << k << " does not scroll";
        ASSERT_TRUE(source.ColorSpreadDirArrow[static_cast<size_t>(k)]) << k;
    }
}

// An arrow's slot goes with its side, not with the ray's place in RayDirs: entry 0 holds Left, yet
// it is slot 1 that shows.
void CheckRay(const Materials& m, TovUnit& unit, bool) {
    auto* source = dynamic_cast<TovUnitColorRay*>(&unit);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(WearsColour(m, source->ObjectForColor, C::Red));
    CheckRayPieces(*source);
    // RayDirs {Left}: only the Left arrow (slot 1), and it points left.
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(Shown(source->ColorSpreadDirArrow[static_cast<size_t>(slot)]), slot == 1) << slot;
    EXPECT_TRUE(Near(FacingOnGround(*source->ColorSpreadDirArrow[1]), {-1, 0, 0}));
}

// MultipleColors pairs with RayDirs by index. Entry 0 of each is Blue and Left, so Blue must turn
// up on the piece for the Left side, slot 1.
void CheckMulti(const Materials& m, TovUnit& unit, bool) {
    auto* source = dynamic_cast<TovUnitMultipleColor*>(&unit);
    ASSERT_NE(source, nullptr);
    CheckRayPieces(*source);
    // Ray 0 goes Left in Blue: the Left side piece (slot 1) shows it.
    EXPECT_TRUE(WearsColour(m, source->ColorSpreadDirColor[1], C::Blue));
    // The sides without a ray only need to exist and carry a renderer; which material they wear is
    // left open here.
    for (int slot : {0, 2, 3}) {
        const Ref<GameObject>& side = source->ColorSpreadDirColor[static_cast<size_t>(slot)];
        ASSERT_TRUE(side) << slot;
        EXPECT_NE(side->GetComponent<platform::MeshRenderer>(), nullptr) << slot;
    }
}

void CheckChanger(const Materials& m, TovUnit& unit, bool) {
    auto* changer = dynamic_cast<TovUnitColorChange*>(&unit);
    ASSERT_NE(changer, nullptr);
    EXPECT_TRUE(WearsColour(m, changer->ObjectForColor, C::Red));
    // The flip animator must be the one on the unit's own object, not one on a child.
    EXPECT_EQ(changer->AnimatorForFlip.get(), changer->GetComponent<platform::Animator>());
}

void CheckReflector(const Materials&, TovUnit& unit, bool movable) {
    auto* reflector = dynamic_cast<TovUnitReflector*>(&unit);
    ASSERT_NE(reflector, nullptr);
    ASSERT_TRUE(reflector->ReflectorRotateObject);
    // Asked before Get() on the next line, which makes the moving base even for a fixed mirror.
    EXPECT_EQ(reflector->ReflectorBase_Move.IsMade(), movable) << "made when first shown";
    ASSERT_TRUE(reflector->ReflectorBase_Move.Get(*reflector));
    ASSERT_TRUE(reflector->ReflectorBase_Rotate);
    ASSERT_TRUE(reflector->ReflectorBase_CantMove);
    // With three distinct addresses, showing one base cannot show or hide another.
    std::set<const GameObject*> bases{reflector->ReflectorBase_Move.IfMade(), reflector->ReflectorBase_Rotate.get(),
                                      reflector->ReflectorBase_CantMove.get()};
    EXPECT_EQ(bases.size(), 3u);
    EXPECT_EQ(Shown(reflector->ReflectorBase_Move.IfMade()), movable);
    EXPECT_FALSE(Shown(reflector->ReflectorBase_Rotate));
    EXPECT_EQ(Shown(reflector->ReflectorBase_CantMove), !movable);
    // A base is made the first time it shows.
    auto built = [](const GameObject& base) { return base.GetComponent<platform::MeshPieces>() != nullptr; };
    // A base that has not been shown has no MeshPieces component yet, so its absence tells an
    // empty pivot from a filled one.
    EXPECT_FALSE(built(*reflector->ReflectorBase_Rotate));
    EXPECT_EQ(built(*reflector->ReflectorBase_CantMove), !movable);
    // Changing UnitInfo alone does not change the looks; MakeUnitOutfit() applies it, and the
    // first show of the turntable then fills it.
    reflector->UnitInfo.IsRotatable = true;
    reflector->MakeUnitOutfit();
    EXPECT_TRUE(Shown(reflector->ReflectorBase_Rotate));
    auto* turntable = reflector->ReflectorBase_Rotate->GetComponent<platform::MeshPieces>();
    EXPECT_TRUE(turntable && !turntable->pieces().empty()) << "the turntable is drawn once shown";
}

void CheckSprout(const Materials& m, TovUnit& unit, bool) {
    auto* sprout = dynamic_cast<TovGrowSpread*>(&unit);
    ASSERT_NE(sprout, nullptr);
    EXPECT_TRUE(WearsColour(m, sprout->ObjectForColor, C::Red));
    EXPECT_TRUE(WearsColour(m, sprout->ObjectForColor_Button, C::Red));
    EXPECT_EQ(sprout->AnimatorForGrow.get(), sprout->GetComponent<platform::Animator>());
    // RayDirs[0] is Left: vertical growth.
    EXPECT_TRUE(Shown(sprout->TopBottomArrow));
    EXPECT_FALSE(Shown(sprout->LeftRightArrow));
    // The pair shown is drawn; the other is made when the axis first turns to it.
    EXPECT_EQ(sprout->TopBottomArrow->children().size(), 2u);
    EXPECT_TRUE(sprout->LeftRightArrow->children().empty());
    // None in entry 0 means horizontal growth, so with the outfit made again the two pairs of
    // arrows trade places. The new pair must be drawn by then, with two children like the first.
    sprout->UnitInfo.RayDirs[0] = D::None;
    sprout->MakeUnitOutfit();
    EXPECT_FALSE(Shown(sprout->TopBottomArrow));
    EXPECT_TRUE(Shown(sprout->LeftRightArrow));
    EXPECT_EQ(sprout->LeftRightArrow->children().size(), 2u);
}

// Places each of the eight kinds once fixed and once movable, checks what the kinds have in
// common, then hands the unit to the check for its class.
TEST_F(UnitLooks, EveryKindComesWithItsClassAnimationCollidersAndPieces) {
    const std::pair<T, PieceCheck> kinds[] = {
        {T::Disabled, [](const Materials&, TovUnit& u, bool) { EXPECT_NE(dynamic_cast<TovUnitDisable*>(&u), nullptr); }},
        {T::ColorSpread, CheckSpread},
        {T::Colorable, CheckTarget},
        {T::ColorRay, CheckRay},
        {T::ColorChange, CheckChanger},
        {T::MultipleColorSpread, CheckMulti},
        {T::Reflector, CheckReflector},
        {T::GrowSpread, CheckSprout},
    };
    int x = 0;
    for (const auto& [type, checkPieces] : kinds) {
        for (bool movable : {false, true}) {
            SCOPED_TRACE(std::string(UnitTypeName(type)) + (movable ? " movable" : " fixed"));
            // One info serves every kind, and the piece checks rely on its values: Left in ray 0
            // gives the ray its arrow and the sprout its vertical axis, and Blue gives the
            // multi-colour source its side piece.
            TovUnitInfo info = Info(type, C::Red, movable, D::Left, {D::Left, D::None, D::None, D::None});
            info.MultipleColors = {C::Blue, C::None, C::None, C::None};
            // Each kind has a column of its own and each state a row, so no two units share a
            // cell. The ray source, fourth in the table, stands at (3, 2) and (3, 6).
            const int y = movable ? 6 : 2;
            TovUnit* unit = Create(x, y, info);
            ASSERT_NE(unit, nullptr);
            GameObject& root = unit->gameObject();
            EXPECT_NE(root.GetComponent<platform::Animator>(), nullptr);
            EXPECT_NE(root.GetComponent<TovPosAni>(), nullptr);
            EXPECT_NE(root.GetComponent<TovUnitAnimator>(), nullptr);
            // The cast also matches classes derived from UnitFeedback, so this counts feedback
            // components of whatever kind. A second one would make the sum 2 and fail.
            size_t feedback = 0;
            for (const auto& component : root.components())
                feedback += dynamic_cast<const content::UnitFeedback*>(component.get()) != nullptr;
            EXPECT_EQ(feedback, 1u) << "one component does the play feedback";
            EXPECT_TRUE(unit->UnitAnimator);

            // A pick straight down onto the cell finds the unit on both layers.
            const platform::Ray down{{x + 0.5f, 5, y + 0.5f}, {0, -1, 0}};
            for (const char* layer : {"SelectableObject", "InGameSelection"}) {
                auto hit = platform::Physics::Raycast(host.engine(), down, 100, layer);
                ASSERT_TRUE(hit.has_value()) << layer;
                // The pick must report the unit's root object, not one of the pieces below it.
                EXPECT_EQ(hit->object.get(), &root) << layer;
            }
            // The markers of the unit model follow the movable state.
            if (unit->CantMoveBoxInGame) {
                EXPECT_EQ(Shown(unit->CantMoveBoxInGame), !movable);
                // The box is a pivot filled on its first show, so on a movable unit it exists but
                // has no MeshPieces.
                EXPECT_EQ(unit->CantMoveBoxInGame->GetComponent<platform::MeshPieces>() == nullptr, movable)
                    << "made only where it shows";
            }
            EXPECT_EQ(unit->BlackBase.IsMade(), movable) << "the contact shadow is made where it shows";
            EXPECT_EQ(Shown(unit->BlackBase.IfMade()), movable);
            EXPECT_FALSE(unit->GhostForMove.IsMade()) << "made when first shown";
            // On a fixed block this call must do nothing, so the ghost stays unmade and the block
            // below is skipped.
            unit->ShowGhost(true);
            EXPECT_EQ(unit->GhostForMove.IsMade(), movable) << "a fixed block never shows it";
            if (GameObject* ghost = unit->GhostForMove.IfMade()) {
                EXPECT_TRUE(Shown(ghost));
                EXPECT_NE(ghost->GetComponent<platform::MeshRenderer>(), nullptr);
                EXPECT_NE(ghost->GetComponent<content::AlphaPulse>(), nullptr) << "it pulses";
                unit->ShowGhost(false);
                EXPECT_FALSE(Shown(ghost));
                unit->ShowGhost(true);
                EXPECT_EQ(unit->GhostForMove.IfMade(), ghost) << "kept once made";
            }

            // This comes last because the checks change the unit: they make pieces on request, and
            // some rewrite UnitInfo. A failed ASSERT inside a check leaves only that check, and
            // the loop goes on with the next unit.
            checkPieces(*materials, *unit, movable);
        }
        ++x;
    }
}

// A marker built when shown is filled the first time it is active in the
// hierarchy, not before (its parent hidden keeps it waiting), and only once.
TEST(UnitParts, APivotBuiltWhenShownIsFilledOnItsFirstShowOnly) {
    platform::HeadlessHost host;
    platform::Engine& e = host.engine();
    // Being static, the counter can be used by the builder without a capture. It is set to zero at
    // the start so that a repeated run in the same process counts afresh.
    static int builds;
    builds = 0;
    GameObject* owner = e.CreateObject("Owner");
    GameObject* pivot = content::AddPivotBuiltWhenShown(e, "Marker", owner, [](GameObject& marker) {
        ++builds;
        marker.engine().CreateObject("Piece", &marker);
    });
    EXPECT_FALSE(pivot->activeSelf()) << "it starts hidden";
    EXPECT_EQ(builds, 0);
    // The owner is hidden before the pivot is switched on, so the pivot is active itself but not
    // in the hierarchy, which must not trigger the builder.
    owner->SetActive(false);
    pivot->SetActive(true);
    EXPECT_EQ(builds, 0) << "not shown while its parent is hidden";
    // The pivot itself is not touched here: showing its parent is enough to have it filled.
    owner->SetActive(true);
    EXPECT_EQ(builds, 1);
    EXPECT_NE(pivot->FindChild("Piece"), nullptr);
    // Hides and shows the pivot twice more and ends with it shown. A refill would raise the count
    // and leave a second "Piece" under it.
    for (bool shown : {false, true, false, true}) pivot->SetActive(shown);
    EXPECT_EQ(builds, 1) << "built once, then kept";
    EXPECT_EQ(pivot->children().size(), 1u);
}

// A stage may hold the reserved kinds: each has a template of the plain unit
// class, which a load places like any block; it marks nothing and emits nothing.
TEST(UnitTemplates, ReservedKindsArePlainInertUnits) {
    // No board is needed: the templates are registered and instantiated directly on an empty
    // engine.
    platform::HeadlessHost host;
    content::RegisterUnitTemplates(host.engine());
    for (T reserved : {T::DrawPaint, T::RainbowColorable, T::RainbowSpread}) {
        ASSERT_TRUE(host.engine().HasTemplate(content::UnitTemplatePath(reserved))) << UnitTypeName(reserved);
        GameObject* object = host.engine().Instantiate(content::UnitTemplatePath(reserved));
        ASSERT_NE(object, nullptr);
        TovUnit* unit = object->GetComponent<TovUnit>();
        ASSERT_NE(unit, nullptr) << UnitTypeName(reserved);
        // GetComponent<TovUnit>() could also return a derived class, so the exact dynamic type is
        // compared.
        EXPECT_EQ(typeid(*unit), typeid(TovUnit)) << UnitTypeName(reserved);
        EXPECT_FALSE(unit->IsCheckable());
    }
    // Every kind the kind table calls makeable has its template.
    for (const TovUnitKindTraits& traits : AllKindTraits())
        EXPECT_EQ(host.engine().HasTemplate(content::UnitTemplatePath(traits.kind)), traits.makeable)
            << UnitTypeName(traits.kind);
}

// ---------------------------------------------------------------- flowers

struct FlowerLook {
    // The object that is shown, hidden and scaled as the flower opens; the animator sits on the
    // object the look is taken from.
    GameObject* bloom = nullptr;
    content::FlowerBloom* animation = nullptr;
};

// Both fields are null when the flower has no FlowerBloom, so the caller checks them before use.
FlowerLook LookOf(platform::Animator& flower) {
    auto* animation = flower.GetComponent<content::FlowerBloom>();
    return {animation ? &animation->Bloom() : nullptr, animation};
}

TEST_F(UnitLooks, EachFlowerBloomsOnOnAndHidesOnlyAfterItsWilt) {
    platform::Engine& e = host.engine();
    // A flower's shape is the list of its mesh addresses. The flowers are not destroyed during the
    // loop, so a later mesh cannot take the address of an earlier one.
    std::set<std::vector<const platform::Mesh*>> shapes;
    for (C color : content::kFlowerColors) {
        SCOPED_TRACE(UnitColorName(color));
        e.BeginBatch();
        platform::Animator* flower = content::BuildFlower(e, color, e.CreateObject("Pot"));
        e.EndBatch();
        const FlowerLook look = LookOf(*flower);
        ASSERT_NE(look.animation, nullptr);
        ASSERT_NE(look.bloom, nullptr);
        EXPECT_FALSE(look.bloom->activeSelf()) << "nothing shows before the first bloom";

        flower->SetBool("On", true);
        host.Step();
        EXPECT_TRUE(look.bloom->activeSelf());
        // A single step after switching on must show the bloom at less than half its size; one
        // that appeared full grown would already have scale 1.
        EXPECT_LT(look.bloom->transform().localScale.x, 0.5f) << "the bloom grows, it does not pop";
        host.RunFor(1.0);
        EXPECT_FLOAT_EQ(look.animation->openness(), 1.f);
        EXPECT_NEAR(look.bloom->transform().localScale.x, 1.f, 1e-3f);

        flower->SetBool("On", false);
        // Stops inside the wilt: the bloom must still be there after 0.1 seconds and be gone 1.0
        // second later.
        host.RunFor(0.1);
        EXPECT_TRUE(look.bloom->activeSelf()) << "still wilting";
        host.RunFor(1.0);
        EXPECT_FALSE(look.bloom->activeSelf());

        std::vector<platform::MeshRenderer*> renderers;
        // The bloom is hidden by now, so this relies on the search also returning renderers on
        // inactive objects. Without them every list would be empty and the set would hold one
        // entry instead of ten.
        look.bloom->GetComponentsInChildren<platform::MeshRenderer>(renderers);
        std::vector<const platform::Mesh*> shape;
        for (auto* r : renderers) shape.push_back(r->mesh.get());
        shapes.insert(shape);
    }
    EXPECT_EQ(shapes.size(), 10u) << "every flower has a shape of its own";
}

TEST_F(UnitLooks, ATargetBloomsWhenItsColourArrivesAndWiltsWhenItGoes) {
    // The source fires right along row 2 and the target stands four cells away in the same row,
    // with nothing in between to bend or stop the ray.
    auto* source = CreateAs<TovUnitColorRay>(1, 2, Info(T::ColorRay, C::Red, false, D::None,
                                                         {D::Right, D::None, D::None, D::None}));
    auto* target = CreateAs<TovUnitColorable>(5, 2, Info(T::Colorable, C::Red, false));
    ASSERT_TRUE(source && target);
    Rebuild();
    host.Step();
    ASSERT_TRUE(target->AniForFlower);
    ASSERT_TRUE(target->AniForFlower_Red.IsMade());
    const FlowerLook red = LookOf(*target->AniForFlower_Red.IfMade());
    // AniForFlower must be the very animator kept for Red, not another one of the same look.
    EXPECT_EQ(target->AniForFlower.get(), target->AniForFlower_Red.IfMade());
    EXPECT_TRUE(Shown(target->TargetForComplete.IfMade()));
    ASSERT_TRUE(Shown(&target->TreeEffect->gameObject()));
    EXPECT_FALSE(target->TreeEffect->particles().empty()) << "the bloom burst plays";
    std::vector<platform::ParticleEffect*> burst;
    target->TreeEffect->gameObject().GetComponentsInChildren<platform::ParticleEffect>(burst);
    EXPECT_EQ(burst.size(), 2u) << "petals and glitter";
    for (const platform::ParticleEffect* effect : burst) EXPECT_FALSE(effect->particles().empty());
    // Red arrives from the left: the Left quadrant shows it.
    auto* left = target->Blend_Left->GetComponent<platform::MeshRenderer>();
    EXPECT_EQ(left->sharedMaterial, materials->GetMaterial_Gradient(C::Red));

    // The ray line runs from the source to the target and its pattern keeps a fixed size.
    const platform::LineRenderer& line = *source->Rays[0]->ColorRays;
    ASSERT_EQ(line.points.size(), 2u);
    auto* look = source->Rays[0]->GetComponent<content::RayLineLook>();
    ASSERT_NE(look, nullptr);
    // The length of 4 runs between the middles of cells 1 and 5. Dividing it by the period gives
    // the number of repeats, so a period of 0.5 would need a scale of 8, and a longer ray repeats
    // the pattern instead of stretching it.
    EXPECT_NEAR(line.textureScale.x, 4.f / look->period, 1e-3f);
    // Its hot core runs along the same points, whiter than the ray's colour.
    ASSERT_TRUE(look->core);
    const platform::LineRenderer& core = *look->core;
    EXPECT_EQ(core.points, line.points);
    // The ray is red, so its green part is low; a core nearer to white must have more green.
    EXPECT_GT(core.startColor.g, line.startColor.g);
    const float offsetBefore = line.textureOffset.x;
    // Runs slightly longer than the bloom takes, so the flower must be fully open afterwards.
    host.RunFor(content::FlowerBloom::kBloomSeconds + 0.1);
    EXPECT_NE(line.textureOffset.x, offsetBefore) << "the ray's light flows";
    EXPECT_FLOAT_EQ(red.animation->openness(), 1.f);
    EXPECT_TRUE(red.bloom->activeSelf());

    // The offsets must be equal, not just close: any lag would make the core's pattern slide
    // against the glow.
    EXPECT_EQ(core.textureOffset.x, line.textureOffset.x) << "the core's light flows with the glow";

    // A turn changes only the unit; the rebuild after it brings the target up to date, and the run
    // gives the flower time to wilt and hide.
    source->RotateToNextDirection();  // the ray now goes up, away from the target
    Rebuild();
    host.RunFor(1.0);
    EXPECT_EQ(core.points, line.points) << "the core follows the shorter ray";
    EXPECT_FALSE(red.bloom->activeSelf());
    GameObject* ring = target->TargetForComplete.IfMade();
    // The ring must still exist after the colour has gone: it is hidden, not destroyed, and its
    // address is kept for the comparison below.
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(Shown(ring));
    source->RotateToNextDirection();  // back to the target: the same ring shows again
    // With the turn made earlier and the one just above, these two complete a round of four, so
    // the ray points right again.
    for (int turn = 0; turn < 2; ++turn) source->RotateToNextDirection();
    // No time runs after this rebuild, so the ring has to show from the rebuild itself, without
    // waiting for a step.
    Rebuild();
    EXPECT_EQ(target->TargetForComplete.IfMade(), ring) << "kept once made";
    EXPECT_TRUE(Shown(ring));
}

// ---------------------------------------------------------------- built meshes

TEST(UnitMeshes, TheMirrorPrismIsClosedAndFacesOutward) {
    const platform::Mesh& prism = *content::HalfCubePrism();
    ASSERT_EQ(prism.indices.size() % 3, 0u);
    // One normal per position, so the vertex index read below can be used in both arrays.
    ASSERT_EQ(prism.normals.size(), prism.positions.size());
    // Triangles wind the engine's way (their cross product along the normals)
    // and every normal points away from the solid's centre (the cut's corner
    // is at -x -z, so the centre of mass is at a third of the way in).
    const Vector3 centre{-1.f / 6, 0, -1.f / 6};
    // The sum guards the closed surface: each triangle could pass its own checks while a face is
    // absent or doubled, but the total area would then be off.
    float area = 0;
    for (size_t i = 0; i < prism.indices.size(); i += 3) {
        const Vector3 a = prism.positions[prism.indices[i]], b = prism.positions[prism.indices[i + 1]],
                      c = prism.positions[prism.indices[i + 2]];
        const Vector3 n = prism.normals[prism.indices[i]];
        // The cross product's length is twice the triangle's area, hence the half when it is added
        // to the sum.
        const Vector3 winding = platform::Cross(b - a, c - a);
        EXPECT_GT(platform::Dot(winding, n), 0) << "triangle " << i / 3;
        // The line from the centre to the middle of the triangle must go the same way as the
        // normal, or the face looks inward.
        EXPECT_GT(platform::Dot((a + b + c) * (1.f / 3) - centre, n), 0) << "triangle " << i / 3;
        area += winding.Magnitude() * 0.5f;
    }
    // Two half squares, two unit squares and the sqrt(2) cut face.
    EXPECT_NEAR(area, 1 + 2 + std::sqrt(2.f), 1e-4f);
}

// ---------------------------------------------------------------- sprout, mirror, changer, motion

TEST_F(UnitLooks, ASproutGrowsAlongItsAxisStageByStage) {
    // One stage on one axis with the length it must show. The length grows by two cells a stage,
    // from 1 at Left through 3 and 5 to 7 at Bottom.
    struct Case {
        D stage;
        bool vertical;
        float cells;
        Vector3 axis;
    };
    const Case cases[] = {
        {D::Left, false, 1, {1, 0, 0}},  {D::Top, false, 3, {1, 0, 0}},   {D::Right, false, 5, {1, 0, 0}},
        {D::Bottom, false, 7, {1, 0, 0}}, {D::Top, true, 3, {0, 0, 1}},   {D::Right, true, 5, {0, 0, 1}},
        {D::Bottom, true, 7, {0, 0, 1}},
    };
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(UnitDirectionName(c.stage)) + (c.vertical ? " vertical" : " horizontal"));
        // Entry 0 picks the axis: None is horizontal, and Top gives vertical growth just as Left
        // does in CheckSprout.
        const UnitDirections rays{c.vertical ? D::Top : D::None, D::None, D::None, D::None};
        // The sprouts go down the diagonal, from (0, 0) to (6, 6), so each has a cell of its own.
        auto* sprout = CreateAs<TovGrowSpread>(x, x, Info(T::GrowSpread, C::Green, false, c.stage, rays));
        ASSERT_NE(sprout, nullptr);
        // A new sprout shows its stage's length almost at once. Only a later turn is animated,
        // which the last part of this test covers.
        host.RunFor(0.1);
        auto* growth = sprout->GetComponent<content::SproutGrowth>();
        ASSERT_NE(growth, nullptr);
        EXPECT_NEAR(growth->shownLength(), c.cells, 0.01f);
        ASSERT_TRUE(sprout->ObjectForColor);
        const GameObject& vine = *sprout->ObjectForColor;
        // The vine's length runs along its local +x, so turning that into the world gives the axis
        // it grows along.
        const Vector3 along = vine.transform().rotation() * Vector3::Right();
        EXPECT_TRUE(Near(along, c.axis)) << along.x << "," << along.z;
        // The vine stops 0.3 short of the cells it covers: a three-cell plant has a scale of 2.7.
        EXPECT_NEAR(vine.transform().localScale.x, c.cells - 0.3f, 0.01f);
        int leavesShown = 0;
        for (const auto& leaf : growth->leaves) leavesShown += Shown(leaf.object) ? 1 : 0;
        // One leaf fewer than cells, so a one-cell sprout shows none and a seven-cell one shows
        // six.
        EXPECT_EQ(leavesShown, static_cast<int>(c.cells) - 1);
        // Leaves wear the plant's colour.
        for (const auto& leaf : growth->leaves) {
            // The list also holds leaves a longer stage would show; the hidden ones are not asked
            // for their colour.
            if (!Shown(leaf.object)) continue;
            std::vector<platform::MeshRenderer*> renderers;
            leaf.object->GetComponentsInChildren<platform::MeshRenderer>(renderers);
            for (auto* r : renderers) EXPECT_EQ(r->sharedMaterial, materials->GetMaterial(C::Green));
        }
        ++x;
    }

    // A turn to the next stage grows the vine over a short while, not at once.
    auto* sprout = CreateAs<TovGrowSpread>(5, 0, Info(T::GrowSpread, C::Green, false, D::Left));
    host.RunFor(0.1);
    auto* growth = sprout->GetComponent<content::SproutGrowth>();
    sprout->RotateToNextDirection();
    host.Step();
    // The turn leads from length 1 to 3. After one step the vine must have started to grow but not
    // be halfway, which is 2.
    EXPECT_GT(growth->shownLength(), 1.f);
    EXPECT_LT(growth->shownLength(), 2.f);
    host.RunFor(1.5);
    EXPECT_NEAR(growth->shownLength(), 3.f, 0.01f);
}

TEST_F(UnitLooks, AMirrorSwingsToItsNewTurnAndLiesAlongItsDiagonal) {
    auto* reflector = CreateAs<TovUnitReflector>(4, 4, Info(T::Reflector, C::None, false, D::Left));
    ASSERT_NE(reflector, nullptr);
    // Info() does not mark a unit as rotatable, so the mark is set on the unit itself before it is
    // turned.
    reflector->UnitInfo.IsRotatable = true;
    host.RunFor(0.1);
    // The pane is a fixed piece of the "Mirror" pivot, so it lies as the pivot does.
    GameObject* glass = reflector->ReflectorRotateObject->FindChild("Mirror");
    ASSERT_NE(glass, nullptr);
    ASSERT_NE(glass->GetComponent<platform::MeshPieces>(), nullptr);
    // Works out the pane's direction anew on each call, so the same check can be made before,
    // during and after the swing.
    auto glassRuns = [&] { return glass->transform().rotation() * Vector3::Right(); };
    // A direction of length 1 along a diagonal has two equal parts of about 0.707. The pane has no
    // front end, so the checks accept a direction and its opposite, such as (r, 0, -r) and (-r, 0,
    // r).
    const float r = 1 / std::sqrt(2.f);
    // Left: upper left to lower right.
    EXPECT_TRUE(Near(glassRuns(), {r, 0, -r}) || Near(glassRuns(), {-r, 0, r}));

    reflector->RotateToNextDirection();
    host.Step();
    const Vector3 midway = glassRuns();
    // After one step the pane may lie anywhere except on its new diagonal; the rest of the swing
    // gets half a second.
    EXPECT_FALSE(Near(midway, {r, 0, r}) || Near(midway, {-r, 0, -r})) << "the turn is shown, not jumped";
    host.RunFor(0.5);
    // Right: lower left to upper right.
    EXPECT_TRUE(Near(glassRuns(), {r, 0, r}) || Near(glassRuns(), {-r, 0, -r}));
}

TEST_F(UnitLooks, AColourChangerFlipsOnceWhenCycled) {
    auto* changer = CreateAs<TovUnitColorChange>(3, 3, Info(T::ColorChange, C::Red, false));
    ASSERT_NE(changer, nullptr);
    host.RunFor(0.1);
    // The flip is played on the parent of the coloured piece, so it is the parent's rotation and
    // position that are watched.
    GameObject* flipper = changer->ObjectForColor->parent();
    const Vector3 rest = flipper->transform().localPosition;
    changer->RotateToNextDirection();
    // No time has run since the change, so the new material must be there at once; only the motion
    // is spread over time.
    EXPECT_TRUE(WearsColour(*materials, changer->ObjectForColor, C::Green));
    host.RunFor(0.2);
    // Taken in mid-flip, 0.2 seconds after the change: the piece must be clearly tilted and also
    // raised above its rest height.
    EXPECT_GT(platform::Quaternion::Angle(flipper->transform().localRotation, platform::Quaternion::Identity()), 30.f);
    EXPECT_GT(flipper->transform().localPosition.y, rest.y);
    host.RunFor(0.6);
    // The flip ends at no rotation and at the recorded rest position, so no tilt or offset is left
    // behind for the next one.
    EXPECT_LT(platform::Quaternion::Angle(flipper->transform().localRotation, platform::Quaternion::Identity()), 0.01f);
    EXPECT_TRUE(Near(flipper->transform().localPosition, rest, 1e-4f));
}

TEST_F(UnitLooks, SelectLiftsTheBlockAndASwapHopsAndLandsWithoutMovingItsPlace) {
    auto* a = CreateAs<TovUnitColorSpread>(1, 1, Info(T::ColorSpread, C::Red, true));
    auto* b = CreateAs<TovUnitColorSpread>(4, 1, Info(T::ColorSpread, C::Blue, true));
    ASSERT_TRUE(a && b);
    // Hovering, hopping and stretching are played on this child, while the unit's own transform
    // holds its place on the board. The test therefore reads the two separately.
    GameObject* visual = a->gameObject().FindChild("Visual");
    ASSERT_NE(visual, nullptr);
    const Vector3 place = a->transform().localPosition;

    a->SetSelected(true);
    host.RunFor(0.5);
    EXPECT_GT(visual->transform().localPosition.y, 0.1f);
    EXPECT_EQ(a->transform().localPosition, place) << "the hover lifts the looks, not the unit";
    a->SetSelected(false);
    // The time lets the lift run out, so that the height seen during the swap below comes from the
    // hop alone.
    host.RunFor(0.6);
    EXPECT_NEAR(visual->transform().localPosition.y, 0.f, 0.01f);

    int swapsDone = 0;
    // The callback must run exactly once per swap. It counts in a local by reference, which holds
    // because the host is stepped only inside this test.
    a->SwapAnimation(b, [&] { ++swapsDone; });
    host.RunFor(0.15);
    EXPECT_GT(visual->transform().localPosition.y, 0.1f) << "mid-hop";
    EXPECT_GT(visual->transform().localScale.y, 1.f) << "stretched in the air";
    host.RunFor(1.0);
    EXPECT_EQ(swapsDone, 1);
    // The partner stood in cell (4, 1), whose middle is (4.5, 0, 1.5). Unlike the hover, a swap
    // does move the unit's own transform.
    EXPECT_TRUE(Near(a->transform().localPosition, {4.5f, 0, 1.5f}, 1e-4f)) << "slid to the partner's place";
    EXPECT_NEAR(visual->transform().localPosition.y, 0.f, 1e-4f);
    EXPECT_NEAR(visual->transform().localScale.y, 1.f, 1e-4f) << "landed and settled";
}

}  // namespace
