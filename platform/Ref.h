#pragma once
// Non-owning handles to scene objects and components.
//
// Every object and component owns a liveness cell; a Ref<T> remembers the
// cell and its generation and reads as empty the moment its target is
// destroyed (the generation moves on), so game code can keep references
// across frames without ever touching freed memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <type_traits>

#include "platform/SceneMemory.h"

namespace platform {

// A handle's hold on a target's liveness cell: reads expired once the
// target is destroyed (the cell's generation has moved on). Cells are never
// freed, so a handle may outlive its target's memory; copying one is free.
class LifeWatch {
public:
    LifeWatch() = default;
    explicit LifeWatch(const LifeCell* cell) : m_cell(cell), m_generation(cell ? cell->generation : 0) {}

    bool expired() const { return !m_cell || m_cell->generation != m_generation; }
    void reset() { m_cell = nullptr; }

private:
    const LifeCell* m_cell = nullptr;
    uint32_t m_generation = 0;
};

// Base of everything a Ref can point at. Objects and components live in
// scene memory; their liveness cells sit side by side in the cell blocks,
// so destroying a tree writes a few dense lines instead of a token per
// object scattered through memory.
class Lifetime {
public:
    Lifetime() : m_cell(TakeLifeCell()) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() { EndLife(); }

    bool IsAlive() const { return m_cell != nullptr; }
    LifeWatch Token() const { return LifeWatch(m_cell); }

    static void* operator new(std::size_t size) { return AllocateSceneBlock(size); }
    static void operator delete(void* p, std::size_t size) noexcept { ReleaseSceneBlock(p, size); }
    // Over-aligned kinds keep the general heap.
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }

protected:
    // Called once when the target is destroyed; handles read empty from then on.
    void EndLife() {
        if (!m_cell) return;
        ReturnLifeCell(m_cell);
        m_cell = nullptr;
    }

private:
    LifeCell* m_cell;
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

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* m_ptr = nullptr;
    LifeWatch m_token;
};

}  // namespace platform
