#pragma once
// GameObject: a named node of the scene with an active flag, a parent, a
// transform and components. Objects are created and destroyed only through
// the Engine; game code keeps Ref<GameObject> handles to them.
#include <memory>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/ComponentHooks.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace platform {

class Component;
class Engine;

// The ComponentHook bits of the hooks kind T overrides: a hook T (or a base
// between it and Component) does not declare is still Component's own.
template <class T>
constexpr uint8_t HooksOverriddenBy() {
    using Plain = void (Component::*)();
    auto bit = [](bool plain, ComponentHook hook) { return plain ? 0 : int(hook); };
    return uint8_t(bit(std::is_same_v<decltype(&T::Start), Plain>, kHookStart) |
                   bit(std::is_same_v<decltype(&T::Update), Plain>, kHookUpdate) |
                   bit(std::is_same_v<decltype(&T::FixedUpdate), Plain>, kHookFixedUpdate) |
                   bit(std::is_same_v<decltype(&T::OnGUI), Plain>, kHookOnGUI) |
                   bit(std::is_same_v<decltype(&T::OnDisable), Plain>, kHookOnDisable) |
                   bit(std::is_same_v<decltype(&T::OnDestroy), Plain>, kHookOnDestroy));
}

class GameObject;

// A parent's link to one of its children: reads empty once the child is
// destroyed. It needs no handle: a destroyed child leaves its parent's list
// at the end of the frame, before its memory goes, and children go with
// their parent, so the memory a link points at lives as long as the link.
class ChildLink {
public:
    explicit ChildLink(GameObject* child) : m_child(child) {}
    GameObject* get() const;
    // The child as linked, without asking whether it still lives.
    GameObject* unchecked() const { return m_child; }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    GameObject* m_child;
};

class GameObject : public Lifetime {
    // First, beside the lifetime token: what walks up the tree (is it shown?)
    // and destroying read, so each object they pass costs one cache line.
    // Not a handle: an object's children die with it, in the same call, and
    // the memory of both stays until the frame's end frees them together.
    GameObject* m_parent = nullptr;
    bool m_activeSelf = true;
    bool m_keepAcrossScenes = false;
    SceneVector<ChildLink> m_children;
    SceneVector<std::unique_ptr<Component>> m_components;

public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    std::string name;

    Engine& engine() const { return m_engine; }
    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* parent() const { return m_parent && m_parent->IsAlive() ? m_parent : nullptr; }
    // Re-parents keeping the local transform (as a freshly built template expects).
    void SetParent(GameObject* newParent);
    const SceneVector<ChildLink>& children() const { return m_children; }
    // Finds a direct or deeper child by name; empty when there is none.
    GameObject* FindChild(const std::string& childName) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), HooksOverriddenBy<T>());
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        // The last answer is kept: the first live match stays the first while
        // it lives, since components are only ever appended.
        if (m_lastFoundType == &typeid(T) && m_lastFound->IsAlive()) return static_cast<T*>(m_lastFoundAs);
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) {
                m_lastFoundType = &typeid(T);
                m_lastFound = t;
                m_lastFoundAs = t;
                return t;
            }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : m_children)
            if (child) if (auto* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) out.push_back(t);
        for (const auto& child : m_children)
            if (child) child->GetComponentsInChildren<T>(out);
    }
    const SceneVector<std::unique_ptr<Component>>& components() const { return m_components; }

    bool keepAcrossScenes() const { return m_keepAcrossScenes; }

    // Memory hints for passes over thousands of objects (teardown, release):
    // each stage asks for what the next stage will read, so the misses of
    // many objects overlap instead of queueing one after another.
    void PrefetchBlock() const;      // the object itself
    void PrefetchLists() const;      // its component and child lists, its token
    void PrefetchComponents() const; // its components (tokens in front)
    void PrefetchChildren() const;   // its children's blocks

private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> component, uint8_t hooks);
    void MarkDestroyed() { EndLife(); }

    Engine& m_engine;
    Transform m_transform;
    // GetComponent's last answer: the type asked for, the component, and it as that type.
    mutable const std::type_info* m_lastFoundType = nullptr;
    mutable const Lifetime* m_lastFound = nullptr;
    mutable void* m_lastFoundAs = nullptr;
};

inline GameObject* ChildLink::get() const { return m_child && m_child->IsAlive() ? m_child : nullptr; }

}  // namespace platform
