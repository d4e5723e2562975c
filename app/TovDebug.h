#pragma once
// app/: the application core — the bootstrap and its execution modes, the
// game flow, the debug overlay and the logging helpers. It sits above every
// game folder but content/ and wires nothing upwards: what lower folders
// report to it arrives through callbacks the scene builder sets.
// BuildPlatform.h and NumberFormat.h are the vocabulary headers lower
// folders may include.
// May include: platform/, units/, grid/, rules/, camera/, stagedata/,
// progress/, services/, input/, ui/, editor/.
//
// TovDebug (library TovLogger): coloured engine-log lines plus the
// runtime's trace output, silenced as a whole by the log mode.
#include <string>

namespace TovLogger {

class TovDebug {
public:
    enum class eLogMode : int32_t { Debug = 0, ReleaseLog = 1, ReleaseNonLog = 2 };
    enum class eCategory : int32_t {
        None = 0, Renderer = 2, ScorePlayer = 4, TouchInput = 8, Note = 16, Buff = 32, Reserved = 64,
        Others = 128, All = 2147483647
    };

    static inline eLogMode m_LogMode = eLogMode::Debug;
    static inline eCategory m_Category = static_cast<eCategory>(6);  // Renderer | ScorePlayer

    static void LogC(const std::string& text, const std::string& color);
};

}  // namespace TovLogger

using TovLogger::TovDebug;
