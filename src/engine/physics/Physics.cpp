#include "engine/physics/Physics.hpp"

#include "engine/physics/Collider.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::vector<Collider*> registered;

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
    return c->isActiveAndEnabled() && Physics::InMask(c->layer(), layerMask);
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

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    if (ray.direction == glm::vec3(0.0f) || !(maxDistance >= 0)) return hits;
    for (Collider* c : registered) {
        RaycastHit hit;
        if (Candidate(c, layerMask) && c->Raycast(ray, hit, maxDistance)) hits.push_back(hit);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    bool found = false;
    if (ray.direction == glm::vec3(0.0f) || !(maxDistance >= 0)) return false;
    for (Collider* c : registered) {
        RaycastHit h;
        if (!Candidate(c, layerMask) || !c->Raycast(ray, h, maxDistance)) continue;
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
    for (Collider* c : registered)
        if (Candidate(c, layerMask) && c->OverlapsSphere(center, radius)) out.push_back(c);
    return out;
}

bool Physics::CheckSphere(const glm::vec3& center, float radius, int layerMask) {
    return std::any_of(registered.begin(), registered.end(), [&](Collider* c) {
        return Candidate(c, layerMask) && c->OverlapsSphere(center, radius);
    });
}

const std::vector<Collider*>& Physics::colliders() { return registered; }

void Physics::ResetForTests() { registered.clear(); }

void detail::RegisterCollider(Collider& c) {
    if (std::find(registered.begin(), registered.end(), &c) == registered.end()) registered.push_back(&c);
}

void detail::UnregisterCollider(Collider& c) { std::erase(registered, &c); }

} // namespace engine
