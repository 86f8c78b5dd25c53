#include "game/paths/WPSection.hpp"

#include "engine/Log.hpp"
#include "game/paths/AStar.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/paths/Path.hpp"
#include "game/paths/UnitCreep.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Zelvorn {

// A null wp leaves wpPos_ at the origin. While a transform exists the getters read its present
// position, and wpPos_ is only their fallback.
WPSection::WPSection(Path* parent, int idx, engine::Transform* wp)
    : parentPath(parent), index(idx), wpT(wp), wpPos_(wp ? wp->position() : glm::vec3(0.0f)) {}

void WPSection::InitPlatform(BuildPlatform* p, const glm::vec3& entryPos, const glm::vec3& exitPos) {
    isPlatform = true;
    platform = p;
    p->walkable = true;
    p->Format(AStar::GetGridSize(), true); // no-op when the level has laid it out already
    entryNodeID = p->GetNearestNodeID(entryPos, 1);
    exitNodeID = p->GetNearestNodeID(exitPos, 1);
    routeNodeList.assign(1, {});
    wpList = p->searchPath(entryNodeID, exitNodeID, -1, true, &routeNodeList[0]);
    wpListBypass = {NodePos(entryNodeID, entryPos), NodePos(exitNodeID, exitPos)};
}

void WPSection::InitBranching(BuildPlatform* p, const glm::vec3& entryPos,
                              const std::vector<glm::vec3>& exitPosList) {
    isPlatform = true;
    branch = true;
    platform = p;
    p->walkable = true;
    p->Format(AStar::GetGridSize(), true);
    entryNodeID = p->GetNearestNodeID(entryPos, 1);
    exitNodeIDList.clear();
    wpListList.clear();
    routeNodeList.clear();
    int bypassExit = -1;
    float bypassDist = 0;
    for (const glm::vec3& exitPos : exitPosList) {
        int id = p->GetNearestNodeID(exitPos, 1);
        exitNodeIDList.push_back(id);
        routeNodeList.emplace_back();
        wpListList.push_back(p->searchPath(entryNodeID, id, -1, true, &routeNodeList.back()));
        float d = glm::distance(NodePos(id, exitPos), entryPos);
        if (bypassExit < 0 || d < bypassDist) {
            bypassExit = id;
            bypassDist = d;
        }
    }
    exitNodeID = bypassExit;
    wpListBypass = {NodePos(entryNodeID, entryPos), NodePos(bypassExit, entryPos)};
}

glm::vec3 WPSection::NodePos(int id, const glm::vec3& fallback) const {
    const NodeTD* node = platform ? platform->GetNode(id) : nullptr;
    return node ? node->pos : fallback;
}

glm::vec3 WPSection::GetEntryPoint() const {
    if (isPlatform) return NodePos(entryNodeID, wpPos_);
    return wpT ? wpT->position() : wpPos_;
}

glm::vec3 WPSection::GetExitPoint(int i) const {
    if (!isPlatform) return wpT ? wpT->position() : wpPos_;
    if (!branch) return NodePos(exitNodeID, wpPos_);
    // An index that names no exit falls back to the first one here, whereas GetWaypointList
    // answers it with an empty list and ExitNodeToward with -1.
    if (i < 0 || i >= static_cast<int>(exitNodeIDList.size())) i = 0;
    return exitNodeIDList.empty() ? wpPos_ : NodePos(exitNodeIDList[std::size_t(i)], wpPos_);
}

std::vector<glm::vec3> WPSection::GetWaypointList(int nextPathIdx, bool bypass) const {
    if (!isPlatform) return {GetEntryPoint()};
    if (bypass) return wpListBypass;
    if (!branch) return wpList;
    if (nextPathIdx < 0 || nextPathIdx >= static_cast<int>(wpListList.size())) return {};
    return wpListList[std::size_t(nextPathIdx)];
}

bool WPSection::HasRoute(int exit) const {
    if (!isPlatform) return true;
    if (!branch) return !wpList.empty();
    return exit >= 0 && exit < static_cast<int>(wpListList.size()) && !wpListList[std::size_t(exit)].empty();
}

// A section without branches counts as one exit, so HasRoute is asked once; a branching section
// with no exits has no route.
bool WPSection::AnyRoute() const {
    for (int k = 0; k < ExitCount(); ++k)
        if (HasRoute(k)) return true;
    return false;
}

int WPSection::ExitNodeToward(int nextPathIdx) const {
    if (!branch) return exitNodeID;
    if (nextPathIdx < 0 || nextPathIdx >= static_cast<int>(exitNodeIDList.size())) return -1;
    return exitNodeIDList[std::size_t(nextPathIdx)];
}

// ---- tower changes ------------------------------------------------------------------------------

void WPSection::UpdatePlatformPath() {
    Path* path = Parent();
    if (!isPlatform || !platform || !path) return;
    routeNodeList.resize(std::size_t(ExitCount()));
    if (branch) {
        for (std::size_t k = 0; k < exitNodeIDList.size(); ++k) {
            wpListList[k] = platform->searchPath(entryNodeID, exitNodeIDList[k], -1, true, &routeNodeList[k]);
            Path* next = k < path->nextPath.size() ? path->nextPath[k].get() : nullptr;
            if (!next) continue;
            if (wpListList[k].empty())
                next->AddBlockedEntry(path);
            else
                next->RemoveBlockedEntry(path);
        }
    } else {
        wpList = platform->searchPath(entryNodeID, exitNodeID, -1, true, &routeNodeList[0]);
    }
    if (AnyRoute())
        path->RemoveBlockSec(index);
    else
        path->AddBlockSec(index);
    path->UpdateDistance(false);
}

bool WPSection::RouteTouchedBy(const glm::vec3& towerPos) const {
    const float g = AStar::GetGridSize();
    const bool nearSteps = AStar::EnableDiagonal() || AStar::EnableSmoothing();
    // With a grid size of 1, a tile beside a diagonal step's start is 1.0 away and the next
    // diagonal tile about 1.41. So 1.15 takes in only the former, and 1.75 both.
    const float reach = g * (AStar::EnableFreeSmoothing() ? 1.75f : 1.15f);
    auto flat = [](const glm::vec3& v) { return glm::vec2(v.x, v.z); };
    const glm::vec2 t = flat(towerPos);

    for (int k = 0; k < ExitCount(); ++k) {
        const std::vector<glm::vec3>& route = branch ? wpListList[std::size_t(k)] : wpList;
        for (std::size_t w = 0; w < route.size(); ++w) {
            const glm::vec2 p = flat(route[w]);
            // Compares squared distance, so points within about 0.00001 of the tower on the ground
            // plane count as the same tile centre. Height is ignored.
            if (glm::dot(p - t, p - t) < 1e-10f) return true;
            if (!nearSteps || w + 1 >= route.size()) continue;
            const glm::vec2 q = flat(route[w + 1]);
            // These are flattened points, so p.y holds the world z.
            const bool diagonalStep = p.x != q.x && p.y != q.y;
            if (diagonalStep && glm::distance(p, t) < reach) return true;
            // Free smoothing leaves straight runs with points off the tile centres: a tower on a
            // tile such a run crosses lies on no point, yet blocks it.
            if (AStar::EnableFreeSmoothing()) {
                const glm::vec2 seg = q - p;
                const float len2 = glm::dot(seg, seg);
                // u is the place on the segment nearest to the tower, held between its ends; a
                // zero-length segment uses its start. For a run from (0,0) to (4,2) and a tower at
                // (2,2), u is 12/20 = 0.6, the nearest point is (2.4,1.2) and the distance about
                // 0.89, which touches when g is 1.
                const float u = len2 > 0 ? std::clamp(glm::dot(t - p, seg) / len2, 0.0f, 1.0f) : 0.0f;
                if (glm::distance(p + seg * u, t) < g) return true;
            }
        }
    }
    return false;
}

// ---- creeps on the platform ---------------------------------------------------------------------

int WPSection::GetUnitNearestNodeID(UnitCreep* creep) {
    if (!platform || !creep) return -1;
    const int a = platform->GetNearestNodeID(creep->GetTargetPos(), 1);
    const int b = platform->GetNearestNodeID(creep->GetLastTargetPos(), 1);
    const NodeTD* na = platform->GetNode(a);
    const NodeTD* nb = platform->GetNode(b);
    // With just one valid node that one is used. With two, the creep's real position decides
    // between the tile it heads for and the one before, and a tie goes to the target.
    if (!na || !nb) return na ? a : b;
    const glm::vec3 pos = creep->transform().position();
    return glm::distance(nb->pos, pos) < glm::distance(na->pos, pos) ? b : a;
}

std::vector<glm::vec3> WPSection::GetPathForUnit(UnitCreep* creep, bool toExit, int blockIdx) {
    if (!isPlatform || !platform || !Parent()) return {};
    // On a branching section the exit is the one toward the parent's nextShortestIdx; an index
    // naming no exit gives -1 and so an empty path.
    const int target = toExit ? ExitNodeToward(Parent()->nextShortestIdx) : entryNodeID;
    if (target < 0) return {};
    return platform->searchPath(GetUnitNearestNodeID(creep), target, blockIdx, true);
}

bool WPSection::HasExitPath(UnitCreep* creep, int blockIdx) {
    if (branch) return true;
    if (!isPlatform || !platform) return true;
    const int from = GetUnitNearestNodeID(creep);
    // Either end will do: a creep that can still walk back to the entry isn't shut in.
    if (!platform->searchPath(from, entryNodeID, blockIdx, true).empty()) return true;
    return !platform->searchPath(from, exitNodeID, blockIdx, true).empty();
}

// ---- placement tests ----------------------------------------------------------------------------

bool WPSection::ExitStaysReachable(int exit, int exitNode, int nodeIdx) {
    const std::size_t k = std::size_t(exit);
    // a section without a route last time has none to start from (a tower may have gone since)
    if (k < routeNodeList.size() && !routeNodeList[k].empty() && routeNodeList[k].front() == entryNodeID &&
        routeNodeList[k].back() == exitNode)
        return platform->StillConnected(routeNodeList[k], nodeIdx);
    return !platform->searchPath(entryNodeID, exitNode, nodeIdx, false).empty();
}

bool WPSection::CheckForNode(int nodeIdx) {
    if (!isPlatform || !platform) return true;
    if (nodeIdx == entryNodeID) return false;
    if (!branch) {
        if (nodeIdx == exitNodeID) return false;
        return ExitStaysReachable(0, exitNodeID, nodeIdx);
    }
    Path* path = Parent();
    for (std::size_t k = 0; k < exitNodeIDList.size(); ++k) {
        if (exitNodeIDList[k] == nodeIdx) continue;
        if (!ExitStaysReachable(int(k), exitNodeIDList[k], nodeIdx)) continue;
        Path* next = path && k < path->nextPath.size() ? path->nextPath[k].get() : nullptr;
        if (next && Path::HasValidDestination(next, {})) return true;
    }
    return false;
}

bool WPSection::CheckForNodeAlt(int nodeIdx, const std::vector<Path*>& ignoreList) {
    Path* path = Parent();
    if (!path || !Path::HasAlternatePath(path, ignoreList)) return false;
    // Without creeps nobody can be shut in. Returning on an empty blockedSec also keeps the
    // dereferences of lo and hi below valid.
    if (path->creepOnPath.empty() || path->blockedSec.empty()) return true;

    const auto [lo, hi] = std::minmax_element(path->blockedSec.begin(), path->blockedSec.end());
    if (*lo < index && index < *hi) return true;
    // b is the existing block nearest to this section. With blocks at 2 and 5, index 7 gives b =
    // 5, index 1 gives b = 2, and index 3 has already returned true.
    const int b = index >= *hi ? *hi : *lo;
    WPSection* secB = path->GetWpSec(b);
    // nodeIdx lies on this section's platform; section b may cross another one
    const int blockOnB = secB && secB->platform == platform ? nodeIdx : -1;

    for (const engine::Ref<UnitCreep>& ref : path->creepOnPath) {
        UnitCreep* creep = ref.get();
        if (!creep) continue;
        const int w = creep->wpIdx;
        if (index == b) {
            if (w == b && !HasExitPath(creep, nodeIdx)) return false;
        } else if (b < index) {
            // A creep strictly between the two blocks would be closed in on both sides. One
            // standing on a blocked section must be able to leave away from the other block:
            // toward the exit on the later section, toward the entry on the earlier one. The last
            // branch mirrors this for b behind index.
            if (b < w && w < index) return false;
            if (w == index && GetPathForUnit(creep, true, nodeIdx).empty()) return false;
            if (w == b && secB && secB->GetPathForUnit(creep, false, blockOnB).empty()) return false;
        } else {
            if (index < w && w < b) return false;
            if (w == index && GetPathForUnit(creep, false, nodeIdx).empty()) return false;
            if (w == b && secB && secB->GetPathForUnit(creep, true, blockOnB).empty()) return false;
        }
    }
    return true;
}

} // namespace Zelvorn
