// Ref<T>: a weak handle to a game object or component. It reads as empty once its target is destroyed,
// so "missing or destroyed" is a plain `if (!ref)`. Raw pointers are for the duration of a call only.
#pragma once

#include "engine/core/Object.hpp"

#include <cassert>
#include <memory>
#include <type_traits>

namespace engine {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life_(target ? target->lifeToken() : nullptr), ptr_(target) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (life_ && life_->target) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "Ref: dereferencing a missing or destroyed object");
        return p;
    }
    T& operator*() const { return *operator->(); }

    // Same target (or both empty); a destroyed target compares equal to empty.
    template <class U> bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    void Reset() { *this = Ref(); }

    template <class U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

private:
    std::shared_ptr<detail::LifeToken> life_;
    T* ptr_ = nullptr;
};

} // namespace engine
