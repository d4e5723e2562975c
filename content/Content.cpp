#include "content/Content.h"

#include "content/AppIcon.h"
#include "content/BoardTemplates.h"
#include "content/EditorTools.h"
#include "content/MainScene.h"
#include "content/PlatformServices.h"
#include "content/ShellScenes.h"
#include "content/SoundBank.h"
#include "content/UnitShowcase.h"
#include "content/UnitTemplates.h"
#include "content/WorldMapLook.h"
#include "platform/Engine.h"
#include "ui/SceneNames.h"

namespace content {

void RegisterTemplates(platform::Engine& engine) {
    RegisterGridPanelTemplate(engine);
    RegisterBlendingTileTemplate(engine);
    RegisterUnitTemplates(engine);
    RegisterSelectedBoxTemplate(engine);
    RegisterAudioManagerTemplate(engine);
    RegisterStageButtonTemplate(engine);
}

void RegisterScenes(platform::Engine& engine, const GameSettings& settings) {
    engine.RegisterScene(scenes::kLogoScene, BuildLogoScene);
    engine.RegisterScene(scenes::kTitleScene, BuildTitleScene);
    engine.RegisterScene(scenes::kMainScene, [settings](platform::Engine& e) { BuildMainScene(e, settings); });
    engine.RegisterScene(scenes::kEndingScene, BuildEndingScene);
    RegisterUnitShowcaseScene(engine);
    RegisterAppIconScene(engine);
}

void RegisterContent(platform::Engine& engine, const GameSettings& settings) {
    RegisterTemplates(engine);
    RegisterPlatformServicesTemplate(engine, settings);
    RegisterScenes(engine, settings);
}

}  // namespace content
