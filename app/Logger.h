#pragma once
// The on-screen log: the last five engine log lines along the bottom of the
// screen, each prefixed with the game time.
#include <deque>
#include <string>

#include "platform/Component.h"
#include "platform/Log.h"

class Logger : public platform::Component {
public:
    static constexpr size_t kMaxLines = 5;
    static constexpr float kStripHeight = 140;

    // Shared by every Logger, like the on-screen strip itself.
    static std::deque<std::string>& queue();

    void OnEnable() override;
    void OnDisable() override;
    void OnGUI() override;

    void HandleLog(const std::string& message, const std::string& stackTrace, platform::LogType type);
};
