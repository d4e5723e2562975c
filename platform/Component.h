#pragma once
// Component: the unit of behaviour attached to a GameObject.
//
// Lifecycle, driven by the Engine:
//   Awake      once, when the object is first active (right after creation,
//              or after the whole template/scene has been built)
//   OnEnable   each time the component becomes active-and-enabled
//   Start      once, before the component's first Update
//   Update     every frame;  FixedUpdate every fixed step (0.02 s game time)
//   OnGUI      in the immediate-mode GUI pass of every frame
//   OnDisable  when it stops being active-and-enabled
//   OnDestroy  when it or its object is destroyed (only if it was awoken)
// To add a component kind: derive, override the hooks you need, and add it
// with GameObject::AddComponent<T>(). The engine calls only the frame hooks
// a kind overrides (found when it is added), so a board of thousands of
// plain pieces costs its frames nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ComponentHooks.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace platform {

class Engine;
class GameObject;
class Transform;

class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    GameObject& gameObject() const { return *m_object; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    // Enabled, on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Runs `routine` until its first wait; the engine resumes it between
    // frames. It ends with this component, or when the object is deactivated.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class Engine;

    GameObject* m_object = nullptr;
    uint8_t m_hooks = kHookAll;  // ComponentHook bits: which hooks the engine calls
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCallbackRan = false;  // OnEnable ran and OnDisable has not
    bool m_destroyed = false;
    void MarkDestroyed() { m_destroyed = true; EndLife(); }
};

}  // namespace platform

#include "platform/GameObject.h"

namespace platform {
template <class T>
T* Component::GetComponent() const { return m_object->GetComponent<T>(); }
}  // namespace platform
