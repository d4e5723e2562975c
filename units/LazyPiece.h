#pragma once
// LazyPiece: a piece of a unit's looks that only some states show (the body
// of the other height, the rainbow coat, the ring and flower of a satisfied
// target, its bloom burst). Most units of a board never show it, so the
// template leaves it unmade and says how to make it; the unit's code asks
// for it through Get when it is to show, and it is kept from then on. Code
// that only hides or recolours it asks IfMade: an unmade piece shows nothing.
#include <type_traits>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Ref.h"

class TovUnit;

template <class T>
class LazyPiece {
public:
    // Makes the piece (hidden) under `parent` for `owner`, the unit holding it.
    using Maker = T* (*)(platform::GameObject& parent, TovUnit& owner);

    LazyPiece() = default;
    LazyPiece(T* made) : m_made(made) {}  // a piece made from the start
    // Leaves the piece to be made under `parent` when first asked for.
    void MakeWhenNeeded(platform::GameObject* parent, Maker make) {
        m_parent = parent;
        m_make = make;
    }

    // The piece, made now when it is not yet (nullptr when it cannot be:
    // nothing says how, or its parent is gone).
    T* Get(TovUnit& owner) {
        if (!m_made && m_make && m_parent) m_made = std::exchange(m_make, nullptr)(*m_parent, owner);
        return m_made.get();
    }
    T* IfMade() const { return m_made.get(); }
    bool IsMade() const { return static_cast<bool>(m_made); }

    // Shows the piece, made first when it is not yet, or hides it when it is
    // made; returns it (nullptr when hidden unmade).
    T* SetShown(TovUnit& owner, bool shown) {
        T* piece = shown ? Get(owner) : IfMade();
        if (piece) ObjectOf(*piece).SetActive(shown);
        return piece;
    }

private:
    static platform::GameObject& ObjectOf(T& piece) {
        if constexpr (std::is_base_of_v<platform::GameObject, T>) return piece;
        else return piece.gameObject();
    }

    platform::Ref<T> m_made;
    platform::Ref<platform::GameObject> m_parent;
    Maker m_make = nullptr;
};
