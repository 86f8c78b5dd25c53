/*
 * Connects the scene to the grid search: it turns the settings component into GridSettings,
 * supplies the line cast that tests a step, and builds node graphs by probing the physics world
 * over a platform. The static methods share one instance, claimed in Awake and released in
 * OnDestroy, and the setting queries also answer without one. ConfigureSearch runs Init first, so
 * an instance exists before the settings are read.
 */
#include "game/paths/AStar.hpp"

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "game/building/TowerManager.hpp" // Required for: the grid size
#include "game/core/Zelvorn.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/util/GameRegistration.hpp"
#include "game/util/GameStatics.hpp"
#include "game/util/SceneInstance.hpp"

namespace Zelvorn {

float AStar::GetGridSize() { return TowerManager::GetGridSize(); }

void AStar::Awake() {
    // A failed claim is only reported; the static methods go on reading whatever `instance` refers
    // to.
    if (!ClaimInstance(instance, *this))
        engine::Log::Warning("Multiple AStar in scene! " + gameObject().name);
}

// The next scene's manager must not find this one in its place.
void AStar::OnDestroy() { ReleaseInstance(instance, *this); }

// A missing instance counts as on here, while the four queries below need an instance to answer
// true.
bool AStar::EnableFlyingBypass() { return !instance || instance->flyingBypass; }
bool AStar::EnableDiagonal() { return instance && instance->diagonalNeighbour; }
bool AStar::EnableSmoothing() { return instance && instance->pSmoothing != _Smoothing::None; }
bool AStar::EnableDiagonalSmoothing() { return instance && instance->pSmoothing == _Smoothing::Diagonal; }
bool AStar::EnableFreeSmoothing() { return instance && instance->pSmoothing == _Smoothing::Free; }

GridSettings AStar::Settings() {
    GridSettings s;
    s.gridSize = GetGridSize();
    s.diagonalNeighbour = EnableDiagonal();
    s.smoothing = instance ? instance->pSmoothing : _Smoothing::None;
    return s;
}

// Settings made on demand answer as a level without any does: the flying bypass on.
void AStar::Init() {
    if (FindInstance(instance)) return;
    FindOrCreateInstance(instance, "AStar").flyingBypass = true;
}

void AStar::ConfigureSearch(GridSearch& search) {
    Init();
    search.settings = Settings();
    // Being static, the mask is built on the first call and can be used by the lambda without a
    // capture, so stepClear stays valid after this method returns.
    static const int mask = (1 << Zelvorn::GetLayerTower()) | (1 << Zelvorn::GetLayerObstacle());
    search.stepClear = [](const glm::vec3& a, const glm::vec3& b) {
        return !engine::Physics::Linecast(a, b, mask);
    };
}

// Lays one node in the middle of each tile, row by row from the corner at local (-0.5, -0.5), so a
// node's id equals its index in the graph. A 4 by 3 platform with grid size 1 gives 12 nodes, and
// row 2, column 1 has id 9. Truncation drops a partial tile.
NodeGraph AStar::GenerateNode(BuildPlatform& platform, float gridSize, float heightOffset) {
    engine::Transform& t = platform.transform();
    const int perRow = engine::Math::Truncate(t.localScale().x / gridSize);
    const int rows = engine::Math::Truncate(t.localScale().y / gridSize);
    NodeGraph graph;
    // Returning early also keeps a negative count from turning into a huge size in the reserve
    // below.
    if (perRow <= 0 || rows <= 0) return graph;
    graph.reserve(std::size_t(perRow) * std::size_t(rows));

    // The probe lies in the platform plane: its x and z axes run along the platform's x and y.
    const glm::quat probeRot = t.rotation() * engine::Math::Euler(-90, 0, 0);
    const glm::vec3 stepX = probeRot * glm::vec3(gridSize, 0, 0);
    const glm::vec3 stepZ = probeRot * glm::vec3(0, 0, gridSize);
    glm::vec3 probe = t.TransformPoint(glm::vec3(-0.5f, -0.5f, 0)) +
                      probeRot * glm::vec3(gridSize / 2, heightOffset, gridSize / 2);

    const int heightMask = 1 << Zelvorn::GetLayerPlatformHeightOffset();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < perRow; ++c) {
            glm::vec3 pos = probe;
            engine::RaycastHit hit;
            // The cast runs from 500 above the probe to 500 below it, and a hit puts the node 0.05
            // above the surface. Only pos moves; the probe stays in the platform plane, so a
            // raised tile does not shift the ones after it.
            if (engine::Physics::Linecast(probe + glm::vec3(0, 500, 0), probe - glm::vec3(0, 500, 0), hit,
                                          heightMask))
                pos = hit.point + glm::vec3(0, 0.05f, 0);
            graph.emplace_back(r * perRow + c, pos);
            probe += stepX;
        }
        // After a row the probe is perRow steps too far along x, so those are taken back while it
        // moves one row on.
        probe += stepZ - stepX * float(perRow);
    }

    const int ignored = (1 << Zelvorn::GetLayerPlatform()) | (1 << Zelvorn::GetLayerTower()) |
                        (1 << Zelvorn::GetLayerTerrain()) | (1 << Zelvorn::GetLayerNoBuild()) |
                        (1 << Zelvorn::GetLayerPlatformHeightOffset());
    const int noBuild = 1 << Zelvorn::GetLayerNoBuild();
    for (NodeTD& node : graph) {
        // A radius of 0.45 tiles stays inside the half tile around the node: with grid size 2 it
        // reaches 0.9 of 1, so an object in the next tile does not count. The platform's own layer
        // is among the ignored ones, as it would otherwise be hit under its own nodes. A no-build
        // collider leaves the node walkable and only bars towers.
        if (engine::Physics::CheckSphere(node.pos, 0.45f * gridSize, engine::Physics::AllLayers & ~ignored))
            node.walkable = false;
        if (engine::Physics::CheckSphere(node.pos, 0.45f * gridSize, noBuild)) node.blockedForTower = true;
    }
    GridSearch::ConnectNeighbours(graph, perRow, gridSize, EnableDiagonal());
    return graph;
}

float AStar::GetHorizontalDistance(const glm::vec3& p1, const glm::vec3& p2) {
    return GridSearch::GetHorizontalDistance(p1, p2);
}

int AStar::GetNearestNode(const glm::vec3& point, const NodeGraph& graph, int searchMode) {
    return GridSearch::GetNearestNode(point, graph, searchMode);
}

std::vector<glm::vec3> AStar::Search(NodeGraph& graph, int startN, int endN, int blockN, bool smoothing) {
    GridSearch search;
    ConfigureSearch(search);
    return search.Search(graph, startN, endN, blockN, smoothing);
}

// Static state outlives a scene, so the reference has to be dropped explicitly.
void AStar::ResetForTests() { instance = engine::Ref<AStar>(); }

} // namespace Zelvorn

static const Zelvorn::GameRegistration kAStarRegistration{
    engine::ComponentRegistry::Register<Zelvorn::AStar>};
static const Zelvorn::StaticReset kAStarReset{Zelvorn::AStar::ResetForTests};
