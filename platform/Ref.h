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
//
// A target made with `new` carries its token in front of it, in one block:
// destroying it touches one cache line fewer, and a board of thousands takes
// and gives back half the blocks. Such a block goes back when the target's
// memory is released and no handle holds the token any more; until then only
// the token is read (the rest is poisoned for the address sanitizer).
struct LifeToken {
    uint32_t holders = 1;
    bool alive = true;
    // The size of the block the token heads, with its target; 0 when the
    // token has a block of its own.
    uint32_t sharedBlockBytes = 0;
};

namespace life_detail {
constexpr std::size_t kTokenHeader = 16;  // keeps the target aligned like new
static_assert(sizeof(LifeToken) <= kTokenHeader);
// The token `Lifetime::operator new` put in front of the block it just
// handed out, until the target's constructor claims it.
inline thread_local LifeToken* t_unclaimed = nullptr;

#ifdef BLOOMLIGHT_ADDRESS_SANITIZER
void PoisonReleasedTarget(void* target, std::size_t bytes) noexcept;
void UnpoisonReleasedTarget(void* target, std::size_t bytes) noexcept;
#else
inline void PoisonReleasedTarget(void*, std::size_t) noexcept {}
inline void UnpoisonReleasedTarget(void*, std::size_t) noexcept {}
#endif

inline void LetGo(LifeToken* token) noexcept {
    if (--token->holders != 0) return;
    if (token->sharedBlockBytes == 0) return ReleaseSceneBlock(token, sizeof(LifeToken));
    UnpoisonReleasedTarget(reinterpret_cast<char*>(token) + kTokenHeader, token->sharedBlockBytes - kTokenHeader);
    ReleaseSceneBlock(token, token->sharedBlockBytes);
}
}  // namespace life_detail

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
        if (m_token) life_detail::LetGo(m_token);
        m_token = nullptr;
    }

private:
    LifeToken* m_token = nullptr;
};

// Base of everything a Ref can point at. Objects, components and their
// lifetime tokens live in scene memory.
class Lifetime {
public:
    Lifetime() : m_token(ClaimToken()) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() { EndLife(); }

    bool IsAlive() const { return m_token != nullptr; }
    LifeWatch Token() const { return LifeWatch(m_token); }
    // Asks the memory system for the token ahead of a pass that will read it.
    void PrefetchToken() const { __builtin_prefetch(m_token); }

    static void* operator new(std::size_t size) {
        using namespace life_detail;
        const std::size_t bytes = kTokenHeader + size;
        auto* token = new (AllocateSceneBlock(bytes)) LifeToken;
        token->sharedBlockBytes = static_cast<uint32_t>(bytes);
        t_unclaimed = token;
        return reinterpret_cast<char*>(token) + kTokenHeader;
    }
    static void operator delete(void* p, std::size_t size) noexcept {
        using namespace life_detail;
        auto* token = reinterpret_cast<LifeToken*>(static_cast<char*>(p) - kTokenHeader);
        if (token->holders > 1) PoisonReleasedTarget(p, size);
        LetGo(token);  // the target's own hold, or the block's when the target used a token of its own
    }
    // Over-aligned kinds keep the general heap, with a token of their own.
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }

protected:
    // Called once when the target is destroyed; handles read empty from then on.
    void EndLife() {
        if (!m_token) return;
        m_token->alive = false;
        // A token in front of the target is let go with the target's memory.
        if (m_token->sharedBlockBytes == 0) life_detail::LetGo(m_token);
        m_token = nullptr;
    }

private:
    // The token in front of this target's block when `new` made it (and
    // this is where that block's target starts), or a token of its own.
    LifeToken* ClaimToken() {
        using namespace life_detail;
        LifeToken* token = t_unclaimed;
        t_unclaimed = nullptr;
        if (token && reinterpret_cast<char*>(token) + kTokenHeader == reinterpret_cast<char*>(this)) return token;
        return new (AllocateSceneBlock(sizeof(LifeToken))) LifeToken;
    }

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
