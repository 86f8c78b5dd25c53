// Transform: position, rotation and scale of a game object, local to its parent, with world-space
// getters and setters. Every game object has exactly one, created with it. The world is
// left-handed: x right, y up, z forward.
// The world matrix, position, rotation and lossy scale are cached: a change marks the transform and
// its subtree stale, and the next read recomputes from the nearest fresh ancestor. That is why the
// local values are behind setters.
#pragma once

#include "engine/core/Component.hpp"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class Transform;
namespace detail {
struct BroadPhase;
// Implemented by physics: what a transform's colliders cache (pose, layer, activity) may have changed.
void ColliderTransformChanged(Transform& t);
} // namespace detail

enum class Space { World, Self };

class Transform final : public Component {
public:
    static constexpr const char* TypeName = "Transform";
    const char* typeName() const override { return TypeName; }
    void Visit(JsonReader&) override {}
    void Visit(JsonWriter&) override {}
    std::unique_ptr<Component> NewOfSameType() const override { return std::make_unique<Transform>(); }
    unsigned frameHooks() const override { return 0; }

    // local space
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    // All three at once, marking the subtree stale once.
    void SetLocalPose(const glm::vec3& p, const glm::quat& q, const glm::vec3& s);

    // world space
    glm::vec3 position() const { return Fresh()->position_; }
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const; // local scales multiplied up to the root
    const glm::mat4& localToWorldMatrix() const;
    const glm::mat4& worldToLocalMatrix() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // hierarchy
    Transform* parent() const { return parent_; }
    // Moves this object under `newParent` (nullptr: to the root), keeping its world pose unless
    // worldPositionStays is false. A parent inside this object's own subtree is refused.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const; // true for itself too
    // Finds a descendant by a path of names separated by '/', e.g. "Turret/Barrel".
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Grows whenever any transform changes parent: caches of things found up the hierarchy compare it.
    static std::uint64_t hierarchyVersion() { return hierarchyVersion_; }

private:
    friend class GameObject;
    friend class Component;
    friend class LayerField;
    friend class Scene;
    friend struct detail::WorldInternals;
    friend struct detail::BroadPhase;
    void DetachFromParent();
    void MarkStale(); // this transform and its subtree
    // Physics re-reads this object's colliders (pose, layer, activity) before its next query.
    void CollidersChanged() {
        if (colliders_) detail::ColliderTransformChanged(*this);
    }
    // Active-in-hierarchy of the object, cached like the pose; forgotten for the subtree whenever an
    // active flag or a parent changes.
    bool ActiveInHierarchy() const {
        return activity_ == Activity::Unknown ? MeasureActivity() : activity_ == Activity::Active;
    }
    bool MeasureActivity() const;
    void ForgetActivity();
    void Refresh() const; // recomputes the world cache from the parent's
    const Transform* Fresh() const {
        if (stale_) Refresh();
        return this;
    }

    // What the per-step readers touch (the stale flag, the activity and the world position) comes
    // first, so that a fresh transform answers them from one cache line.
    mutable bool stale_ = true;
    enum class Activity : unsigned char { Unknown, Active, Inactive };
    mutable Activity activity_ = Activity::Unknown; // a known one's ancestors are all known
    mutable glm::vec3 position_{0.0f};

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    // world cache; a fresh transform's ancestors are all fresh, so a stale one's subtree is stale
    mutable bool inverseStale_ = true;
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverse_{1.0f};
    mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 lossyScale_{1.0f};
    // The registered colliders on this object (a list through the colliders): physics hears when
    // the world pose goes stale, the activity is forgotten, the layer or an enabled flag changes.
    Collider* colliders_ = nullptr;
    static std::uint64_t hierarchyVersion_;
};

} // namespace engine
