#include "content/Registrations.h"

#include "content/UnitShowcase.h"
#include "editor/TovInput_Select.h"
#include "grid/TovBlendingSystem.h"
#include "grid/TovGrid.h"
#include "platform/Engine.h"
#include "rules/TovUnitKindTraits.h"
#include "services/APIManager.h"
#include "ui/SceneNames.h"
#include "ui/TovSoundPlayer.h"
#include "ui/TovStageButton.h"
#include "units/TovUnitManager.h"

namespace content {

UsedNames NamesTheCodeUses() {
    UsedNames names;
    names.scenes = {scenes::kLogoScene, scenes::kTitleScene, scenes::kMainScene, scenes::kEndingScene,
                    kUnitShowcaseScene};
    names.templates = {TovGrid::kGridPanelPath,        TovBlendingSystem::kBlendingTilePath,
                       TovSoundPlayer::kTemplatePath,  APIManager::kTemplatePath,
                       TovStageButton::kTemplatePath,  TovInput_Select::kSelectedBoxPath};
    // The factory makes every kind a stage may hold from its own template.
    for (const TovUnitKindTraits& traits : AllKindTraits())
        if (traits.makeable)
            names.templates.push_back(TovUnitManager::kTemplateFolder + TovUnitManager::ConvertUnitTypeToShortString(traits.kind));
    return names;
}

std::vector<std::string> MissingRegistrations(const platform::Engine& engine) {
    const UsedNames names = NamesTheCodeUses();
    std::vector<std::string> missing;
    for (const std::string& scene : names.scenes)
        if (!engine.HasScene(scene)) missing.push_back("scene " + scene);
    for (const std::string& path : names.templates)
        if (!engine.HasTemplate(path)) missing.push_back("template " + path);
    return missing;
}

}  // namespace content
