// BuildPlatform: a flat rectangle of square tiles on which towers stand. A platform that a path
// crosses is walkable: its tiles form a node graph, and each path section's route over it is found
// by the grid search and recomputed (one frame later) when a tower is built or removed.
// Choices: a platform lays itself out at its first frame when nothing has (grid size 1); a size
// below one tile, or a grid size of 0 or less, is warned about and gives one tile of size 1.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "game/paths/GridSearch.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <vector>

namespace Zelvorn {

class Path;
class UnitTower;

class BuildPlatform : public engine::Component {
    ENGINE_COMPONENT(BuildPlatform)
public:
    std::vector<int> unavailablePrefabIDList;
    glm::vec2 size{0.0f}; // tiles along local x and y, set by Format
    engine::Ref<engine::GameObject> nodeVisualizerPrefab;
    std::vector<engine::Ref<engine::GameObject>> nodeVisualizers;
    bool walkable = false;
    std::vector<engine::Ref<Path>> pathList; // once per section on this platform
    engine::Ref<engine::Transform> thisT;
    bool formatted = false;
    NodeGraph nodeGraph;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Format(float gridSize, bool autoAdjustTextureToGrid);
    void GenerateGraph(float gridSize);
    void SingleNodePlatform();

    glm::vec3 GetPos() const;
    glm::quat GetRot() const;
    glm::vec3 GetTilePos(const glm::vec3& hitPos, float gridSize) const {
        return GetTilePos(*this, hitPos, gridSize);
    }
    static glm::vec3 GetTilePos(const BuildPlatform& platform, const glm::vec3& hitPos, float gridSize);

    NodeGraph& GetNodeGraph() { return nodeGraph; }
    void OverrideNodeGraph(NodeGraph graph);
    NodeTD* GetNode(int idx);
    NodeTD* GetNearestNode(const glm::vec3& point, int searchMode);
    int GetNearestNodeID(const glm::vec3& point, int searchMode); // -1 without nodes

    // Route from node entryID to node exitID (empty when none); blockIdx >= 0 is occupied for it.
    // `routeNodes`, when given, gets the route's node ids before smoothing.
    std::vector<glm::vec3> searchPath(int entryID, int exitID, int blockIdx, bool smooth,
                                      std::vector<int>* routeNodes = nullptr);
    // Would searchPath from the first to the last node of a route it gave earlier find one now, with
    // blockIdx occupied as well? The same answer, worked out from that route.
    bool StillConnected(const std::vector<int>& routeNodes, int blockIdx) {
        return searcher_.StillConnected(nodeGraph, routeNodes, blockIdx);
    }

    void BuildTower(int nodeIdx, UnitTower* tower, bool updatePath);
    void RemoveTower(int nodeIdx, bool updatePath);
    void UpdatePath(UnitTower* tower); // tower is none after a removal
    bool CheckForNode(int nodeIdx);    // may a tower go here without closing a path for good?
    void AddPath(Path* path);

    void CreateNodeVisualizers();
    void ClearNodeVisualizers();

    template <class Ar> void Fields(Ar& ar) {
        ar("unavailablePrefabIDList", unavailablePrefabIDList);
        ar("nodeVisualizerPrefab", nodeVisualizerPrefab);
    }

private:
    engine::Routine UpdatePathNextFrame(engine::Ref<UnitTower> tower, bool towerAdded);
    bool ValidNode(int idx) const { return idx >= 0 && idx < static_cast<int>(nodeGraph.size()); }

    GridSearch searcher_; // scratch kept between searches
};

} // namespace Zelvorn
