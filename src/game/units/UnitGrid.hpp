// UnitGrid: a uniform grid of square cells over the ground plane (x, z) that answers range queries
// over a list of units exactly as walking the list does - the units strictly closer than range plus
// their radius, passing the target group, in list order - while visiting only the cells the range
// touches. The final test reads each unit's current position, radius and flying flag, so the
// answer is the walk's; the cells only have to hold every unit that might pass. Both the cells a
// query visits and its first distance cut use the largest radius seen at the rebuild or a move.
// Choices: a unit outside the area the grid was built over sits in the nearest edge cell (queries
// clamp the same way, so none is missed); a rebuild is due whenever the list's membership or the
// engine's step may have changed (see `Sync`), and moves in between are reported through `Moved`.
#pragma once

#include "engine/core/Ref.hpp"
#include "game/units/Unit.hpp" // Required for: the lists' element types converting to Unit

#include <cstdint>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

namespace Zelvorn {

class UnitGrid {
public:
    explicit UnitGrid(float cellSize = 2.0f);

    float CellSize() const { return cellSize; }
    std::size_t Count() const { return entries.size(); }
    // Length of the table that finds movers by run-time id (for tests).
    std::size_t IdTableSize() const { return byInstance.size(); }

    // Bins every live unit of `list`; its position in `list` is its place in every answer.
    template <class T> void Rebuild(const std::vector<engine::Ref<T>>& list) {
        Begin();
        for (const engine::Ref<T>& ref : list)
            if (Unit* unit = ref.get()) Add(*unit);
        Finish(list.data(), list.size(), list.empty() ? nullptr : list.back().get());
    }
    // Rebuilds unless the grid was built from this list in this very step with this generation
    // (a counter that grows with every unit the list's owner adds). True when it rebuilt.
    template <class T> bool Sync(const std::vector<engine::Ref<T>>& list, std::int64_t generation) {
        if (Current(list.data(), list.size(), list.empty() ? nullptr : list.back().get(), generation))
            return false;
        Rebuild(list);
        Stamp(generation);
        return true;
    }
    // Sync, then Query: what a manager's range query answers.
    template <class T>
    void Answer(const std::vector<engine::Ref<T>>& list, std::int64_t generation, const glm::vec3& pos,
                float range, int tgtGroup, std::vector<Unit*>& out) {
        Sync(list, generation);
        Query(pos, range, tgtGroup, out);
    }
    // A listed unit moved: its cell follows its current position. Unknown units are ignored.
    void Moved(const Unit& unit);

    // The walk's answer for (pos, range, tgtGroup): 1 ground only, 2 air only, anything else all.
    void Query(const glm::vec3& pos, float range, int tgtGroup, std::vector<Unit*>& out) const;
    // The walk itself, over the list in order.
    static void BruteForce(const std::vector<engine::Ref<Unit>>& list, const glm::vec3& pos, float range,
                           int tgtGroup, std::vector<Unit*>& out);
    static bool Passes(Unit& unit, const glm::vec3& pos, float range, int tgtGroup);

    // The grids the spawn manager's creep queries and the tower manager's tower queries use; creeps
    // report their moves to theirs.
    static UnitGrid& Creeps();
    static UnitGrid& Towers();
    static void ResetForTests();

private:
    struct Entry {
        engine::Ref<Unit> unit;
        const engine::Transform* transform = nullptr; // the unit's, valid while `unit` is
        int cell = 0;
        int slotInCell = 0;
        int tableID = -1; // its slot in byInstance when the table finds it, else -1 (`others` does)
    };

    void Begin();
    void Add(Unit& unit);
    void Finish(const void* data, std::size_t size, const Unit* back);
    bool Current(const void* data, std::size_t size, const Unit* back, std::int64_t generation) const;
    void Stamp(std::int64_t generation);
    int CellOf(const glm::vec3& p) const;
    int Column(float x) const;
    int Row(float z) const;
    void Place(int entryIdx, int cell);
    void Unplace(int entryIdx);

    float cellSize;
    float originX = 0, originZ = 0;
    int cols = 1, rows = 1;
    float maxRadius = 0;
    std::vector<Entry> entries;          // list order
    std::size_t built = 0;               // entries added by the rebuild under way
    std::vector<std::vector<int>> cells; // entry indices per cell, unordered; the first cellCount in use
    std::size_t cellCount = 0;
    std::vector<glm::vec3> positions; // rebuild scratch
    // run-time id - tableBase -> entry, -1 for none. The base is the first listed id, so the table
    // spans the ids of the units listed now rather than every id ever handed out.
    std::vector<int> byInstance;
    int tableBase = -1;                              // -1: no id listed yet
    std::vector<std::pair<const Unit*, int>> others; // (unit, entry), for units the table cannot hold
    bool othersSorted = true;

    // what the last rebuild was made from
    const void* listData = nullptr;
    std::size_t listSize = 0;
    const Unit* listBack = nullptr;
    std::int64_t listGeneration = -1;
    std::int64_t builtFrame = -1;
    float builtFixedTime = -1, builtTime = -1;
    bool builtInFixedStep = false;

    mutable std::vector<std::uint64_t> marks; // query scratch: one bit per entry, all clear between queries
};

} // namespace Zelvorn
