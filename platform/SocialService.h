#pragma once
// SocialService: the platform's social-gaming service as the game sees it:
// sign-in of the local player, the achievement list screen, unlocks, step
// counts and the rest. A binding forwards each call to a concrete service;
// answers arrive through the callbacks, on the main thread, whenever the
// service has them (at once, later or never).
//
// NoSocialService is the binding of a build without a service: sign-in never
// answers, and every other operation answers at once that nothing happened.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct SocialAchievement {
    std::string id;
    bool unlocked = false;
    int steps = 0;
    int totalSteps = 0;  // 0: a one-time achievement
};

class SocialService {
public:
    using ResultCallback = std::function<void(bool success)>;
    using AchievementsCallback = std::function<void(const std::vector<SocialAchievement>&)>;

    virtual ~SocialService() = default;

    // Signs the local player in; `onAnswer` runs once with the result, if the service answers.
    virtual void Authenticate(bool silent, ResultCallback onAnswer) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void UnlockAchievement(const std::string& id, ResultCallback callback) = 0;
    virtual void SetStepsAtLeastAchievement(const std::string& id, int steps, ResultCallback callback) = 0;
    virtual void IncrementAchievement(const std::string& id, int steps, ResultCallback callback) = 0;
    virtual void RevealAchievement(const std::string& id, ResultCallback callback) = 0;
    virtual void ReportProgress(const std::string& id, double progress, ResultCallback callback) = 0;
    virtual void LoadAchievements(AchievementsCallback callback) = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ReportScore(const std::string& leaderboardId, int64_t score, ResultCallback callback) = 0;
};

class NoSocialService : public SocialService {
public:
    void Authenticate(bool, ResultCallback) override {}
    bool IsAuthenticated() const override { return false; }
    void ShowAchievementsUI() override {}
    void UnlockAchievement(const std::string&, ResultCallback callback) override { Fail(callback); }
    void SetStepsAtLeastAchievement(const std::string&, int, ResultCallback callback) override { Fail(callback); }
    void IncrementAchievement(const std::string&, int, ResultCallback callback) override { Fail(callback); }
    void RevealAchievement(const std::string&, ResultCallback callback) override { Fail(callback); }
    void ReportProgress(const std::string&, double, ResultCallback callback) override { Fail(callback); }
    void LoadAchievements(AchievementsCallback callback) override {
        if (callback) callback({});
    }
    void ShowLeaderboardUI() override {}
    void ReportScore(const std::string&, int64_t, ResultCallback callback) override { Fail(callback); }

private:
    static void Fail(const ResultCallback& callback) {
        if (callback) callback(false);
    }
};

}  // namespace platform
