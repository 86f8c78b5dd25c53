// Path: a list of waypoints creeps walk, linked to next paths so the level forms a network. Each
// branching path knows which branch leads to the destination by the shortest unblocked route
// (and, separately, the shortest for flying creeps that cross platforms straight).
// Choices: a branch choice of -1 always means "no route": a next path whose entry is blocked does
// not count as a valid destination. Paths linked into a cycle outside a loop path are warned about
// at start-up and the link closing the cycle is cut. A path with fewer than two waypoints is
// warned about; without any it stands on its own position, and as a loop it stops looping (a lap
// round one point never ends). Every path's validity is settled before any distance to the end
// is walked, so no walk reads a stale one.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "game/paths/WPSection.hpp"

#include <glm/vec3.hpp>
#include <limits>
#include <unordered_map>
#include <vector>

namespace Zelvorn {

class BuildPlatform;
class UnitCreep;
class UnitTower;

class Path : public engine::Component {
    ENGINE_COMPONENT(Path)
public:
    using Chain = std::vector<engine::Ref<Path>>;

    static inline std::vector<engine::Ref<Path>> individualPathList;
    static inline std::vector<Chain> completePathList;

    float cachedDistToEnd = 0;
    int nextShortestIdx = 0;
    int nextShortestIdxBypass = 0;
    std::vector<bool> blockedEntryPoint; // per previous path, same order as prevPath
    std::vector<int> blockedSec;
    bool hasValidDestination = true;
    float dynamicOffset = 0;
    bool loop = false;
    bool warpToStart = false;
    std::vector<engine::Ref<engine::Transform>> waypointTList;
    std::vector<WPSection> wpSecList;
    std::vector<engine::Ref<Path>> prevPath;
    std::vector<engine::Ref<Path>> nextPath;
    bool fitPathToTerrain = false;
    float fitPath_stepSize = 0.25f;
    float fitPath_heightOffset = 0;
    std::vector<float> cachedDistList; // branching end: length via each exit
    float cachedDistance = 0;
    float cachedDistanceBypass = 0;
    std::vector<engine::Ref<UnitCreep>> creepOnPath;

    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // ---- network ----
    static void Init();
    // Listed on first request: the game itself only counts chains (GetAllStartingPath) and chooses
    // branches without listing them.
    static const std::vector<Chain>& GetCompletePathList();
    static std::vector<Path*> GetAllStartingPath();
    static void GetAllStartingPathOfPath(Path* path, std::vector<Path*>& list);
    static Path* GetNextShortestPath(Path* path, bool bypass);
    static void UpdateDistToEndOnAllPath();
    static void UpdateBypassRouteOnAllPath();
    static bool HasValidDestination(Path* path, const std::vector<Path*>& ignoreList);
    static bool HasAlternatePath(Path* path, const std::vector<Path*>& ignoreList);
    static void ResetForTests();

    // ---- queries ----
    bool IsStart() const { return prevPath.empty(); }
    bool IsEnd() const { return loop || nextPath.empty(); }
    bool IsBlocked() const { return !blockedSec.empty(); }
    bool IsEntryBlocked(const Path* prevP) const;
    bool IsSecBlocked(int idx) const;
    bool HasBranchingPlatformEnd() const;

    // ---- waypoints ----
    int GetWPCount() const { return static_cast<int>(wpSecList.size()); }
    WPSection* GetWpSec(int idx);
    std::vector<glm::vec3> GetWP(int idx, bool bypass); // a copy of the section's current route
    glm::vec3 GetFirstWP() const;                       // also before the sections are built
    glm::vec3 GetLastWP(int idx = 0) const;
    glm::vec3 GetSpawnPoint() const;
    std::vector<glm::vec3> GetAllWaypointList();

    Path* GetNextShortestPath() const;
    Path* GetNextShortestPathFlying() const;
    int NextPathIndexOf(const Path* p) const; // -1 when p is not a next path

    // ---- distances ----
    float GetDistance(bool recalculate = false, int nextPathIdx = -1, bool bypass = false);
    void UpdateDistance(bool bypass);
    float GetDistanceToEnd(bool recalculate = false);
    void UpdateDistToEnd();
    float CalculateDistToEnd(float dist);

    // ---- blocking bookkeeping ----
    void AddBlockedEntry(const Path* prevP);
    void RemoveBlockedEntry(const Path* prevP);
    void AddBlockSec(int idx);
    void RemoveBlockSec(int idx);

    // ---- creeps ----
    void OnCreepEnter(UnitCreep* creep);
    void OnCreepExit(UnitCreep* creep);

    // ---- tower changes ----
    void UpdatePlatformPath(BuildPlatform* platform, UnitTower* tower);
    bool CheckForNode(BuildPlatform* platform, int nodeIdx);
    bool CheckForNodeAltPath(BuildPlatform* platform, int nodeIdx, const std::vector<Path*>& ignoreList);

    template <class Ar> void Fields(Ar& ar) {
        ar("dynamicOffset", dynamicOffset);
        ar("loop", loop);
        ar("warpToStart", warpToStart);
        ar("waypointTList", waypointTList);
        ar("nextPath", nextPath);
        ar("fitPathToTerrain", fitPathToTerrain);
        ar("fitPath_stepSize", fitPath_stepSize);
        ar("fitPath_heightOffset", fitPath_heightOffset);
    }

private:
    static inline bool chainsListed_ = false; // completePathList is up to date
    static void CutCycles(const std::vector<Path*>& paths);
    std::size_t CountChainsFrom(std::unordered_map<const Path*, std::size_t>& counted) const;
    void StartUp();
    void FitToTerrain();
    void BuildSections();
    void SetupLinkRecursively(Chain chain);
    void UpdateCreepPathInBranchingPlatformEnd();
    std::vector<UnitCreep*> LiveCreeps() const; // snapshot: creeps may leave while we re-route
};

} // namespace Zelvorn
