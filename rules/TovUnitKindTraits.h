#pragma once
// What each unit kind is to the rules, one row per kind: how it marks its
// cell before any colour moves, what it emits, what a turn does to it,
// whether it is a target, and which sound its turn makes. The colour rules,
// the play rules, the sound player and the unit templates all read this
// table, so a new kind is one new row (plus its class and look).
#include <array>
#include <cstddef>
#include <cstdint>

#include "units/UnitTypes.h"

// How a unit marks its own cell in the first pass of a rebuild.
enum class eCellMark : uint8_t {
    Open,           // colour passes over it (empty floor, a stone)
    Block,          // a source: not painted, rays end on it
    PaintAndStop,   // a target: painted, rays end on it
    Mirror,         // turns rays by its direction
    GrowBlock,      // a sprout: its own cell and its grown stalk are blocks
    Unchanged,      // writes nothing (the reserved kinds)
};

// What a unit emits in the second pass.
enum class eEmission : uint8_t {
    Nothing,
    Neighbours,      // its colour onto the four neighbours, then its own tile
    Rays,            // one ray of its colour per ray direction, then its own tile
    RaysEachColour,  // ray k in MultipleColors[k], then its own tile in its colour
    Grow,            // along the sides of its stalk and off both tips
};

// What turning the unit changes.
enum class eTurn : uint8_t {
    Direction,         // the direction turns (Bottom wraps to Left)
    DirectionAndRays,  // the direction and every ray direction turn
    Rays,              // only the ray directions turn; each colour keeps its ray
    Mirror,            // Left and Right swap; any other direction stays
    ColourCycle,       // Red, Green, Blue, Yellow, Red; other colours stay
};

// The sound a turn plays.
enum class eTurnSound : uint8_t { None, Ray, MultipleRay, Reflector, ColorChange, GrowStage };

struct TovUnitKindTraits {
    eUnitType kind = eUnitType::None;
    bool makeable = false;  // a stage may hold it: it has a template
    eCellMark mark = eCellMark::Open;
    eEmission emission = eEmission::Nothing;
    eTurn turn = eTurn::Direction;
    bool isTarget = false;  // takes part in the completion test
    bool isRaySource = false;  // owns four ray lines
    bool isFloor = false;      // a tap with nothing held treats it as empty floor
    eTurnSound turnSound = eTurnSound::None;
};

// Every row, by kind value (read through KindTraits).
extern const std::array<TovUnitKindTraits, kUnitTypeCount> kKindTraitsTable;

// The row of a kind; kinds outside 0..11 get the row of None (not makeable).
// Inline: a rebuild asks it twice per unit.
inline const TovUnitKindTraits& KindTraits(eUnitType kind) {
    const int k = static_cast<int>(kind);
    return kKindTraitsTable[static_cast<size_t>(k >= 0 && k < kUnitTypeCount ? k : 0)];
}

// Every row, by kind value 0..11.
const std::array<TovUnitKindTraits, kUnitTypeCount>& AllKindTraits();
