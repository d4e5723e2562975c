#pragma once
// Animator: bool, float and trigger parameters. Procedural animations on
// the same object read them every frame; a trigger stays set until an
// animation consumes it.
#include <map>
#include <set>
#include <string>

#include "platform/Component.h"

namespace platform {

class Animator : public Component {
public:
    void SetBool(const std::string& name, bool value) { m_bools[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { m_floats[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name) { m_triggers.insert(name); }
    void ResetTrigger(const std::string& name) { m_triggers.erase(name); }
    bool IsTriggerSet(const std::string& name) const { return m_triggers.count(name) != 0; }
    // True once per SetTrigger: the animation that reacts calls this.
    bool ConsumeTrigger(const std::string& name) { return m_triggers.erase(name) != 0; }

private:
    std::map<std::string, bool> m_bools;
    std::map<std::string, float> m_floats;
    std::set<std::string> m_triggers;
};

}  // namespace platform
