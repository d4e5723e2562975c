#include "progress/TovBestMoves.h"

#include <string>

#include "platform/Log.h"
#include "platform/Preferences.h"

namespace best_moves {
namespace {

std::string Key(int stageIndex) { return kKeyPrefix + std::to_string(stageIndex); }

}  // namespace

bool IsClearedInBest(const platform::Preferences& prefs, int stageIndex) {
    return prefs.GetInt(Key(stageIndex).c_str(), 0) == 1;
}

void RememberClearedInBest(platform::Preferences& prefs, platform::Log& log, int stageIndex) {
    const std::string key = Key(stageIndex);
    if (prefs.GetInt(key.c_str(), 0) == 1) return;
    prefs.SetInt(key.c_str(), 1);
    std::string error;
    if (!prefs.Flush(&error)) log.Warning("The best-moves mark of stage " + std::to_string(stageIndex) + " could not be kept: " + error);
}

}  // namespace best_moves
