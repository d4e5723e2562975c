#include "content/Content.h"

#include "content/BoardTemplates.h"
#include "content/MainScene.h"
#include "content/SoundBank.h"
#include "content/UnitShowcase.h"
#include "content/UnitTemplates.h"
#include "platform/Engine.h"

namespace content {

void RegisterTemplates(platform::Engine& engine) {
    RegisterGridPanelTemplate(engine);
    RegisterBlendingTileTemplate(engine);
    RegisterUnitTemplates(engine);
    RegisterAudioManagerTemplate(engine);
}

void RegisterScenes(platform::Engine& engine, const GameSettings& settings) {
    engine.RegisterScene("MainScene", [settings](platform::Engine& e) { BuildMainScene(e, settings); });
    RegisterUnitShowcaseScene(engine);
}

void RegisterContent(platform::Engine& engine, const GameSettings& settings) {
    RegisterTemplates(engine);
    RegisterScenes(engine, settings);
}

}  // namespace content
