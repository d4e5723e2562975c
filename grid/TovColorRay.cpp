#include "grid/TovColorRay.h"

#include "rules/TovColorLayer.h"
#include "units/TovUnitMaterialManager_Texture.h"

namespace {
platform::Vector3 LinePoint(TovPoint2D cell) { return {cell.x + 0.5f, TovColorRay::kLineHeight, cell.y + 0.5f}; }
}  // namespace

void TovColorRay::SetUpLines() {
    if (!ColorRays) return;
    platform::LineRenderer& line = *ColorRays;
    // Written in place: the point buffer keeps its storage from rebuild to rebuild.
    line.points.resize(RayPosInGrid.size());
    for (size_t i = 0; i < RayPosInGrid.size(); ++i) line.points[i] = LinePoint(RayPosInGrid[i]);
    const platform::Color color = TovUnitMaterialManager_Texture::ConvertEnumToColor(RayColor);
    line.startColor = color;
    line.endColor = color;
    // A ray has at most one cell per segment and its end: room for the
    // longest from the start, so redrawing allocates nothing.
    m_drawnCells.reserve(static_cast<size_t>(rules::kMaxRaySegments) + 1);
    m_drawnCells.assign(RayPosInGrid.begin(), RayPosInGrid.end());
    m_drawnColor = RayColor;
    m_drawnOn = &line;
}

bool TovColorRay::IsDrawnFromCells() const {
    if (!ColorRays) return true;
    return m_drawnOn.get() == ColorRays.get() && ColorRays->points.size() == m_drawnCells.size() &&
           m_drawnColor == RayColor && m_drawnCells == RayPosInGrid;
}

bool TovColorRay::IsLineSetUp() const {
    if (!ColorRays) return true;
    const platform::LineRenderer& line = *ColorRays;
    if (line.points.size() != RayPosInGrid.size()) return false;
    for (size_t i = 0; i < RayPosInGrid.size(); ++i)
        if (!(line.points[i] == LinePoint(RayPosInGrid[i]))) return false;
    const platform::Color color = TovUnitMaterialManager_Texture::ConvertEnumToColor(RayColor);
    return line.startColor == color && line.endColor == color;
}
