// Colliders: the shapes physics queries see. A collider counts while it is enabled on an active
// object (it registers in OnEnable, leaves in OnDisable). Shapes follow the transform's world
// position and rotation and are scaled by its lossy scale: a sphere by the largest scale component,
// a box per axis.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/physics/Physics.hpp"

#include <glm/glm.hpp>

namespace engine {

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

protected:
    // The shape's frame: world position of a local point, with the rotation and lossy scale.
    glm::vec3 WorldPoint(const glm::vec3& local) const;
    void FillHit(RaycastHit& hit, const Ray& ray, float distance, const glm::vec3& normal) const;
};

class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    template <class Ar> void Fields(Ar& ar) {
        ar("center", center);
        ar("radius", radius);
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
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    template <class Ar> void Fields(Ar& ar) {
        ar("center", center);
        ar("size", size);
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
