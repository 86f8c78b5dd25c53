// Grid search benchmarks: our heap-ordered search on 100 x 100 and 200 x 200 grids (and the
// platform-sized 20 x 20 and 40 x 40) with 30 % of
// the tiles taken by towers, raw and with each smoothing mode, beside Boost.Graph's astar_search on
// the same graph, costs and heuristic. Towers are blocked tiles here; the search treats both alike.
// BM_GridSearchRatios prints the figures: ours beside Boost taking turns in one run.
// Run: build/release/brindlemoor_bench --benchmark_filter=Grid
#include "game/paths/GridSearch.hpp"

#include "route_bench_support.hpp"

#include <benchmark/benchmark.h>
#include <cmath>
#include <glm/geometric.hpp>
#include <random>
#include <string>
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

// state.range(1): 0 straight neighbours, 1 diagonal neighbours.
void BM_BoostAStar(benchmark::State& state) {
    const Grid g = MakeGrid(int(state.range(0)), state.range(1) != 0);
    route_bench::BoostSearch boost(g.graph, g.diagonal);
    for (auto _ : state) benchmark::DoNotOptimize(boost.AStar(g.start, g.end));
    state.counters["route_nodes"] = double(boost.RouteLength(g.start, g.end));
}
BENCHMARK(BM_BoostAStar)->ArgsProduct({{20, 40, 100, 200}, {0, 1}})->Unit(benchmark::kMicrosecond);
// The figures: ours (no smoothing) and Boost's A* taking turns on the same grids, 15 searches a turn.
void BM_GridSearchRatios(benchmark::State& state) {
    for (auto _ : state)
        for (const bool diagonal : {false, true})
            for (const int edge : {100, 200}) {
                Grid g = MakeGrid(edge, diagonal);
                GridSearch search;
                search.settings.diagonalNeighbour = diagonal;
                route_bench::BoostSearch boost(g.graph, diagonal);
                std::size_t ourNodes = 0;
                constexpr int Searches = 15;
                const route_bench::PairTimes t = route_bench::TimePair(
                    7,
                    [&] {
                        return route_bench::Seconds([&] {
                            for (int i = 0; i < Searches; ++i)
                                ourNodes = search.SearchNodes(g.graph, g.start, g.end).size();
                        });
                    },
                    [&] {
                        return route_bench::Seconds([&] {
                            for (int i = 0; i < Searches; ++i)
                                benchmark::DoNotOptimize(boost.AStar(g.start, g.end));
                        });
                    });
                const std::string name = "grid_search_" + std::to_string(edge) +
                                         (diagonal ? "_diagonal" : "_straight") + "_vs_boost_astar";
                route_bench::PrintRatio(name.c_str(), t.peer / t.ours, 2);
                state.counters[name + "_ours_us"] = t.ours * 1e6 / Searches;
                state.counters[name + "_route_nodes"] = double(ourNodes);
                state.counters[name + "_boost_route_nodes"] = double(boost.RouteLength(g.start, g.end));
            }
}
BENCHMARK(BM_GridSearchRatios)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
