// WPSection: one waypoint of a path. A plain waypoint is a single point; a platform section is
// crossed on the platform's grid route from its entry node to its exit node; a branching section
// (a platform ending a path with next paths) keeps one exit and one route per next path.
// The node ids of each current route, before smoothing, are kept beside it: the placement test
// answers from them (GridSearch::StillConnected), searching only round the part a tower would break.
// Choice: with free smoothing a new tower also counts as touching a route when it stands within a
// tile of one of its segments, since smoothed straight runs have no point on most tile centres.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Zelvorn {

class Path;
class BuildPlatform;
class UnitCreep;

class WPSection {
public:
    engine::Ref<Path> parentPath;
    int index = 0;
    engine::Ref<engine::Transform> wpT;
    bool isPlatform = false;
    engine::Ref<BuildPlatform> platform;
    int pathID = 0; // not used

    std::vector<glm::vec3> wpList;       // single exit: current route from entry to exit
    std::vector<glm::vec3> wpListBypass; // straight route for bypassing creeps: [entry, exit]
    int entryNodeID = 0;
    int exitNodeID = 0;
    std::vector<std::vector<glm::vec3>> wpListList; // branching: route per next path
    std::vector<int> exitNodeIDList;                // branching: exit node per next path
    bool branch = false;
    std::vector<std::vector<int>> routeNodeList; // per exit: the route's nodes before smoothing

    WPSection() = default;
    WPSection(Path* parent, int idx, engine::Transform* wp); // a plain waypoint

    // A platform segment between `entryPos` and `exitPos`, or a branching end with one exit per
    // position in `exitPosList`.
    void InitPlatform(BuildPlatform* p, const glm::vec3& entryPos, const glm::vec3& exitPos);
    void InitBranching(BuildPlatform* p, const glm::vec3& entryPos,
                       const std::vector<glm::vec3>& exitPosList);

    glm::vec3 GetEntryPoint() const;
    glm::vec3 GetExitPoint(int i = 0) const;
    // The section's route as a new list: the waypoint alone, or the platform route for the bypass,
    // branch `nextPathIdx` (empty for an index that names no branch) or the single exit. A copy, so
    // a creep that trims its own list leaves the section's route whole for the next creep.
    std::vector<glm::vec3> GetWaypointList(int nextPathIdx, bool bypass) const;
    int ExitCount() const { return branch ? static_cast<int>(exitNodeIDList.size()) : 1; }
    bool HasRoute(int exit) const; // the exit's route is not empty (plain waypoints always)
    bool AnyRoute() const;

    void UpdatePlatformPath();
    // Could a newly built tower on `towerPos` touch any current route of this section?
    bool RouteTouchedBy(const glm::vec3& towerPos) const;

    std::vector<glm::vec3> GetPathForUnit(UnitCreep* creep, bool toExit, int blockIdx);
    int GetUnitNearestNodeID(UnitCreep* creep);
    bool HasExitPath(UnitCreep* creep, int blockIdx);
    bool CheckForNode(int nodeIdx);
    bool CheckForNodeAlt(int nodeIdx, const std::vector<Path*>& ignoreList);

private:
    glm::vec3 wpPos_{0.0f}; // the waypoint's position when the section was built
    glm::vec3 NodePos(int id, const glm::vec3& fallback) const;
    int ExitNodeToward(int nextPathIdx) const; // -1 when the index names no exit
    // Is there still a route from the entry to `exitNode` with `nodeIdx` occupied? Answered from the
    // route kept for exit `exit`; the search is asked only when there is none.
    bool ExitStaysReachable(int exit, int exitNode, int nodeIdx);
    Path* Parent() const { return parentPath.get(); }
};

} // namespace Zelvorn
