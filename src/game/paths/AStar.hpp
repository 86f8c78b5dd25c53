// AStar: the level's grid-search settings (at most one per scene) and the static entry points of
// the grid search for scene code. The search itself is GridSearch; this adds the scene: settings
// from the instance, line casts for free smoothing, and node generation from a platform.
// Choice: settings created on demand (a level without any) have the flying bypass on, as the
// answers given before they exist.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/io/Serialize.hpp" // Fields is instantiated by ENGINE_COMPONENT
#include "game/paths/GridSearch.hpp"

#include <vector>

namespace Zelvorn {

class BuildPlatform;

class AStar : public engine::Component {
    ENGINE_COMPONENT(AStar)
public:
    static inline engine::Ref<AStar> instance;

    bool flyingBypass = false;
    bool diagonalNeighbour = false;
    _Smoothing pSmoothing = _Smoothing::None;

    void Awake() override;
    void OnDestroy() override;

    static bool EnableFlyingBypass(); // true without an instance
    static bool EnableDiagonal();
    static bool EnableSmoothing();
    static bool EnableDiagonalSmoothing();
    static bool EnableFreeSmoothing();

    // Edge of a grid tile: the tower manager's; a level without one uses its default, 1.
    static float GetGridSize();
    static GridSettings Settings();
    // Readies a search for the scene: Init, the settings, line casts for free smoothing.
    static void ConfigureSearch(GridSearch& search);

    // Finds the scene's instance or creates an "AStar" object with the answers of no settings.
    static void Init();
    static NodeGraph GenerateNode(BuildPlatform& platform, float gridSize, float heightOffset);
    static float GetHorizontalDistance(const glm::vec3& p1, const glm::vec3& p2);
    static int GetNearestNode(const glm::vec3& point, const NodeGraph& graph, int searchMode);
    static std::vector<glm::vec3> Search(NodeGraph& graph, int startN, int endN, int blockN, bool smoothing);
    static void ResetGraph(NodeGraph& graph) { GridSearch::ResetGraph(graph); }

    static void ResetForTests();

    template <class Ar> void Fields(Ar& ar) {
        ar("flyingBypass", flyingBypass);
        ar("diagonalNeighbour", diagonalNeighbour);
        ar("pSmoothing", pSmoothing);
    }
};

} // namespace Zelvorn
