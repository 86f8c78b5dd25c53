// Grid search benchmarks: our heap-ordered search on 100 x 100 and 200 x 200 grids (and the
// platform-sized 20 x 20 and 40 x 40) with 30 % of
// the tiles taken by towers, raw and with each smoothing mode, beside Boost.Graph's astar_search on
// the same graph, costs and heuristic. Towers are blocked tiles here; the search treats both alike.
// Run: build/release/brindlemoor_bench --benchmark_filter=Grid
#include "figures.hpp"
#include "game/paths/GridSearch.hpp"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <cmath>
#include <glm/geometric.hpp>
#include <random>
#include <vector>

namespace {

using Zelvorn::_Smoothing;
using Zelvorn::GridSearch;
using Zelvorn::NodeGraph;

struct Grid {
    int size = 0;
    bool diagonal = false;
    NodeGraph graph;
    int start = 0, end = 0;
};

// Random towers on 30 % of the tiles, corners kept free; seeds are tried until the corners connect.
Grid MakeGrid(int size, bool diagonal) {
    for (unsigned seed = 1;; ++seed) {
        Grid g{size, diagonal, GridSearch::MakeFlatGrid(size, size, 1, diagonal), 0, size * size - 1};
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> coin(0, 1);
        for (Zelvorn::NodeTD& n : g.graph) n.walkable = coin(rng) >= 0.3f;
        g.graph[std::size_t(g.start)].walkable = g.graph[std::size_t(g.end)].walkable = true;
        GridSearch::ConnectNeighbours(g.graph, size, 1, diagonal);
        GridSearch probe;
        probe.settings.diagonalNeighbour = diagonal;
        if (!probe.SearchNodes(g.graph, g.start, g.end).empty()) return g;
    }
}

// A line is clear when it crosses no blocked tile (sampled at a tenth of a tile).
Zelvorn::StepClearFn LineCheck(const Grid& g) {
    return [&g](const glm::vec3& a, const glm::vec3& b) {
        const float len = glm::distance(a, b);
        const int steps = std::max(1, int(len * 10));
        for (int i = 0; i <= steps; ++i) {
            glm::vec3 p = a + (b - a) * (float(i) / float(steps));
            int c = int(std::lround(p.x)), r = int(std::lround(p.z));
            if (c < 0 || r < 0 || c >= g.size || r >= g.size) return false;
            if (!g.graph[std::size_t(r * g.size + c)].walkable) return false;
        }
        return true;
    };
}

// state.range(0): grid edge; state.range(1): 0 no smoothing, 1 diagonal smoothing (straight
// neighbours), 2 free smoothing (diagonal neighbours), 3 no smoothing with diagonal neighbours.
void BM_GridSearch(benchmark::State& state) {
    const int mode = int(state.range(1));
    const bool diagonal = mode >= 2;
    const Grid g = MakeGrid(int(state.range(0)), diagonal);
    NodeGraph graph = g.graph;
    GridSearch search;
    search.settings.diagonalNeighbour = diagonal;
    search.settings.smoothing = mode == 1   ? _Smoothing::Diagonal
                                : mode == 2 ? _Smoothing::Free
                                            : _Smoothing::None;
    search.stepClear = LineCheck(g);
    std::size_t points = 0;
    for (auto _ : state) {
        std::vector<glm::vec3> route = search.Search(graph, g.start, g.end, -1, mode == 1 || mode == 2);
        points = route.size();
        benchmark::DoNotOptimize(route.data());
    }
    state.counters["route_nodes"] = double(search.SearchNodes(graph, g.start, g.end).size());
    state.counters["expanded"] = double(search.LastExpansion().size());
    state.counters["route_points"] = double(points);
}
BENCHMARK(BM_GridSearch)->ArgsProduct({{20, 40, 100, 200}, {0, 1, 2, 3}})->Unit(benchmark::kMicrosecond);

// ---- Boost.Graph on the same grid -----------------------------------------------------------------

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, float>>;
using Vertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

struct FoundGoal {};

struct GoalVisitor : boost::default_astar_visitor {
    Vertex goal;
    std::size_t* examined;
    GoalVisitor(Vertex g, std::size_t* e) : goal(g), examined(e) {}
    void examine_vertex(Vertex v, const BoostGraph&) {
        ++*examined;
        if (v == goal) throw FoundGoal{};
    }
};

struct Euclid : boost::astar_heuristic<BoostGraph, float> {
    const NodeGraph* nodes;
    glm::vec3 goal;
    Euclid(const NodeGraph* n, Vertex g) : nodes(n), goal((*n)[g].pos) {}
    float operator()(Vertex v) const { return glm::distance((*nodes)[v].pos, goal); }
};

// The edges our search may take: walkable to walkable, no diagonal past a blocked corner.
BoostGraph ToBoost(const Grid& g) {
    BoostGraph bg(g.graph.size());
    GridSearch rules;
    rules.settings.diagonalNeighbour = g.diagonal;
    for (const Zelvorn::NodeTD& n : g.graph)
        for (int i = 0; i < n.neighbourCount; ++i) {
            const int m = n.neighbourNode[std::size_t(i)];
            if (!g.graph[std::size_t(m)].walkable || rules.IsDiagonallyBlocked(g.graph, n.ID, m)) continue;
            boost::add_edge(Vertex(n.ID), Vertex(m), n.neighbourCost[std::size_t(i)], bg);
        }
    return bg;
}

// state.range(1): 0 straight neighbours, 1 diagonal neighbours.
void BM_BoostAStar(benchmark::State& state) {
    const Grid g = MakeGrid(int(state.range(0)), state.range(1) != 0);
    const BoostGraph bg = ToBoost(g);
    std::vector<Vertex> pred(boost::num_vertices(bg));
    std::vector<float> dist(boost::num_vertices(bg));
    std::vector<float> cost(boost::num_vertices(bg));
    std::size_t nodes = 0, examined = 0;
    for (auto _ : state) {
        examined = 0;
        try {
            boost::astar_search(
                bg, Vertex(g.start), Euclid(&g.graph, Vertex(g.end)),
                boost::predecessor_map(&pred[0]).distance_map(&dist[0]).rank_map(&cost[0]).visitor(
                    GoalVisitor(Vertex(g.end), &examined)));
        } catch (const FoundGoal&) {
        }
        std::vector<Vertex> route;
        for (Vertex v = Vertex(g.end);; v = pred[v]) {
            route.push_back(v);
            if (v == pred[v] || v == Vertex(g.start)) break;
        }
        nodes = route.size();
        benchmark::DoNotOptimize(route.data());
    }
    state.counters["route_nodes"] = double(nodes);
    state.counters["expanded"] = double(examined);
}
BENCHMARK(BM_BoostAStar)->ArgsProduct({{20, 40, 100, 200}, {0, 1}})->Unit(benchmark::kMicrosecond);
// Boost's time over ours on the same grids (diagonal: ours with diagonal neighbours, no smoothing).
static const bool kGridStraight100Figure = bench::Ratio("grid_search_boost_over_ours_100_straight",
                                                        "BM_BoostAStar/100/0", "BM_GridSearch/100/0", ">=2");
static const bool kGridStraight200Figure = bench::Ratio("grid_search_boost_over_ours_200_straight",
                                                        "BM_BoostAStar/200/0", "BM_GridSearch/200/0", ">=2");
static const bool kGridDiagonal100Figure = bench::Ratio("grid_search_boost_over_ours_100_diagonal",
                                                        "BM_BoostAStar/100/1", "BM_GridSearch/100/3", ">=2");
static const bool kGridDiagonal200Figure = bench::Ratio("grid_search_boost_over_ours_200_diagonal",
                                                        "BM_BoostAStar/200/1", "BM_GridSearch/200/3", ">=2");

} // namespace
