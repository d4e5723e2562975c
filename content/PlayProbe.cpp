#include "content/PlayProbe.h"

#include <sstream>

#include "app/TovGameManager.h"
#include "app/TovProcess.h"
#include "grid/TovBlendingSystem.h"
#include "grid/TovGrid.h"
#include "input/TovInput_InGame.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "units/TovUnitColorable.h"
#include "units/TovUnitMaterialManager_Texture.h"

namespace content {
namespace {

TovGameManager* GameManager() {
    return TovProcess::Instance && TovProcess::Instance->GameManager ? TovProcess::Instance->GameManager.get() : nullptr;
}

// A point of the screen (engine pixels, from the bottom-left) from the top-left.
std::string TopLeftPoint(platform::Engine& engine, platform::Vector2 screen) {
    std::ostringstream out;
    out << "[" << screen.x << "," << engine.screen().height - screen.y << "]";
    return out.str();
}

}  // namespace

std::string ProbeState(platform::Engine&, long frames) {
    TovGameManager* gm = GameManager();
    int units = 0;
    if (gm && gm->Grid)
        for (int y = 0; y < gm->Grid->GridSizeY; ++y)
            for (int x = 0; x < gm->Grid->GridSizeX; ++x) units += gm->Grid->GetUnit({x, y}) != nullptr;
    std::ostringstream out;
    out << "{\"frames\":" << frames << ",\"stage\":" << (gm ? gm->StageIndexNow : 0)
        << ",\"playing\":" << (gm && gm->GameState == eGameState::Playing ? "true" : "false")
        << ",\"units\":" << units << "}";
    return out.str();
}

std::string ProbeBoard(platform::Engine& engine) {
    TovGameManager* gm = GameManager();
    platform::Camera* camera = platform::Camera::Main(engine);
    if (!gm || !gm->Grid || !gm->Grid->BlendingSystem || !camera) return "null";
    TovGrid& grid = *gm->Grid;
    const TovBlendingSystem& layer = *grid.BlendingSystem;
    std::ostringstream blocks, cells;
    const char* blockComma = "";
    const char* cellComma = "";
    for (int y = 0; y < grid.GridSizeY; ++y)
        for (int x = 0; x < grid.GridSizeX; ++x) {
            const TovPoint2D cell{x, y};
            if (grid.GetUnit(cell)) {
                if (auto tap = TovInput_InGame::FindTapPoint_Debug(engine, grid, cell)) {
                    blocks << blockComma << "{\"x\":" << x << ",\"y\":" << y << ",\"at\":" << TopLeftPoint(engine, *tap)
                           << "}";
                    blockComma = ",";
                }
                continue;
            }
            const eUnitColor colour = layer.GetColor(cell);
            const platform::Color shown = TovUnitMaterialManager_Texture::ConvertEnumToColor(colour);
            const platform::Vector3 s = camera->WorldToScreenPoint({x + 0.5f, 0, y + 0.5f});
            cells << cellComma << "{\"x\":" << x << ",\"y\":" << y << ",\"at\":" << TopLeftPoint(engine, {s.x, s.y})
                  << ",\"colour\":\"" << UnitColorName(colour) << "\",\"paintable\":"
                  << (layer.CanPaintColor(cell) ? "true" : "false") << ",\"rgb\":[" << shown.r << "," << shown.g
                  << "," << shown.b << "]}";
            cellComma = ",";
        }
    int targets = 0, bloomed = 0;
    for (TovUnitColorable* target : engine.FindObjectsOfType<TovUnitColorable>()) {
        if (!target->AniForFlower) continue;
        ++targets;
        bloomed += target->AniForFlower->GetBool("On");
    }
    std::ostringstream out;
    out << "{\"blocks\":[" << blocks.str() << "],\"cells\":[" << cells.str() << "],\"targets\":" << targets
        << ",\"bloomed\":" << bloomed << "}";
    return out.str();
}

}  // namespace content
