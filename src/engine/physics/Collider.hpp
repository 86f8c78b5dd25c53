// Colliders: the shapes physics queries see. A collider counts while it is enabled on an active
// object (it registers in OnEnable, leaves in OnDisable). Shapes follow the transform's world
// position and rotation and are scaled by its lossy scale: a sphere by the largest scale component,
// a box per axis.
// Physics keeps each collider's world shape in its broad phase, so the shape fields (center, radius,
// size) are ShapeFields: plain values to read, whose assignment tells physics the shape changed.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/physics/Physics.hpp"

#include <glm/glm.hpp>

namespace engine {

namespace detail {
struct BroadPhase;
}

class Collider;

// A shape setting that reads like a plain value and tells its collider when it is assigned.
template <class T> class ShapeField {
public:
    ShapeField(Collider& owner, const T& value) : owner_(owner), value_(value) {}
    ShapeField(const ShapeField&) = delete;
    ShapeField& operator=(const ShapeField& other) { return *this = other.value_; }
    ShapeField& operator=(const T& value);
    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    friend bool operator==(const ShapeField& a, const T& b) { return a.value_ == b; }

private:
    Collider& owner_;
    T value_;
};

class Collider : public Component {
public:
    ~Collider() override;

    int layer() const { return gameObject().layer; }
    virtual Bounds bounds() const = 0;
    // This collider alone, in world space; a ray starting inside misses.
    virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;
    virtual bool OverlapsSphere(const glm::vec3& center, float radius) const = 0;
    // The point of the shape nearest to `p` (p itself when inside).
    virtual glm::vec3 ClosestPoint(const glm::vec3& p) const = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Physics re-reads the world shape before its next query.
    void ShapeChanged();

protected:
    // The shape's frame: world position of a local point, with the rotation and lossy scale.
    glm::vec3 WorldPoint(const glm::vec3& local) const;
    void FillHit(RaycastHit& hit, const Ray& ray, float distance, const glm::vec3& normal) const;

    // A field visitor sees a ShapeField as its plain value.
    template <class Ar, class T> static void VisitShape(Ar& ar, const char* key, ShapeField<T>& field) {
        T value = field;
        ar(key, value);
        field = value;
    }

private:
    friend struct detail::BroadPhase;
    int slot_ = -1;                    // index in the broad phase, -1 while not registered
    Collider* nextCollider_ = nullptr; // the next registered collider on the same object
};

template <class T> ShapeField<T>& ShapeField<T>::operator=(const T& value) {
    value_ = value;
    owner_.ShapeChanged();
    return *this;
}

class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    ShapeField<glm::vec3> center{*this, glm::vec3(0.0f)};
    ShapeField<float> radius{*this, 0.5f};

    template <class Ar> void Fields(Ar& ar) {
        VisitShape(ar, "center", center);
        VisitShape(ar, "radius", radius);
    }

    glm::vec3 worldCenter() const { return WorldPoint(center); }
    float worldRadius() const;

    Bounds bounds() const override;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
    bool OverlapsSphere(const glm::vec3& c, float r) const override;
    glm::vec3 ClosestPoint(const glm::vec3& p) const override;
};

class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    ShapeField<glm::vec3> center{*this, glm::vec3(0.0f)};
    ShapeField<glm::vec3> size{*this, glm::vec3(1.0f)};

    template <class Ar> void Fields(Ar& ar) {
        VisitShape(ar, "center", center);
        VisitShape(ar, "size", size);
    }

    glm::vec3 worldCenter() const { return WorldPoint(center); }
    glm::vec3 worldExtents() const; // half sizes along the box's own axes

    Bounds bounds() const override;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
    bool OverlapsSphere(const glm::vec3& c, float r) const override;
    glm::vec3 ClosestPoint(const glm::vec3& p) const override;

private:
    glm::vec3 ToBox(const glm::vec3& world) const; // world point into the box's centred, unscaled frame
};

} // namespace engine
