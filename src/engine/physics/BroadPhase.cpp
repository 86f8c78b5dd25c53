/*
 * Keeps registered colliders in a hashed grid over the x/z plane, with oversized or non-finite
 * ones in a separate list. A collider's slot indexes the parallel arrays entries, near, spans and
 * stamps, so these must grow, shrink and move together. Registering, touching or moving a collider
 * just queues its slot; Update later measures the queued slots and relists those whose cells
 * changed, or rebuilds everything. Unregistering leaves a hole, and Rebuild closes holes by
 * renumbering slots, so a slot number must not be held across it.
 */
#include "engine/physics/BroadPhase.hpp"

#include <bit>
#include <limits>

namespace engine::detail {

namespace {
// Namespace scope rather than a function-local static: colliders of scenes still alive at exit
// unregister from their destructors, so the broad phase must outlive every scene.
BroadPhase broadPhase;

constexpr int LargeCells = 64;     // colliders covering more cells than this go to `large`
constexpr int CellLimit = 1 << 29; // cell indices are clamped so that spans stay in int
constexpr float Widen = 1e-4f;     // relative widening of cached bounds against rounding

float Magnitude(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 m = glm::max(glm::abs(a), glm::abs(b));
    return std::max({m.x, m.y, m.z});
}
} // namespace

BroadPhase& BroadPhase::Get() { return broadPhase; }

// Detaches the surviving colliders before dropping the arrays. With slot -1, a later Unregister or
// Touch on one of them returns at once instead of indexing an array that is now empty.
void BroadPhase::Reset() {
    for (Entry& e : entries)
        if (e.collider) {
            e.collider->slot_ = -1;
            e.collider->nextCollider_ = nullptr;
            e.collider->transform().colliders_ = nullptr;
        }
    *this = BroadPhase();
}

// ---- registration ---------------------------------------------------------------------------

void BroadPhase::Register(Collider& c) {
    if (c.slot_ >= 0) return;
    // Without queries nothing else compacts: keep the empty slots below half, at a constant cost
    // per collider on average.
    if (holes > 64 && static_cast<std::size_t>(holes) * 2 > entries.size()) Rebuild();
    // Taken after the possible rebuild above, which shrinks entries and would leave an earlier
    // index pointing past the end.
    c.slot_ = static_cast<int>(entries.size());
    Entry e;
    e.collider = &c;
    entries.push_back(e);
    Near n;
    // The type test is done once here; Measure relies on this flag for its static_cast.
    n.sphere = dynamic_cast<const SphereCollider*>(&c) != nullptr;
    near.push_back(n);
    spans.emplace_back();
    stamps.push_back(0);
    Transform& t = c.transform();
    // Pushes the collider onto the front of its transform's linked list, which TransformChanged
    // walks.
    c.nextCollider_ = t.colliders_;
    t.colliders_ = &c;
    liveStale = true;
    Enqueue(c.slot_);
}

void BroadPhase::Unregister(Collider& c) {
    if (c.slot_ < 0) return;
    const int slot = c.slot_;
    // Its cells keep the slot until the next rebuild: with the layer bit cleared no query takes it,
    // and a destroy need not reach into the cells (cold memory in a large scene).
    entries[static_cast<std::size_t>(slot)].collider = nullptr;
    near[static_cast<std::size_t>(slot)] = Near();
    ++holes;
    c.slot_ = -1;
    // Walks the links rather than the nodes, so removing the head needs no special case.
    for (Collider** link = &c.transform().colliders_; *link; link = &(*link)->nextCollider_)
        if (*link == &c) {
            *link = c.nextCollider_;
            break;
        }
    c.nextCollider_ = nullptr;
    liveStale = true;
}

void BroadPhase::Touch(Collider& c) {
    if (c.slot_ >= 0) Enqueue(c.slot_);
}

// Needs no slot check, because a transform's list holds registered colliders only: Register adds
// them, and Unregister and Reset take them out.
void BroadPhase::TransformChanged(Transform& t) {
    for (Collider* c = t.colliders_; c; c = c->nextCollider_) Enqueue(c->slot_);
}

// The queued flag keeps a slot from entering the queue twice, so a collider moved many times
// between updates is measured once.
void BroadPhase::Enqueue(int slot) {
    Entry& e = entries[static_cast<std::size_t>(slot)];
    if (e.queued) return;
    e.queued = true;
    queue.push_back(slot);
}

// Rebuilt lazily in slot order. The returned reference is to a shared member, so a call after a
// later registration change rewrites its contents.
const std::vector<Collider*>& BroadPhase::Colliders() {
    if (liveStale) {
        live.clear();
        for (const Entry& e : entries)
            if (e.collider) live.push_back(e.collider);
        liveStale = false;
    }
    return live;
}

// ---- bringing the grid up to date -----------------------------------------------------------

void BroadPhase::Update() {
    const std::size_t slots = entries.size();
    // Rebuilds when over half the slots are holes or there are more than two slots per bucket. 100
    // colliders get bit_ceil(200) = 256 buckets, which last until the slots exceed 512.
    if (rebuildAll || static_cast<std::size_t>(holes) * 2 > slots || slots > buckets.size() * 2) {
        Rebuild();
        return;
    }
    for (int slot : queue) {
        Entry& e = entries[static_cast<std::size_t>(slot)];
        e.queued = false;
        // The collider was unregistered after being queued; its slot is a hole until the next
        // rebuild.
        if (!e.collider) continue;
        Span& span = spans[static_cast<std::size_t>(slot)];
        const Span was = span;
        const bool wasLarge = e.large, wasListed = e.listed;
        Measure(slot);
        PlaceInCells(slot);
        // Same cells as before, so no list changes. With cells 4 wide, a move from x 1..2 to
        // 1.5..2.5 stays in cell 0. The grid bounds must still grow to cover the new position;
        // they shrink only in a rebuild.
        if (wasListed && e.large == wasLarge && span == was) {
            if (!e.large) {
                gridLo = glm::min(gridLo, glm::vec2(e.lo.x, e.lo.z));
                gridHi = glm::max(gridHi, glm::vec2(e.hi.x, e.hi.z));
            }
            continue;
        }
        if (wasListed) {
            // Unlist walks the cells it was listed in.
            const bool nowLarge = e.large;
            const Span now = span;
            e.large = wasLarge;
            span = was;
            Unlist(slot);
            e.large = nowLarge;
            span = now;
        }
        List(slot);
    }
    queue.clear();
}

void BroadPhase::Rebuild() {
    // Moves live entries down in order. Afterwards no entry has a null collider, which the Measure
    // calls below depend on.
    if (holes > 0) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i].collider) continue;
            entries[kept] = entries[i];
            near[kept] = near[i];
            spans[kept] = spans[i];
            entries[kept].collider->slot_ = static_cast<int>(kept);
            ++kept;
        }
        entries.resize(kept);
        near.resize(kept);
        spans.resize(kept);
        stamps.assign(kept, 0);
        stamp = 0;
        holes = 0;
    }
    std::size_t wanted = std::bit_ceil(std::max<std::size_t>(64, entries.size() * 2));
    for (auto& b : buckets) b.clear();
    if (buckets.size() != wanted) buckets.resize(wanted);
    large.clear();
    // Queued slot numbers may be stale after compaction, and every entry is measured below anyway.
    queue.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].queued = false;
        entries[i].listed = false;
        Measure(static_cast<int>(i));
    }
    // Must come between the two loops: it reads the bounds that Measure stores, and PlaceInCells
    // divides by the cell size it returns.
    cell = ChooseCell();
    gridLo = glm::vec2(Physics::Infinity);
    gridHi = glm::vec2(-Physics::Infinity);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        PlaceInCells(static_cast<int>(i));
        List(static_cast<int>(i));
    }
    rebuildAll = false;
}

void BroadPhase::Measure(int slot) {
    Entry& e = entries[static_cast<std::size_t>(slot)];
    Near& n = near[static_cast<std::size_t>(slot)];
    if (n.sphere) {
        const auto& sphere = static_cast<const SphereCollider&>(*e.collider);
        n.centre = sphere.worldCenter();
        n.radius = sphere.worldRadius();
        // A negative radius still reaches |radius| + r in the exact test's squared comparison.
        const glm::vec3 r(std::abs(n.radius));
        e.lo = n.centre - r;
        e.hi = n.centre + r;
    } else {
        const Bounds b = e.collider->bounds();
        e.lo = b.min();
        e.hi = b.max();
    }
    // The 1 keeps some padding near the origin, where a purely relative margin would vanish.
    // Coordinates up to 99 give 0.0001 * 100 = 0.01.
    const glm::vec3 pad(Widen * (1.0f + Magnitude(e.lo, e.hi)));
    e.lo -= pad;
    e.hi += pad;
    const int layer = e.collider->layer();
    // An inactive or disabled collider stays in its cells with a layer bit of 0, so enabling it
    // again in place needs only a new measurement.
    n.layerBit =
        e.collider->isActiveAndEnabled() && Physics::InMask(layer, Physics::AllLayers) ? 1u << layer : 0u;
}

void BroadPhase::PlaceInCells(int slot) {
    Entry& e = entries[static_cast<std::size_t>(slot)];
    // Non-finite bounds must not reach CellOf, where converting NaN to int is undefined. The old
    // span is left untouched, so Update can still unlist from it.
    if (!Finite(e.lo) || !Finite(e.hi)) {
        e.large = true;
        return;
    }
    Span& s = spans[static_cast<std::size_t>(slot)];
    s = {CellOf(e.lo.x), CellOf(e.lo.z), CellOf(e.hi.x), CellOf(e.hi.z)};
    // Counted in double because two clamped spans multiplied would overflow int. 8 by 8 cells is
    // 64 and stays in the grid; 9 by 8 is 72 and counts as large.
    e.large = (static_cast<double>(s.x1) - s.x0 + 1) * (static_cast<double>(s.z1) - s.z0 + 1) > LargeCells;
}

void BroadPhase::List(int slot) {
    Entry& e = entries[static_cast<std::size_t>(slot)];
    e.listed = true;
    if (e.large) {
        large.push_back(slot);
        return;
    }
    const Span& s = spans[static_cast<std::size_t>(slot)];
    near[static_cast<std::size_t>(slot)].x0 = s.x0;
    near[static_cast<std::size_t>(slot)].z0 = s.z0;
    for (int x = s.x0; x <= s.x1; ++x)
        for (int z = s.z0; z <= s.z1; ++z)
            if (FirstOfBucket(s, x, z)) buckets[Bucket(x, z)].push_back(slot);
    gridLo = glm::min(gridLo, glm::vec2(e.lo.x, e.lo.z));
    gridHi = glm::max(gridHi, glm::vec2(e.hi.x, e.hi.z));
}

void BroadPhase::Unlist(int slot) {
    Entry& e = entries[static_cast<std::size_t>(slot)];
    e.listed = false;
    // Order inside a list does not matter: queries sort what they find by slot.
    auto drop = [slot](std::vector<int>& v) {
        auto it = std::find(v.begin(), v.end(), slot);
        if (it == v.end()) return;
        *it = v.back();
        v.pop_back();
    };
    if (e.large) {
        drop(large);
        return;
    }
    const Span& s = spans[static_cast<std::size_t>(slot)];
    // Several cells may share a bucket that holds the slot once; the later drops find nothing and
    // return.
    for (int x = s.x0; x <= s.x1; ++x)
        for (int z = s.z0; z <= s.z1; ++z) drop(buckets[Bucket(x, z)]);
}

// Checks the cells that List visits before (x, z), in the same order, so a slot enters each bucket
// once even when its cells collide. The cost is quadratic in the cells, but LargeCells caps those
// at 64.
bool BroadPhase::FirstOfBucket(const Span& s, int x, int z) const {
    const std::size_t b = Bucket(x, z);
    for (int px = s.x0; px <= x; ++px)
        for (int pz = s.z0; pz <= s.z1 && (px < x || pz < z); ++pz)
            if (Bucket(px, pz) == b) return false;
    return true;
}

float BroadPhase::ChooseCell() {
    if (fixedCell > 0) return fixedCell;
    // Twice the median footprint keeps most colliders in one to four cells; the area per collider
    // keeps sparse scenes of points from spreading over empty cells.
    scratch.clear();
    glm::vec2 lo(Physics::Infinity), hi(-Physics::Infinity);
    for (const Entry& e : entries) {
        if (!Finite(e.lo) || !Finite(e.hi)) continue;
        scratch.push_back(std::max(e.hi.x - e.lo.x, e.hi.z - e.lo.z));
        lo = glm::min(lo, glm::vec2(e.lo.x, e.lo.z));
        hi = glm::max(hi, glm::vec2(e.hi.x, e.hi.z));
    }
    if (scratch.empty()) return 1.0f;
    // For footprints 1, 2 and 10 the median is 2, giving 4. Spread over 30 by 30 units, they have
    // sqrt(900 / 3), about 17.3, which wins.
    auto mid = scratch.begin() + static_cast<std::ptrdiff_t>(scratch.size() / 2);
    std::nth_element(scratch.begin(), mid, scratch.end());
    const double area = static_cast<double>(hi.x - lo.x) * static_cast<double>(hi.y - lo.y);
    const double spread = std::sqrt(area / static_cast<double>(scratch.size()));
    const double chosen = std::max(2.0 * *mid, spread);
    // Colliders that are all points at one spot give 0, and huge extents can give infinity; both
    // fall back to 1.
    return chosen > 1e-3 && chosen < 1e30 ? static_cast<float>(chosen) : 1.0f;
}

int BroadPhase::CellOf(float v) const {
    // Floor, not truncation, so that cells on both sides of zero have equal width: -0.5 with cell
    // 2 falls in cell -1, not 0.
    const double q = std::floor(static_cast<double>(v) / cell);
    return static_cast<int>(std::clamp(q, -static_cast<double>(CellLimit), static_cast<double>(CellLimit)));
}

std::size_t BroadPhase::Bucket(int x, int z) const {
    const std::uint32_t h =
        static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
    // The mask works as a modulo only because Rebuild keeps the bucket count a power of two.
    return h & (buckets.size() - 1);
}

// Advancing the stamp invalidates all marks without touching the array. When the counter wraps to
// 0, old marks could match again, so they are cleared and counting restarts at 1.
void BroadPhase::NextStamp() {
    if (++stamp != 0) return;
    std::fill(stamps.begin(), stamps.end(), 0);
    stamp = 1;
}

} // namespace engine::detail
