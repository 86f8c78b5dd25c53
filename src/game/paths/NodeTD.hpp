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

struct NodeTD {
    static constexpr int MaxNeighbours = 8;

    int ID = 0; // index in the platform's graph: row * tiles per row + column
    glm::vec3 pos{0.0f};

    // adjacency: ids in the owning graph, with the horizontal distance to each
    std::array<int, MaxNeighbours> neighbourNode{};
    std::array<float, MaxNeighbours> neighbourCost{};
    int neighbourCount = 0;

    // search scratch
    int parent = -1; // node id, -1 for none
    float scoreG = 0;
    float scoreH = 0;
    float scoreF = 0;
    _ListStateTD listState = _ListStateTD::Unassigned;
    float tempScoreG = 0;

    bool walkable = true;
    bool blockedForTower = false;
    engine::Ref<UnitTower> occupiedTower;

    NodeTD() = default;
    NodeTD(int id, const glm::vec3& p) : ID(id), pos(p) {}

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

} // namespace Zelvorn
