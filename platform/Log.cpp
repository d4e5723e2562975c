#include "platform/Log.h"

#include <algorithm>

namespace platform {

void Log::Write(const std::string& message, LogType type) {
    // Copy first: a receiver may register or remove listeners while it runs.
    auto listeners = m_listeners;
    for (auto& [id, listener] : listeners) listener(message, std::string(), type);
    if (m_receiver) {
        auto receiver = m_receiver;
        receiver(message, std::string(), type);
    }
}

void Log::Trace(const std::string& text) {
    auto listeners = m_traceListeners;
    for (auto& [id, listener] : listeners) listener(text);
}

int Log::AddListener(Receiver listener) {
    m_listeners.emplace_back(m_nextId, std::move(listener));
    return m_nextId++;
}

void Log::RemoveListener(int id) {
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
    std::erase_if(m_traceListeners, [id](const auto& entry) { return entry.first == id; });
}

int Log::AddTraceListener(TraceListener listener) {
    m_traceListeners.emplace_back(m_nextId, std::move(listener));
    return m_nextId++;
}

}  // namespace platform
