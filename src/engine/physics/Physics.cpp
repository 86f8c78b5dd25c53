#include "engine/physics/Physics.hpp"

#include "engine/physics/BroadPhase.hpp"
#include "engine/physics/Collider.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct NamedLayer {
    std::string_view name;
    int layer;
};
constexpr NamedLayer NamedLayers[] = {{"Default", 0},
                                      {"TransparentFX", 1},
                                      {"Ignore Raycast", 2},
                                      {"Water", 4},
                                      {"UI", 5},
                                      {"PlatformHeightOffset", 22},
                                      {"NoBuild", 25},
                                      {"Obstacle", 26},
                                      {"Creep", 27},
                                      {"Tower", 28},
                                      {"Platform", 29},
                                      {"Path", 30},
                                      {"Terrain", 31}};

bool Candidate(const Collider* c, int layerMask) {
    return Physics::InMask(c->layer(), layerMask) && c->isActiveAndEnabled();
}
} // namespace

Ray::Ray(const glm::vec3& o, const glm::vec3& d) : origin(o) {
    float len = glm::length(d);
    direction = len > 0 ? d / len : glm::vec3(0.0f);
}

bool Bounds::Contains(const glm::vec3& p) const {
    glm::vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    glm::vec3 d = glm::abs(center - o.center), reach = extents + o.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

// ---- layers ---------------------------------------------------------------------------------

int LayerMask::NameToLayer(std::string_view name) {
    for (const NamedLayer& n : NamedLayers)
        if (n.name == name) return n.layer;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    for (const NamedLayer& n : NamedLayers)
        if (n.layer == layer) return std::string(n.name);
    return "";
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

bool Physics::InMask(int layer, int layerMask) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

// ---- queries --------------------------------------------------------------------------------
//
// Each query asks the broad phase for the slots near it, tests them exactly in slot order (the
// order colliders were enabled in), and so answers what testing every collider in that order would.

namespace {

using detail::BroadPhase;

BroadPhase& Fresh() {
    BroadPhase& bp = BroadPhase::Get();
    bp.Update();
    return bp;
}

// The exact sphere test; for spheres on the cached centre and radius, the same arithmetic as
// SphereCollider::OverlapsSphere.
bool Overlaps(const BroadPhase::Entry& e, const glm::vec3& center, float radius) {
    if (!e.sphere) return e.collider->OverlapsSphere(center, radius);
    const float reach = e.radius + radius;
    const glm::vec3 d = e.centre - center;
    return glm::dot(d, d) <= reach * reach;
}

// The slots near the segment, in slot order.
const std::vector<int>& SlotsAlong(BroadPhase& bp, const Ray& ray, float maxDistance, int layerMask) {
    bp.found.clear();
    bp.ForSegment(ray.origin, ray.direction, maxDistance, [&](int slot) {
        if (Candidate(bp.entries[static_cast<std::size_t>(slot)].collider, layerMask))
            bp.found.push_back(slot);
        return false;
    });
    std::sort(bp.found.begin(), bp.found.end());
    return bp.found;
}

} // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    if (ray.direction == glm::vec3(0.0f) || !(maxDistance >= 0)) return hits;
    BroadPhase& bp = Fresh();
    for (int slot : SlotsAlong(bp, ray, maxDistance, layerMask)) {
        RaycastHit hit;
        if (bp.entries[static_cast<std::size_t>(slot)].collider->Raycast(ray, hit, maxDistance))
            hits.push_back(hit);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    bool found = false;
    if (ray.direction == glm::vec3(0.0f) || !(maxDistance >= 0)) return false;
    BroadPhase& bp = Fresh();
    for (int slot : SlotsAlong(bp, ray, maxDistance, layerMask)) {
        RaycastHit h;
        if (!bp.entries[static_cast<std::size_t>(slot)].collider->Raycast(ray, h, maxDistance)) continue;
        if (!found || h.distance < hit.distance) hit = h;
        found = true;
    }
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask);
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit, int layerMask) {
    glm::vec3 d = end - start;
    float len = glm::length(d);
    if (len <= 0) return false;
    return Raycast(Ray(start, d), hit, len, layerMask);
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, int layerMask) {
    RaycastHit ignored;
    return Linecast(start, end, ignored, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, layerMask);
    return out;
}

void Physics::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                            int layerMask) {
    out.clear();
    BroadPhase& bp = Fresh();
    bp.found.clear();
    // A negative radius still reaches |radius| in the exact tests' squared comparisons.
    const glm::vec3 reach(std::abs(radius));
    bp.ForBox(center - reach, center + reach, [&](int slot) {
        if (Overlaps(bp.entries[static_cast<std::size_t>(slot)], center, radius)) bp.found.push_back(slot);
        return false;
    });
    std::sort(bp.found.begin(), bp.found.end());
    for (int slot : bp.found) {
        Collider* c = bp.entries[static_cast<std::size_t>(slot)].collider;
        if (Candidate(c, layerMask)) out.push_back(c);
    }
}

bool Physics::CheckSphere(const glm::vec3& center, float radius, int layerMask) {
    BroadPhase& bp = Fresh();
    bool any = false;
    const glm::vec3 reach(std::abs(radius));
    bp.ForBox(center - reach, center + reach, [&](int slot) {
        const BroadPhase::Entry& e = bp.entries[static_cast<std::size_t>(slot)];
        any = Overlaps(e, center, radius) && Candidate(e.collider, layerMask);
        return any;
    });
    return any;
}

const std::vector<Collider*>& Physics::colliders() { return BroadPhase::Get().Colliders(); }

void Physics::SetCellSize(float size) {
    BroadPhase& bp = BroadPhase::Get();
    bp.fixedCell = std::isfinite(size) && size > 0 ? size : 0;
    bp.rebuildAll = true;
}

float Physics::cellSize() { return Fresh().cell; }

void Physics::ResetForTests() { BroadPhase::Get().Reset(); }

void detail::RegisterCollider(Collider& c) { BroadPhase::Get().Register(c); }
void detail::UnregisterCollider(Collider& c) { BroadPhase::Get().Unregister(c); }
void detail::ColliderShapeChanged(Collider& c) { BroadPhase::Get().Touch(c); }
void detail::ColliderTransformChanged(Transform& t) { BroadPhase::Get().TransformChanged(t); }

} // namespace engine
