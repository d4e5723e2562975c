/*
 * Forwards sign-in, achievement and leaderboard requests to the bound service and records how the
 * last sign-in ended. Start leads to RecommendAuthenticate, which reads the stored result and may
 * call Authenticate; the service's answer then goes through SaveLastLoginState, which writes the
 * value the next start will read. With a null Service, requests are dropped and their callbacks
 * never run.
 */
#include "services/APIManager.h"

#include "platform/Engine.h"
#include "platform/Ref.h"

void APIManager::Awake() { Instance = this; }

// Clears the pointer only when it still refers to this object, so destroying an older instance
// does not unregister a newer one.
void APIManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void APIManager::RecommendAuthenticate() {
    auto& prefs = engine().prefs();
    // A missing key counts as permission, so a first run tries to sign in; a stored 0 skips the
    // attempt.
    if (!prefs.HasKey(SavePlatformLoginKey) || prefs.GetInt(SavePlatformLoginKey) == 1) Authenticate(nullptr, false);
}

void APIManager::Authenticate(callback onSignedIn, bool silent) {
    if (!Service) return;
    // The answer may arrive after this component is gone, so the lambda holds a Ref and tests it
    // before touching any member. The result is saved before onSignedIn runs, and an empty
    // onSignedIn, as the start-up path passes, is allowed.
    Service->Authenticate(silent, [self = platform::Ref<APIManager>(this), onSignedIn = std::move(onSignedIn)](bool success) {
        if (!self) return;
        self->SaveLastLoginState(success);
        if (success && onSignedIn) onSignedIn();
    });
}

void APIManager::SaveLastLoginState(bool success) {
    auto& prefs = engine().prefs();
    prefs.SetInt(SavePlatformLoginKey, success ? 1 : 0);
    std::string error;
    // A failed write is only logged; sign-in carries on.
    if (!prefs.Flush(&error)) engine().log().Warning("SaveLastLoginState : preferences not written (" + error + ")");
}

void APIManager::ShowAchievementsUI() {
    if (Service) Service->ShowAchievementsUI();
}

void APIManager::UnlockAchievement(const std::string& achievementID, ResultCallback callback) {
    if (Service) Service->UnlockAchievement(achievementID, std::move(callback));
}

void APIManager::SetStepsAtLeastAchievement(const std::string& achievementID, int step, ResultCallback callback) {
    if (Service) Service->SetStepsAtLeastAchievement(achievementID, step, std::move(callback));
}

void APIManager::IncrementAchievement(const std::string& achievementID, int step, ResultCallback callback) {
    if (Service) Service->IncrementAchievement(achievementID, step, std::move(callback));
}

void APIManager::RevealAchievement(const std::string& achievementID, ResultCallback callback) {
    if (Service) Service->RevealAchievement(achievementID, std::move(callback));
}

void APIManager::ReportProgress(const std::string& achievementID, double progress, ResultCallback callback) {
    if (Service) Service->ReportProgress(achievementID, progress, std::move(callback));
}

void APIManager::LoadAchievements(platform::SocialService::AchievementsCallback callback) {
    if (Service) Service->LoadAchievements(std::move(callback));
}

void APIManager::ShowLeaderboardUI() {
    if (Service) Service->ShowLeaderboardUI();
}

void APIManager::ReportScore(const std::string& leaderboardID, int64_t score, ResultCallback callback) {
    if (Service) Service->ReportScore(leaderboardID, score, std::move(callback));
}
