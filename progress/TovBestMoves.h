#pragma once
// Which stages the player cleared in the fewest moves the stage allows. Kept
// in the preferences beside the progress, one key per stage
// ("BestMovesClear_N" = 1), so the save file and its records stay as they are.
namespace platform {
class Log;
class Preferences;
}  // namespace platform

namespace best_moves {

inline constexpr const char* kKeyPrefix = "BestMovesClear_";

bool IsClearedInBest(const platform::Preferences& prefs, int stageIndex);
// Stores the mark at once; a failing store is logged and changes nothing else.
void RememberClearedInBest(platform::Preferences& prefs, platform::Log& log, int stageIndex);

}  // namespace best_moves
