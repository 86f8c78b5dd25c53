// Base of everything a Ref can point at (game objects and components): a shared life token that
// outlives the object, so that handles can tell a destroyed target from a live one.
#pragma once

#include <memory>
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
    Object() : life_(std::make_shared<detail::LifeToken>(detail::LifeToken{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->target = nullptr; }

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
