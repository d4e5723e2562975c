#include "ui/TovPlayerSettings.h"

#include <string>

#include "platform/Log.h"
#include "platform/Preferences.h"

namespace player_settings {
namespace {

// The same bounds the command line's --window accepts.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;

bool IsSensibleSide(int side) { return side >= kMinWindowSide && side <= kMaxWindowSide; }

void Store(platform::Preferences& prefs, platform::Log& log, const char* key, int value) {
    if (prefs.HasKey(key) && prefs.GetInt(key) == value) return;
    prefs.SetInt(key, value);
    std::string error;
    if (!prefs.Flush(&error)) log.Warning(std::string("The setting ") + key + " could not be kept: " + error);
}

}  // namespace

bool IsSwitchOn(const platform::Preferences& prefs, const char* key) { return prefs.GetInt(key, 1) != 0; }

bool IsColorBlindModeOn(const platform::Preferences& prefs) {
    // Asked by every colour symbol every frame (ten thousand on a big board):
    // the answer is kept while the store's version stays.
    static const std::string key = kColorBlindKey;
    thread_local uint64_t seenVersion = 0;
    thread_local bool seenOn = false;
    if (prefs.version() != seenVersion) {
        seenOn = prefs.GetInt(key, 0) != 0;
        seenVersion = prefs.version();
    }
    return seenOn;
}

void RememberSwitch(platform::Preferences& prefs, platform::Log& log, const char* key, bool isOn) {
    Store(prefs, log, key, isOn ? 1 : 0);
}

std::optional<std::pair<int, int>> RememberedWindowSize(const platform::Preferences& prefs) {
    if (!prefs.HasKey(kWindowWidthKey) || !prefs.HasKey(kWindowHeightKey)) return std::nullopt;
    const int width = prefs.GetInt(kWindowWidthKey), height = prefs.GetInt(kWindowHeightKey);
    if (!IsSensibleSide(width) || !IsSensibleSide(height)) return std::nullopt;
    return std::pair{width, height};
}

void RememberWindowSize(platform::Preferences& prefs, platform::Log& log, int width, int height) {
    if (!IsSensibleSide(width) || !IsSensibleSide(height)) return;
    Store(prefs, log, kWindowWidthKey, width);
    Store(prefs, log, kWindowHeightKey, height);
}

}  // namespace player_settings
