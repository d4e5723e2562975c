#pragma once
// UiEvent: the listener list of a toolkit widget (clicks, value changes,
// submits). Invoking runs a copy of the list, so a listener may add or remove
// listeners, or destroy the widget that fired, without harm.
#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener; an empty function is ignored (id 0).
    int AddListener(Listener listener) {
        if (!listener) return 0;
        m_listeners.emplace_back(++m_lastId, std::move(listener));
        return m_lastId;
    }
    void RemoveListener(int id) {
        std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    int listenerCount() const { return static_cast<int>(m_listeners.size()); }

    void Invoke(Args... args) const {
        auto listeners = m_listeners;
        for (auto& entry : listeners) entry.second(args...);
    }

private:
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_lastId = 0;
};

}  // namespace platform
