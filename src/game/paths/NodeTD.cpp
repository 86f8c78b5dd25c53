/*
 * Ties a grid node to the tower standing on it and fills its adjacency arrays, where a neighbour's
 * id and cost share one index and each added link marks the search tables as stale.
 */
#include "game/paths/NodeTD.hpp"

#include "game/units/UnitTower.hpp"

#include <cassert>

namespace Zelvorn {

void NodeTD::SetTower(UnitTower* tower) { occupiedTower = engine::Ref<UnitTower>(tower); }
void NodeTD::ClearTower() { occupiedTower = engine::Ref<UnitTower>(); }

bool NodeTD::TowerBlocks() const {
    const UnitTower* tower = occupiedTower.get();
    return tower && !tower->isMine;
}

void NodeTD::AddNeighbour(int id, float cost) {
    // Checks nothing when NDEBUG is defined, so callers must keep to the limit themselves.
    assert(neighbourCount < MaxNeighbours && "a grid node has at most eight neighbours");
    neighbourNode[std::size_t(neighbourCount)] = id;
    neighbourCost[std::size_t(neighbourCount)] = cost;
    ++neighbourCount;
    tablesReady = false; // until ConnectNeighbours works them out again
}

void NodeTD::ResetSearch() {
    parent = -1;
    scoreG = scoreH = scoreF = tempScoreG = 0;
    listState = _ListStateTD::Unassigned;
}

} // namespace Zelvorn
