#include "stagedata/TovLegacyColors.h"

#include "camera/TovCamera.h"
#include "grid/TovGrid.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "stagedata/TovDataHandler_V3.h"
#include "stagedata/TovFileManager.h"
#include "units/TovUnitManager.h"

namespace {
void LogError(const std::string& text) {
    if (auto* engine = platform::Engine::Current()) engine->log().Error(text);
}
void LogInfo(const std::string& text) {
    if (auto* engine = platform::Engine::Current()) engine->log().Info(text);
}
}  // namespace

eUnitColor TovLegacyColors::ConvertColor_OldToNew(int32_t oldColorNumber) {
    switch (oldColorNumber) {
    case 0: return eUnitColor::None;
    case 2: return eUnitColor::Red;
    case 3: return eUnitColor::Green;
    case 4: return eUnitColor::Blue;
    case 5: return eUnitColor::Yellow;
    case 6: return eUnitColor::Emerald;
    case 7: return eUnitColor::Magenta;
    case 8: return eUnitColor::Lime;
    case 9: return eUnitColor::Orange;
    case 12: return eUnitColor::Transparent;
    case 1:
    case 10:
    case 11: LogError("Wrong color\n"); return eUnitColor::None;
    default: LogError("Wrong color\n" + std::to_string(oldColorNumber)); return eUnitColor::None;
    }
}

void TovLegacyColors::ConvertColors(TovGrid& grid) {
    for (int32_t y = 0; y < grid.GridSizeY; ++y)
        for (int32_t x = 0; x < grid.GridSizeX; ++x)
            if (TovUnit* unit = grid.GetMainGridData({x, y}))
                unit->UnitInfo.UnitColor = ConvertColor_OldToNew(static_cast<int32_t>(unit->UnitInfo.UnitColor));
}

void TovLegacyColors::ConvertStageFiles_OldToNew(int32_t firstStage, int32_t lastStage,
                                                 TovDataHandler_V3& dataHandler, TovGrid& grid, TovCamera& camera,
                                                 TovUnitManager& unitManager) {
    for (int32_t i = firstStage; i <= lastStage; ++i) {
        unitManager.RemoveAllUnit();
        auto* engine = platform::Engine::Current();
        const platform::RuntimePlatform runtime =
            engine ? engine->application().runtimePlatform : platform::NativeRuntimePlatform();
        LogInfo(std::string("LoadStage()\nPlatform : ") + platform::RuntimePlatformName(runtime));
        const std::string path = TovFileManager::GetStageFilePath(i);
        LogInfo("LoadStage() - file path :\n" + path);
        if (!grid.PickingPlane) throw TovFileError("the grid has no picking plane: " + path + " was not converted");
        dataHandler.LoadFromFile(path, *grid.PickingPlane, camera);
        ConvertColors(grid);
        dataHandler.SaveToFile(path, grid, camera.GetCameraInfo(eCameraMode::InGameIso));
    }
}

// The grid's own names for the two colour commands.
eUnitColor TovGrid::ConvertColor_OldToNew(int32_t oldColorNumber) {
    return TovLegacyColors::ConvertColor_OldToNew(oldColorNumber);
}

void TovGrid::ConvertColors() { TovLegacyColors::ConvertColors(*this); }
