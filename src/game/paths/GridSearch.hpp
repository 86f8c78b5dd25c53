// GridSearch: the grid search over a platform's node graph, with its smoothing modes. It needs no
// scene: settings come in a plain record and free smoothing asks a callback whether a straight
// step is clear. The open set keeps the slot numbers a fixed array with reuse of the oldest freed
// slot would give, and orders open nodes in a bucket queue keyed (scoreF, scoreG, slot) with lazy
// re-insertion, so it expands nodes in the same order as a linear scan of that array. Scores,
// parents and list states live in the search's own flat arrays behind a per-search stamp, so a
// search neither writes the nodes nor clears anything before or after.
// Choices: the node blocked for one search gets its own walkable flag back afterwards; resampling
// puts no point where a gap of exactly one step already ends.
#pragma once

#include "game/paths/NodeTD.hpp"

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <vector>

namespace Zelvorn {

enum class _Smoothing { None = 0, Diagonal = 1, Free = 2 };

struct GridSettings {
    float gridSize = 1;
    bool diagonalNeighbour = false;
    _Smoothing smoothing = _Smoothing::None;
};

// True when a line from a to b meets no tower and no obstacle.
using StepClearFn = std::function<bool(const glm::vec3& a, const glm::vec3& b)>;

using NodeGraph = std::vector<NodeTD>;

class GridSearch {
public:
    GridSettings settings;
    StepClearFn stepClear; // free smoothing only; without one every step counts as clear

    // Node ids of the route from start to end (both included); empty when there is none.
    // `blockN` >= 0 is treated as not walkable for this search only. The search keeps its scores
    // and list states in its own arrays, so the nodes' search fields stay at their reset values.
    std::vector<int> SearchNodes(NodeGraph& graph, int startN, int endN, int blockN = -1);
    // The route as positions, smoothed as the settings say when `smoothing` is asked. `routeNodes`,
    // when given, receives the node ids of the route before smoothing (start first).
    std::vector<glm::vec3> Search(NodeGraph& graph, int startN, int endN, int blockN, bool smoothing,
                                  std::vector<int>* routeNodes = nullptr);
    // Would a search from the first node of `route` (a route found earlier, start first) to its last
    // find a route now, with `blockN` >= 0 occupied as well? Exactly the search's answer, found from
    // the kept route: where towers or `blockN` broke it, a flood from the last node before the break
    // looks for any node of the whole part after the last break; only when it finds none (a tile
    // that closes the way) is the search asked.
    bool StillConnected(NodeGraph& graph, const std::vector<int>& route, int blockN);

    bool IsDiagonallyBlocked(const NodeGraph& graph, int srcN, int tgtN) const;
    void PathSmoothingFree(std::vector<glm::vec3>& path, bool reverse) const;
    std::vector<glm::vec3> PathSmoothing(const NodeGraph& graph, std::vector<int> nodes) const;
    void ResamplePath(std::vector<glm::vec3>& path) const;
    // The neighbour of `from` reached by stepping along the unit direction `dir`, or -1.
    int GetDiagonalNode(const NodeGraph& graph, int from, const glm::vec3& dir) const;

    // Nodes in the order the last search expanded them (current nodes, start first).
    const std::vector<int>& LastExpansion() const { return expanded_; }
    // The open-set slot the last search gave node `n` (meaningful for nodes it opened).
    int SlotOf(int n) const;

    static float GetHorizontalDistance(const glm::vec3& p1, const glm::vec3& p2);
    // By 3D distance, first node on ties. searchMode 0: all nodes, 1: walkable, 2: unwalkable,
    // other: none. -1 when there is no candidate.
    static int GetNearestNode(const glm::vec3& point, const NodeGraph& graph, int searchMode);
    // Neighbour links of every walkable node of a graph laid out in rows of `tilesPerRow`, with the
    // tables the search reads instead of working out directions and shared corners per step.
    static void ConnectNeighbours(NodeGraph& graph, int tilesPerRow, float gridSize, bool diagonal);
    // A flat grid in the x-z plane with tile centres at (column, 0, row) * gridSize.
    static NodeGraph MakeFlatGrid(int columns, int rows, float gridSize, bool diagonal);
    static void ResetGraph(NodeGraph& graph);

private:
    // Scores are never negative, so their bit patterns order like the floats: (scoreF, scoreG)
    // packs into one integer and the key compares as two integers.
    struct OpenEntry {
        std::uint64_t scores; // scoreF bits high, scoreG bits low
        int slot;
        int node;
    };
    struct Later { // a is taken after b: keys compare (scoreF, scoreG), then slot
        bool operator()(const OpenEntry& a, const OpenEntry& b) const {
            return a.scores != b.scores ? a.scores > b.scores : a.slot > b.slot;
        }
    };
    static std::uint64_t Key(float f, float g);
    static void MakeTables(const NodeGraph& graph, NodeTD& node, float gridSize);

    // The search's own record of a node, valid while the node's mark carries this search's stamp.
    struct SearchCell {
        int parent = -1; // node id, -1 for none
        float g = 0, h = 0, f = 0;
        int slot = -1; // open-set slot, while open and after
    };
    // A mark per node: the stamp of the search that last looked at it, whether it is blocked (read
    // from the node once per search) and its list state. A new stamp makes every node unassigned
    // without clearing anything.
    static constexpr std::uint32_t OpenState = 1, ClosedState = 2, StateBits = 3, BlockedBit = 4;
    static constexpr std::uint32_t Unassigned = 0;
    static constexpr int StampShift = 3;
    static constexpr std::uint32_t MaxStamp = (std::uint32_t(1) << (32 - StampShift)) - 1;
    std::uint32_t Mark(const NodeGraph& graph, int n);
    void SetState(int n, std::uint32_t state);
    void NewStamp(std::size_t count);

    std::vector<int> Expand(const NodeGraph& graph, int startN, int endN); // node ids, end first
    void ExpandNeighbours(const NodeGraph& graph, int c, const glm::vec3& targetPos);
    static constexpr std::size_t MaxBuckets = std::size_t(1) << 20;
    std::size_t BucketOf(float f) const;
    void PushOpen(float f, float g, int slot, int node);
    OpenEntry PopOpen(); // only while openEntries_ > 0
    void ClearOpen();

    std::vector<std::vector<OpenEntry>> buckets_;
    std::vector<std::size_t> usedBuckets_;  // buckets that have had entries in this search
    std::size_t lowestBucket_ = MaxBuckets; // no bucket below it has entries
    std::size_t openEntries_ = 0;           // stale ones included
    float bucketsPerUnit_ = 4;
    std::vector<std::uint32_t> marks_;
    std::vector<SearchCell> cells_;
    std::uint32_t stamp_ = 0;
    std::vector<int> freeSlots_; // freed slots, oldest first from freeHead_ on
    std::size_t freeHead_ = 0;
    int nextSlot_ = 0; // the slot after the last used one
    std::vector<int> expanded_;
    // the flood of StillConnected: a mark per node, new for every flood
    std::vector<std::uint32_t> floodMark_;
    std::uint32_t floodStamp_ = 0;
    std::vector<int> floodQueue_;
};

} // namespace Zelvorn
