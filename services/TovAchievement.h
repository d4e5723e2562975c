#pragma once
// services/: achievements and the façade over the platform's social-gaming
// service. Depends on app/BuildPlatform.h (the build's platform) and the
// engine layer. To
// add an achievement condition: extend eAchievementCondition and call
// CheckAllCondition where the condition can change.
//
// TovAchievement: evaluates the achievements of one condition against a
// value. This holds the evaluation the game flow drives; the table it reads
// ("Text/achievementdata") and the reporting to the service arrive with the
// platform services.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"

enum class eAchievementCondition : int32_t { StageClear = 1, MoveCount = 2 };
enum class eAchievementProgress : int32_t { Unlock = 1, Step_AlwaysTryUpdate = 2 };

struct TovAchievementInfo {
    int32_t UniqueIndex = 0;
    std::string PlatformKey;
    bool IsHidden = false;
    int32_t ConditionCheckIndex = 0;
    int32_t ConditionValue = 0;
    int32_t ProgressType = 0;
};

class TovAchievement : public platform::Component {
public:
    static inline TovAchievement* Instance = nullptr;

    // The table, in its own order.
    std::vector<TovAchievementInfo> ACHs;

    // The one way the game reports progress towards achievements: checks
    // `condition` against `value` when this build reports achievements
    // (GooglePlay) and an achievements component exists; otherwise nothing.
    static void CheckOnThisPlatform(eAchievementCondition condition, int value, bool allowGreaterValue);

    void Awake() override;
    void OnDestroy() override;

    // Every achievement of `condition` that `value` meets is executed.
    virtual void CheckAllCondition(eAchievementCondition condition, int value, bool allowGreaterValue);
    bool CheckCondition(const TovAchievementInfo& info, int value, bool allowGreaterValue) const;
    // Reports one met achievement; only builds for GooglePlay report anything.
    virtual void ExecuteAchievement(const TovAchievementInfo& info, int value);
};
