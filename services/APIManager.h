#pragma once
// APIManager: the game's one façade over the platform's social-gaming
// service (sign-in, the achievement list, unlocks and step counts,
// leaderboards). It remembers whether the last sign-in succeeded
// ("SavePlatformLogin" in the preferences) and signs in by itself at start-up
// unless that sign-in failed. Nothing in the game waits for the service: the
// answers arrive through callbacks, or never.
//
// Created once, by the first title scene, from "PreFab/APIs/APIManager", and
// kept for the whole run. Which concrete service it talks to is its binding
// (Service): none, the desktop's own local achievements, or a test's stand-in.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/SocialService.h"

class APIManager : public platform::Component {
public:
    using callback = std::function<void()>;
    using ResultCallback = platform::SocialService::ResultCallback;

    static inline APIManager* Instance = nullptr;
    static constexpr const char* kTemplatePath = "PreFab/APIs/APIManager";
    const std::string SavePlatformLoginKey = "SavePlatformLogin";

    // The bound service; a build without one keeps NoSocialService.
    std::unique_ptr<platform::SocialService> Service = std::make_unique<platform::NoSocialService>();

    void Awake() override;
    void Start() override { RecommendAuthenticate(); }
    void OnDestroy() override;

    // Signs in at start-up unless the last sign-in failed or was declined.
    void RecommendAuthenticate();
    // A sign-in request; its answer is remembered, and a success runs `onSignedIn`.
    void Authenticate(callback onSignedIn, bool silent);
    void SaveLastLoginState(bool success);
    bool IsAuthenticated() const { return Service && Service->IsAuthenticated(); }

    void ShowAchievementsUI();
    void UnlockAchievement(const std::string& achievementID, ResultCallback callback);
    void SetStepsAtLeastAchievement(const std::string& achievementID, int step, ResultCallback callback);
    void IncrementAchievement(const std::string& achievementID, int step, ResultCallback callback);
    void RevealAchievement(const std::string& achievementID, ResultCallback callback);
    void ReportProgress(const std::string& achievementID, double progress, ResultCallback callback);
    void LoadAchievements(platform::SocialService::AchievementsCallback callback);
    void ShowLeaderboardUI();
    void ReportScore(const std::string& leaderboardID, int64_t score, ResultCallback callback);
};

// Placeholders of the store's own integration; they carry no behaviour.
class SteamManager : public platform::Component {};
class SteamScript : public platform::Component {};
