// Transform: position, rotation and scale of a game object, local to its parent, with world-space
// getters and setters. Every game object has exactly one, created with it. The world is
// left-handed: x right, y up, z forward.
#pragma once

#include "engine/core/Component.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    static constexpr const char* TypeName = "Transform";
    const char* typeName() const override { return TypeName; }
    void Visit(JsonReader&) override {}
    void Visit(JsonWriter&) override {}
    std::unique_ptr<Component> NewOfSameType() const override { return std::make_unique<Transform>(); }

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    // world space
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const; // local scales multiplied up to the root
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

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

private:
    friend class GameObject;
    friend class Scene;
    friend struct detail::WorldInternals;
    void DetachFromParent();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

} // namespace engine
