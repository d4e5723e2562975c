#pragma once
// Animator: bool, float and trigger parameters. Procedural animations on
// the same object read them every frame; a trigger stays set until an
// animation consumes it.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/SceneMemory.h"

namespace platform {

class Animator : public Component {
public:
    void SetBool(std::string_view name, bool value) {
        if (auto it = m_bools.find(name); it != m_bools.end()) it->second = value;
        else m_bools.emplace(name, value);
    }
    bool GetBool(std::string_view name) const;
    void SetFloat(const std::string& name, float value) { m_floats[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetTrigger(std::string_view name) {
        if (IsTriggerSet(name)) return;
        m_triggers.emplace_back(name);
        ++m_triggerChanges;
    }
    void ResetTrigger(std::string_view name) { ConsumeTrigger(name); }
    bool IsTriggerSet(std::string_view name) const {
        return std::find(m_triggers.begin(), m_triggers.end(), name) != m_triggers.end();
    }
    // True once per SetTrigger: the animation that reacts calls this.
    bool ConsumeTrigger(std::string_view name) {
        const auto it = std::find(m_triggers.begin(), m_triggers.end(), name);
        if (it == m_triggers.end()) return false;
        // Order does not matter; the list keeps its storage, so setting and
        // consuming triggers move after move allocates nothing.
        std::swap(*it, m_triggers.back());
        m_triggers.pop_back();
        ++m_triggerChanges;
        return true;
    }
    // Counts every trigger set or consumed: a caller that set a trigger and
    // finds the count unchanged knows it is still set, without asking by name.
    uint64_t TriggerChanges() const { return m_triggerChanges; }

private:
    // In scene memory, as the component is: a board has thousands of
    // animators, made and dropped together.
    template <class Value>
    using ByName = std::map<std::string, Value, std::less<>, SceneAllocator<std::pair<const std::string, Value>>>;
    ByName<bool> m_bools;  // looked up by any string, without a copy
    ByName<float> m_floats;
    SceneVector<std::string> m_triggers;  // the few set at once
    uint64_t m_triggerChanges = 0;
};

}  // namespace platform
