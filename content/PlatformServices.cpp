#include "content/PlatformServices.h"

#include <memory>

#include "content/AchievementScreens.h"
#include "platform/Engine.h"
#include "platform/TextResources.h"
#include "services/APIManager.h"
#include "services/TovAchievement.h"
#include "services/TovLocalSocialService.h"

namespace content {

void RegisterPlatformServicesTemplate(platform::Engine& engine, const GameSettings& settings) {
    const bool local = settings.LocalAchievements;
    engine.RegisterTemplate(APIManager::kTemplatePath, [local](platform::Engine& e) {
        platform::GameObject* object = e.CreateObject("APIManager");
        auto* manager = object->AddComponent<APIManager>();
        if (!local) return object;
        auto* screens = object->AddComponent<TovUIAchievementScreens>();
        // The local service knows the achievements of the table; a table that
        // cannot be read leaves it with those read before the fault.
        std::vector<TovAchievementInfo> rows;
        if (auto text = platform::LoadTextResource(e.application(), TovAchievement::kTablePath))
            rows = ParseAchievementTable(*text).rows;
        manager->Service = std::make_unique<TovLocalSocialService>(e.prefs(), std::move(rows), screens);
        return object;
    });
}

}  // namespace content
