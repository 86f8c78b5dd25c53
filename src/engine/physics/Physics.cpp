#include "engine/physics/Physics.hpp"

#include "engine/physics/BroadPhase.hpp"
#include "engine/physics/Collider.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace engine {

namespace {

struct NamedLayer {
    std::string_view name;
    int layer;
};
// Searched in both directions, by name and by number. A number without a row, such as 3, has no
// name but still works in a mask.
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

} // namespace

// Normalising makes the ray parameter a world distance. A zero vector stays zero rather than
// becoming NaN, and the ray queries refuse it.
Ray::Ray(const glm::vec3& o, const glm::vec3& d) : origin(o) {
    float len = glm::length(d);
    direction = len > 0 ? d / len : glm::vec3(0.0f);
}

bool Bounds::Contains(const glm::vec3& p) const {
    glm::vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Two boxes meet when their centres are no further apart on each axis than the sum of the half
// sizes. Touching counts: centres 3 apart with half sizes 1 and 2 intersect.
bool Bounds::Intersects(const Bounds& o) const {
    glm::vec3 d = glm::abs(center - o.center), reach = extents + o.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

// ---- layers ---------------------------------------------------------------------------------

int LayerMask::NameToLayer(std::string_view name) {
    for (const NamedLayer& n : NamedLayers)
        if (n.name == name) return n.layer;
    // GetMask and InMask both treat -1 as no layer.
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    for (const NamedLayer& n : NamedLayers)
        if (n.layer == layer) return std::string(n.name);
    return "";
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // Unsigned, because layer 31 uses the top bit; a mask containing it comes back as a negative
    // int. Unknown names add nothing, and "Water" with "UI" gives 16 + 32 = 48.
    unsigned mask = 0;
    for (std::string_view n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

bool Physics::InMask(int layer, int layerMask) {
    // The range is checked before the shift, which is undefined for negative counts and for 32 or
    // more.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

// ---- queries --------------------------------------------------------------------------------
//
// Each query asks the broad phase for the slots near it, tests them exactly in slot order (the
// order colliders were enabled in), and so answers what testing every collider in that order would.

namespace {

using detail::BroadPhase;

// On the slot's cached layer bit, which is 0 while its collider does not count.
bool Candidate(const BroadPhase::Near& n, int layerMask) {
    return (n.layerBit & static_cast<unsigned>(layerMask)) != 0;
}

// Changes to colliders are only queued until a query needs them, so a query that skipped this
// would see old bounds. The update may also renumber slots, so slots are read only after it.
BroadPhase& Fresh() {
    BroadPhase& bp = BroadPhase::Get();
    bp.Update();
    return bp;
}

// A sphere slot's exact test on its cached centre and radius: the same arithmetic as
// SphereCollider::OverlapsSphere.
bool SphereMeets(const BroadPhase::Near& n, const glm::vec3& center, float radius) {
    const float reach = n.radius + radius;
    const glm::vec3 d = n.centre - center;
    return glm::dot(d, d) <= reach * reach;
}

// The exact sphere test of any slot.
bool Overlaps(const BroadPhase& bp, int slot, const glm::vec3& center, float radius) {
    const BroadPhase::Near& n = bp.near[static_cast<std::size_t>(slot)];
    // Other shapes have no cached form for this test and go through the virtual call.
    if (!n.sphere) return bp.entries[static_cast<std::size_t>(slot)].collider->OverlapsSphere(center, radius);
    return SphereMeets(n, center, radius);
}

// The slots near the segment, in slot order.
const std::vector<int>& SlotsAlong(BroadPhase& bp, const Ray& ray, float maxDistance, int layerMask) {
    bp.found.clear();
    // The visitor never stops the walk, since the first slot met need not hold the nearest hit.
    // Slots arrive in the order the broad phase visits them, hence the sort afterwards. The
    // returned list is overwritten by the next call.
    bp.ForSegment(ray.origin, ray.direction, maxDistance, [&](int slot) {
        if (Candidate(bp.near[static_cast<std::size_t>(slot)], layerMask)) bp.found.push_back(slot);
        return false;
    });
    std::sort(bp.found.begin(), bp.found.end());
    return bp.found;
}

// Hands out the colliders of bp.inSphere[0, count) in slot order. Many findings spread over a
// short range of slots are put in order through a bit per slot (set without a branch, read word by
// word); others are sorted.
void InSlotOrder(BroadPhase& bp, std::size_t count, std::vector<Collider*>& out) {
    std::vector<int>& found = bp.inSphere;
    int lo = std::numeric_limits<int>::max(), hi = -1;
    for (std::size_t i = 0; i < count; ++i) {
        lo = std::min(lo, found[i]);
        hi = std::max(hi, found[i]);
    }
    // The number of 64-slot words between the lowest and highest finding. With no findings lo and
    // hi keep their starting values, which give no usable range, so the count is forced to 0.
    const std::size_t words = count == 0 ? 0 : static_cast<std::size_t>(hi / 64 - lo / 64 + 1);
    // 20 findings within slots 0 to 639 span 10 words and use the bits; spread from slot 0 to
    // 19999 they span 313 words, more than 160, and are sorted.
    if (count < 16 || words > count * 8) {
        std::sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count));
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(bp.entries[static_cast<std::size_t>(found[i])].collider);
        return;
    }
    std::vector<std::uint64_t>& bits = bp.inSphereBits; // all zero between queries
    if (bits.size() < bp.entries.size() / 64 + 1) bits.resize(bp.entries.size() / 64 + 1);
    // Slot 130 sets bit 2 of word 2.
    for (std::size_t i = 0; i < count; ++i)
        bits[static_cast<std::size_t>(found[i] / 64)] |= std::uint64_t{1} << (found[i] % 64);
    for (std::size_t w = static_cast<std::size_t>(lo / 64); w <= static_cast<std::size_t>(hi / 64); ++w) {
        // Takes the lowest set bit each time and b & (b - 1) clears it, so the slots come out in
        // rising order.
        for (std::uint64_t b = bits[w]; b != 0; b &= b - 1)
            out.push_back(bp.entries[w * 64 + static_cast<std::size_t>(std::countr_zero(b))].collider);
        // Restores the all-zero state; a bit left behind would hand this collider to a later query
        // that did not find it.
        bits[w] = 0;
    }
}

} // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    // The negated comparison refuses NaN as well as negative distances.
    if (ray.direction == glm::vec3(0.0f) || !(maxDistance >= 0)) return hits;
    BroadPhase& bp = Fresh();
    for (int slot : SlotsAlong(bp, ray, maxDistance, layerMask)) {
        RaycastHit hit;
        if (bp.entries[static_cast<std::size_t>(slot)].collider->Raycast(ray, hit, maxDistance))
            hits.push_back(hit);
    }
    // Stable, so hits at equal distance stay in the order their colliders were enabled.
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
        // The strict comparison keeps the earlier slot on a tie, so the result agrees with the
        // first hit of RaycastAll. On a miss the caller's hit is left untouched.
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
    // Equal end points have no direction to cast along. A NaN length gets past this line but is
    // refused as a distance by Raycast.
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
    // Room for every slot and one more, so that a sphere's finding is written without a branch
    // (also where it does not count, after every slot may have counted).
    std::vector<int>& found = bp.inSphere;
    if (found.size() < bp.entries.size() + 1) found.resize(bp.entries.size() + 1);
    std::size_t count = 0;
    // A negative radius still reaches |radius| in the exact tests' squared comparisons.
    const glm::vec3 reach(std::abs(radius));
    bp.ForBox(center - reach, center + reach, [&](int slot, bool counts) {
        const BroadPhase::Near& n = bp.near[static_cast<std::size_t>(slot)];
        if (n.sphere) {
            found[count] = slot;
            // All three tested without a branch (as ints: '&' of bools reads as a slip for '&&').
            count += static_cast<int>(counts) & static_cast<int>(Candidate(n, layerMask)) &
                     static_cast<int>(SphereMeets(n, center, radius));
        } else if (Candidate(n, layerMask) && Overlaps(bp, slot, center, radius)) {
            found[count++] = slot;
        }
        return false;
    });
    InSlotOrder(bp, count, out);
}

bool Physics::CheckSphere(const glm::vec3& center, float radius, int layerMask) {
    BroadPhase& bp = Fresh();
    bool any = false;
    const glm::vec3 reach(std::abs(radius));
    bp.ForBox(center - reach, center + reach, [&](int slot, bool counts) {
        // Plain assignment is enough, because the walk stops at the first true and no later slot
        // can overwrite it.
        any = counts && Candidate(bp.near[static_cast<std::size_t>(slot)], layerMask) &&
              Overlaps(bp, slot, center, radius);
        return any;
    });
    return any;
}

// Skips Fresh because the list depends only on registration, not on measured bounds.
const std::vector<Collider*>& Physics::colliders() { return BroadPhase::Get().Colliders(); }

void Physics::SetCellSize(float size) {
    BroadPhase& bp = BroadPhase::Get();
    // Zero, negative, infinite and NaN sizes all become 0, which makes ChooseCell pick a size.
    bp.fixedCell = std::isfinite(size) && size > 0 ? size : 0;
    // Every stored span counts in cells of the old size, so all slots must be placed again. That
    // waits for the next query.
    bp.rebuildAll = true;
}

// Goes through Fresh so that a size just set, or one still to be chosen, is already in effect.
float Physics::cellSize() { return Fresh().cell; }

// Colliders still alive become unregistered and stay unseen by queries until they register again.
void Physics::ResetForTests() { BroadPhase::Get().Reset(); }

void detail::RegisterCollider(Collider& c) { BroadPhase::Get().Register(c); }
void detail::UnregisterCollider(Collider& c) { BroadPhase::Get().Unregister(c); }
// This call and the next only queue slots, so many changes between two queries cost one
// measurement per collider.
void detail::ColliderShapeChanged(Collider& c) { BroadPhase::Get().Touch(c); }
void detail::ColliderTransformChanged(Transform& t) { BroadPhase::Get().TransformChanged(t); }

} // namespace engine
