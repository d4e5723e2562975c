#include "services/TovAchievement.h"

#include "app/BuildPlatform.h"

void TovAchievement::CheckOnThisPlatform(eAchievementCondition condition, int value, bool allowGreaterValue) {
    if (TovBuildPlatform::Current != ePlatform::GooglePlay || !Instance) return;
    Instance->CheckAllCondition(condition, value, allowGreaterValue);
}

void TovAchievement::Awake() { Instance = this; }

void TovAchievement::OnDestroy() {
    if (Instance == this) Instance = nullptr;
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
    if (TovBuildPlatform::Current != ePlatform::GooglePlay) return;
    // The unlock and step calls go through APIManager, which this build does not have yet.
}
