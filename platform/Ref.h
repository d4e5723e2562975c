#pragma once
// Non-owning handles to scene objects and components.
//
// Every object and component carries a lifetime token; a Ref<T> watches that
// token and reads as empty the moment its target is destroyed, so game code
// can keep references across frames without ever touching freed memory.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace platform {

// Base of everything a Ref can point at.
class Lifetime {
public:
    Lifetime() : m_token(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;

    bool IsAlive() const { return m_token != nullptr; }
    std::weak_ptr<char> Token() const { return m_token; }

protected:
    // Called once when the target is destroyed; handles read empty from then on.
    void EndLife() { m_token.reset(); }

private:
    std::shared_ptr<char> m_token;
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
    std::weak_ptr<char> m_token;
};

}  // namespace platform
