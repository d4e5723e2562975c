#pragma once
// services/: achievements and the façade over the platform's social-gaming
// service.
// May include: platform/, progress/, app/BuildPlatform.h.
// To add an achievement condition: extend eAchievementCondition, give it rows
// in the table and call CheckAllCondition where the condition can change.
//
// TovAchievement: the achievement table, read once from the text resource
// "Text/achievementdata" when the component is created, and its evaluation:
// asked with a condition and a value, it reports every achievement of that
// condition that the value meets to the platform service (APIManager).
//
// The table: one achievement per line, lines ending in CR LF, cells split at
// commas: unique index, the service's identifier, hidden (1 or 0), condition,
// value, progress type. Two more cells, a title and a short description, are
// for the achievement list of the desktop's own service; the reader of the
// six cells ignores them. A malformed line ends the load with an error there;
// the achievements before it stay.
#include <cstdint>
#include <optional>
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
    // The optional seventh and eighth cells.
    std::string Title;
    std::string Description;
};

// The rows read, and where the reading stopped (line numbers from 1).
struct TovAchievementTable {
    std::vector<TovAchievementInfo> rows;
    std::optional<std::string> error;  // "line N: ..." when a line stopped the load
};
TovAchievementTable ParseAchievementTable(const std::string& text);

class TovAchievement : public platform::Component {
public:
    static inline TovAchievement* Instance = nullptr;
    static constexpr const char* kTablePath = "Text/achievementdata";

    // The table, in its own order (UniqueIndex is unique among them).
    std::vector<TovAchievementInfo> ACHs;

    // The one way the game reports progress towards achievements: checks
    // `condition` against `value` when this build reports achievements and an
    // achievements component exists; otherwise nothing.
    static void CheckOnThisPlatform(eAchievementCondition condition, int value, bool allowGreaterValue);

    // Reads the table.
    void Awake() override;
    void OnDestroy() override;

    void LoadAchievementFromTextAsset();
    // Every achievement of `condition` that `value` meets is executed, in table order.
    virtual void CheckAllCondition(eAchievementCondition condition, int value, bool allowGreaterValue);
    bool CheckCondition(const TovAchievementInfo& info, int value, bool allowGreaterValue) const;
    // Reports one met achievement to the platform service.
    virtual void ExecuteAchievement(const TovAchievementInfo& info, int value);
    // The row of that key, or null (with an error line).
    const TovAchievementInfo* GetAchievementInfo(int uniqueIndex) const;
};

// A further placeholder component of the achievements; it has no behaviour.
class TovAchievementExecutor : public platform::Component {};
