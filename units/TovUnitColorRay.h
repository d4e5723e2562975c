#pragma once
// A ray source: sends up to four rays of its colour, one per RayDirs entry.
// The blending system traces the rays into Rays[k]; SetUpRays turns the
// recorded cells into lines.
#include <array>

#include "grid/TovColorRay.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "units/TovUnit.h"

class TovUnitColorRay : public TovUnit {
public:
    platform::Ref<platform::GameObject> ObjectForColor;
    // Arrows for Top, Left, Right, Bottom (slots 0 to 3).
    std::array<platform::Ref<platform::GameObject>, 4> ColorSpreadDirArrow;
    // The line of each ray index.
    std::array<platform::Ref<TovColorRay>, 4> Rays;

    void MakeUnitOutfit() override;
    void SetMaterial() override;
    void RotateToNextDirection() override;

    void SetColorDirArrow();
    void ResetRays();
    void SetUpRays();
    void SetColorToRays();
    void SetColorToRays(int rayIndex, eUnitColor rayColor);

    // Slot of the direction pieces: Top 0, Left 1, Right 2, Bottom 3; -1 otherwise.
    static int DirectionSlot(eUnitDirection direction);
    // A ray direction turned once: Left -> Top -> Right -> Bottom -> Left; others stay.
    static eUnitDirection TurnRayDirection(eUnitDirection direction);
};
