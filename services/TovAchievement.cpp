#include "services/TovAchievement.h"

#include "app/TovProcess.h"
#include "progress/TovStageManager.h"

void TovAchievement::Awake() {
    Instance = this;
    TovStageManager::CheckStageClearAchievements = [](int32_t maxClearStageIndex) {
        if (Instance) Instance->CheckAllCondition(eAchievementCondition::StageClear, maxClearStageIndex, false);
    };
}

void TovAchievement::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    TovStageManager::CheckStageClearAchievements = nullptr;
}

void TovAchievement::CheckAllCondition(eAchievementCondition condition, int value, bool allowGreaterValue) {
    for (const auto& info : ACHs)
        if (info.ConditionCheckIndex == static_cast<int32_t>(condition) && CheckCondition(info, value, allowGreaterValue))
            ExecuteAchievement(info, value);
}

bool TovAchievement::CheckCondition(const TovAchievementInfo& info, int value, bool allowGreaterValue) const {
    switch (static_cast<eAchievementProgress>(info.ProgressType)) {
        case eAchievementProgress::Step_AlwaysTryUpdate: return true;
        case eAchievementProgress::Unlock: return allowGreaterValue ? value >= info.ConditionValue : value == info.ConditionValue;
    }
    return false;
}

void TovAchievement::ExecuteAchievement(const TovAchievementInfo& /*info*/, int /*value*/) {
    if (TovProcess::GetPlatform != ePlatform::GooglePlay) return;
    // The unlock and step calls go through APIManager, which this build does not have yet.
}
