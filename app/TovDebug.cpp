#include "app/TovDebug.h"

#include "platform/Engine.h"

namespace TovLogger {

void TovDebug::LogC(const std::string& text, const std::string& color) {
    if (m_LogMode == eLogMode::ReleaseNonLog) return;
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    engine->log().Info("<color=" + color + ">" + text + "</color>\n");
    engine->log().Trace("TovLogger ---------- " + text + "\n");
}

}  // namespace TovLogger
