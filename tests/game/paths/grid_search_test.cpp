// GridSearch: blocked ends, corner cutting, tie-breaks and slot reuse, the straight-on discount,
// smoothing and resampling, and the heap-ordered search against a plain linear-scan reference.
#include "game/paths/GridSearch.hpp"

#include <cmath>
#include <deque>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <random>

using namespace Zelvorn;

namespace {

// Row-major index, so on a 3-column grid column 1 of row 1 is 1 * 3 + 1 = 4. Next to it, +1 steps
// along x and +3 steps along z, which is how the expected routes below can be read.
int Id(int columns, int col, int row) { return row * columns + col; }

// With gridSize 1, straight neighbours lie 1 apart and diagonal ones about 1.41. The diagonal
// setting has to match the flag the graph was built with, so the tests pass the same value to
// both.
GridSearch MakeSearch(bool diagonal, _Smoothing smoothing = _Smoothing::None) {
    GridSearch s;
    s.settings.gridSize = 1;
    s.settings.diagonalNeighbour = diagonal;
    s.settings.smoothing = smoothing;
    return s;
}

// The search keeps its scores, parents and list states in the caller's nodes, so one leftover
// value could steer the next search on that graph. Walkability is not looked at here because it
// belongs to the caller.
bool GraphIsClean(const NodeGraph& g) {
    for (const NodeTD& n : g)
        if (n.parent != -1 || n.scoreG != 0 || n.scoreH != 0 || n.scoreF != 0 || n.tempScoreG != 0 ||
            n.listState != _ListStateTD::Unassigned)
            return false;
    return true;
}

// ---- the reference: the open set as a fixed array of slots, scanned linearly ----------------------

struct Reference {
    // Held by reference and only read: all working state lives in the arrays below, so running the
    // reference cannot disturb the graph that the real search gets afterwards.
    const NodeGraph& graph;
    float gridSize;
    bool diagonal;
    std::vector<int> parent;
    std::vector<float> g, h, f;
    std::vector<int> state; // 0 unassigned, 1 open, 2 closed
    // Nodes in the order they were closed, start first. The end is missing from it, since the run
    // stops when the end is picked and before it would be expanded.
    std::vector<int> expanded;
    std::vector<int> slotOf; // the slot each opened node got, -1 for never opened

    // The arrays are filled here and never reset by Run, so an object is good for one run only.
    Reference(const NodeGraph& gr, float gs, bool diag)
        : graph(gr), gridSize(gs), diagonal(diag), parent(gr.size(), -1), g(gr.size(), 0), h(gr.size(), 0),
          f(gr.size(), 0), state(gr.size(), 0), slotOf(gr.size(), -1) {}

    // blockN stands in for one more occupied tile without changing the graph; -1 matches no index
    // and so blocks nothing extra.
    bool Blocked(int n, int blockN) const { return !graph[std::size_t(n)].walkable || n == blockN; }

    // Tells whether the step from s to t is a diagonal one that brushes a blocked tile. One
    // blocked tile beside the step is enough.
    bool DiagBlocked(int s, int t, int blockN) const {
        if (!diagonal) return false;
        const auto& ps = graph[std::size_t(s)].pos;
        const auto& pt = graph[std::size_t(t)].pos;
        // The 1.1 factor separates the two kinds of step: a straight one of length 1 ends here, a
        // diagonal one of about 1.41 goes on to the corner check.
        if (glm::distance(ps, pt) < 1.1f * gridSize) return false;
        // The tiles beside the step are those neighbours of s that are also a straight step from
        // t. From (0,0) to (1,1) they are (1,0) and (0,1).
        for (int n : graph[std::size_t(s)].Neighbours())
            if (n != t && glm::distance(graph[std::size_t(n)].pos, pt) < 1.1f * gridSize &&
                Blocked(n, blockN))
                return true;
        return false;
    }

    // Returns the node indices from start to end, both included, or an empty list when no route
    // exists. Each round closes one node, scores its neighbours, opens the new ones and then picks
    // the best open slot.
    std::vector<int> Run(int start, int end, int blockN) {
        // This has to come before the start == end shortcut, otherwise a blocked tile would count
        // as a route to itself.
        if (!graph[std::size_t(start)].walkable) return {};
        if (start == end) return {start};
        std::vector<int> slots; // node per slot, -1 when free
        std::deque<int> freeSlots;
        int cur = start;
        for (;;) {
            state[std::size_t(cur)] = 2;
            expanded.push_back(cur);
            const NodeTD& c = graph[std::size_t(cur)];
            for (int i = 0; i < c.neighbourCount; ++i) {
                const int n = c.neighbourNode[std::size_t(i)];
                if (Blocked(n, blockN)) continue;
                // A refused diagonal cannot open a node, but it still takes part in the scoring at
                // this extra cost.
                const float penalty = DiagBlocked(cur, n, blockN) ? 2 * gridSize : 0.0f;
                float factor = 1;
                // The start has no parent and thus no direction of travel, so every first step is
                // charged in full.
                if (parent[std::size_t(cur)] >= 0) {
                    glm::vec3 d1 = glm::normalize(c.pos - graph[std::size_t(parent[std::size_t(cur)])].pos);
                    glm::vec3 d2 = glm::normalize(graph[std::size_t(n)].pos - c.pos);
                    // Two unit directions are equal when their difference is almost zero; the
                    // small tolerance absorbs rounding from normalize. A step of cost 1 that keeps
                    // the direction then counts 0.95.
                    if (glm::dot(d1 - d2, d1 - d2) < 1e-10f) factor = 0.95f;
                }
                const float gg = g[std::size_t(cur)] + factor * (penalty + c.neighbourCost[std::size_t(i)]);
                if (state[std::size_t(n)] == 1) {
                    // A strictly better way in changes parent, g and f, but the node stays in its
                    // slot. Equal cost keeps the earlier parent, so the order of the neighbours
                    // decides which of two equal routes survives.
                    if (gg < g[std::size_t(n)]) {
                        parent[std::size_t(n)] = cur;
                        g[std::size_t(n)] = gg;
                        f[std::size_t(n)] = gg + h[std::size_t(n)];
                    }
                } else if (state[std::size_t(n)] == 0) {
                    h[std::size_t(n)] =
                        penalty + glm::distance(graph[std::size_t(n)].pos, graph[std::size_t(end)].pos);
                    parent[std::size_t(n)] = cur;
                    g[std::size_t(n)] = gg;
                    f[std::size_t(n)] = gg + h[std::size_t(n)];
                }
            }
            // Opening is a pass of its own. A neighbour behind a refused diagonal was scored above
            // but stays unassigned, and those scores are simply overwritten when another node
            // reaches it.
            for (int n : c.Neighbours()) {
                if (state[std::size_t(n)] != 0 || Blocked(n, blockN) || DiagBlocked(cur, n, blockN)) continue;
                state[std::size_t(n)] = 1;
                // Freed slots are reused oldest first. This order matters because the slot number
                // settles ties further down.
                if (!freeSlots.empty()) {
                    slotOf[std::size_t(n)] = freeSlots.front();
                    slots[std::size_t(freeSlots.front())] = n;
                    freeSlots.pop_front();
                } else {
                    slotOf[std::size_t(n)] = int(slots.size());
                    slots.push_back(n);
                }
            }
            int best = -1;
            // Lowest f wins, then lowest g. Both comparisons are strict and slots are scanned
            // upwards, so a full tie stays with the lowest slot; the heap has to reproduce exactly
            // this order.
            for (std::size_t s = 0; s < slots.size(); ++s) {
                const int n = slots[s];
                if (n < 0) continue;
                if (best < 0) {
                    best = int(s);
                    continue;
                }
                const int b = slots[std::size_t(best)];
                if (f[std::size_t(n)] < f[std::size_t(b)] ||
                    (f[std::size_t(n)] == f[std::size_t(b)] && g[std::size_t(n)] < g[std::size_t(b)]))
                    best = int(s);
            }
            // Nothing is left to expand and the end was never picked, so it cannot be reached.
            if (best < 0) return {};
            const int next = slots[std::size_t(best)];
            slots[std::size_t(best)] = -1;
            freeSlots.push_back(best);
            state[std::size_t(next)] = 1; // taken out of the open set; closed when expanded
            if (next == end) break;
            cur = next;
        }
        std::vector<int> route;
        // Parents lead back from the end to the start. The start is closed in the first round and
        // never scored, so its parent stays -1 and ends the walk.
        for (int n = end; n >= 0; n = parent[std::size_t(n)]) route.push_back(n);
        std::reverse(route.begin(), route.end());
        return route;
    }
};

// ---- the cases ----------------------------------------------------------------------------------

TEST(GridSearchTest, BlockedStartOrEndGivesNoRoute) {
    // The second case pins the order of the checks: a blocked tile gives no route even when start
    // and end are the same.
    struct Case {
        const char* what;
        int start, end;
        int blockedTile;
    } cases[] = {
        {"blocked start", 0, 8, 0},
        {"blocked start that is also the end", 4, 4, 4},
        {"blocked end", 0, 8, 8},
    };
    for (bool diagonal : {false, true})
        for (const Case& c : cases) {
            // A new graph per case keeps the walls apart. The clean check afterwards covers the
            // early exit as well as a search that runs until nothing is open.
            NodeGraph graph = GridSearch::MakeFlatGrid(3, 3, 1, diagonal);
            graph[std::size_t(c.blockedTile)].walkable = false;
            GridSearch s = MakeSearch(diagonal);
            EXPECT_TRUE(s.SearchNodes(graph, c.start, c.end).empty()) << c.what;
            EXPECT_TRUE(GraphIsClean(graph)) << c.what;
        }
    NodeGraph open = GridSearch::MakeFlatGrid(3, 3, 1, false);
    GridSearch s = MakeSearch(false);
    EXPECT_EQ(s.SearchNodes(open, 4, 4), std::vector<int>{4}) << "start = end on a free tile";
}

TEST(GridSearchTest, DiagonalStepPastABlockedCornerIsRefused) {
    // 3 x 3, from (0,0) to (1,1); a tower on (1,0) shares a corner with that diagonal step
    NodeGraph graph = GridSearch::MakeFlatGrid(3, 3, 1, true);
    GridSearch s = MakeSearch(true);
    EXPECT_EQ(s.SearchNodes(graph, Id(3, 0, 0), Id(3, 1, 1)), (std::vector<int>{0, 4}))
        << "free corner: one step";
    // With (1,0) blocked the search goes round by way of tile 3, which is (0,1), in two straight
    // steps.
    graph[std::size_t(Id(3, 1, 0))].walkable = false;
    EXPECT_EQ(s.SearchNodes(graph, Id(3, 0, 0), Id(3, 1, 1)), (std::vector<int>{0, 3, 4}));

    NodeGraph straight = GridSearch::MakeFlatGrid(3, 3, 1, false);
    GridSearch s2 = MakeSearch(false);
    EXPECT_EQ(s2.SearchNodes(straight, 0, 4).size(), 3u)
        << "without diagonal neighbours no diagonal step exists";
}

TEST(GridSearchTest, EqualScoresGoToTheLowestSlot) {
    // A corridor of five with a target off to the side, level with the middle: the two first
    // neighbours of the middle tie, and the one opened first (+x, slot 0) is expanded first.
    NodeGraph graph = GridSearch::MakeFlatGrid(5, 1, 1, false);
    graph.emplace_back(5, glm::vec3(2, 0, 10)); // unreachable, so the search expands everything
    GridSearch s = MakeSearch(false);
    EXPECT_TRUE(s.SearchNodes(graph, 2, 5).empty());
    // 3 and 1 tie and slot 0 goes first. Expanding 3 opens 4 with g 1 + 0.95 = 1.95 and a longer
    // distance to the target, so 1 is still ahead of it. Then 4 and 0 tie, and 4 holds the lower
    // slot.
    EXPECT_EQ(s.LastExpansion(), (std::vector<int>{2, 3, 1, 4, 0}));
    EXPECT_EQ(s.SlotOf(3), 0);
    EXPECT_EQ(s.SlotOf(1), 1);
    // 4 and 0 tie again: 4 reused the slot 3 freed, 0 the one 1 freed; no slot past 1 is used
    EXPECT_EQ(s.SlotOf(4), 0);
    EXPECT_EQ(s.SlotOf(0), 1);
}

TEST(GridSearchTest, GoingStraightOnIsCheaperSoRoutesTurnOnce) {
    // every shortest route across these grids has the same length; only the discount tells them apart
    struct Case {
        int columns, rows;
    } cases[] = {{3, 3}, {4, 2}, {2, 4}, {5, 2}};
    // Each grid has at least two rows and two columns, so no route can do without a turn. On 3 x
    // 3, one turn costs 1 + 0.95 + 1 + 0.95 = 3.9, while a staircase costs 4.
    for (const Case& c : cases) {
        NodeGraph graph = GridSearch::MakeFlatGrid(c.columns, c.rows, 1, false);
        GridSearch s = MakeSearch(false);
        std::vector<int> route = s.SearchNodes(graph, 0, int(graph.size()) - 1);
        // Without diagonals the shortest route visits columns + rows - 1 tiles. This is asserted
        // first because the turn count means little on a detour.
        ASSERT_EQ(route.size(), std::size_t(c.columns + c.rows - 1));
        int turns = 0;
        // A change in the index difference is a change of direction: 0, 1, 2, 5, 8 has differences
        // 1, 1, 3, 3 and so one turn.
        for (std::size_t i = 2; i < route.size(); ++i)
            if (route[i] - route[i - 1] != route[i - 1] - route[i - 2]) ++turns;
        EXPECT_EQ(turns, 1) << c.columns << " x " << c.rows;
    }
}

TEST(GridSearchTest, ResamplingCutsLongSegmentsIntoStepsOfTheLimit) {
    GridSearch s = MakeSearch(false);
    // The gaps are 3, 0.5 and 1.1 against a limit of 1.1. Only the first is split, at x = 1.1 and
    // 2.2, so four points become six.
    std::vector<glm::vec3> path{{0, 0, 0}, {3, 0, 0}, {3, 0, 0.5f}, {3, 0, 1.6f}};
    s.ResamplePath(path);
    ASSERT_EQ(path.size(), 6u) << "a gap of exactly the limit gets no point on top of its end";
    EXPECT_NEAR(path[1].x, 1.1f, 1e-5f);
    EXPECT_NEAR(path[2].x, 2.2f, 1e-5f);
    EXPECT_EQ(path[3], glm::vec3(3, 0, 0));
    // The upper bound shows that no long gap is left, the lower one that no added point nearly
    // coincides with an existing one.
    for (std::size_t i = 1; i < path.size(); ++i) {
        EXPECT_LE(glm::distance(path[i - 1], path[i]), 1.1f + 1e-5f);
        EXPECT_GT(glm::distance(path[i - 1], path[i]), 0.1f);
    }
}

TEST(GridSearchTest, FreeSmoothingStraightensAClearRouteAndKeepsCornersOfABlockedOne) {
    NodeGraph graph = GridSearch::MakeFlatGrid(5, 5, 1, false);
    GridSearch s = MakeSearch(false, _Smoothing::Free);
    // With every step reported clear, all corners may go and only the straight line from start to
    // end remains, cut up again by the resampling.
    s.stepClear = [](const glm::vec3&, const glm::vec3&) { return true; };
    const glm::vec3 start(0, 0, 0), end(4, 0, 4);
    std::vector<glm::vec3> route = s.Search(graph, 0, 24, -1, true);
    ASSERT_GE(route.size(), 2u);
    EXPECT_EQ(route.front(), start);
    EXPECT_EQ(route.back(), end);
    // The line runs from (0,0) to (4,4), so each point on it has equal x and z. A corner left over
    // from the grid route would break that.
    for (std::size_t i = 0; i < route.size(); ++i) {
        EXPECT_NEAR(route[i].x, route[i].z, 1e-4f) << "point " << i << " off the straight line";
        if (i > 0) {
            EXPECT_LE(glm::distance(route[i - 1], route[i]), 1.1f + 1e-5f);
        }
    }

    // nothing is clear: the grid route stays as it was, resampled only
    s.stepClear = [](const glm::vec3&, const glm::vec3&) { return false; };
    std::vector<glm::vec3> raw = s.Search(graph, 0, 24, -1, false);
    EXPECT_EQ(s.Search(graph, 0, 24, -1, true), raw);
    EXPECT_TRUE(GraphIsClean(graph));
}

TEST(GridSearchTest, DiagonalSmoothingCutsCornersOnlyPastFreeTiles) {
    NodeGraph graph = GridSearch::MakeFlatGrid(3, 3, 1, false);
    GridSearch s = MakeSearch(false, _Smoothing::Diagonal);
    // The raw route is (0,0), (1,0), (2,0), (2,1), (2,2). The diagonal steps that replace it are
    // about 1.41 long and get no points in between.
    EXPECT_EQ(s.Search(graph, 0, 8, -1, true), (std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}));
    EXPECT_EQ(s.Search(graph, 0, 8, -1, false).size(), 5u) << "smoothing only when asked";

    // a wall beside the middle of the diagonal: the long cut is refused, the single corner at
    // (2,0) is still cut because both tiles it passes are free
    ASSERT_EQ(s.Search(graph, 0, 8, -1, false)[2], glm::vec3(2, 0, 0)) << "the route runs along x first";
    // Tile (0,1) is off the raw route, so the search still finds the same tiles and only the
    // smoothing is affected. The corner cut from (1,0) to (2,1) passes (2,0) and (1,1).
    graph[std::size_t(Id(3, 0, 1))].walkable = false;
    EXPECT_EQ(s.Search(graph, 0, 8, -1, true),
              (std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {2, 0, 2}}));

    // with diagonal neighbours the search already cuts corners; diagonal smoothing is not applied
    NodeGraph diag = GridSearch::MakeFlatGrid(3, 3, 1, true);
    GridSearch sd = MakeSearch(true, _Smoothing::Diagonal);
    EXPECT_EQ(sd.Search(diag, 0, 8, -1, true), sd.Search(diag, 0, 8, -1, false));
}

TEST(GridSearchTest, BlockNodeCountsAsOccupiedForOneSearchOnly) {
    NodeGraph graph = GridSearch::MakeFlatGrid(3, 1, 1, false);
    GridSearch s = MakeSearch(false);
    // In a corridor one tile wide the middle tile is the only way through. The same search without
    // it must then succeed, which shows that the block did not outlast its call.
    EXPECT_TRUE(s.SearchNodes(graph, 0, 2, 1).empty());
    EXPECT_EQ(s.SearchNodes(graph, 0, 2), (std::vector<int>{0, 1, 2}));
    graph[1].walkable = false;
    s.SearchNodes(graph, 0, 2, 1);
    EXPECT_FALSE(graph[1].walkable) << "a tile that was not walkable stays so";
}

// The heap search expands the same nodes in the same order and answers the same route as the
// linear scan of a slot array, on random grids with random walls; a search object kept from one
// grid to the next (other sizes, other walls) answers as a new one does.
TEST(GridSearchTest, HeapSearchMatchesTheLinearScanReference) {
    struct Case {
        int columns, rows;
        float blocked;
    } cases[] = {{1, 1, 0},      {2, 2, 0},      {4, 3, 0.2f},    {7, 7, 0},
                 {10, 10, 0.3f}, {16, 9, 0.45f}, {25, 25, 0.25f}, {40, 17, 0.35f},
                 {60, 60, 0.3f}, {60, 60, 0.1f}, {60, 1, 0}};
    // A fixed seed makes every run draw the same grids, so a failure can be repeated.
    std::mt19937 rng(20261224);
    // One long-lived search per neighbour mode, indexed by the bool. It goes through all grids of
    // its mode, so anything it carries over from a larger or differently walled grid would show up
    // as a mismatch.
    GridSearch kept[2] = {MakeSearch(false), MakeSearch(true)};
    for (bool diagonal : {false, true})
        for (const Case& c : cases)
            for (int trial = 0; trial < 6; ++trial) {
                NodeGraph graph = GridSearch::MakeFlatGrid(c.columns, c.rows, 1, diagonal);
                std::uniform_real_distribution<float> coin(0, 1);
                // The coin lies between 0 and 1, so a share of 0 leaves every tile walkable and
                // 0.3 blocks about three in ten.
                for (NodeTD& n : graph) n.walkable = coin(rng) >= c.blocked;
                GridSearch::ConnectNeighbours(graph, c.columns, 1, diagonal);
                std::uniform_int_distribution<int> pick(0, int(graph.size()) - 1);
                const int start = pick(rng), end = pick(rng);
                // Trials 0 and 3 also block a random tile, which may happen to be the start or the
                // end.
                const int blockN = trial % 3 == 0 ? pick(rng) : -1;

                Reference ref(graph, 1, diagonal);
                const std::vector<int> expected = ref.Run(start, end, blockN);
                GridSearch s = MakeSearch(diagonal);
                const std::vector<int> got = s.SearchNodes(graph, start, end, blockN);
                SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " blocked " << c.blocked
                                                << " diagonal " << diagonal << " trial " << trial);
                EXPECT_EQ(got, expected);
                EXPECT_EQ(kept[diagonal].SearchNodes(graph, start, end, blockN), expected) << "kept search";
                // In the other cases the reference returns before it records any expansion, so
                // there is no order to compare.
                if (start != end && graph[std::size_t(start)].walkable) {
                    EXPECT_EQ(s.LastExpansion(), ref.expanded);
                    EXPECT_EQ(kept[diagonal].LastExpansion(), ref.expanded) << "kept search";
                    // Only nodes the reference opened have a slot to compare. Counting the
                    // differences gives one failure per grid instead of one per node.
                    int wrongSlots = 0;
                    for (std::size_t n = 0; n < graph.size(); ++n)
                        if (ref.slotOf[n] >= 0 && s.SlotOf(int(n)) != ref.slotOf[n]) ++wrongSlots;
                    EXPECT_EQ(wrongSlots, 0) << "open-set slots differ";
                }
                EXPECT_TRUE(GraphIsClean(graph)) << "search state left behind";
            }
}

// Answering "is there still a route with this tile taken?" from a route found earlier gives the
// search's answer, also when towers went up since that route was found (random grids and walls,
// straight and diagonal neighbours, every tile asked).
TEST(GridSearchTest, KeptRouteAnswersWhetherARouteIsLeftAsTheSearchDoes) {
    struct Case {
        int columns, rows;
        float walls, laterTowers;
    } cases[] = {{1, 1, 0, 0},          {5, 1, 0, 0.1f},       {6, 2, 0.1f, 0.1f},  {8, 8, 0.3f, 0},
                 {12, 9, 0.35f, 0.05f}, {20, 20, 0.4f, 0.02f}, {30, 4, 0.2f, 0.05f}};
    std::mt19937 rng(20270105);
    for (bool diagonal : {false, true})
        for (const Case& c : cases)
            for (int trial = 0; trial < 4; ++trial) {
                SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " walls " << c.walls
                                                << " diagonal " << diagonal << " trial " << trial);
                NodeGraph graph = GridSearch::MakeFlatGrid(c.columns, c.rows, 1, diagonal);
                std::uniform_real_distribution<float> coin(0, 1);
                for (NodeTD& n : graph) n.walkable = coin(rng) >= c.walls;
                std::uniform_int_distribution<int> pick(0, int(graph.size()) - 1);
                const int start = pick(rng), end = pick(rng);
                // Both ends are freed before the neighbours are connected, so only walls in
                // between can prevent the first route.
                graph[std::size_t(start)].walkable = graph[std::size_t(end)].walkable = true;
                GridSearch::ConnectNeighbours(graph, c.columns, 1, diagonal);
                GridSearch s = MakeSearch(diagonal);
                const std::vector<int> kept = s.SearchNodes(graph, start, end);
                // Without an earlier route there is nothing to answer from, so the trial is
                // skipped.
                if (kept.empty()) continue;
                // walls that appear after the route was found stand for towers built since
                for (NodeTD& n : graph)
                    if (coin(rng) < c.laterTowers) n.walkable = false;
                // Tile -1 asks about the graph as it now stands, with no further tile taken. The
                // start, the end and tiles that are already blocked are asked as well.
                for (int tile = -1; tile < int(graph.size()); ++tile) {
                    // A new search object for each tile keeps the expected answer independent of
                    // the tiles asked before.
                    GridSearch fresh = MakeSearch(diagonal);
                    const bool searched = !fresh.SearchNodes(graph, start, end, tile).empty();
                    // Only whether a route exists is compared. The neighbour lists date from
                    // before the later walls, so both answers have to notice those through
                    // walkable.
                    EXPECT_EQ(s.StillConnected(graph, kept, tile), searched) << "tile " << tile;
                }
                EXPECT_TRUE(GraphIsClean(graph));
            }
}

} // namespace
