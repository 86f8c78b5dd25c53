// BroadPhase: the grid behind the physics queries. Each registered collider has a slot holding its
// cached world bounds (and, for spheres, world centre and radius); slots are listed in the cells of
// a uniform grid over x and z, hashed into a table of buckets. Slots keep the order colliders were
// enabled in, so a query sorts its findings by slot. Removing a collider only empties its slot;
// slots are compacted by the next full rebuild.
// Choices: a change (pose, shape, enable) queues the slot and the next query re-lists the queued
// slots (most stay in their cells, which costs a measure and a compare); everything is rebuilt when
// the cell size is set, when the table has outgrown its buckets or when half the slots are empty.
// Colliders too large or not finite for the grid are kept on a list every query visits. Layers and
// activity are read live, never cached, so a change of layer needs no notice.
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
    // One cache line per collider: everything a query reads.
    struct alignas(64) Entry {
        Collider* collider = nullptr; // null once unregistered
        std::uint32_t stamp = 0;
        float radius = 0;             // spheres: world radius
        glm::vec3 centre{0.0f};       // spheres: world centre
        glm::vec3 lo{0.0f}, hi{0.0f}; // world bounds, widened a little against rounding
        bool sphere = false;
        bool listed = false; // in the cells or in `large`
        bool large = false;
        bool queued = false; // waiting in `queue` for re-listing
    };
    // The cells an entry is listed in (read only when it changes).
    struct Span {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool operator==(const Span&) const = default;
    };

    std::vector<Entry> entries;
    std::vector<Span> spans;     // parallel to entries
    std::vector<Collider*> live; // the registered colliders in slot order, rebuilt when `liveStale`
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
    std::vector<int> found; // slots a query collected, reused from query to query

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

    // Calls visit(slot) once for every live slot whose bounds may meet the box [lo, hi]; stops
    // early when visit answers true.
    template <class Visit> void ForBox(const glm::vec3& lo, const glm::vec3& hi, Visit visit);
    // The same for the slots whose cells the segment origin + direction * t, t in [0, length], crosses.
    template <class Visit>
    void ForSegment(const glm::vec3& origin, const glm::vec3& direction, float length, Visit visit);

private:
    void Enqueue(int slot);
    void Measure(Entry& e);
    void PlaceInCells(int slot); // the cells (or `large`) its bounds call for
    void List(int slot);
    void Unlist(int slot);
    float ChooseCell();
    int CellOf(float v) const;
    std::size_t Bucket(int x, int z) const;
    void NextStamp();
    template <class Visit> bool VisitAll(Visit& visit);
    template <class Visit> bool VisitLarge(Visit& visit);
    template <class Visit>
    bool VisitCell(int x, int z, const glm::vec3& lo, const glm::vec3& hi, Visit& visit);
};

// ---- template members -----------------------------------------------------------------------

template <class Visit> bool BroadPhase::VisitAll(Visit& visit) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (e.stamp == stamp || !e.collider) continue;
        e.stamp = stamp;
        if (visit(static_cast<int>(i))) return true;
    }
    return false;
}

template <class Visit> bool BroadPhase::VisitLarge(Visit& visit) {
    for (int slot : large) {
        Entry& e = entries[static_cast<std::size_t>(slot)];
        if (e.stamp == stamp || !e.collider) continue;
        e.stamp = stamp;
        if (visit(slot)) return true;
    }
    return false;
}

template <class Visit>
bool BroadPhase::VisitCell(int x, int z, const glm::vec3& lo, const glm::vec3& hi, Visit& visit) {
    for (int slot : buckets[Bucket(x, z)]) {
        Entry& e = entries[static_cast<std::size_t>(slot)];
        if (e.stamp == stamp) continue; // listed in several cells, or another cell of the same bucket
        e.stamp = stamp;
        if (!e.collider) continue;
        if (e.hi.x < lo.x || e.lo.x > hi.x || e.hi.y < lo.y || e.lo.y > hi.y || e.hi.z < lo.z ||
            e.lo.z > hi.z)
            continue;
        if (visit(slot)) return true;
    }
    return false;
}

template <class Visit> void BroadPhase::ForBox(const glm::vec3& lo, const glm::vec3& hi, Visit visit) {
    NextStamp();
    // A box without finite edges is scanned: the exact tests decide as they would for any box.
    if (!Finite(lo) || !Finite(hi)) {
        VisitAll(visit);
        return;
    }
    if (VisitLarge(visit)) return;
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
            if (visit(static_cast<int>(i))) return;
        }
        return;
    }
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z)
            if (VisitCell(x, z, lo, hi, visit)) return;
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
    const glm::vec3 all(-Physics::Infinity), none(Physics::Infinity);
    if (d[0] == 0 && d[1] == 0) { // straight up or down: one column of cells
        VisitCell(CellOf(o[0]), CellOf(o[1]), all, none, visit);
        return;
    }
    int x = CellOf(o[0] + d[0] * t0), z = CellOf(o[1] + d[1] * t0);
    const int xEnd = CellOf(o[0] + d[0] * t1), zEnd = CellOf(o[1] + d[1] * t1);
    const double steps =
        std::abs(static_cast<double>(xEnd) - x) + std::abs(static_cast<double>(zEnd) - z) + 1;
    if (steps > static_cast<double>(entries.size())) {
        VisitAll(visit);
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
        if (VisitCell(x, z, all, none, visit)) return;
        float tx = exitAt(0, x, stepX), tz = exitAt(1, z, stepZ);
        if (std::min(tx, tz) > t1) return;
        if (tx < tz)
            x += stepX;
        else
            z += stepZ;
    }
}

} // namespace engine::detail
