#include "grid/TovColorRay.h"

#include "units/TovUnitMaterialManager_Texture.h"

void TovColorRay::SetUpLines() {
    if (!ColorRays) return;
    platform::LineRenderer& line = *ColorRays;
    // Written in place: the point buffer keeps its storage from rebuild to rebuild.
    line.points.resize(RayPosInGrid.size());
    for (size_t i = 0; i < RayPosInGrid.size(); ++i) {
        const TovPoint2D cell = RayPosInGrid[i];
        line.points[i] = {cell.x + 0.5f, kLineHeight, cell.y + 0.5f};
    }
    const platform::Color color = TovUnitMaterialManager_Texture::ConvertEnumToColor(RayColor);
    line.startColor = color;
    line.endColor = color;
}
