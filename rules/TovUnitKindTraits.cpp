/*
 * Holds the constant table that maps a kind's numeric value to its row of rule traits. KindTraits
 * in the header indexes the exported copy directly, without a search, so a row's position must
 * equal its kind's value. A compile-time check over the private table enforces that before the
 * copy is made from it.
 */
#include "rules/TovUnitKindTraits.h"

namespace {

using K = eUnitType;

// A row left out at the end would be default-filled with kind None, whose value is 0, so the order
// check below would reject it as well as a misplaced row.
constexpr std::array<TovUnitKindTraits, kUnitTypeCount> kTraits = {{
    // kind                  makeable mark                  emission                   turn                     target ray    floor  sound
    {K::None,                false, eCellMark::Open,         eEmission::Nothing,        eTurn::Direction,        false, false, true,  eTurnSound::None},
    {K::Disabled,            true,  eCellMark::Open,         eEmission::Nothing,        eTurn::Direction,        false, false, true,  eTurnSound::None},
    {K::ColorSpread,         true,  eCellMark::Block,        eEmission::Neighbours,     eTurn::Direction,        false, false, false, eTurnSound::None},
    {K::Colorable,           true,  eCellMark::PaintAndStop, eEmission::Nothing,        eTurn::Direction,        true,  false, false, eTurnSound::None},
    {K::ColorRay,            true,  eCellMark::Block,        eEmission::Rays,           eTurn::DirectionAndRays, false, true,  false, eTurnSound::Ray},
    {K::ColorChange,         true,  eCellMark::Block,        eEmission::Neighbours,     eTurn::ColourCycle,      false, false, false, eTurnSound::ColorChange},
    {K::MultipleColorSpread, true,  eCellMark::Block,        eEmission::RaysEachColour, eTurn::Rays,             false, true,  false, eTurnSound::MultipleRay},
    {K::Reflector,           true,  eCellMark::Mirror,       eEmission::Nothing,        eTurn::Mirror,           false, false, false, eTurnSound::Reflector},
    {K::GrowSpread,          true,  eCellMark::GrowBlock,    eEmission::Grow,           eTurn::Direction,        false, false, false, eTurnSound::GrowStage},
    // The reserved kinds: an inert block with no behaviour anywhere.
    {K::DrawPaint,           true,  eCellMark::Unchanged,    eEmission::Nothing,        eTurn::Direction,        false, false, false, eTurnSound::None},
    {K::RainbowColorable,    true,  eCellMark::Unchanged,    eEmission::Nothing,        eTurn::Direction,        false, false, false, eTurnSound::None},
    {K::RainbowSpread,       true,  eCellMark::Unchanged,    eEmission::Nothing,        eTurn::Direction,        false, false, false, eTurnSound::None},
}};

// Swapping the ColorRay and ColorChange rows, for instance, would put kind 5 at index 4, and the
// build would stop here instead of units taking on each other's behaviour.
constexpr bool RowsInKindOrder() {
    for (int i = 0; i < kUnitTypeCount; ++i)
        if (static_cast<int>(kTraits[static_cast<size_t>(i)].kind) != i) return false;
    return true;
}
static_assert(RowsInKindOrder(), "one row per kind, in kind order");

}  // namespace

// With constinit the table is filled before any dynamic initialisation runs, so static objects in
// other source files can read it during their own construction.
constinit const std::array<TovUnitKindTraits, kUnitTypeCount> kKindTraitsTable = kTraits;

const std::array<TovUnitKindTraits, kUnitTypeCount>& AllKindTraits() { return kKindTraitsTable; }
