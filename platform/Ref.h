#pragma once
// Non-owning handles to scene objects and components.
//
// Every object and component carries a lifetime token; a Ref<T> watches that
// token and reads as empty the moment its target is destroyed, so game code
// can keep references across frames without ever touching freed memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <type_traits>

#include "platform/SceneMemory.h"

namespace platform {

// The lifetime token shared by a target and every handle to it: whether the
// target still lives, and how many hold the token (the living target counts
// as one). The last holder frees it. Handles belong to the engine's thread,
// so the count needs no atomic operations.
struct LifeToken {
    uint32_t holders = 1;
    bool alive = true;
};

// A handle's hold on a token: reads expired once the target is destroyed.
class LifeWatch {
public:
    LifeWatch() = default;
    explicit LifeWatch(LifeToken* token) : m_token(token) {
        if (m_token) ++m_token->holders;
    }
    LifeWatch(const LifeWatch& other) : LifeWatch(other.m_token) {}
    LifeWatch(LifeWatch&& other) noexcept : m_token(other.m_token) { other.m_token = nullptr; }
    LifeWatch& operator=(LifeWatch other) noexcept {
        std::swap(m_token, other.m_token);
        return *this;
    }
    ~LifeWatch() { reset(); }

    bool expired() const { return !m_token || !m_token->alive; }
    // Asks the memory system for the token ahead of a pass that will read it.
    void PrefetchToken() const { __builtin_prefetch(m_token); }
    void reset() {
        if (m_token && --m_token->holders == 0) ReleaseSceneBlock(m_token, sizeof(LifeToken));
        m_token = nullptr;
    }

private:
    LifeToken* m_token = nullptr;
};

// Base of everything a Ref can point at. Objects, components and their
// lifetime tokens live in scene memory.
class Lifetime {
public:
    Lifetime() : m_token(new (AllocateSceneBlock(sizeof(LifeToken))) LifeToken) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() { EndLife(); }

    bool IsAlive() const { return m_token != nullptr; }
    LifeWatch Token() const { return LifeWatch(m_token); }
    // Asks the memory system for the token ahead of a pass that will read it.
    void PrefetchToken() const { __builtin_prefetch(m_token); }

    static void* operator new(std::size_t size) { return AllocateSceneBlock(size); }
    static void operator delete(void* p, std::size_t size) noexcept { ReleaseSceneBlock(p, size); }
    // Over-aligned kinds keep the general heap.
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }

protected:
    // Called once when the target is destroyed; handles read empty from then on.
    void EndLife() {
        if (!m_token) return;
        m_token->alive = false;
        if (--m_token->holders == 0) ReleaseSceneBlock(m_token, sizeof(LifeToken));
        m_token = nullptr;
    }

private:
    LifeToken* m_token;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_ptr(target) {
        if (target) m_token = static_cast<const Lifetime*>(target)->Token();
        if (m_token.expired()) m_ptr = nullptr;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return (m_ptr && !m_token.expired()) ? m_ptr : nullptr; }
    // The target as set, without asking whether it still lives: only for the
    // engine's own lists, whose targets are released after leaving them.
    T* unchecked() const { return m_ptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Dynamic downcast; empty when the target is not a U.
    template <class U>
    Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

    void Reset() { m_ptr = nullptr; m_token.reset(); }
    void PrefetchToken() const { m_token.PrefetchToken(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* m_ptr = nullptr;
    LifeWatch m_token;
};

}  // namespace platform
