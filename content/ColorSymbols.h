#pragma once
// Colour-blind mode: a symbol for every colour a board can show, drawn on
// painted tiles, on the sources, at the ends of rays and on the targets (the
// colour a target wants), so a stage can be solved without telling hues
// apart. The mode is the player's setting (player_settings::IsColorBlindModeOn);
// with it off no symbol is drawn at all.
//
// The five mixable colours have a mark each; a colour between two of them on
// the wheel (the one they mix to) shows both marks side by side, in wheel
// order, so a mixture reads as its ingredients. The colours that never mix
// have marks of their own. Every symbol is dark ink on a white halo, legible
// on any tile colour, and lies flat but turned and stretched towards the
// camera, so it reads upright whichever way the stage's view looks.
//
// To give a new colour a symbol: add its marks to SymbolMarksOf (the symbol
// table test checks that no two colours share one).
#include <memory>
#include <optional>
#include <vector>

#include "content/UnitMaterials.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "units/UnitTypes.h"

namespace platform {
class Engine;
class GameObject;
class LineRenderer;
class MeshRenderer;
}  // namespace platform

namespace content {

enum class SymbolMark { Circle, Triangle, Square, Cross, Diamond, Arch, Ring, Saltire, Bar, Frame };

// The marks of a colour's symbol, left to right; empty for a colour with no
// symbol (None, and values outside the colour table).
std::vector<SymbolMark> SymbolMarksOf(eUnitColor color);
inline bool HasColorSymbol(eUnitColor color) { return !SymbolMarksOf(color).empty(); }

// The symbol's picture and its unlit, blended material (one per colour,
// shared; the material is named "ColorSymbol_" + the colour's name).
std::shared_ptr<platform::Texture> ColorSymbolTexture(eUnitColor color);
MaterialPtr ColorSymbolMaterial(eUnitColor color);

// A tile's picture for the rainbow colour: the wheel's hues in diagonal
// bands, in the tile's rounded square.
std::shared_ptr<platform::Texture> RainbowTileTexture();

// Where a symbol's colour comes from: a component and a plain function that
// reads the colour off it (with a slot, for kinds that show several). It
// holds no memory of its own, which matters on a board of ten thousand
// tiles; once the component is gone it reads no colour.
struct ColorSource {
    using Reader = eUnitColor (*)(const platform::Component& of, int slot);
    platform::Ref<platform::Component> of;
    Reader read = nullptr;
    int slot = 0;

    eUnitColor operator()() const {
        const platform::Component* component = of.get();
        return component && read ? read(*component, slot) : eUnitColor::None;
    }
    explicit operator bool() const { return read != nullptr; }
};

// One symbol in the scene: shows the symbol of `colorOf()` while the mode is
// on (and `shownWith`, when given, is drawn), nothing otherwise. The mark
// sits on the object it labels; the symbol is drawn on a child of it
// (kObjectName) that is made the first time there is a symbol to show: most
// players never turn the mode on, and a big board has ten thousand tiles.
class ColorSymbolMark : public platform::Component {
public:
    static constexpr const char* kObjectName = "ColorSymbol";

    ColorSource colorOf;
    // The symbol hides whenever this renderer is not drawn (a tile the
    // colour layer hides shows no symbol either).
    platform::Ref<platform::MeshRenderer> shownWith;
    // A symbol that follows a ray stands a little short of the line's end
    // (RayEndSymbolPlace) and shows nothing while the line is not drawn or
    // is gone; any other stays at `localPosition` on its object.
    void FollowLineEnd(platform::LineRenderer* line);
    platform::Vector3 localPosition;  // on the object the mark sits on
    float size = 0.5f;  // across, in world units (one cell is 1)

    // Set for a mark that a group brings up to date with others (the
    // board's tiles): it then does nothing in its own Update.
    bool appliedByOwner = false;

    void Update() override {
        if (!appliedByOwner) Apply();
    }
    // Brings the symbol up to date now (tests, and Update).
    void Apply();
    eUnitColor shownColor() const { return m_shown; }
    // The child the symbol is drawn on; empty until a symbol first shows.
    platform::GameObject* symbolObject() const;

private:
    void Hide();
    void MakeSymbolObject();
    void FaceTheCamera();
    platform::Ref<platform::MeshRenderer> m_renderer;
    platform::Ref<platform::LineRenderer> m_line;
    bool m_followsLine = false;
    eUnitColor m_shown = eUnitColor::None;
};

// The symbols of a board's tiles. Ten thousand tiles each asking every frame
// whether the mode is on cost more than a move does; so this one component,
// made just before the tiles and beside them, asks once a frame, gives each
// tile its mark the first time the mode is on, and brings the marks up to
// date in the tiles' order, where each mark's own Update used to.
class TileColorSymbols : public platform::Component {
public:
    void Update() override;
    // The tiles' marks, once the mode has been on; empty before.
    const std::vector<platform::Ref<ColorSymbolMark>>& marks() const { return m_marks; }

private:
    void MarkEveryTile();
    std::vector<platform::Ref<ColorSymbolMark>> m_marks;
    bool m_marked = false;
    bool m_shown = false;  // the marks were last brought up to date with the mode on
};

// A symbol on `parent`, drawn at `localPosition` on it.
ColorSymbolMark* AddColorSymbol(platform::Engine& engine, platform::GameObject* parent,
                                platform::Vector3 localPosition, float size, ColorSource colorOf);

// Where a ray's symbol stands: on its last stretch a little short of the end,
// so it stays clear of the block the ray stops at; none while the line is
// not drawn.
std::optional<platform::Vector3> RayEndSymbolPlace(const std::vector<platform::Vector3>& points);

}  // namespace content
