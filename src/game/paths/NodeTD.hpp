// NodeTD: one tile of a build platform's grid. It carries its neighbours (ids into the same graph)
// and the grid search's scratch fields, which stay at their reset values: GridSearch keeps its
// scores in arrays of its own.
#pragma once

#include "engine/core/Ref.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <span>

namespace Zelvorn {

class UnitTower;

enum class _ListStateTD : std::uint8_t { Unassigned = 0, Open = 1, Close = 2 };

// Laid out for the search: what is read of a node once per search (walkability, tower, position)
// and the tables read when it is expanded fill the first cache line, its adjacency the second; the
// id and the search fields the search leaves alone lie in the third.
struct alignas(64) NodeTD {
    static constexpr int MaxNeighbours = 8;

    bool walkable = true;
    bool blockedForTower = false; // no tower may be built here (no-build zone)
    std::uint8_t neighbourCount = 0;
    std::uint8_t diagonalMask = 0; // neighbours further than a straight step
    glm::vec3 pos{0.0f};
    float tableGridSize = 0; // the grid size the tables were worked out for
    bool tablesReady = false;
    engine::Ref<UnitTower> occupiedTower;
    // tables of the adjacency, by place in the neighbour list (GridSearch::ConnectNeighbours)
    std::uint64_t straightOn = 0; // bit 8 p + j: coming from neighbour p, going to j is straight on
    std::array<std::uint8_t, MaxNeighbours> cornerMask{}; // the neighbours beside a diagonal step to each

    // adjacency: ids in the owning graph, with the horizontal distance to each
    std::array<int, MaxNeighbours> neighbourNode{};
    std::array<float, MaxNeighbours> neighbourCost{};

    int ID = 0; // index in the platform's graph: row * tiles per row + column
    _ListStateTD listState = _ListStateTD::Unassigned;
    int parent = -1; // node id, -1 for none
    float scoreG = 0;
    float scoreH = 0;
    float scoreF = 0;
    float tempScoreG = 0;

    NodeTD() = default;
    NodeTD(int id, const glm::vec3& p) : pos(p), ID(id) {}

    const glm::vec3& GetPos() const { return pos; }
    UnitTower* GetTower() const { return occupiedTower.get(); }
    void SetTower(UnitTower* tower);
    void ClearTower();
    void SetWalkable(bool on) { walkable = on; }
    bool IsWalkable() const { return walkable; }
    void SetBlockedForTower(bool on) { blockedForTower = on; }
    bool IsBlockedForTower() const { return !walkable || blockedForTower; }
    // not walkable, or a tower that is not a mine stands here
    bool IsBlocked() const { return !walkable || (occupiedTower && TowerBlocks()); }
    bool IsOccupied() const { return static_cast<bool>(occupiedTower); }

    std::span<const int> Neighbours() const { return {neighbourNode.data(), std::size_t(neighbourCount)}; }
    void AddNeighbour(int id, float cost);
    void ResetSearch(); // back to Unassigned, no parent, scores 0

private:
    bool TowerBlocks() const; // creeps walk over mines
};

static_assert(sizeof(NodeTD) == 192, "three cache lines per node");
static_assert(offsetof(NodeTD, neighbourNode) == 64, "what a search reads of a node in its first line");

} // namespace Zelvorn
