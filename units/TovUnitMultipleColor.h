#pragma once
// A multi-colour source: a ray source whose every ray has its own colour
// (MultipleColors[k] for RayDirs[k]); the coloured side pieces show them.
#include <array>

#include "units/TovUnitColorRay.h"

class TovUnitMultipleColor : public TovUnitColorRay {
public:
    // Coloured pieces for Top, Left, Right, Bottom (slots 0 to 3).
    std::array<platform::Ref<platform::GameObject>, 4> ColorSpreadDirColor;

    void MakeUnitOutfit() override;
    void RotateToNextDirection() override;

    void SetColorDirColor();
};
