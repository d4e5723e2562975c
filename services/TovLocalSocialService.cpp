/*
 * Keeps achievement progress in local preferences and answers the social-service calls from there.
 * Calls that name an achievement look its id up in the table, and an unknown id ends in a false
 * answer. Changes go through Unlock and RaiseSteps, which write a preference and flush it at once;
 * a first unlock also tells the presenter. Callbacks run before the call returns, and an empty one
 * is skipped.
 */
#include "services/TovLocalSocialService.h"

#include <algorithm>
#include <climits>

TovLocalSocialService::TovLocalSocialService(platform::Preferences& prefs, std::vector<TovAchievementInfo> table,
                                             TovAchievementPresenter* presenter)
    : m_prefs(prefs), m_table(std::move(table)), m_presenter(presenter) {}

const TovAchievementInfo* TovLocalSocialService::Find(const std::string& id) const {
    // The id becomes part of a preference key: no spaces, tabs or line breaks.
    if (id.empty() || std::any_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; }))
        return nullptr;
    for (const auto& info : m_table)
        if (info.PlatformKey == id) return &info;
    return nullptr;
}

// A result of 0 marks a one-time achievement, and callers branch on it. A stepped row yields at
// least 1, so a ConditionValue of 0 or less cannot make it look one-time.
int TovLocalSocialService::TotalSteps(const TovAchievementInfo& info) const {
    if (info.ProgressType != static_cast<int32_t>(eAchievementProgress::Step_AlwaysTryUpdate)) return 0;
    return std::max(1, info.ConditionValue);
}

TovAchievementEntry TovLocalSocialService::EntryOf(const TovAchievementInfo& info) const {
    TovAchievementEntry entry;
    entry.id = info.PlatformKey;
    entry.title = info.Title.empty() ? info.PlatformKey : info.Title;
    entry.description = info.Description;
    entry.unlocked = m_prefs.GetInt(UnlockedKey(info.PlatformKey)) == 1;
    entry.totalSteps = TotalSteps(info);
    // The count is cut to the row's range in the entry only: with 10 steps in total, a stored 14
    // is listed as 10, and a one-time row lists 0.
    entry.steps = std::clamp(m_prefs.GetInt(StepsKey(info.PlatformKey)), 0, std::max(0, entry.totalSteps));
    return entry;
}

std::vector<TovAchievementEntry> TovLocalSocialService::Entries() const {
    std::vector<TovAchievementEntry> entries;
    for (const auto& info : m_table) entries.push_back(EntryOf(info));
    return entries;
}

void TovLocalSocialService::Save() { m_prefs.Flush(); }

bool TovLocalSocialService::Unlock(const TovAchievementInfo& info) {
    const std::string key = UnlockedKey(info.PlatformKey);
    if (m_prefs.GetInt(key) == 1) return true;  // already earned: no second notice
    // The flag must be written before the notice, because EntryOf reads it back to fill the entry
    // the presenter receives.
    m_prefs.SetInt(key, 1);
    Save();
    if (m_presenter) m_presenter->ShowNotice(EntryOf(info));
    return true;
}

bool TovLocalSocialService::RaiseSteps(const std::string& id, int steps) {
    const TovAchievementInfo* info = Find(id);
    if (!info || TotalSteps(*info) == 0) return false;
    const std::string key = StepsKey(id);
    const int stored = m_prefs.GetInt(key);
    const int total = TotalSteps(*info);
    // A lower report leaves the count alone: with 5 of 10 stored, 3 gives 5, 8 gives 8 and 20
    // gives 10.
    const int now = std::clamp(steps, stored, total);
    if (now != stored) {
        m_prefs.SetInt(key, now);
        Save();
    }
    // Runs even when the count did not change, so a row with full steps but no unlocked flag is
    // unlocked by the next call.
    if (now >= total) Unlock(*info);
    return true;
}

void TovLocalSocialService::Authenticate(bool /*silent*/, ResultCallback onAnswer) {
    m_signedIn = true;
    if (onAnswer) onAnswer(true);
}

void TovLocalSocialService::ShowAchievementsUI() {
    if (m_presenter) m_presenter->ShowList(Entries());
}

void TovLocalSocialService::UnlockAchievement(const std::string& id, ResultCallback callback) {
    const TovAchievementInfo* info = Find(id);
    // Stepped rows answer false here, since they are unlocked through RaiseSteps.
    const bool done = info && TotalSteps(*info) == 0 && Unlock(*info);
    if (callback) callback(done);
}

void TovLocalSocialService::SetStepsAtLeastAchievement(const std::string& id, int steps, ResultCallback callback) {
    const bool done = RaiseSteps(id, steps);
    if (callback) callback(done);
}

void TovLocalSocialService::IncrementAchievement(const std::string& id, int steps, ResultCallback callback) {
    const int stored = m_prefs.GetInt(StepsKey(id));
    // The sign is tested first, so INT_MAX - steps cannot overflow; a sum that would pass INT_MAX
    // stops there.
    const bool done = steps >= 0 && RaiseSteps(id, stored > INT_MAX - steps ? INT_MAX : stored + steps);
    if (callback) callback(done);
}

void TovLocalSocialService::RevealAchievement(const std::string& id, ResultCallback callback) {
    if (callback) callback(Find(id) != nullptr);  // the list shows every achievement already
}

void TovLocalSocialService::ReportProgress(const std::string& id, double progress, ResultCallback callback) {
    const TovAchievementInfo* info = Find(id);
    // Progress below 100 stores nothing and still answers true for a known id.
    bool done = info != nullptr;
    if (info && progress >= 100.0) {
        const int total = TotalSteps(*info);
        done = total > 0 ? RaiseSteps(id, total) : Unlock(*info);
    }
    if (callback) callback(done);
}

void TovLocalSocialService::LoadAchievements(AchievementsCallback callback) {
    if (!callback) return;
    std::vector<platform::SocialAchievement> list;
    for (const auto& entry : Entries()) list.push_back({entry.id, entry.unlocked, entry.steps, entry.totalSteps});
    callback(list);
}

void TovLocalSocialService::ReportScore(const std::string&, int64_t, ResultCallback callback) {
    if (callback) callback(false);  // no leaderboards on the desktop
}
