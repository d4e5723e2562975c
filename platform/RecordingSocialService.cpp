#include "platform/RecordingSocialService.h"

#include <sstream>

namespace platform {

bool RecordingSocialService::AnswerSignIn(bool success) {
    if (m_signIns.empty()) return false;
    ResultCallback onAnswer = std::move(m_signIns.front());
    m_signIns.erase(m_signIns.begin());
    authenticated = success;
    if (onAnswer) onAnswer(success);
    return true;
}

void RecordingSocialService::Authenticate(bool silent, ResultCallback onAnswer) {
    calls.push_back(std::string("Authenticate silent=") + (silent ? "1" : "0"));
    m_signIns.push_back(std::move(onAnswer));
}

void RecordingSocialService::Record(std::string call, const ResultCallback& callback) {
    calls.push_back(std::move(call));
    if (callback) callback(answer);
}

void RecordingSocialService::UnlockAchievement(const std::string& id, ResultCallback callback) {
    Record("UnlockAchievement " + id, callback);
}

void RecordingSocialService::SetStepsAtLeastAchievement(const std::string& id, int steps, ResultCallback callback) {
    Record("SetStepsAtLeastAchievement " + id + " " + std::to_string(steps), callback);
}

void RecordingSocialService::IncrementAchievement(const std::string& id, int steps, ResultCallback callback) {
    Record("IncrementAchievement " + id + " " + std::to_string(steps), callback);
}

void RecordingSocialService::RevealAchievement(const std::string& id, ResultCallback callback) {
    Record("RevealAchievement " + id, callback);
}

void RecordingSocialService::ReportProgress(const std::string& id, double progress, ResultCallback callback) {
    std::ostringstream text;
    text << "ReportProgress " << id << " " << progress;
    Record(text.str(), callback);
}

void RecordingSocialService::LoadAchievements(AchievementsCallback callback) {
    calls.push_back("LoadAchievements");
    if (callback) callback({});
}

void RecordingSocialService::ReportScore(const std::string& leaderboardId, int64_t score, ResultCallback callback) {
    Record("ReportScore " + leaderboardId + " " + std::to_string(score), callback);
}

}  // namespace platform
