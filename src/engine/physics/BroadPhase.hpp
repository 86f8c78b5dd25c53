// BroadPhase: the grid behind the physics queries. Each registered collider has a slot holding its
// cached world bounds (and, for spheres, world centre and radius); slots are listed in the cells of
// a uniform grid over x and z, hashed into a table of buckets. Slots keep the order colliders were
// enabled in, so a query sorts its findings by slot. Removing a collider only empties its slot;
// slots are compacted by the next full rebuild.
// Choices: a change (pose, shape, enable) queues the slot and the next query re-lists the queued
// slots (most stay in their cells, which costs a measure and a compare); everything is rebuilt when
// the cell size is set, when the table has outgrown its buckets or when half the slots are empty.
// Colliders too large or not finite for the grid are kept on a list every query visits. Each slot
// also caches its collider's layer bit while the collider counts (active and enabled, not
// destroyed): the object queues its colliders whenever layer, activity, enabled flag or destruction
// change, so queries filter on the slot alone.
#pragma once

#include "engine/physics/Collider.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine::detail {

inline bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct BroadPhase {
    // Per collider, what a box query reads of a sphere: 32 bytes, so that the table of a crowd
    // stays in the nearer caches. A sphere needs no bounds test (its exact test implies it).
    struct alignas(32) Near {
        glm::vec3 centre{0.0f};     // spheres: world centre
        float radius = 0;           // spheres: world radius
        int x0 = 0, z0 = 0;         // the first cell it is listed in
        std::uint32_t layerBit = 0; // 1 << layer while the collider counts, else 0
        bool sphere = false;
    };
    // The rest.
    struct Entry {
        Collider* collider = nullptr; // null once unregistered
        glm::vec3 lo{0.0f}, hi{0.0f}; // world bounds, widened a little against rounding
        bool listed = false;          // in the cells or in `large`
        bool large = false;
        bool queued = false; // waiting in `queue` for re-listing
    };
    // The cells an entry is listed in (read only when it changes).
    struct Span {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool operator==(const Span&) const = default;
    };

    std::vector<Near> near; // parallel to entries
    std::vector<Entry> entries;
    std::vector<Span> spans;           // parallel to entries
    std::vector<std::uint32_t> stamps; // parallel to entries: seen by the segment walk under `stamp`
    std::vector<Collider*> live;       // the registered colliders in slot order, rebuilt when `liveStale`
    bool liveStale = false;
    std::vector<std::vector<int>> buckets;
    std::vector<int> large;
    std::vector<int> queue;
    int holes = 0;
    bool rebuildAll = true;
    float fixedCell = 0; // set by the scene; 0 picks one
    float cell = 1;
    glm::vec2 gridLo{0.0f}, gridHi{-1.0f}; // x-z extent of the listed cells' entries
    std::uint32_t stamp = 0;
    std::vector<float> scratch;
    std::vector<int> found;                  // slots a query collected, reused from query to query
    std::vector<int> inSphere;               // the same for OverlapSphere, kept as long as the table
    std::vector<std::uint64_t> inSphereBits; // a bit per slot for putting them in order

    static BroadPhase& Get();
    void Reset();

    void Register(Collider& c);
    void Unregister(Collider& c);
    void Touch(Collider& c); // its pose or shape changed
    void TransformChanged(Transform& t);
    const std::vector<Collider*>& Colliders();
    // Brings every queued slot up to date; queries call it first.
    void Update();
    void Rebuild();

    // Calls visit(slot, counts) once for every live slot whose bounds may meet the box [lo, hi];
    // stops early when visit answers true. Spheres in the cells are also visited where they do
    // not count (counts false: listed in another cell too), so that the caller can test them
    // without a branch that is hard to predict.
    template <class Visit> void ForBox(const glm::vec3& lo, const glm::vec3& hi, Visit visit);
    // The same for the slots whose cells the segment origin + direction * t, t in [0, length], crosses.
    template <class Visit>
    void ForSegment(const glm::vec3& origin, const glm::vec3& direction, float length, Visit visit);

private:
    void Enqueue(int slot);
    void Measure(int slot);      // world shape, layer and activity
    void PlaceInCells(int slot); // the cells (or `large`) its bounds call for
    void List(int slot);
    // An entry is listed once per bucket (box queries rely on it): true for the first of its cells
    // that falls in the bucket of (x, z).
    bool FirstOfBucket(const Span& s, int x, int z) const;
    void Unlist(int slot);
    float ChooseCell();
    int CellOf(float v) const;
    std::size_t Bucket(int x, int z) const;
    void NextStamp();
    // skipLarge: the large list was visited already.
    template <class Visit> bool VisitAll(Visit& visit, bool skipLarge = false);
    template <class Visit> bool VisitLarge(Visit& visit);
    // A cell of a box query covering cells [x0, ...] x [z0, ...]: each slot counts only in the first
    // cell its own cells share with the query's, so none is visited twice and none is marked.
    template <class Visit>
    bool VisitBoxCell(int x, int z, int x0, int z0, const glm::vec3& lo, const glm::vec3& hi, Visit& visit);
    template <class Visit> bool VisitSegmentCell(int x, int z, Visit& visit);
};

// ---- template members -----------------------------------------------------------------------

// Every slot and every large slot is visited once by these walks: no marks needed.
template <class Visit> bool BroadPhase::VisitAll(Visit& visit, bool skipLarge) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].collider && !(skipLarge && entries[i].large) && visit(static_cast<int>(i)))
            return true;
    return false;
}

template <class Visit> bool BroadPhase::VisitLarge(Visit& visit) {
    for (int slot : large)
        if (visit(slot)) return true;
    return false;
}

template <class Visit>
bool BroadPhase::VisitBoxCell(int x, int z, int x0, int z0, const glm::vec3& lo, const glm::vec3& hi,
                              Visit& visit) {
    for (int slot : buckets[Bucket(x, z)]) {
        const Near& n = near[static_cast<std::size_t>(slot)];
        // Not its first shared cell: listed in several cells, or from another cell of the same
        // bucket (whose bounds then miss the box, or whose first shared cell is this one).
        // Both compared without a branch (as ints: '&' of bools reads as a slip for '&&').
        const bool first =
            static_cast<int>(std::max(n.x0, x0) == x) & static_cast<int>(std::max(n.z0, z0) == z);
        if (!n.sphere) {
            if (!first) continue;
            const Entry& e = entries[static_cast<std::size_t>(slot)];
            if (e.hi.x < lo.x || e.lo.x > hi.x || e.hi.y < lo.y || e.lo.y > hi.y || e.hi.z < lo.z ||
                e.lo.z > hi.z)
                continue;
        }
        if (visit(slot, first)) return true;
    }
    return false;
}

template <class Visit> bool BroadPhase::VisitSegmentCell(int x, int z, Visit& visit) {
    for (int slot : buckets[Bucket(x, z)]) {
        std::uint32_t& seen = stamps[static_cast<std::size_t>(slot)];
        if (seen == stamp) continue; // listed in several cells, or another cell of the same bucket
        seen = stamp;
        if (visit(slot)) return true;
    }
    return false;
}

template <class Visit> void BroadPhase::ForBox(const glm::vec3& lo, const glm::vec3& hi, Visit visit) {
    auto counts = [&](int slot) { return visit(slot, true); };
    // A box without finite edges is scanned: the exact tests decide as they would for any box.
    if (!Finite(lo) || !Finite(hi)) {
        VisitAll(counts);
        return;
    }
    if (VisitLarge(counts)) return;
    if (gridLo.x > gridHi.x) return; // nothing in the cells
    const int x0 = CellOf(std::max(lo.x, gridLo.x)), x1 = CellOf(std::min(hi.x, gridHi.x));
    const int z0 = CellOf(std::max(lo.z, gridLo.y)), z1 = CellOf(std::min(hi.z, gridHi.y));
    if (x0 > x1 || z0 > z1) return;
    // A box covering more cells than there are colliders is cheaper to scan.
    if ((static_cast<double>(x1) - x0 + 1) * (static_cast<double>(z1) - z0 + 1) >
        static_cast<double>(entries.size())) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            if (!e.collider || e.large) continue;
            if (e.hi.x < lo.x || e.lo.x > hi.x || e.hi.y < lo.y || e.lo.y > hi.y || e.hi.z < lo.z ||
                e.lo.z > hi.z)
                continue;
            if (visit(static_cast<int>(i), true)) return;
        }
        return;
    }
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z)
            if (VisitBoxCell(x, z, x0, z0, lo, hi, visit)) return;
}

template <class Visit>
void BroadPhase::ForSegment(const glm::vec3& origin, const glm::vec3& direction, float length, Visit visit) {
    NextStamp();
    // A segment without finite ends is scanned, as for boxes.
    if (!Finite(origin) || !Finite(direction) || std::isnan(length)) {
        VisitAll(visit);
        return;
    }
    if (VisitLarge(visit)) return;
    if (gridLo.x > gridHi.x) return;
    // Clip the segment to the x-z extent of the listed entries.
    float t0 = 0, t1 = length;
    const float o[2] = {origin.x, origin.z}, d[2] = {direction.x, direction.z};
    const float lo[2] = {gridLo.x, gridLo.y}, hi[2] = {gridHi.x, gridHi.y};
    for (int a = 0; a < 2; ++a) {
        if (d[a] == 0) {
            if (!(o[a] >= lo[a] && o[a] <= hi[a])) return;
            continue;
        }
        float ta = (lo[a] - o[a]) / d[a], tb = (hi[a] - o[a]) / d[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    if (!(t0 <= t1)) return;
    if (d[0] == 0 && d[1] == 0) { // straight up or down: one column of cells
        VisitSegmentCell(CellOf(o[0]), CellOf(o[1]), visit);
        return;
    }
    int x = CellOf(o[0] + d[0] * t0), z = CellOf(o[1] + d[1] * t0);
    const int xEnd = CellOf(o[0] + d[0] * t1), zEnd = CellOf(o[1] + d[1] * t1);
    const double steps =
        std::abs(static_cast<double>(xEnd) - x) + std::abs(static_cast<double>(zEnd) - z) + 1;
    if (steps > static_cast<double>(entries.size())) {
        VisitAll(visit, true);
        return;
    }
    const int stepX = d[0] > 0 ? 1 : -1, stepZ = d[1] > 0 ? 1 : -1;
    // The ray parameter at which the segment leaves the current cell along each axis, computed from
    // the cell index each time so that no error adds up.
    auto exitAt = [&](int a, int index, int step) {
        if (d[a] == 0) return Physics::Infinity;
        float edge = static_cast<float>(index + (step > 0 ? 1 : 0)) * cell;
        return (edge - o[a]) / d[a];
    };
    for (double n = 0; n <= steps + 4; ++n) {
        if (VisitSegmentCell(x, z, visit)) return;
        float tx = exitAt(0, x, stepX), tz = exitAt(1, z, stepZ);
        if (std::min(tx, tz) > t1) return;
        if (tx < tz)
            x += stepX;
        else
            z += stepZ;
    }
}

} // namespace engine::detail
