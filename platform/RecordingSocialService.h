#pragma once
// RecordingSocialService: a stand-in service for tests. It records every
// call in order ("Authenticate silent=0", "UnlockAchievement A", ...), keeps
// sign-in requests waiting until the test answers them, and answers the
// achievement operations at once with `answer`.
#include <string>
#include <vector>

#include "platform/SocialService.h"

namespace platform {

class RecordingSocialService : public SocialService {
public:
    std::vector<std::string> calls;
    bool answer = true;           // the result of every achievement operation
    bool authenticated = false;   // what IsAuthenticated reports

    // Answers the oldest waiting sign-in; false when none waits.
    bool AnswerSignIn(bool success);
    int waitingSignIns() const { return static_cast<int>(m_signIns.size()); }

    void Authenticate(bool silent, ResultCallback onAnswer) override;
    bool IsAuthenticated() const override { return authenticated; }
    void ShowAchievementsUI() override { calls.push_back("ShowAchievementsUI"); }
    void UnlockAchievement(const std::string& id, ResultCallback callback) override;
    void SetStepsAtLeastAchievement(const std::string& id, int steps, ResultCallback callback) override;
    void IncrementAchievement(const std::string& id, int steps, ResultCallback callback) override;
    void RevealAchievement(const std::string& id, ResultCallback callback) override;
    void ReportProgress(const std::string& id, double progress, ResultCallback callback) override;
    void LoadAchievements(AchievementsCallback callback) override;
    void ShowLeaderboardUI() override { calls.push_back("ShowLeaderboardUI"); }
    void ReportScore(const std::string& leaderboardId, int64_t score, ResultCallback callback) override;

private:
    void Record(std::string call, const ResultCallback& callback);
    std::vector<ResultCallback> m_signIns;
};

}  // namespace platform
