#pragma once
// One ray of a ray source: the cells its line passes through (start, every
// turning mirror, end), its colour and the drawn line. The blending system
// records the cells while tracing; SetUpLines draws them.
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Renderers.h"
#include "units/TovPoint2D.h"
#include "units/UnitTypes.h"

class TovColorRay : public platform::Component {
public:
    static constexpr float kLineHeight = 0.65f;

    std::vector<TovPoint2D> RayPosInGrid;
    eUnitColor RayColor = eUnitColor::None;
    platform::Ref<platform::LineRenderer> ColorRays;
    std::vector<platform::Ref<platform::ParticleEffect>> Sparks;  // template effects, not driven
    platform::Ref<platform::ParticleEffect> EndSpark;             // template effect, not driven

    // Empties the cell list (its storage is kept for the next trace).
    void Reset() {
        RayPosInGrid.clear();
        m_changedSinceDrawn = true;
    }
    void AddPosInGrid(TovPoint2D posInGrid) {
        RayPosInGrid.push_back(posInGrid);
        m_changedSinceDrawn = true;
    }
    void AddPosInGrid(int x, int y) { AddPosInGrid(TovPoint2D(x, y)); }
    void SetColor(eUnitColor color) {
        m_changedSinceDrawn = m_changedSinceDrawn || color != RayColor;
        RayColor = color;
    }
    // One line point per recorded cell, at the cell centre 0.65 above the
    // ground, both ends in the display colour of RayColor.
    void SetUpLines();
    // Whether the drawn line is what SetUpLines would make of the cells now.
    bool IsLineSetUp() const;
    // The same for a line only SetUpLines draws: whether it was last drawn,
    // on the renderer it has now, and the cells and colour have not been
    // changed through this ray since (no line point is looked at but their
    // count).
    bool IsDrawnFromCells() const {
        if (!ColorRays) return true;
        return !m_changedSinceDrawn && m_drawnOn.get() == ColorRays.get() &&
               ColorRays->points.size() == RayPosInGrid.size();
    }

private:
    // The renderer SetUpLines last drew on, and whether Reset, AddPosInGrid
    // or a new colour came since.
    platform::Ref<platform::LineRenderer> m_drawnOn;
    bool m_changedSinceDrawn = true;
};
