#include "app/Logger.h"

#include "app/NumberFormat.h"
#include "platform/Engine.h"
#include "platform/Gui.h"

std::deque<std::string>& Logger::queue() {
    static std::deque<std::string> lines;
    return lines;
}

void Logger::OnEnable() {
    engine().log().SetMessageReceiver(
        [this](const std::string& message, const std::string& stackTrace, platform::LogType type) {
            HandleLog(message, stackTrace, type);
        });
}

void Logger::OnDisable() { engine().log().SetMessageReceiver({}); }

void Logger::HandleLog(const std::string& message, const std::string& /*stackTrace*/, platform::LogType /*type*/) {
    auto& lines = queue();
    lines.push_back(FormatFloat(static_cast<float>(engine().time().time)) + " - " + message);
    if (lines.size() > kMaxLines) lines.pop_front();
}

void Logger::OnGUI() {
    const auto& screen = engine().screen();
    platform::Gui::BeginArea({0, screen.height - kStripHeight, static_cast<float>(screen.width), kStripHeight});
    for (const auto& line : queue()) platform::Gui::Label(line);
    platform::Gui::EndArea();
}
