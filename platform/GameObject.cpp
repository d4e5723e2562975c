#include "platform/GameObject.h"

#include <algorithm>
#include <cassert>

#include "platform/Component.h"
#include "platform/Engine.h"

namespace platform {

GameObject::GameObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), m_engine(engine), m_transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::PrefetchBlock() const {
    const char* p = reinterpret_cast<const char*>(this);
    for (size_t line = 0; line < sizeof(GameObject); line += 64) __builtin_prefetch(p + line);
}

void GameObject::PrefetchLists() const {
    PrefetchToken();
    __builtin_prefetch(m_components.data());
    __builtin_prefetch(m_children.data());
    if (name.size() >= 16) __builtin_prefetch(name.data());
}

void GameObject::PrefetchComponents() const {
    // A component's block is its token and then the component, a few cache
    // lines long (an animator is three): all of them, not just the first,
    // or the destructor that reads the later members waits for them.
    for (const auto& c : m_components) {
        const char* block = reinterpret_cast<const char*>(c.get()) - life_detail::kTokenHeader;
        for (int line = 0; line < 3; ++line) __builtin_prefetch(block + 64 * line);
    }
}

void GameObject::PrefetchChildren() const {
    for (const auto& child : m_children) __builtin_prefetch(child.unchecked());
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent())
        if (!o->m_activeSelf) return false;
    return IsAlive();
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active || !IsAlive()) return;
    m_activeSelf = active;
    m_engine.OnActivationChanged(*this);
}

void GameObject::SetParent(GameObject* newParent) {
    assert(newParent != this && "an object cannot be its own parent");
    for (GameObject* p = newParent; p; p = p->parent())
        if (p == this) return;  // would make a cycle
    const bool wasActive = activeInHierarchy();
    if (GameObject* old = parent())
        std::erase_if(old->m_children, [this](const ChildLink& c) { return c.unchecked() == this || !c; });
    m_parent = newParent;
    if (newParent) newParent->m_children.emplace_back(this);
    if (wasActive != activeInHierarchy()) m_engine.OnActivationChanged(*this);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (const auto& child : m_children) {
        if (!child) continue;
        if (child->name == childName) return child.get();
        if (GameObject* deeper = child->FindChild(childName)) return deeper;
    }
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t hooks) {
    Component* raw = component.get();
    raw->m_object = this;
    raw->m_hooks = hooks;
    m_components.push_back(std::move(component));
    m_engine.OnComponentAttached(raw);
}

}  // namespace platform
