// Colour-blind mode: every colour has a symbol of its own shape, a mixture's
// symbol is made of its ingredients' marks, and on a real board the symbols
// show on painted tiles, sources, ray ends and targets exactly while the
// mode is on. The rainbow colour's tile is drawn in the wheel's hues.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/Board.h"
#include "content/BoardTemplates.h"
#include "content/ColorSymbols.h"
#include "content/UnitMaterials.h"
#include "content/UnitTemplates.h"
#include "grid/TovBlendingSystem.h"
#include "grid/TovBlendingTile.h"
#include "grid/TovColorRay.h"
#include "grid/TovGrid.h"
#include "grid/TovPickingPlane.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/RenderFrame.h"
#include "platform/Renderers.h"
#include "platform/headless/HeadlessHost.h"
#include "rules/TovColorLayer.h"
#include "tests/content/UnitBoard.h"
#include "ui/TovPlayerSettings.h"
#include "units/TovUnit.h"
#include "units/TovUnitManager.h"
#include "units/TovUnitMaterialManager_Texture.h"

namespace {

using platform::GameObject;
using C = eUnitColor;
using D = eUnitDirection;
using T = eUnitType;
using content::ColorSymbolMark;

// Every colour a board can show: the wheel, the rainbow colour, the ones
// that never mix, and the reserved value the old numbering can still yield.
std::vector<C> ShowableColours() {
    std::vector<C> colours;
    for (int value = 1; value < kUnitColorCount; ++value) colours.push_back(static_cast<C>(value));
    return colours;
}

// The outline of a symbol's ink (the dark shape, not the white halo): ink
// texels with a texel without ink two steps away. Shapes differ where their
// outlines do; two shapes sharing a middle (a cross in a diamond) still do.
std::vector<bool> InkOutline(C color) {
    auto texture = content::ColorSymbolTexture(color);
    std::vector<bool> outline;
    if (!texture) return outline;
    const int w = texture->width, h = texture->height;
    auto ink = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        const uint8_t* p = &texture->rgba[(static_cast<size_t>(y) * w + x) * 4];
        return p[3] > 128 && (p[0] + p[1] + p[2]) / 3 < 128;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            outline.push_back(ink(x, y) && !(ink(x - 2, y) && ink(x + 2, y) && ink(x, y - 2) && ink(x, y + 2)));
    return outline;
}

// Shared texels over all texels of the two: 1 for the same, 0 for nothing alike.
double Overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
    size_t both = 0, either = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either ? double(both) / double(either) : 1.0;
}

TEST(ColorSymbols, EveryShowableColourHasASymbolOfItsOwnShape) {
    const std::vector<C> colours = ShowableColours();
    std::map<std::vector<content::SymbolMark>, C> byMarks;
    for (C color : colours) {
        SCOPED_TRACE(UnitColorName(color));
        const auto marks = content::SymbolMarksOf(color);
        ASSERT_FALSE(marks.empty());
        const auto [at, isNew] = byMarks.emplace(marks, color);
        EXPECT_TRUE(isNew) << "same marks as " << UnitColorName(at->second);
        ASSERT_NE(content::ColorSymbolMaterial(color), nullptr);
        EXPECT_EQ(content::ColorSymbolMaterial(color)->name, std::string("ColorSymbol_") + UnitColorName(color));
    }
    for (C none : {C::None, C::Max, static_cast<C>(-1), static_cast<C>(99)}) {
        EXPECT_FALSE(content::HasColorSymbol(none)) << static_cast<int>(none);
        EXPECT_EQ(content::ColorSymbolMaterial(none), nullptr);
    }
    // Distinct as pictures too: the outlines of any two symbols differ, so
    // no two colours are told apart by shade alone.
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t j = i + 1; j < colours.size(); ++j)
            EXPECT_LT(Overlap(InkOutline(colours[i]), InkOutline(colours[j])), 0.5)
                << UnitColorName(colours[i]) << " and " << UnitColorName(colours[j]) << " look alike";
}

TEST(ColorSymbols, AColourBetweenTwoMixableOnesShowsBothTheirMarks) {
    const C mixable[] = {C::Red, C::Yellow, C::Green, C::Blue, C::Purple};
    int mixtures = 0;
    for (C a : mixable)
        for (C b : mixable) {
            const C mixed = rules::BlendingColor(a, b);
            if (mixed == a || mixed == b) continue;
            const auto marks = content::SymbolMarksOf(mixed);
            // A mixture of two mixable colours is itself mixable or lies between them.
            if (std::find(std::begin(mixable), std::end(mixable), mixed) != std::end(mixable)) continue;
            SCOPED_TRACE(std::string(UnitColorName(a)) + " + " + UnitColorName(b) + " = " + UnitColorName(mixed));
            ++mixtures;
            std::multiset<content::SymbolMark> want{content::SymbolMarksOf(a)[0], content::SymbolMarksOf(b)[0]};
            EXPECT_EQ(std::multiset<content::SymbolMark>(marks.begin(), marks.end()), want);
            // Marks run in wheel order: the ingredient before the mixture on the wheel comes first.
            const C first = static_cast<int>(a) == (static_cast<int>(mixed) + 8) % 10 + 1 ? a : b;
            EXPECT_EQ(marks.front(), content::SymbolMarksOf(first)[0]);
        }
    EXPECT_GT(mixtures, 0) << "the mixing table yields no in-between colour";
    for (C single : mixable) EXPECT_EQ(content::SymbolMarksOf(single).size(), 1u) << UnitColorName(single);
}

TEST(ColorSymbols, TheRayEndSymbolStandsShortOfTheEndOnTheLastStretch) {
    using platform::Vector3;
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        bool placed;
        Vector3 at;
    } cases[] = {
        {"no line", {}, false, {}},
        {"one point", {{1, 0.65f, 1}}, false, {}},
        {"no length", {{1, 0.65f, 1}, {1, 0.65f, 1}}, false, {}},
        {"long stretch", {{0.5f, 0.65f, 0.5f}, {5.5f, 0.65f, 0.5f}}, true, {4.94f, 0.68f, 0.5f}},
        {"one cell", {{0.5f, 0.65f, 0.5f}, {0.5f, 0.65f, 1.5f}}, true, {0.5f, 0.68f, 1.0f}},
        {"after a mirror", {{0.5f, 0.65f, 0.5f}, {3.5f, 0.65f, 0.5f}, {3.5f, 0.65f, 4.5f}}, true, {3.5f, 0.68f, 3.94f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto place = content::RayEndSymbolPlace(c.points);
        ASSERT_EQ(place.has_value(), c.placed);
        if (place) {
            EXPECT_LT((*place - c.at).Magnitude(), 1e-3f);
        }
    }
}

// ---------------------------------------------------------------- on a board

class ColorSymbolBoard : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Engine& e = host.engine();
        grid = content_test::BuildUnitBoard(e).grid;
        // The board's usual view, so the frame draws what the player sees.
        auto* camera = e.CreateObject("Main Camera")->AddComponent<platform::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 6;
        camera->transform().localPosition = {-1.3f, 8.8f, -1.3f};
        camera->transform().localRotation = platform::Quaternion::Euler(45, 45, 0);
    }

    TovUnit* Create(int x, int y, T type, C color, UnitDirections rays = {D::None, D::None, D::None, D::None}) {
        TovUnitInfo info;
        info.UnitType = type;
        info.UnitColor = color;
        info.RayDirs = rays;
        TovUnitManager::SetUnitColor(color, type);
        return grid->PickingPlane->CreateUnitToGrid({x, y}, info);
    }
    void Rebuild() {
        grid->WriteToBlendingSystem();
        grid->CheckAllUnitComplete();
        host.Step();
    }
    void SetMode(bool on) {
        host.engine().prefs().SetInt(player_settings::kColorBlindKey, on ? 1 : 0);
        host.Step();
    }

    // The nearest owner of a kind at or above the object a symbol labels.
    template <class U>
    static U* OwnerOf(const ColorSymbolMark& mark) {
        for (GameObject* o = &mark.gameObject(); o; o = o->parent())
            if (auto* owner = o->GetComponent<U>()) return owner;
        return nullptr;
    }
    std::vector<ColorSymbolMark*> Marks() { return host.engine().FindObjectsOfType<ColorSymbolMark>(); }
    // Symbols the frame would draw, by colour.
    std::map<std::string, int> DrawnSymbols() {
        platform::RenderFrame frame;
        platform::CollectRenderFrame(host.engine(), frame);
        std::map<std::string, int> drawn;
        for (const auto& draw : frame.meshes)
            if (draw.material && draw.material->name.rfind("ColorSymbol_", 0) == 0) ++drawn[draw.material->name];
        return drawn;
    }

    platform::HeadlessHost host;
    TovGrid* grid = nullptr;
};

TEST_F(ColorSymbolBoard, SymbolsShowOnTilesSourcesRayEndsAndTargetsOnlyInColourBlindMode) {
    TovUnit* spread = Create(2, 2, T::ColorSpread, C::Red);
    TovUnit* ray = Create(5, 5, T::ColorRay, C::Blue, {D::Right, D::None, D::None, D::None});
    TovUnit* target = Create(2, 8, T::Colorable, C::Magenta);
    TovUnit* changer = Create(7, 1, T::ColorChange, C::Yellow);
    TovUnit* sprout = Create(0, 8, T::GrowSpread, C::Green);
    ASSERT_TRUE(spread && ray && target && changer && sprout);
    Rebuild();

    // Off (the first start): nothing drawn, and the marks show nothing.
    EXPECT_FALSE(player_settings::IsColorBlindModeOn(host.engine().prefs()));
    ASSERT_FALSE(Marks().empty());
    for (ColorSymbolMark* mark : Marks()) {
        EXPECT_EQ(mark->shownColor(), C::None);
        EXPECT_EQ(mark->symbolObject(), nullptr) << "nothing is made for a symbol that never showed";
    }
    EXPECT_TRUE(DrawnSymbols().empty());

    SetMode(true);
    // Every unit with a colour of its own shows it; every painted tile its colour.
    struct Want {
        const char* what;
        TovUnit* unit;
        C color;
    } units[] = {{"spread", spread, C::Red},     {"ray source", ray, C::Blue},  {"target (wanted)", target, C::Magenta},
                 {"colour changer", changer, C::Yellow}, {"sprout", sprout, C::Green}};
    std::map<const TovUnit*, std::vector<C>> onUnits;
    std::map<std::pair<int, int>, C> onTiles;
    int rayEnds = 0;
    std::map<std::string, int> expectedDrawn;
    for (ColorSymbolMark* mark : Marks()) {
        if (mark->shownColor() != C::None)
            ++expectedDrawn[std::string("ColorSymbol_") + UnitColorName(mark->shownColor())];
        if (auto* tile = OwnerOf<TovBlendingTile>(*mark)) {
            const bool painted = tile->Color != C::None && tile->Color != C::White;
            EXPECT_EQ(mark->shownColor(), painted ? tile->Color : C::None)
                << "tile " << tile->PosInGrid.x << "," << tile->PosInGrid.y;
            if (painted) onTiles[{tile->PosInGrid.x, tile->PosInGrid.y}] = mark->shownColor();
        } else if (auto* line = OwnerOf<TovColorRay>(*mark)) {
            const bool drawn = line->ColorRays && line->ColorRays->points.size() >= 2;
            EXPECT_EQ(mark->shownColor(), drawn ? line->RayColor : C::None);
            if (drawn) {
                ++rayEnds;
                const auto end = line->ColorRays->points.back();
                ASSERT_NE(mark->symbolObject(), nullptr) << "a shown symbol is drawn on its own object";
                EXPECT_LT((mark->symbolObject()->transform().position() - end).Magnitude(), 0.7f)
                    << "the symbol stands by the ray's end";
            }
        } else if (auto* unit = OwnerOf<TovUnit>(*mark)) {
            if (mark->shownColor() != C::None) onUnits[unit].push_back(mark->shownColor());
        }
    }
    for (const Want& w : units) {
        SCOPED_TRACE(w.what);
        EXPECT_EQ(onUnits[w.unit], std::vector<C>{w.color});
    }
    const std::pair<std::pair<int, int>, C> painted[] = {
        {{1, 2}, C::Red},  {{3, 2}, C::Red},  {{2, 1}, C::Red},  {{2, 3}, C::Red},     // the spread's neighbours
        {{6, 5}, C::Blue}, {{7, 5}, C::Blue}, {{8, 5}, C::Blue}, {{9, 5}, C::Blue},    // the ray's cells
        {{6, 1}, C::Yellow}, {{8, 1}, C::Yellow}, {{7, 0}, C::Yellow}, {{7, 2}, C::Yellow}};
    for (const auto& [cell, color] : painted)
        EXPECT_EQ(onTiles[cell], color) << "tile " << cell.first << "," << cell.second;
    EXPECT_EQ(rayEnds, 1);
    EXPECT_EQ(DrawnSymbols(), expectedDrawn);

    // The colour layer changes under the symbols: they follow it.
    grid->SwapUnit(spread, changer);
    Rebuild();
    for (ColorSymbolMark* mark : Marks())
        if (auto* tile = OwnerOf<TovBlendingTile>(*mark))
            if (tile->PosInGrid.x == 3 && tile->PosInGrid.y == 2) {
                EXPECT_EQ(tile->Color, C::Yellow) << "the changer now paints here";
                EXPECT_EQ(mark->shownColor(), C::Yellow);
            }

    std::map<const ColorSymbolMark*, const GameObject*> drawnOn;
    for (ColorSymbolMark* mark : Marks())
        if (mark->shownColor() != C::None) drawnOn[mark] = mark->symbolObject();
    const std::map<std::string, int> drawnBefore = DrawnSymbols();
    SetMode(false);
    for (ColorSymbolMark* mark : Marks()) EXPECT_EQ(mark->shownColor(), C::None);
    EXPECT_TRUE(DrawnSymbols().empty());

    // Back on: each symbol shows on the object made for it the first time.
    SetMode(true);
    EXPECT_EQ(DrawnSymbols(), drawnBefore);
    for (const auto& [mark, object] : drawnOn) EXPECT_EQ(mark->symbolObject(), object);
}

// The tiles' marks are made the first time the mode is on, one per tile in
// the tiles' order, and a board made again gets marks for its new tiles.
TEST_F(ColorSymbolBoard, TileMarksAreMadeWhenTheModeFirstComesOnOnePerTile) {
    Create(2, 2, T::ColorSpread, C::Red);
    Rebuild();
    auto tileMarks = [&] {
        std::vector<content::TileColorSymbols*> groups = host.engine().FindObjectsOfType<content::TileColorSymbols>();
        EXPECT_EQ(groups.size(), 1u) << "one group beside the tiles";
        return groups.empty() ? std::vector<platform::Ref<ColorSymbolMark>>{} : groups.front()->marks();
    };
    auto tileOf = [](const platform::Ref<ColorSymbolMark>& mark) {
        return mark ? mark->gameObject().GetComponent<TovBlendingTile>() : nullptr;
    };
    EXPECT_TRUE(tileMarks().empty()) << "nothing made while the mode has never been on";

    for (int board = 0; board < 2; ++board) {
        SCOPED_TRACE(board);
        SetMode(true);
        const auto marks = tileMarks();
        std::vector<TovBlendingTile*> tiles;  // in the order they were made, row by row
        for (int y = 0; y < grid->GridSizeY; ++y)
            for (int x = 0; x < grid->GridSizeX; ++x) tiles.push_back(grid->BlendingSystem->Tile({x, y}));
        ASSERT_EQ(marks.size(), tiles.size());
        for (size_t i = 0; i < tiles.size(); ++i) {
            ASSERT_EQ(tileOf(marks[i]), tiles[i]) << "in the tiles' order, at " << i;
            int onTile = 0;
            for (const auto& c : marks[i]->gameObject().components()) onTile += dynamic_cast<ColorSymbolMark*>(c.get()) != nullptr;
            EXPECT_EQ(onTile, 1);
            const C color = tiles[i]->Color;
            const bool painted = color != C::None && color != C::White;
            EXPECT_EQ(marks[i]->shownColor(), painted ? color : C::None) << "tile " << i;
        }
        SetMode(false);
        for (const auto& mark : marks) EXPECT_EQ(mark->shownColor(), C::None);
        EXPECT_TRUE(DrawnSymbols().empty());
        // The board made again: new tiles, new marks on the next frame with the mode on.
        grid->InitializeGrid(grid->GridSizeX);
        Create(3, 3, T::ColorSpread, C::Blue);
        Rebuild();
    }
}

TEST_F(ColorSymbolBoard, ARainbowTileWearsTheWheelsHuesNotANearBlackRed) {
    Create(4, 4, T::ColorSpread, C::Transparent);
    Rebuild();
    TovBlendingTile* tile = grid->BlendingSystem->Tile({5, 4});
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->Color, C::Transparent);
    auto* renderer = tile->GetComponent<platform::MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->enabled() && renderer->sharedMaterial);
    const platform::Material& material = *renderer->sharedMaterial;
    ASSERT_TRUE(material.mainTexture);
    // What the tile shows: texture times colour, over the tile's opaque texels.
    double luma = 0, opaque = 0;
    std::set<int> hues;
    const auto& rgba = material.mainTexture->rgba;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        if (rgba[i + 3] < 200) continue;
        const double r = rgba[i] / 255.0 * material.mainColor.r, g = rgba[i + 1] / 255.0 * material.mainColor.g,
                     b = rgba[i + 2] / 255.0 * material.mainColor.b;
        luma += 0.2126 * r + 0.7152 * g + 0.0722 * b;
        opaque += 1;
        hues.insert((r > 0.6) * 4 + (g > 0.6) * 2 + (b > 0.6));
    }
    ASSERT_GT(opaque, 0);
    EXPECT_GT(luma / opaque, 0.45) << "brighter than the flat display colour of the rainbow";
    EXPECT_GE(hues.size(), 4u) << "bands of several hues";
    // The other colours keep their flat display colour.
    TovBlendingTile* red = grid->BlendingSystem->Tile({0, 0});
    const platform::Color flat = TovUnitMaterialManager_Texture::ConvertEnumToColor(C::Red),
                          shown = red->GetMaterial(C::Red)->mainColor;
    EXPECT_TRUE(shown.r == flat.r && shown.g == flat.g && shown.b == flat.b && shown.a == flat.a);
}

}  // namespace
