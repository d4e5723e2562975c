#pragma once
// The on-screen log: the last five engine log lines along the bottom of the
// screen, each prefixed with the game time.
#include <deque>
#include <string>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Ref.h"

class TovScreenDebug;

class Logger : public platform::Component {
public:
    static constexpr size_t kMaxLines = 5;
    static constexpr float kStripHeight = 140;

    // When set, the strip takes the room the developer overlay leaves it
    // (clear of the overlay's card and of the editor's panels).
    platform::Ref<TovScreenDebug> ScreenDebug;

    // Shared by every Logger, like the on-screen strip itself.
    static std::deque<std::string>& queue();

    void OnEnable() override;
    void OnDisable() override;
    void OnGUI() override;

    void HandleLog(const std::string& message, const std::string& stackTrace, platform::LogType type);
};
