#pragma once
// The player's own choices that outlive a run: the sound-effect and music
// switches, the colour-blind mode and the window size. They sit in the preferences beside the
// progress, each under its own key; a missing or odd value means the
// game's default (sound and music on, colour-blind mode off, the window
// size of the command line).
#include <optional>
#include <utility>

namespace platform {
class Log;
class Preferences;
}  // namespace platform

namespace player_settings {

inline constexpr const char* kSoundOnKey = "Setting_SoundOn";
inline constexpr const char* kMusicOnKey = "Setting_MusicOn";
inline constexpr const char* kColorBlindKey = "Setting_ColorBlind";
inline constexpr const char* kWindowWidthKey = "Setting_WindowWidth";
inline constexpr const char* kWindowHeightKey = "Setting_WindowHeight";

// A switch as last chosen: on unless it was stored as 0.
bool IsSwitchOn(const platform::Preferences& prefs, const char* key);
// Colour-blind mode as last chosen: off unless it was stored as non-zero.
bool IsColorBlindModeOn(const platform::Preferences& prefs);
// Stores the switch at once, so a crash or a killed window keeps it.
void RememberSwitch(platform::Preferences& prefs, platform::Log& log, const char* key, bool isOn);

// The window size the player left the game with, when one is stored and sensible.
std::optional<std::pair<int, int>> RememberedWindowSize(const platform::Preferences& prefs);
void RememberWindowSize(platform::Preferences& prefs, platform::Log& log, int width, int height);

}  // namespace player_settings
