#include "units/TovUnitInfo.h"

#include <cstddef>

namespace {
template <class From, class To>
void CopyScalars(const From& from, To& to) {
    to.UnitType = from.UnitType;
    to.UnitColor = from.UnitColor;
    to.UnitDirection = from.UnitDirection;
    to.IsMovable = from.IsMovable;
    to.IsRotatable = from.IsRotatable;
}

// Element by element over the length of `lengthOwner`'s RayDirs.
template <class From, class To>
void CopyArrays(const From& from, To& to, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        to.RayDirs[i] = from.RayDirs[i];
        to.MultipleColors[i] = from.MultipleColors[i];
    }
}
}  // namespace

void TovUnitInfo::CopyFrom(const TovUnitInfo& source) {
    CopyScalars(source, *this);
    BlendType = source.BlendType;
    CopyArrays(source, *this, RayDirs.size());
}

void TovUnitInfo_ToSave::CopyToUnitInfo(TovUnitInfo& info) const { CopyScalars(*this, info); }
void TovUnitInfo_ToSave::CopyFromUnitInfo(const TovUnitInfo& info) { CopyScalars(info, *this); }

void TovUnitInfo_ToSave_V2::CopyToUnitInfo(TovUnitInfo& info) const {
    CopyScalars(*this, info);
    info.BlendType = BlendType;
    CopyArrays(*this, info, RayDirs.size());
}

void TovUnitInfo_ToSave_V2::CopyFromUnitInfo(const TovUnitInfo& info) {
    CopyScalars(info, *this);
    BlendType = info.BlendType;
    CopyArrays(info, *this, RayDirs.size());
}
