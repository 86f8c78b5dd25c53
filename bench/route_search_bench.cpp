// Route-search benchmarks on a platform a path crosses, each beside Boost.Graph on the same graph in
// the same process, printed as `ratio` lines (route_bench_support.hpp):
// - placement: the test "would a tower here close the route?" over every free tile of a 100 x 100
//   platform, against one Boost A* per tile with that tile taken (Boost timed on every 16th tile
//   and scaled to all; the full search per tile, the placement test before it kept its route, is a
//   counter);
// - route update: the section's route found again after one tower on its route, 200 x 200 platform,
//   against Boost's Dijkstra to the exit with that tile taken;
// - braided network: a path that forks and merges again 12 and 16 times; set-up against a budget
//   of 5 ms, and the branch choice after a tower against choosing by listing every route chain.
// Platforms have 30 % of their tiles walled (nodes made unwalkable, no colliders), straight
// neighbours, no smoothing; the first seed whose crossing has a route is used.
// Run: build/release/brindlemoor_bench --benchmark_filter=RouteRatios
#include "route_bench_support.hpp"
#include "support/BranchChoiceReference.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/runtime/EngineStatics.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/paths/Path.hpp"
#include "game/units/UnitTower.hpp"
#include "game/util/GameStatics.hpp"

#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <string>

namespace {

using Zelvorn::BuildPlatform;
using Zelvorn::Path;
using Zelvorn::WPSection;

engine::Transform* RouteWaypoint(const glm::vec3& pos) {
    engine::GameObject* o = engine::CreateObject("wp");
    o->transform().SetPosition(pos);
    return &o->transform();
}

Path* RoutePath(const std::vector<engine::Transform*>& points) {
    auto path = std::make_unique<Path>();
    for (engine::Transform* t : points) path->waypointTList.emplace_back(t);
    return static_cast<Path*>(engine::CreateObject("Path")->AddComponent(std::move(path)));
}

struct Crossing {
    BuildPlatform* platform = nullptr;
    Path* path = nullptr;
    WPSection* sec = nullptr;
};

// A path from west to east across an edge x edge platform centred on the origin, 30 % walled.
Crossing MakeCrossing(int edge) {
    for (unsigned seed = 1;; ++seed) {
        engine::ResetAllForTests();
        Zelvorn::ResetAllForTests();
        engine::SceneManager::CreateScene("Bench");
        engine::GameObject* o = engine::CreateObject("Platform");
        o->transform().SetEulerAngles({90, 0, 0});
        o->transform().SetLocalScale(glm::vec3(float(edge), float(edge), 1));
        auto* platform = o->AddComponent<BuildPlatform>();
        platform->Format(1, false);
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> coin(0, 1);
        Zelvorn::NodeGraph& graph = platform->GetNodeGraph();
        for (Zelvorn::NodeTD& n : graph) n.walkable = coin(rng) >= 0.3f;
        const float half = float(edge) / 2;
        const glm::vec3 west(-half - 3, 0, 0.5f), east(half + 3, 0, 0.5f);
        graph[std::size_t(Zelvorn::GridSearch::GetNearestNode(west, graph, 0))].walkable = true;
        graph[std::size_t(Zelvorn::GridSearch::GetNearestNode(east, graph, 0))].walkable = true;
        Zelvorn::GridSearch::ConnectNeighbours(graph, edge, 1, false);
        Path* path = RoutePath({RouteWaypoint(west), &o->transform(), RouteWaypoint(east)});
        Path::Init();
        if (!path->wpSecList[1].wpList.empty()) return {platform, path, &path->wpSecList[1]};
    }
}

Zelvorn::UnitTower* MakeBenchTower() {
    return static_cast<Zelvorn::UnitTower*>(
        engine::CreateObject("Tower")->AddComponent(std::make_unique<Zelvorn::UnitTower>()));
}

void PlacementRatio(benchmark::State& state) {
    const Crossing c = MakeCrossing(100);
    Zelvorn::NodeGraph& graph = c.platform->GetNodeGraph();
    std::vector<int> free;
    for (const Zelvorn::NodeTD& n : graph)
        if (!n.IsBlocked() && n.ID != c.sec->entryNodeID && n.ID != c.sec->exitNodeID) free.push_back(n.ID);
    std::vector<int> sample;
    for (std::size_t i = 0; i < free.size(); i += 16) sample.push_back(free[i]);

    route_bench::BoostSearch boost(graph, false);
    std::size_t passes = 0, boostPasses = 0, disagreements = 0;
    const route_bench::PairTimes t = route_bench::TimePair(
        5,
        [&] {
            return route_bench::Seconds([&] {
                passes = 0;
                for (int n : free) passes += c.platform->CheckForNode(n);
            });
        },
        [&] {
            return route_bench::Seconds([&] {
                boostPasses = 0;
                for (int n : sample) {
                    boost.Block(n);
                    boostPasses += boost.AStar(c.sec->entryNodeID, c.sec->exitNodeID);
                    boost.Restore();
                }
            });
        });
    const double boostAll = t.peer * double(free.size()) / double(sample.size());
    // today's answer before the kept route: the full search on every tile
    const double full = route_bench::Seconds([&] {
        for (int n : sample) {
            const bool fullPass =
                !c.platform->searchPath(c.sec->entryNodeID, c.sec->exitNodeID, n, false).empty();
            disagreements += fullPass != c.platform->CheckForNode(n);
        }
    });
    route_bench::PrintRatio("placement_100_every_tile_vs_boost_astar", boostAll / t.ours, 100);
    state.counters["placement_tiles"] = double(free.size());
    state.counters["placement_passing"] = double(passes);
    state.counters["placement_ms"] = t.ours * 1e3;
    state.counters["placement_boost_ms_scaled"] = boostAll * 1e3;
    state.counters["placement_full_search_ms_scaled"] =
        full * 1e3 * double(free.size()) / double(sample.size());
    state.counters["placement_disagreements"] = double(disagreements);
}

void RouteUpdateRatio(benchmark::State& state) {
    const Crossing c = MakeCrossing(200);
    const std::vector<int> route = c.sec->routeNodeList[0];
    Zelvorn::UnitTower* tower = MakeBenchTower();
    route_bench::BoostSearch boost(c.platform->GetNodeGraph(), false);
    // the middle of the route whose tile a tower may take
    int tile = -1;
    for (std::size_t i = route.size() / 2; i < route.size() && tile < 0; ++i)
        if (c.platform->CheckForNode(route[i])) tile = route[i];
    tower->transform().SetPosition(c.platform->GetNode(tile)->pos);

    std::size_t routeLength = 0;
    const route_bench::PairTimes t = route_bench::TimePair(
        9,
        [&] {
            c.platform->GetNode(tile)->SetTower(tower);
            const double s = route_bench::Seconds([&] {
                c.path->UpdatePlatformPath(c.platform, tower);
                Path::UpdateDistToEndOnAllPath();
            });
            routeLength = c.sec->routeNodeList[0].size();
            // taken away again for the next turn, outside the timing
            c.platform->GetNode(tile)->ClearTower();
            c.path->UpdatePlatformPath(c.platform, nullptr);
            return s;
        },
        [&] {
            boost.Block(tile);
            const double s =
                route_bench::Seconds([&] { boost.Dijkstra(c.sec->entryNodeID, c.sec->exitNodeID); });
            boost.Restore();
            return s;
        });
    route_bench::PrintRatio("route_update_200_vs_boost_dijkstra", t.peer / t.ours, 2);
    state.counters["route_update_ms"] = t.ours * 1e3;
    state.counters["boost_dijkstra_ms"] = t.peer * 1e3;
    state.counters["route_update_route_nodes"] = double(routeLength);
}

// ---- braided network -------------------------------------------------------------------------------

// The branch choice as it was made before: every listed chain walked (the tests' reference).
Path* ChoiceOverListedChains(Path* path) { return testing_support::ChoiceByListingChains(path, false); }

// A start path, then `forks` times: two paths of random length side by side, merged into one.
std::vector<Path*> MakeBraid(int forks) {
    engine::ResetAllForTests();
    Zelvorn::ResetAllForTests();
    engine::SceneManager::CreateScene("Bench");
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> bend(0, 3);
    std::vector<Path*> made;
    Path* merge = nullptr; // built from the end back, so each path names its next paths
    for (int i = forks; i >= 0; --i) {
        const float x = float(i) * 20;
        Path* m = RoutePath({RouteWaypoint({x, 0, 0}), RouteWaypoint({x + 5, 0, 0})});
        made.push_back(m);
        if (merge) {
            Path* north =
                RoutePath({RouteWaypoint({x + 8, 0, 2}), RouteWaypoint({x + 12, 0, 2 + bend(rng)})});
            Path* south =
                RoutePath({RouteWaypoint({x + 8, 0, -2}), RouteWaypoint({x + 12, 0, -2 - bend(rng)})});
            north->nextPath.emplace_back(merge);
            south->nextPath.emplace_back(merge);
            m->nextPath = {engine::Ref<Path>(north), engine::Ref<Path>(south)};
            made.push_back(north);
            made.push_back(south);
        }
        merge = m;
    }
    return made;
}

void BraidRatio(benchmark::State& state, int forks) {
    const std::vector<Path*> paths = MakeBraid(forks);
    std::vector<Path*> branching;
    for (Path* p : paths)
        if (p->nextPath.size() > 1) branching.push_back(p);
    std::size_t disagreements = 0;
    const route_bench::PairTimes setUp = route_bench::TimePair(
        3, [&] { return route_bench::Seconds([] { Path::Init(); }); },
        [&] {
            const double s = route_bench::Seconds([&] {
                Path::Init();
                for (Path* p : branching)
                    disagreements += ChoiceOverListedChains(p) != p->GetNextShortestPath();
            });
            Path::completePathList.clear(); // freeing the listing is not left to the next set-up
            return s;
        });
    Path::Init();
    Path::GetCompletePathList(); // listed once, as set-up used to
    const route_bench::PairTimes reRoute = route_bench::TimePair(
        3, [&] { return route_bench::Seconds([] { Path::UpdateDistToEndOnAllPath(); }); },
        [&] {
            return route_bench::Seconds([&] {
                for (Path* p : branching) benchmark::DoNotOptimize(ChoiceOverListedChains(p));
            });
        });
    const std::string k = std::to_string(forks);
    route_bench::PrintRatio(("braid" + k + "_setup_vs_chain_listing").c_str(), setUp.peer / setUp.ours, 1);
    route_bench::PrintRatio(("braid" + k + "_reroute_vs_chain_listing").c_str(), reRoute.peer / reRoute.ours,
                            1);
    if (forks == 16) route_bench::PrintRatio("braid16_setup_vs_5ms_budget", 0.005 / setUp.ours, 1);
    state.counters["braid" + k + "_setup_ms"] = setUp.ours * 1e3;
    state.counters["braid" + k + "_setup_listing_ms"] = setUp.peer * 1e3;
    state.counters["braid" + k + "_reroute_ms"] = reRoute.ours * 1e3;
    state.counters["braid" + k + "_reroute_listing_ms"] = reRoute.peer * 1e3;
    state.counters["braid" + k + "_disagreements"] = double(disagreements);
}

void BM_RouteRatios(benchmark::State& state) {
    for (auto _ : state) {
        PlacementRatio(state);
        RouteUpdateRatio(state);
        BraidRatio(state, 12);
        BraidRatio(state, 16);
    }
}
BENCHMARK(BM_RouteRatios)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
