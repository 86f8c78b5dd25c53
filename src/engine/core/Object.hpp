// Base of everything a Ref can point at (game objects and components): a shared life token that
// outlives the object, so that handles can tell a destroyed target from a live one. Objects and
// their tokens live in the block pools, so creating and destroying them does not grow with the scene.
#pragma once

#include "engine/core/BlockPools.hpp"

#include <cstddef>
#include <memory>
#include <new>
#include <string>

namespace engine {

class Object;

namespace detail {
struct WorldInternals;
struct LifeToken {
    Object* target = nullptr; // cleared when the object is destroyed
};
} // namespace detail

class Object {
public:
    Object()
        : life_(std::allocate_shared<detail::LifeToken>(detail::PoolAllocator<detail::LifeToken>(),
                                                        detail::LifeToken{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->target = nullptr; }

    // Deleting through the virtual destructor passes the size of the whole object.
    static void* operator new(std::size_t size) { return detail::BlockPools::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { detail::BlockPools::Free(p, size); }
    // Types aligned beyond the pools' 16 bytes take their memory from the heap.
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(p, align);
    }

    const std::shared_ptr<detail::LifeToken>& lifeToken() const { return life_; }
    // True from Destroy's end-of-frame pass on; the memory may still exist for a moment. Read from
    // the object itself (the frame passes ask it of every object), not from the token.
    bool IsDestroyed() const { return destroyed_; }

protected:
    friend struct detail::WorldInternals;
    void MarkDestroyed() {
        life_->target = nullptr;
        destroyed_ = true;
    }

private:
    std::shared_ptr<detail::LifeToken> life_;
    bool destroyed_ = false; // mirrors the token's cleared target
};

} // namespace engine
