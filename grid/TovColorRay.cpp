#include "grid/TovColorRay.h"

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
    if (m_drawnOn.get() != &line) m_drawnOn = &line;
    m_changedSinceDrawn = false;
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
