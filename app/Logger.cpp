#include "app/Logger.h"

#include "app/NumberFormat.h"
#include "app/TovScreenDebug.h"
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
    platform::Rect area{0, screen.height - kStripHeight, static_cast<float>(screen.width), kStripHeight};
    if (ScreenDebug) area = ScreenDebug->CurrentLayout().logArea;
    // The newest lines that fit the strip, so a burst of long lines never
    // spills over what lies below it.
    const auto& lines = queue();
    size_t first = lines.size();
    float height = 0;
    while (first > 0) {
        const float line = platform::Gui::CalcSize(lines[first - 1], platform::GuiStyle::Label()).y;
        if (first < lines.size() && height + line > area.height) break;
        height += line;
        --first;
    }
    platform::Gui::BeginArea(area);
    for (size_t i = first; i < lines.size(); ++i) platform::Gui::Label(lines[i]);
    platform::Gui::EndArea();
}
