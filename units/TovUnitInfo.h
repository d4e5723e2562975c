#pragma once
// The description of one unit and its two stored forms. Every info owns its
// own four-element arrays; copies go element by element, never by sharing.
#include <array>

#include "units/UnitTypes.h"

using UnitDirections = std::array<eUnitDirection, 4>;
using UnitColors = std::array<eUnitColor, 4>;

class TovUnitInfo {
public:
    eUnitType UnitType = eUnitType::None;
    eUnitColor UnitColor = eUnitColor::None;
    eUnitDirection UnitDirection = eUnitDirection::None;
    bool IsMovable = false;
    bool IsRotatable = false;
    eBlendType BlendType = eBlendType::Middle;
    UnitDirections RayDirs{eUnitDirection::None, eUnitDirection::None, eUnitDirection::None, eUnitDirection::None};
    UnitColors MultipleColors{eUnitColor::None, eUnitColor::None, eUnitColor::None, eUnitColor::None};

    void CopyFrom(const TovUnitInfo& source);
    friend bool operator==(const TovUnitInfo&, const TovUnitInfo&) = default;
};

// First stage-file form: the five scalar fields only.
class TovUnitInfo_ToSave {
public:
    eUnitType UnitType = eUnitType::None;
    eUnitColor UnitColor = eUnitColor::None;
    eUnitDirection UnitDirection = eUnitDirection::None;
    bool IsMovable = false;
    bool IsRotatable = false;

    // Writes the five fields; BlendType and the arrays of `info` stay as they were.
    void CopyToUnitInfo(TovUnitInfo& info) const;
    void CopyFromUnitInfo(const TovUnitInfo& info);
    friend bool operator==(const TovUnitInfo_ToSave&, const TovUnitInfo_ToSave&) = default;
};

// Current stage-file form: all eight fields.
class TovUnitInfo_ToSave_V2 {
public:
    eUnitType UnitType = eUnitType::None;
    eUnitColor UnitColor = eUnitColor::None;
    eUnitDirection UnitDirection = eUnitDirection::None;
    bool IsMovable = false;
    bool IsRotatable = false;
    eBlendType BlendType = eBlendType::Middle;
    UnitDirections RayDirs{eUnitDirection::None, eUnitDirection::None, eUnitDirection::None, eUnitDirection::None};
    UnitColors MultipleColors{eUnitColor::None, eUnitColor::None, eUnitColor::None, eUnitColor::None};

    void CopyToUnitInfo(TovUnitInfo& info) const;
    void CopyFromUnitInfo(const TovUnitInfo& info);
    friend bool operator==(const TovUnitInfo_ToSave_V2&, const TovUnitInfo_ToSave_V2&) = default;
};
