// Shared by the route-search benchmarks: Boost.Graph built from a node graph (the peer the searches
// are measured against), its A* and Dijkstra stopped at the goal, and the interleaved timing of a
// pair that prints one `ratio <name> <value> aim <aim>` line per figure (value and aim are both
// "times faster than the peer": a figure is met when its value reaches its aim).
#pragma once

#include "game/paths/GridSearch.hpp"

#include <algorithm>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <chrono>
#include <cstdio>
#include <glm/geometric.hpp>
#include <limits>
#include <vector>

namespace route_bench {

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, float>>;
using Vertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

struct FoundGoal {};

template <class Base> struct StopAtGoal : Base {
    Vertex goal;
    std::size_t* examined;
    StopAtGoal(Vertex g, std::size_t* e) : goal(g), examined(e) {}
    void examine_vertex(Vertex v, const BoostGraph&) {
        ++*examined;
        if (v == goal) throw FoundGoal{};
    }
};

struct Euclid : boost::astar_heuristic<BoostGraph, float> {
    const Zelvorn::NodeGraph* nodes;
    glm::vec3 goal;
    Euclid(const Zelvorn::NodeGraph* n, Vertex g) : nodes(n), goal((*n)[g].pos) {}
    float operator()(Vertex v) const { return glm::distance((*nodes)[v].pos, goal); }
};

// The edges our search may take: walkable to walkable, no diagonal past a blocked corner.
inline BoostGraph ToBoost(const Zelvorn::NodeGraph& graph, bool diagonal) {
    BoostGraph bg(graph.size());
    Zelvorn::GridSearch rules;
    rules.settings.diagonalNeighbour = diagonal;
    for (const Zelvorn::NodeTD& n : graph)
        for (int i = 0; i < n.neighbourCount; ++i) {
            const int m = n.neighbourNode[std::size_t(i)];
            if (n.IsBlocked() || graph[std::size_t(m)].IsBlocked() ||
                rules.IsDiagonallyBlocked(graph, n.ID, m))
                continue;
            boost::add_edge(Vertex(n.ID), Vertex(m), n.neighbourCost[std::size_t(i)], bg);
        }
    return bg;
}

// One search after another on the same Boost graph, with scratch kept between them.
class BoostSearch {
public:
    explicit BoostSearch(const Zelvorn::NodeGraph& graph, bool diagonal)
        : nodes_(&graph), bg_(ToBoost(graph, diagonal)), pred_(graph.size()), dist_(graph.size()),
          rank_(graph.size()) {}

    // Vertex `v` taken out (its in-edges made infinitely long) until Restore.
    void Block(int v) {
        for (auto [e, end] = boost::out_edges(Vertex(v), bg_); e != end; ++e) {
            const Vertex m = boost::target(*e, bg_);
            for (auto [f, fend] = boost::out_edges(m, bg_); f != fend; ++f)
                if (boost::target(*f, bg_) == Vertex(v)) {
                    saved_.push_back({*f, boost::get(boost::edge_weight, bg_, *f)});
                    boost::put(boost::edge_weight, bg_, *f, std::numeric_limits<float>::infinity());
                }
        }
    }
    void Restore() {
        for (const auto& [e, w] : saved_) boost::put(boost::edge_weight, bg_, e, w);
        saved_.clear();
    }

    bool AStar(int start, int goal) {
        std::size_t examined = 0;
        try {
            boost::astar_search(
                bg_, Vertex(start), Euclid(nodes_, Vertex(goal)),
                boost::predecessor_map(&pred_[0]).distance_map(&dist_[0]).rank_map(&rank_[0]).visitor(
                    StopAtGoal<boost::default_astar_visitor>(Vertex(goal), &examined)));
        } catch (const FoundGoal&) {
            return true;
        }
        return false;
    }
    bool Dijkstra(int start, int goal) {
        std::size_t examined = 0;
        try {
            boost::dijkstra_shortest_paths(
                bg_, Vertex(start),
                boost::predecessor_map(&pred_[0]).distance_map(&dist_[0]).visitor(
                    StopAtGoal<boost::default_dijkstra_visitor>(Vertex(goal), &examined)));
        } catch (const FoundGoal&) {
            return true;
        }
        return false;
    }
    std::size_t RouteLength(int start, int goal) const {
        std::size_t n = 1;
        for (Vertex v = Vertex(goal); v != Vertex(start) && v != pred_[v]; v = pred_[v]) ++n;
        return n;
    }

private:
    const Zelvorn::NodeGraph* nodes_;
    BoostGraph bg_;
    std::vector<Vertex> pred_;
    std::vector<float> dist_, rank_;
    std::vector<std::pair<boost::graph_traits<BoostGraph>::edge_descriptor, float>> saved_;
};

template <class F> double Seconds(F&& fn) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct PairTimes {
    double ours = 0, peer = 0; // medians, seconds per run
};

// Our run and the peer's take turns, so that both meet the same load of a shared machine; the
// medians of `rounds` turns are compared. Each run answers the seconds it measured (most time
// themselves whole through Seconds; one with set-up to undo times only its measured part).
template <class F, class G> PairTimes TimePair(int rounds, F&& ours, G&& peer) {
    std::vector<double> a, b;
    for (int r = 0; r < rounds; ++r) {
        a.push_back(ours());
        b.push_back(peer());
    }
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return {median(a), median(b)};
}

inline void PrintRatio(const char* name, double value, double aim) {
    std::printf("ratio %s %.3g aim >=%g\n", name, value, aim);
    std::fflush(stdout);
}

} // namespace route_bench
