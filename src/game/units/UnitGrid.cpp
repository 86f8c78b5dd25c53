#include "game/units/UnitGrid.hpp"

#include "engine/core/Time.hpp"
#include "game/units/Unit.hpp"
#include "game/util/GameStatics.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <iterator>

namespace Zelvorn {

namespace {

// Enough columns and rows for any level; a unit beyond them sits in an edge cell.
constexpr int kMaxCellsPerAxis = 512;
// Ids beyond this (a level that has spawned a million creeps) are found through a sorted list.
constexpr int kMaxTableID = 1 << 20;

UnitGrid& CreepGrid() {
    static UnitGrid grid;
    return grid;
}

UnitGrid& TowerGrid() {
    static UnitGrid grid;
    return grid;
}

} // namespace

UnitGrid::UnitGrid(float size) : cellSize(size > 0 && std::isfinite(size) ? size : 2.0f) {}

UnitGrid& UnitGrid::Creeps() { return CreepGrid(); }
UnitGrid& UnitGrid::Towers() { return TowerGrid(); }

void UnitGrid::ResetForTests() {
    CreepGrid() = UnitGrid();
    TowerGrid() = UnitGrid();
}

bool UnitGrid::Passes(Unit& unit, const glm::vec3& pos, float range, int tgtGroup) {
    if ((tgtGroup == 1 || tgtGroup == 2) && unit.IsFlying() != (tgtGroup == 2))
        return false; // 1 ground, 2 air
    return glm::distance(pos, unit.GetPos()) < range + unit.GetRadius();
}

void UnitGrid::BruteForce(const std::vector<engine::Ref<Unit>>& list, const glm::vec3& pos, float range,
                          int tgtGroup, std::vector<Unit*>& out) {
    for (const engine::Ref<Unit>& ref : list) {
        Unit* unit = ref.get();
        if (unit && Passes(*unit, pos, range, tgtGroup)) out.push_back(unit);
    }
}

// ---- building ----------------------------------------------------------------------------------

int UnitGrid::Column(float x) const {
    float c = std::floor((x - originX) / cellSize);
    if (!(c > 0)) return 0; // also NaN and -inf
    return c >= static_cast<float>(cols - 1) ? cols - 1 : static_cast<int>(c);
}

int UnitGrid::Row(float z) const {
    float r = std::floor((z - originZ) / cellSize);
    if (!(r > 0)) return 0;
    return r >= static_cast<float>(rows - 1) ? rows - 1 : static_cast<int>(r);
}

int UnitGrid::CellOf(const glm::vec3& p) const { return Row(p.z) * cols + Column(p.x); }

void UnitGrid::Place(int entryIdx, int cell) {
    Entry& e = entries[static_cast<std::size_t>(entryIdx)];
    std::vector<int>& members = cells[static_cast<std::size_t>(cell)];
    e.cell = cell;
    e.slotInCell = static_cast<int>(members.size());
    members.push_back(entryIdx);
}

void UnitGrid::Unplace(int entryIdx) {
    Entry& e = entries[static_cast<std::size_t>(entryIdx)];
    std::vector<int>& members = cells[static_cast<std::size_t>(e.cell)];
    int moved = members.back(); // swap-remove: order inside a cell does not matter
    members[static_cast<std::size_t>(e.slotInCell)] = moved;
    entries[static_cast<std::size_t>(moved)].slotInCell = e.slotInCell;
    members.pop_back();
}

void UnitGrid::Begin() {
    for (const Entry& e : entries) // unmark the previous build's ids rather than clearing the table
        if (e.tableID >= 0) byInstance[static_cast<std::size_t>(e.tableID)] = -1;
    built = 0; // entries are overwritten in place and the rest dropped in Finish
    others.clear();
    tableBase = -1;
    maxRadius = 0;
}

void UnitGrid::Add(Unit& unit) {
    maxRadius = std::max(maxRadius, unit.GetRadius());
    const int entry = static_cast<int>(built++);
    if (static_cast<std::size_t>(entry) == entries.size()) entries.emplace_back();
    Entry& e = entries[static_cast<std::size_t>(entry)];
    // A unit at the place it had in the last rebuild keeps its handle (no reference count traffic).
    if (e.unit.get() != &unit) e.unit = engine::Ref<Unit>(&unit);
    e.transform = &unit.transform();
    e.tableID = -1;
    // Run-time ids are dense and unique among the listed units: a flat table finds a mover quickly;
    // anything else (no id yet, an id before the first listed or far after it, an id taken twice)
    // goes to a list sorted when first searched. Lists hold the oldest units first, so the first id
    // is about the lowest.
    const int id = unit.instanceID;
    if (id >= 0 && tableBase < 0) tableBase = id;
    const int at = id >= 0 ? id - tableBase : -1;
    if (at >= 0 && at < kMaxTableID) {
        if (static_cast<std::size_t>(at) >= byInstance.size())
            byInstance.resize(static_cast<std::size_t>(at) + 1, -1);
        int& slot = byInstance[static_cast<std::size_t>(at)];
        if (slot < 0) {
            slot = entry;
            e.tableID = at;
            return;
        }
    }
    others.emplace_back(&unit, entry);
}

void UnitGrid::Finish(const void* data, std::size_t size, const Unit* back) {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    bool any = false;
    entries.resize(built);
    othersSorted = others.empty();
    positions.clear(); // each unit's position is read once per rebuild
    for (const Entry& e : entries) {
        const glm::vec3 p = e.transform->position();
        positions.push_back(p);
        if (!std::isfinite(p.x) || !std::isfinite(p.z)) continue;
        minX = any ? std::min(minX, p.x) : p.x;
        maxX = any ? std::max(maxX, p.x) : p.x;
        minZ = any ? std::min(minZ, p.z) : p.z;
        maxZ = any ? std::max(maxZ, p.z) : p.z;
        any = true;
    }
    originX = minX;
    originZ = minZ;
    cols = std::clamp(static_cast<int>((maxX - minX) / cellSize) + 1, 1, kMaxCellsPerAxis);
    rows = std::clamp(static_cast<int>((maxZ - minZ) / cellSize) + 1, 1, kMaxCellsPerAxis);
    // The cell lists are emptied, not freed: a grid rebuilt every step keeps their capacity.
    cellCount = static_cast<std::size_t>(cols * rows);
    if (cells.size() < cellCount) cells.resize(cellCount);
    for (std::size_t c = 0; c < cellCount; ++c) cells[c].clear();
    for (std::size_t i = 0; i < entries.size(); ++i) Place(static_cast<int>(i), CellOf(positions[i]));
    listData = data;
    listSize = size;
    listBack = back;
}

bool UnitGrid::Current(const void* data, std::size_t size, const Unit* back, std::int64_t generation) const {
    using engine::Time;
    const bool sameStep = builtFrame == Time::frameCount && builtFixedTime == Time::fixedTime &&
                          builtTime == Time::time && builtInFixedStep == Time::inFixedStep;
    return sameStep && listData == data && listSize == size && listBack == back &&
           listGeneration == generation;
}

void UnitGrid::Stamp(std::int64_t generation) {
    using engine::Time;
    listGeneration = generation;
    builtFrame = Time::frameCount;
    builtFixedTime = Time::fixedTime;
    builtTime = Time::time;
    builtInFixedStep = Time::inFixedStep;
}

void UnitGrid::Moved(const Unit& unit) {
    int entry = -1;
    const int at = unit.instanceID >= 0 && tableBase >= 0 ? unit.instanceID - tableBase : -1;
    if (at >= 0 && static_cast<std::size_t>(at) < byInstance.size()) {
        const int e = byInstance[static_cast<std::size_t>(at)];
        if (e >= 0 && static_cast<std::size_t>(e) < entries.size() &&
            entries[static_cast<std::size_t>(e)].unit.get() == &unit)
            entry = e;
    }
    if (entry < 0) {
        if (!othersSorted) { // sorted at the first move after a rebuild, in place
            std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) {
                return a.first != b.first ? std::less<>()(a.first, b.first) : a.second < b.second;
            });
            othersSorted = true;
        }
        // the last entry of a unit listed twice, as a map assigned in list order would keep
        const auto it =
            std::upper_bound(others.begin(), others.end(), &unit,
                             [](const Unit* u, const auto& o) { return std::less<>()(u, o.first); });
        if (it == others.begin() || std::prev(it)->first != &unit) return;
        entry = std::prev(it)->second;
    }
    int cell = CellOf(unit.GetPos());
    maxRadius = std::max(maxRadius, unit.GetRadius());
    if (cell == entries[static_cast<std::size_t>(entry)].cell) return;
    Unplace(entry);
    Place(entry, cell);
}

// ---- queries -----------------------------------------------------------------------------------

void UnitGrid::Query(const glm::vec3& pos, float range, int tgtGroup, std::vector<Unit*>& out) const {
    // Horizontal distance never exceeds the full one, so the cells within reach on the ground plane
    // hold every unit that can pass.
    float reach = range + maxRadius;
    int c0 = Column(pos.x - reach), c1 = Column(pos.x + reach);
    int r0 = Row(pos.z - reach), r1 = Row(pos.z + reach);
    if (std::isnan(reach) || std::isnan(pos.x) || std::isnan(pos.z)) return; // the walk finds nothing either

    std::size_t touched = static_cast<std::size_t>(c1 - c0 + 1) * static_cast<std::size_t>(r1 - r0 + 1);
    if (touched * 2 >= cellCount) { // most of the grid: walking the entries in order is cheaper
        for (const Entry& e : entries)
            if (Unit* u = e.unit.get(); u && Passes(*u, pos, range, tgtGroup)) out.push_back(u);
        return;
    }

    // Passing entries are marked in a bit set over the entries; reading it back word by word gives
    // them in list order without sorting.
    marks.resize((entries.size() + 63) / 64, 0);
    std::size_t lo = marks.size(), hi = 0;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (int idx : cells[static_cast<std::size_t>(r * cols + c)]) {
                const Entry& e = entries[static_cast<std::size_t>(idx)];
                Unit* u = e.unit.get();
                if (!u) continue;
                // Passes, with the position read through the cached transform and the units beyond
                // every radius turned away before the unit itself is read.
                const float d = glm::distance(pos, e.transform->position());
                if (!(d < reach)) continue;
                if ((tgtGroup == 1 || tgtGroup == 2) && u->IsFlying() != (tgtGroup == 2)) continue;
                if (!(d < range + u->GetRadius())) continue;
                const std::size_t w = static_cast<std::size_t>(idx) / 64;
                marks[w] |= std::uint64_t{1} << (idx % 64);
                lo = std::min(lo, w);
                hi = std::max(hi, w);
            }
    for (std::size_t w = lo; w <= hi && w < marks.size(); ++w) {
        for (std::uint64_t bits = marks[w]; bits; bits &= bits - 1)
            out.push_back(entries[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))].unit.get());
        marks[w] = 0;
    }
}

} // namespace Zelvorn

static const Zelvorn::StaticReset kUnitGridReset{Zelvorn::UnitGrid::ResetForTests};
