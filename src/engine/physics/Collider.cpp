/*
 * Connects colliders to the broad phase and holds the exact world-space tests for spheres and
 * boxes. The world shape is worked out from the transform on each call, so the tests follow the
 * current pose without any update. The ray tests expect a direction of unit length, as Ray's
 * constructor makes it, and write the hit only on success. Box tests turn their input into the
 * box's own axes, work there and turn the result back.
 */
#include "engine/physics/Collider.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// ---- Collider -------------------------------------------------------------------------------

Collider::~Collider() {
    // A scene torn down without OnDisable must not leave a dangling entry behind.
    detail::UnregisterCollider(*this);
}

void Collider::OnEnable() { detail::RegisterCollider(*this); }
void Collider::OnDisable() { detail::UnregisterCollider(*this); }
void Collider::ShapeChanged() { detail::ColliderShapeChanged(*this); }

// Scales, then rotates, then moves. With scale 2, a quarter turn about y and position (5, 0, 0),
// the local point (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), then (5, 0, -2).
glm::vec3 Collider::WorldPoint(const glm::vec3& local) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * (local * t.lossyScale());
}

void Collider::FillHit(RaycastHit& hit, const Ray& ray, float distance, const glm::vec3& normal) const {
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = const_cast<Collider*>(this); // queries hand out mutable handles to scene objects
    hit.transform = &transform();
}

// ---- SphereCollider -------------------------------------------------------------------------

float SphereCollider::worldRadius() const {
    // Absolute values let a mirrored axis count by its size: radius 0.5 under scale (1, -3, 2)
    // gives 1.5.
    glm::vec3 s = glm::abs(transform().lossyScale());
    return radius.get() * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::bounds() const { return {worldCenter(), glm::vec3(worldRadius())}; }

bool SphereCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    float r = worldRadius();
    // Written this way round so that NaN is refused along with zero and negative radii; the normal
    // below divides by r.
    if (!(r > 0)) return false;
    glm::vec3 c = worldCenter();
    glm::vec3 oc = ray.origin - c;
    // Solves t*t + 2*b*t + outside = 0, which holds only for a unit direction. Starting 5 units
    // before the centre of a sphere of radius 1 and aimed at it: b = -5, outside = 24, disc = 1,
    // so t = 4.
    float b = glm::dot(oc, ray.direction);
    float outside = glm::dot(oc, oc) - r * r;
    if (outside < 0) return false; // starts inside
    float disc = b * b - outside;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance) return false;
    FillHit(hit, ray, t, (ray.GetPoint(t) - c) / r);
    return true;
}

bool SphereCollider::OverlapsSphere(const glm::vec3& c, float r) const {
    float reach = worldRadius() + r;
    glm::vec3 d = worldCenter() - c;
    return glm::dot(d, d) <= reach * reach;
}

glm::vec3 SphereCollider::ClosestPoint(const glm::vec3& p) const {
    glm::vec3 c = worldCenter();
    glm::vec3 d = p - c;
    float len = glm::length(d), r = worldRadius();
    // For a radius of zero or more this also catches p at the centre, so len is not zero in the
    // division.
    return len <= r ? p : c + d * (r / len);
}

// ---- BoxCollider ----------------------------------------------------------------------------

glm::vec3 BoxCollider::worldExtents() const { return glm::abs(size.get() * transform().lossyScale()) * 0.5f; }

glm::vec3 BoxCollider::ToBox(const glm::vec3& world) const {
    // The scale is not undone, so the result is in world units and can be compared with
    // worldExtents.
    return glm::inverse(transform().rotation()) * (world - worldCenter());
}

Bounds BoxCollider::bounds() const {
    glm::mat3 r = glm::mat3_cast(transform().rotation());
    glm::vec3 e = worldExtents();
    glm::vec3 reach(0.0f);
    // Each column of r is a box axis in world space, and its absolute parts add up to the half
    // size of the enclosing box. Half sizes of 1 turned 45 degrees about y reach about 1.414 along
    // x and z, and 1 along y.
    for (int axis = 0; axis < 3; ++axis) reach += glm::abs(r[axis]) * e[axis];
    return {worldCenter(), reach};
}

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // Rotation keeps lengths, so distances found in the box's frame are also world distances.
    glm::quat toBox = glm::inverse(transform().rotation());
    glm::vec3 o = toBox * (ray.origin - worldCenter());
    glm::vec3 d = toBox * ray.direction;
    glm::vec3 e = worldExtents();
    // Slab test: the ray is inside the box between the largest entry and the smallest exit.
    float enter = -Physics::Infinity, exit = Physics::Infinity;
    // The axis entered last, which names the face that was hit. It stays -1 if the direction is
    // zero on all axes.
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces either lies between them or misses; dividing would
        // give infinities, or NaN on a face.
        if (d[axis] == 0) {
            if (std::abs(o[axis]) > e[axis]) return false;
            continue;
        }
        float t0 = (-e[axis] - o[axis]) / d[axis];
        float t1 = (e[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return false; // inside, behind or too far
    glm::vec3 n(0.0f);
    // The normal points against the ray's travel along that axis.
    n[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
    FillHit(hit, ray, enter, transform().rotation() * n);
    return true;
}

bool BoxCollider::OverlapsSphere(const glm::vec3& c, float r) const {
    glm::vec3 d = c - ClosestPoint(c);
    return glm::dot(d, d) <= r * r;
}

glm::vec3 BoxCollider::ClosestPoint(const glm::vec3& p) const {
    glm::vec3 e = worldExtents();
    // The half sizes are absolute values, so -e <= e holds for the clamp even under a negative
    // scale.
    glm::vec3 local = glm::clamp(ToBox(p), -e, e);
    return worldCenter() + transform().rotation() * local;
}

} // namespace engine
