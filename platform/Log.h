#pragma once
// Log: the engine log (info, warning, error lines) with receivers, plus the
// runtime's trace output. The game registers one message receiver (the
// on-screen log); back-ends and tests add listeners of their own.
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class LogType { Log, Warning, Error };

class Log {
public:
    using Receiver = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;
    using TraceListener = std::function<void(const std::string& text)>;

    void Info(const std::string& message) { Write(message, LogType::Log); }
    void Warning(const std::string& message) { Write(message, LogType::Warning); }
    void Error(const std::string& message) { Write(message, LogType::Error); }
    void Write(const std::string& message, LogType type);
    void Trace(const std::string& text);

    // The single game-side receiver; an empty function clears it.
    void SetMessageReceiver(Receiver receiver) { m_receiver = std::move(receiver); }
    bool HasMessageReceiver() const { return static_cast<bool>(m_receiver); }

    int AddListener(Receiver listener);
    void RemoveListener(int id);
    int AddTraceListener(TraceListener listener);

private:
    Receiver m_receiver;
    std::vector<std::pair<int, Receiver>> m_listeners;
    std::vector<std::pair<int, TraceListener>> m_traceListeners;
    int m_nextId = 1;
};

}  // namespace platform
