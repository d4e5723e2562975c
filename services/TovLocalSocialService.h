#pragma once
// TovLocalSocialService: the desktop's own social-gaming service. There is
// no store service on a desktop, so the player's achievements are kept here:
// unlocks and step counts live in the engine's preferences
// ("Achievement_<id>_Unlocked", "Achievement_<id>_Steps"), a newly earned
// achievement shows a short notice, and the achievement list shows every
// achievement of the table, earned or not, with its progress.
//
// The achievements it knows are the rows of the achievement table; a stepped
// row's value is its number of steps. The local player is always there, so a
// sign-in succeeds at once.
#include <functional>
#include <string>
#include <vector>

#include "platform/Preferences.h"
#include "platform/SocialService.h"
#include "services/TovAchievement.h"

// One line of the achievement list.
struct TovAchievementEntry {
    std::string id, title, description;
    bool unlocked = false;
    int steps = 0, totalSteps = 0;  // totalSteps 0: a one-time achievement
};

// What the player sees: the screens are drawn elsewhere, in the game's look.
class TovAchievementPresenter {
public:
    virtual ~TovAchievementPresenter() = default;
    virtual void ShowNotice(const TovAchievementEntry& earned) = 0;
    virtual void ShowList(const std::vector<TovAchievementEntry>& entries) = 0;
};

class TovLocalSocialService : public platform::SocialService {
public:
    // `prefs` must outlive the service; `presenter` may be null (nothing is shown).
    TovLocalSocialService(platform::Preferences& prefs, std::vector<TovAchievementInfo> table,
                          TovAchievementPresenter* presenter);

    void SetPresenter(TovAchievementPresenter* presenter) { m_presenter = presenter; }
    std::vector<TovAchievementEntry> Entries() const;

    void Authenticate(bool silent, ResultCallback onAnswer) override;
    bool IsAuthenticated() const override { return m_signedIn; }
    void ShowAchievementsUI() override;
    void UnlockAchievement(const std::string& id, ResultCallback callback) override;
    void SetStepsAtLeastAchievement(const std::string& id, int steps, ResultCallback callback) override;
    void IncrementAchievement(const std::string& id, int steps, ResultCallback callback) override;
    void RevealAchievement(const std::string& id, ResultCallback callback) override;
    void ReportProgress(const std::string& id, double progress, ResultCallback callback) override;
    void LoadAchievements(AchievementsCallback callback) override;
    void ShowLeaderboardUI() override {}
    void ReportScore(const std::string& leaderboardId, int64_t score, ResultCallback callback) override;

    static std::string UnlockedKey(const std::string& id) { return "Achievement_" + id + "_Unlocked"; }
    static std::string StepsKey(const std::string& id) { return "Achievement_" + id + "_Steps"; }

private:
    const TovAchievementInfo* Find(const std::string& id) const;
    int TotalSteps(const TovAchievementInfo& info) const;
    TovAchievementEntry EntryOf(const TovAchievementInfo& info) const;
    // Stores a new step count (never lower) and unlocks once it reaches the total.
    bool RaiseSteps(const std::string& id, int steps);
    bool Unlock(const TovAchievementInfo& info);
    void Save();

    platform::Preferences& m_prefs;
    std::vector<TovAchievementInfo> m_table;
    TovAchievementPresenter* m_presenter;
    bool m_signedIn = false;
};
