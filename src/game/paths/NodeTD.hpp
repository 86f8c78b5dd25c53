// NodeTD: one tile of a build platform's grid. It carries its neighbours (ids into the same graph)
// and the scratch fields of the grid search, which the search resets after every run.
#pragma once

#include "engine/core/Ref.hpp"

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <span>

namespace Zelvorn {

class UnitTower;

enum class _ListStateTD : std::uint8_t { Unassigned = 0, Open = 1, Close = 2 };

// Laid out for the search: what is read of a neighbour (state, walkability, tower, scores,
// position) fills the first cache line, the adjacency the second.
struct alignas(64) NodeTD {
    static constexpr int MaxNeighbours = 8;

    _ListStateTD listState = _ListStateTD::Unassigned;
    bool walkable = true;
    bool blockedForTower = false; // no tower may be built here (no-build zone)
    std::uint8_t neighbourCount = 0;
    int parent = -1; // node id, -1 for none
    float scoreG = 0;
    float scoreH = 0;
    float scoreF = 0;
    glm::vec3 pos{0.0f};
    float tempScoreG = 0;
    int ID = 0; // index in the platform's graph: row * tiles per row + column
    engine::Ref<UnitTower> occupiedTower;

    // adjacency: ids in the owning graph, with the horizontal distance to each
    std::array<int, MaxNeighbours> neighbourNode{};
    std::array<float, MaxNeighbours> neighbourCost{};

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

static_assert(sizeof(NodeTD) == 128, "two cache lines per node");

} // namespace Zelvorn
