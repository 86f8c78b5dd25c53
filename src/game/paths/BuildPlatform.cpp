/*
 * Lays out a platform of tiles, keeps its node graph and passes tower changes on to the paths that
 * cross it. Format snaps the scale to whole tiles and builds the graph, once only, guarded by
 * `formatted`. BuildTower and RemoveTower change one node and, if asked, start a routine that has
 * the paths in pathList recompute their routes; CheckForNode puts its question to the same paths
 * beforehand. Markers for blocked nodes are rebuilt when GenerateGraph or OverrideNodeGraph
 * replaces the graph.
 */
#include "game/paths/BuildPlatform.hpp"

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/World.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/paths/AStar.hpp"
#include "game/paths/Path.hpp"
#include "game/units/UnitTower.hpp"
#include "game/util/GameRegistration.hpp"

#include <cmath>
#include <string>

namespace Zelvorn {

void BuildPlatform::Awake() {
    // The layer must be set before Format builds the graph: AStar::GenerateNode ignores this layer
    // when it looks for obstacles, and on another one the platform's own collider could make its
    // tiles unwalkable.
    gameObject().layer = Zelvorn::GetLayerPlatform();
    thisT = &transform();
}

// The tower manager formats platforms at level start; a level without one still gets its grid
// here (Format does nothing the second time).
void BuildPlatform::Start() {
    // Read before Format, which sets the flag. If Format does its work here, the markers are
    // already made; a platform formatted earlier gets them rebuilt.
    const bool wasFormatted = formatted;
    Format(AStar::GetGridSize(), true); // shows the markers when it lays the platform out
    if (wasFormatted) CreateNodeVisualizers();
}

void BuildPlatform::OnDestroy() { ClearNodeVisualizers(); }

void BuildPlatform::Format(float gridSize, bool autoAdjustTextureToGrid) {
    if (formatted) return;
    formatted = true;
    // The negated test also catches a NaN grid size, which fails every comparison.
    if (!(gridSize > 0)) {
        engine::Log::Warning("BuildPlatform " + gameObject().name + ": grid size " +
                             std::to_string(gridSize) + " is not positive, using 1");
        gridSize = 1;
    }
    engine::Transform& t = transform();
    // Turning 90 degrees about x lays the rectangle flat, with its local y along the ground; only
    // the heading is kept. GetTilePos relies on this when it undoes nothing but the heading.
    t.SetEulerAngles(glm::vec3(90, t.eulerAngles().y, 0));

    const glm::vec3 scale = t.lossyScale();
    // Rounds to the nearest whole tile: a width of 4.6 with grid size 1 becomes 5 tiles, and the
    // scale below is stretched to 5.
    int tilesX = engine::Math::RoundToInt(scale.x / gridSize);
    int tilesY = engine::Math::RoundToInt(scale.y / gridSize);
    if (tilesX < 1 || tilesY < 1)
        engine::Log::Warning("BuildPlatform " + gameObject().name +
                             ": size below one tile, laid out as one tile");
    tilesX = std::max(tilesX, 1);
    tilesY = std::max(tilesY, 1);

    t.SetLocalScale(glm::vec3(float(tilesX) * gridSize, float(tilesY) * gridSize, 1));
    size = glm::vec2(float(tilesX), float(tilesY));

    if (autoAdjustTextureToGrid)
        if (auto* mesh = GetComponent<engine::MeshRenderer>()) {
            // Read after the new scale is set, so that the texture repeats once per tile: 5 wide
            // with grid size 1 gives 5 repeats.
            const glm::vec3 world = t.lossyScale();
            mesh->material.textureOffset = glm::vec2(0.5f, 0.5f);
            mesh->material.textureScale = glm::vec2(world.x / gridSize, world.y / gridSize);
        }
    GenerateGraph(gridSize);
}

void BuildPlatform::GenerateGraph(float gridSize) {
    nodeGraph = AStar::GenerateNode(*this, gridSize, 0);
    CreateNodeVisualizers();
}

void BuildPlatform::SingleNodePlatform() { nodeGraph = NodeGraph{NodeTD(0, transform().position())}; }

glm::vec3 BuildPlatform::GetPos() const { return transform().position(); }
glm::quat BuildPlatform::GetRot() const { return transform().rotation(); }

// Undoes the heading, rounds to a tile and turns the result back into the world. The platform's
// centre is the middle of a tile when the count is odd but an edge between tiles when it is even,
// hence the half-tile shift. With 4 tiles of size 1, an offset of 1.2 becomes 1.7, rounds to 2 and
// ends at 1.5, the middle of the last tile. Nothing is clamped, so a point off the platform gives
// a tile position off it too.
glm::vec3 BuildPlatform::GetTilePos(const BuildPlatform& platform, const glm::vec3& hitPos, float gridSize) {
    const engine::Transform& t = platform.transform();
    const glm::vec3 turned = engine::Math::Euler(0, -t.eulerAngles().y, 0) * (hitPos - t.position());
    const float offX = engine::Math::Truncate(platform.size.x) % 2 == 0 ? gridSize / 2 : 0;
    const float offY = engine::Math::Truncate(platform.size.y) % 2 == 0 ? gridSize / 2 : 0;
    const float col = std::nearbyint((turned.x + offX) / gridSize);
    const float row = std::nearbyint((turned.z + offY) / gridSize);
    return t.position() + t.rotation() * glm::vec3(col * gridSize - offX, row * gridSize - offY, 0);
}

void BuildPlatform::OverrideNodeGraph(NodeGraph graph) {
    nodeGraph = std::move(graph);
    CreateNodeVisualizers();
}

// The pointer leads into nodeGraph's own storage, so it must not be kept across a call that
// replaces the graph.
NodeTD* BuildPlatform::GetNode(int idx) { return ValidNode(idx) ? &nodeGraph[std::size_t(idx)] : nullptr; }

int BuildPlatform::GetNearestNodeID(const glm::vec3& point, int searchMode) {
    int id = GridSearch::GetNearestNode(point, nodeGraph, searchMode);
    if (id >= 0) return id;
    engine::Log::Info(std::to_string(nodeGraph.size()) + "    node is null");
    // When the search accepts no node, node 0 stands in, so callers get -1 only for an empty
    // graph.
    return nodeGraph.empty() ? -1 : 0;
}

NodeTD* BuildPlatform::GetNearestNode(const glm::vec3& point, int searchMode) {
    return GetNode(GetNearestNodeID(point, searchMode));
}

std::vector<glm::vec3> BuildPlatform::searchPath(int entryID, int exitID, int blockIdx, bool smooth,
                                                 std::vector<int>* routeNodes) {
    // Configured before each search, so that the current scene settings apply and an instance
    // exists.
    AStar::ConfigureSearch(searcher_);
    return searcher_.Search(nodeGraph, entryID, exitID, blockIdx, smooth, routeNodes);
}

// ---- towers -------------------------------------------------------------------------------------

void BuildPlatform::BuildTower(int nodeIdx, UnitTower* tower, bool updatePath) {
    NodeTD* node = GetNode(nodeIdx);
    if (!node) {
        engine::Log::Warning("BuildPlatform " + gameObject().name + ": no node " + std::to_string(nodeIdx));
        return;
    }
    if (node->IsOccupied()) engine::Log::Warning("Node has been occupied!");
    node->SetTower(tower);
    if (updatePath) UpdatePath(tower);
}

void BuildPlatform::RemoveTower(int nodeIdx, bool updatePath) {
    NodeTD* node = GetNode(nodeIdx);
    if (!node) return;
    node->ClearTower();
    if (updatePath) UpdatePath(nullptr);
}

void BuildPlatform::UpdatePath(UnitTower* tower) {
    if (!walkable) return;
    StartRoutine(UpdatePathNextFrame(engine::Ref<UnitTower>(tower), tower != nullptr));
}

// One step later, so that the tower is in place first.
engine::Routine BuildPlatform::UpdatePathNextFrame(engine::Ref<UnitTower> tower, bool towerAdded) {
    co_await engine::NextStep{};
    // a tower gone in the meantime counts as a removal: every route is recomputed
    UnitTower* t = towerAdded ? tower.get() : nullptr;
    // Works on a copy, so a path that changes pathList during its update cannot invalidate the
    // loop. A path listed for several sections is updated once per entry.
    const std::vector<engine::Ref<Path>> paths = pathList;
    for (const engine::Ref<Path>& p : paths)
        if (p) p->UpdatePlatformPath(this, t);
    // Runs once after the loop, when the routes over this platform have been recomputed.
    Path::UpdateDistToEndOnAllPath();
}

// Works in two passes: the first collects the paths that fail their own check with this node
// taken, the second asks each of those for an alternative. The list must be complete before the
// second pass, because every alternative check receives all the closing paths. If one path of
// three closes, only that one is asked, and its answer decides.
bool BuildPlatform::CheckForNode(int nodeIdx) {
    if (!walkable) return true;
    std::vector<Path*> closing;
    for (const engine::Ref<Path>& p : pathList)
        if (p && !p->CheckForNode(this, nodeIdx)) closing.push_back(p.get());
    for (Path* p : closing)
        if (!p->CheckForNodeAltPath(this, nodeIdx, closing)) return false;
    return true;
}

void BuildPlatform::AddPath(Path* path) { pathList.emplace_back(path); }

// ---- markers ------------------------------------------------------------------------------------

void BuildPlatform::CreateNodeVisualizers() {
    if (!nodeVisualizerPrefab) {
        engine::Log::Warning("BuildPlatform " + gameObject().name +
                             ": node visualizer template is not assigned");
        return;
    }
    // Clearing first makes a repeated call replace the markers instead of stacking new ones on the
    // old.
    ClearNodeVisualizers();
    const engine::GameObject& prefab = *nodeVisualizerPrefab;
    for (const NodeTD& node : nodeGraph)
        if (node.IsBlocked())
            nodeVisualizers.emplace_back(
                engine::Instantiate(prefab, node.pos, prefab.transform().rotation()));
}

void BuildPlatform::ClearNodeVisualizers() {
    // A marker may already be gone, for example when OnDestroy calls this while the scene is torn
    // down, so each reference is tested first.
    for (const engine::Ref<engine::GameObject>& v : nodeVisualizers)
        if (v) engine::Destroy(v.get());
    nodeVisualizers.clear();
}

} // namespace Zelvorn

static const Zelvorn::GameRegistration kBuildPlatformRegistration{
    engine::ComponentRegistry::Register<Zelvorn::BuildPlatform>};
