/*
 * Turns a build point into answers about what may stand there. The node constructor does the
 * filtering once and stores the surviving templates, so buildableList is a snapshot, while the
 * occupancy, path and position queries read the platform's node afresh on every call. A free point
 * keeps an empty list and depends on TowerManager's free placement mode instead.
 */
#include "game/building/SelectInfo.hpp"

#include "engine/Math.hpp"
#include "game/building/TowerManager.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/paths/NodeTD.hpp"
#include "game/units/UnitTower.hpp"

#include <algorithm>

namespace Zelvorn {

SelectInfo::SelectInfo(const glm::vec3& point) : buildPoint(point) {}

SelectInfo::SelectInfo(const std::string& text, const glm::vec3& point)
    : invalidPoint(true), hasWorldPoint(true), invalidText(text), buildPoint(point) {}

SelectInfo::SelectInfo(const std::string& text) : invalidPoint(true), invalidText(text) {}

SelectInfo::SelectInfo(BuildPlatform* p, int ID) : platform(p), nodeID(ID) {
    // An occupied or blocked node leaves the list empty, so CanBuildTower refuses every tower
    // there.
    if (!AvailableForBuild()) return;
    if (auto* list = TowerManager::GetBuildableList()) buildableList = *list;
    std::erase_if(buildableList, [](const engine::Ref<UnitTower>& t) {
        return !t || !TowerManager::CheckTowerCounterLimit(t->GetTypeID(), t->limitInScene);
    });
    // Empty references were erased above, so the search can dereference each entry. It removes the
    // first template with a matching id.
    for (int id : p->unavailablePrefabIDList) {
        auto it = std::find_if(buildableList.begin(), buildableList.end(),
                               [id](const engine::Ref<UnitTower>& t) { return t->prefabID == id; });
        if (it != buildableList.end()) buildableList.erase(it);
    }
    if (PathBlocked())
        std::erase_if(buildableList, [](const engine::Ref<UnitTower>& t) { return !t->isMine; });
}

NodeTD* SelectInfo::GetNode() const {
    BuildPlatform* p = platform.get();
    return p ? p->GetNode(nodeID) : nullptr;
}

// A free point has nodeID -1 and so counts as unoccupied.
bool SelectInfo::IsOccupied() const {
    const NodeTD* node = nodeID >= 0 ? GetNode() : nullptr;
    return node && node->IsOccupied();
}

UnitTower* SelectInfo::GetTower() const {
    const NodeTD* node = GetNode();
    return node ? node->GetTower() : nullptr;
}

glm::vec3 SelectInfo::GetPos() const {
    if (invalidPoint || !platform) return buildPoint; // a free point, or a node in either mode
    const NodeTD* node = GetNode();
    return node ? node->GetPos() : buildPoint;
}

// Only the platform's turn about the vertical axis is used, so a platform pitched 90 degrees still
// gives an upright pose.
glm::quat SelectInfo::GetRot() const {
    BuildPlatform* p = platform.get();
    if (TowerManager::UseFreeFormMode() || !p) return glm::quat(1, 0, 0, 0);
    return engine::Math::Euler(0, p->transform().eulerAngles().y, 0);
}

// A node is judged by the node even in free placement, where a tower's own platform is a node too.
bool SelectInfo::AvailableForBuild() const {
    if (!platform) return TowerManager::UseFreeFormMode() && !invalidPoint;
    const NodeTD* node = GetNode();
    return node && !node->IsBlockedForTower() && !node->IsOccupied();
}

bool SelectInfo::PathBlocked() const {
    BuildPlatform* p = platform.get();
    return p && !p->CheckForNode(nodeID);
}

// A free point accepts any id here, even when it is invalid, so callers must test HasValidPoint as
// well.
bool SelectInfo::CanBuildTower(int towerPID) const {
    if (TowerManager::UseFreeFormMode() && !platform) return true;
    return std::any_of(buildableList.begin(), buildableList.end(),
                       [towerPID](const engine::Ref<UnitTower>& t) { return t && t->prefabID == towerPID; });
}

} // namespace Zelvorn
