/*
 * Passes a component's calls on to its GameObject and, through that, to the engine, which runs the
 * enable hooks and the routines.
 */
#include "platform/Component.h"

#include "platform/Engine.h"

namespace platform {

Transform& Component::transform() const { return m_object->transform(); }
Engine& Component::engine() const { return m_object->engine(); }

void Component::SetEnabled(bool value) {
    if (m_enabled == value) return;
    m_enabled = value;
    // Before an object is attached the flag is only stored; the engine reads it when it awakens
    // the component.
    if (m_object && IsAlive()) m_object->engine().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return IsAlive() && m_enabled && m_object && m_object->activeInHierarchy();
}

void Component::StartCoroutine(Routine routine) { engine().StartRoutine(*this, std::move(routine)); }

void Component::StopAllCoroutines() { engine().StopRoutines(*this); }

}  // namespace platform
