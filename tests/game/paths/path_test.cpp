// Path network: chains and loops, branch choice, closed routes and the validity and distances
// behind them, cycles and bad waypoint lists, fitting to terrain, and re-routing only when a tower
// can touch a route.
#include "support/BranchChoiceReference.hpp"
#include "support/PathFixture.hpp"

#include "engine/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "game/core/Zelvorn.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <random>

using namespace Zelvorn;
using testing_support::PathFixture;

namespace {

// Checks how a network of paths is linked, measured, closed and re-routed. A test lays out paths
// and platforms with the fixture's helpers and sets links and flags on them. Path::Init then turns
// that layout into chains, sections and cached distances, so links and flags have to be in place
// before it runs. Later tower changes go through the platform, and the tests read the branch
// index, distances and section routes that result. Path keeps state shared between objects, so a
// test that builds several networks in a loop resets it first, and destroys its objects and runs a
// frame before the next round.
class PathTest : public PathFixture {};

TEST_F(PathTest, BranchGoesToTheShortestChainAndTiesToTheFirst) {
    struct Case {
        const char* what;
        float northLength, southLength;
        // Expected is an index into nextPath, where North is 0 and South is 1. The equal case pins
        // the tie rule: the earlier entry wins.
        int expected;
    } cases[] = {{"north shorter", 2, 6, 0}, {"equal", 4, 4, 0}, {"south shorter", 6, 2, 1}};
    for (const Case& c : cases) {
        Path::ResetForTests();
        Path* north = MakePath("North", {glm::vec3(2, 0, 1), glm::vec3(2 + c.northLength, 0, 1)});
        Path* south = MakePath("South", {glm::vec3(2, 0, -1), glm::vec3(2 + c.southLength, 0, -1)});
        Path* in = MakePath("In", {glm::vec3(-3, 0, 0), glm::vec3(0, 0, 0)}, [&](Path& p) {
            p.nextPath = {north, south};
        });
        Path::Init();
        EXPECT_EQ(in->nextShortestIdx, c.expected) << c.what;
        EXPECT_EQ(Path::GetNextShortestPath(in, false), c.expected == 0 ? north : south) << c.what;
        // The distance adds the path's own length, the gap to the branch and the branch's length.
        // In runs 3 units from x = -3 to 0. The gap from (0, 0, 0) to (2, 0, 1) or (2, 0, -1) is
        // the root of 2 * 2 + 1 * 1, the same for both branches, so only their lengths decide.
        // With lengths 2 and 6 the sum is 3 + 2.236 + 2, about 7.24.
        EXPECT_FLOAT_EQ(in->cachedDistToEnd, 3 + std::sqrt(5.0f) + std::min(c.northLength, c.southLength))
            << c.what;
        for (Path* p : {north, south, in}) engine::Destroy(&p->gameObject());
        RunFrames(1);
    }
}

// A branching platform whose exit to North is walled in, while South runs through a platform a
// tower has closed: no route is left, though one exit route across the first platform is open.
TEST_F(PathTest, ClosedRoutesLeaveNoBranchNoDestinationAndNoDistance) {
    BuildPlatform* fork = MakePlatform({0, 0, 0}, 3, 3, "Fork");
    BuildPlatform* gate = MakePlatform({6, 0, 1}, 3, 1, "Gate");
    Path* north = MakePath("North", {glm::vec3(-3, 0, 1), glm::vec3(-6, 0, 1)});
    Path* south = MakePath("South", {glm::vec3(3, 0, 1), gate, glm::vec3(9, 0, 1)});
    Path* in = MakePath("In", {glm::vec3(0, 0, -5), fork}, [&](Path& p) { p.nextPath = {north, south}; });
    // Start has In as its only next path, so it shows whether a closure further on reaches the
    // paths before it.
    Path* start =
        MakePath("Start", {glm::vec3(0, 0, -9), glm::vec3(0, 0, -6)}, [&](Path& p) { p.nextPath = {in}; });
    Path::Init();
    ASSERT_TRUE(in->HasBranchingPlatformEnd());
    EXPECT_EQ(in->nextShortestIdx, 0) << "both open: North is shorter";
    EXPECT_TRUE(std::isfinite(start->cachedDistToEnd));

    // The gate is one tile wide and this is its middle tile, so there is no way round the tower
    // and South itself is closed.
    Build(gate, {6, 0, 1});
    EXPECT_TRUE(south->IsBlocked());
    EXPECT_FALSE(south->hasValidDestination);
    EXPECT_EQ(south->cachedDistToEnd, Path::Infinity);
    // North is still open, so the choice stays at 0. The fork has not been touched yet.
    EXPECT_EQ(in->nextShortestIdx, 0);

    Build(fork, {0, 0, 1});  // beside the North exit (-1, 1) ...
    Build(fork, {-1, 0, 0}); // ... and below it: walled in
    // The closure belongs to the entry from In and not to North as a whole, which is why North
    // keeps a valid destination at the end of this test.
    EXPECT_TRUE(north->IsEntryBlocked(in));
    EXPECT_FALSE(in->IsBlocked()) << "the exit toward South still has a route";
    // Each branch fails for its own reason: South is closed along its length, and North cannot be
    // reached from this fork. Asking only whether In is blocked would miss this, since its exit
    // toward South still has a route. The index -1 stands for no branch, and both lookups below
    // then give null.
    EXPECT_EQ(in->nextShortestIdx, -1);
    EXPECT_EQ(Path::GetNextShortestPath(in, false), nullptr);
    EXPECT_EQ(in->GetNextShortestPath(), nullptr);
    EXPECT_TRUE(in->GetWP(in->GetWPCount() - 1, false).empty()) << "no branch, no route to walk";
    // Start has no closure of its own. It loses its destination and gets an infinite distance only
    // because In, its sole continuation, has lost them.
    for (Path* p : {in, start}) {
        EXPECT_FALSE(p->hasValidDestination) << p->gameObject().name;
        EXPECT_EQ(p->cachedDistToEnd, Path::Infinity) << p->gameObject().name;
    }
    EXPECT_TRUE(north->hasValidDestination);
}

// The branch choice without listing chains answers as listing them does: the first chain of least
// sum in chain order. Random braided networks (layers of forks that merge again, links that skip a
// layer, several starts, short whole-numbered paths often of equal length), some paths closed.

TEST_F(PathTest, BranchChoiceMatchesListingEveryChainOnBraidedNetworks) {
    // The fixed seed gives the same networks on every run, so a failing trial number can be
    // reproduced. Adding, dropping or reordering a call to rng changes all the networks after it.
    std::mt19937 rng(20270104);
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        Path::ResetForTests();
        // Trials run through 4, 5, 6 and 7 layers in turn.
        std::vector<std::vector<Path*>> layers(std::size_t(4 + trial % 4));
        std::vector<Path*> all;
        // the last layer first, so that each path can name its next paths when it is made
        for (std::size_t l = layers.size(); l-- > 0;) {
            const std::size_t width = 1 + rng() % 3;
            for (std::size_t i = 0; i < width; ++i) {
                // every path of a layer starts at one point and ends at one of two: equal sums are common
                const float x = float(l) * 10;
                // A straight path is 5 long and the gap to the next layer is 5 more, so one layer
                // costs 10. A link that skips a layer has a gap of 15, so it costs 5 + 15 = 20,
                // the same as two straight layers. Such ties test the order of choice as well as
                // the sums.
                Path* p = MakePath(
                    "P", {glm::vec3(x, 0, 0), glm::vec3(x + 5, 0, float(rng() % 2))}, [&](Path& path) {
                        // Each path one layer ahead is linked with a chance of one in three, and
                        // each path two layers ahead with one in five.
                        for (std::size_t step : {std::size_t(1), std::size_t(2)}) {
                            if (l + step >= layers.size()) continue;
                            for (Path* n : layers[l + step])
                                if (rng() % (step == 1 ? 3 : 5) == 0) path.nextPath.emplace_back(n);
                        }
                        // A path before the last layer that drew no link gets one random path of
                        // the next layer, so chains end only in the last layer.
                        if (path.nextPath.empty() && l + 1 < layers.size())
                            path.nextPath.emplace_back(layers[l + 1][rng() % layers[l + 1].size()]);
                    });
                layers[l].push_back(p);
                all.push_back(p);
            }
        }
        Path::Init();
        // Captures the list by reference and asks each path with both values of bypass, so it can
        // be run again after closures are added.
        auto compareAll = [&](const char* when) {
            for (Path* p : all)
                for (bool bypass : {false, true})
                    EXPECT_EQ(Path::GetNextShortestPath(p, bypass),
                              testing_support::ChoiceByListingChains(p, bypass))
                        << when << ", bypass " << bypass;
        };
        compareAll("all open");
        for (Path* p : all) {
            // About a quarter of the paths are closed outright. The loop below closes about one in
            // five single entries, so a path may be shut to one predecessor and open to another.
            if (rng() % 4 == 0) p->AddBlockSec(0);
            for (const auto& prev : p->prevPath)
                if (rng() % 5 == 0) p->AddBlockedEntry(prev.get());
        }
        // Path::Init is not run again, so the choice has to take in the closures just added.
        compareAll("some closed");
        for (Path* p : all) engine::Destroy(&p->gameObject());
        RunFrames(1);
    }
}

// The ring is given a next path on purpose. As a loop it has to end its chain all the same, which
// leaves After with nothing before it and so the start of a chain of its own.
TEST_F(PathTest, ALoopPathEndsItsChainsAndIgnoresItsNextPaths) {
    Path* after = MakePath("After", {glm::vec3(9, 0, 0), glm::vec3(12, 0, 0)});
    Path* ring = MakePath("Ring", {glm::vec3(3, 0, 0), glm::vec3(6, 0, 0), glm::vec3(6, 0, 3)}, [&](Path& p) {
        p.loop = true;
        p.nextPath = {after};
    });
    Path* in =
        MakePath("In", {glm::vec3(0, 0, 0), glm::vec3(2, 0, 0)}, [&](Path& p) { p.nextPath = {ring}; });
    Path::Init();
    ASSERT_EQ(Path::GetCompletePathList().size(), 2u);
    EXPECT_EQ(Chain(Path::GetCompletePathList()[0]), (std::vector<Path*>{after}));
    EXPECT_EQ(Chain(Path::GetCompletePathList()[1]), (std::vector<Path*>{in, ring}));
    EXPECT_TRUE(ring->IsEnd());
    EXPECT_TRUE(after->IsStart()) << "a loop's next path is not linked";
    EXPECT_TRUE(in->hasValidDestination);
    EXPECT_TRUE(std::isfinite(in->cachedDistToEnd));
}

TEST_F(PathTest, ACycleOutsideALoopIsWarnedAboutAndCut) {
    engine::LogCapture log;
    Path* a = MakePath("Alpha", {glm::vec3(0, 0, 0), glm::vec3(2, 0, 0)});
    Path* b = MakePath("Beta", {glm::vec3(3, 0, 0), glm::vec3(5, 0, 0)});
    Path* c = MakePath("Gamma", {glm::vec3(6, 0, 0), glm::vec3(8, 0, 0)});
    // Start leads in from outside and gives the network a path with nothing before it, from which
    // the one expected chain can begin.
    Path* start = MakePath("Start", {glm::vec3(-3, 0, 0), glm::vec3(-1, 0, 0)});
    // The links are set after all four paths exist, since a ring cannot be described while its
    // later members are still to be made, and before Path::Init reads them.
    start->nextPath = {a};
    a->nextPath = {b};
    b->nextPath = {c, b}; // itself, and ...
    c->nextPath = {a};    // ... back to the start of the ring
    Path::Init();
    EXPECT_TRUE(log.Contains("Path Beta: next path Beta closes a cycle"));
    EXPECT_TRUE(log.Contains("Path Gamma: next path Alpha closes a cycle"));
    ASSERT_EQ(Path::GetCompletePathList().size(), 1u);
    // Only the closing links are dropped. Beta loses the link to itself but keeps Gamma, and Gamma
    // loses its only link and becomes the end.
    EXPECT_EQ(Chain(Path::GetCompletePathList()[0]), (std::vector<Path*>{start, a, b, c}));
    EXPECT_TRUE(c->IsEnd());
    EXPECT_TRUE(start->hasValidDestination);
    EXPECT_TRUE(std::isfinite(start->cachedDistToEnd));
}

TEST_F(PathTest, BadWaypointListsAreWarnedAboutAndStillGivePlayablePaths) {
    engine::LogCapture log;
    Path* gaps = MakePath("Gaps", {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0)});
    // The empty entry goes between two good ones, giving three entries of which two must remain in
    // their order.
    gaps->waypointTList.insert(gaps->waypointTList.begin() + 1, engine::Ref<engine::Transform>());
    Path* single = MakePath("Single", {glm::vec3(4, 0, 0)}, [](Path& p) { p.loop = true; });
    Path* none = MakePath("None", {});
    Path::Init();
    EXPECT_TRUE(log.Contains("Path Gaps: empty waypoint entries removed"));
    EXPECT_EQ(gaps->GetWPCount(), 2);
    EXPECT_TRUE(log.Contains("Path Single: needs at least two waypoints"));
    EXPECT_FALSE(single->loop) << "a loop round one point would never leave it";
    EXPECT_EQ(single->GetWPCount(), 1);
    EXPECT_TRUE(log.Contains("Path None: needs at least two waypoints"));
    EXPECT_EQ(none->GetWPCount(), 1) << "the path's own place stands in";
    EXPECT_EQ(none->GetSpawnPoint(), none->transform().position());
}

TEST_F(PathTest, FittingToTerrainStepsAlongTheGroundAndKeepsPlatformsAsTheyAre) {
    engine::GameObject* ground = engine::CreateObject("Ground");
    // The box is centred at y = 0.5 and is 1 high, which puts its top at 1. It is on the terrain
    // layer, as ground for the fitting.
    ground->layer = ::Zelvorn::Zelvorn::GetLayerTerrain();
    ground->transform().SetPosition({0, 0.5f, 0}); // top at y = 1
    ground->AddComponent<engine::BoxCollider>()->size = glm::vec3(40, 1, 40);
    BuildPlatform* platform = MakePlatform({6, 1, 0}, 3, 1);
    Path* p =
        MakePath("Hill", {glm::vec3(0, 3, 0), glm::vec3(2, 3, 0), platform, glm::vec3(9, 3, 0)}, [](Path& q) {
            q.fitPathToTerrain = true;
            q.fitPath_stepSize = 0.3f;
            q.fitPath_heightOffset = 0.1f;
        });
    Path::Init();
    // wp0 at the start, then 0.3, 0.6, ... 1.8 and the waypoint at 2, each 0.1 above the ground;
    // the platform and the waypoint after it are taken over unchanged
    ASSERT_EQ(p->waypointTList.size(), 1u + 7u + 2u);
    EXPECT_EQ(p->waypointTList[0]->gameObject().name, "wp0");
    EXPECT_EQ(p->waypointTList[0]->position(), glm::vec3(0, 3, 0));
    for (int i = 1; i <= 7; ++i) {
        const glm::vec3 pos = p->waypointTList[std::size_t(i)]->position();
        EXPECT_EQ(p->waypointTList[std::size_t(i)]->gameObject().name, "wp" + std::to_string(i));
        // Point 7 is the waypoint itself, only 0.2 beyond point 6 at 1.8, so the last step is cut
        // short and does not overshoot to 2.1.
        EXPECT_NEAR(pos.x, i == 7 ? 2.0f : 0.3f * float(i), 1e-5f);
        EXPECT_NEAR(pos.y, 1.1f, 1e-5f);
        EXPECT_EQ(p->waypointTList[std::size_t(i)]->parent(), &p->transform());
    }
    // Index 8 follows from one start point and seven fitted ones. The section list uses the same
    // index, so the platform must be section 8 too.
    EXPECT_EQ(p->waypointTList[8].get(), &platform->transform());
    // Its height is still 3, which shows that no ground height was applied after the platform.
    EXPECT_EQ(p->waypointTList[9]->position(), glm::vec3(9, 3, 0));
    EXPECT_TRUE(p->wpSecList[8].isPlatform);
}

TEST_F(PathTest, AStepSizeOfZeroOrLessLeavesThePathUnfitted) {
    // A step of zero would never get to the next waypoint and a negative one would move away from
    // it, so both are refused with a warning and the two waypoints stay.
    for (float step : {0.0f, -1.0f}) {
        Path::ResetForTests();
        engine::LogCapture log;
        Path* p = MakePath("Flat", {glm::vec3(0, 0, 0), glm::vec3(2, 0, 0)}, [step](Path& q) {
            q.fitPathToTerrain = true;
            q.fitPath_stepSize = step;
        });
        Path::Init();
        EXPECT_TRUE(log.Contains("Path Flat: fitPath_stepSize must be above 0")) << step;
        EXPECT_EQ(p->GetWPCount(), 2) << step;
        engine::Destroy(&p->gameObject());
        RunFrames(1);
    }
}

// A route straight across a 5 x 5 platform along its middle row. A marker point added to the
// section's route shows whether it was recomputed.
TEST_F(PathTest, ATowerAwayFromEveryRouteRecomputesNothing) {
    struct Case {
        const char* what;
        glm::vec3 tower;
        // Says whether the marker must be gone after the tower is built. A tower one row beside
        // the route counts as not touching it.
        bool recomputed;
    } cases[] = {{"corner tile, far from the route", {2, 0, 2}, false},
                 {"on the route", {0, 0, 0}, true},
                 {"next to the route", {0, 0, 1}, false}};
    for (const Case& c : cases) {
        Path::ResetForTests();
        BuildPlatform* platform = MakePlatform({0, 0, 0}, 5, 5);
        Path* p = MakePath("Across", {glm::vec3(-5, 0, 0), platform, glm::vec3(5, 0, 0)});
        Path::Init();
        WPSection& sec = p->wpSecList[1];
        // One point for each of the five columns, with the route in section 1 between the two
        // plain waypoints.
        ASSERT_EQ(sec.wpList.size(), 5u);
        // A recomputed route replaces the list and drops this point, while an untouched list still
        // ends with it. Comparing routes alone would not tell a recomputation with an equal result
        // from none.
        sec.wpList.push_back({99, 0, 99});
        Build(platform, c.tower);
        // Reading the last point needs a list that is not empty, so a tower in these cases has to
        // leave a way across.
        EXPECT_EQ(sec.wpList.back() != glm::vec3(99, 0, 99), c.recomputed) << c.what;
        engine::Destroy(&p->gameObject());
        engine::Destroy(&platform->gameObject());
        RunFrames(1);
    }
}

// Free smoothing leaves points 1.1 tiles apart on a straight run, none of them on the tile centre
// at x = 1: a tower there still closes the run and the route is found again round it.
TEST_F(PathTest, WithFreeSmoothingATowerOnAStraightRunBetweenItsPointsReroutes) {
    engine::GameObject* settings = engine::CreateObject("SearchSettings");
    // The search settings are in place before Path::Init, which finds the first route.
    settings->AddComponent<AStar>()->pSmoothing = _Smoothing::Free;
    BuildPlatform* platform = MakePlatform({0, 0, 0}, 5, 3);
    Path* p = MakePath("Across", {glm::vec3(-5, 0, 0), platform, glm::vec3(5, 0, 0)});
    Path::Init();
    // A reference, not a copy, so after the tower is built the same name gives the new route.
    const std::vector<glm::vec3>& route = p->wpSecList[1].wpList;
    ASSERT_EQ(route.size(), 5u);
    // Makes sure the case is the intended one: a check that compared only route points with the
    // tower's place would find nothing here.
    for (const glm::vec3& pt : route) ASSERT_GT(glm::distance(pt, glm::vec3(1, 0, 0)), 0.1f);

    const int node = platform->GetNearestNodeID({1, 0, 0}, 0);
    // Layer, position and collider are set before BuildTower, so they are in place when the route
    // is searched for again.
    UnitTower* tower = MakeTower();
    tower->gameObject().layer = ::Zelvorn::Zelvorn::GetLayerTower();
    tower->transform().SetPosition(platform->GetNode(node)->pos);
    tower->gameObject().AddComponent<engine::SphereCollider>()->radius = 0.45f;
    platform->BuildTower(node, tower, true);
    RunFrames(2);
    for (std::size_t i = 1; i < route.size(); ++i) {
        const glm::vec3 a = route[i - 1], b = route[i];
        // Finds the point of the segment nearest the tower's centre as a fraction from a to b,
        // held to 0 to 1 so that it stays on the segment. From (0, 0, 0) to (2, 0, 0) the fraction
        // is 2 / 4 = 0.5, which gives (1, 0, 0) and a distance of 0. Neighbouring points must
        // differ, or this divides by zero.
        const float u =
            std::clamp(glm::dot(glm::vec3(1, 0, 0) - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        // The limit of 0.5 is a little more than the collider's radius of 0.45. Measuring whole
        // segments also catches a line that passes through the tower between two points.
        EXPECT_GT(glm::distance(a + (b - a) * u, glm::vec3(1, 0, 0)), 0.5f)
            << "segment " << i << " crosses the tower";
    }
}

TEST_F(PathTest, ATowerOnTheRouteReroutesAndAMineDoesNot) {
    BuildPlatform* platform = MakePlatform({0, 0, 0}, 3, 3);
    Path* p = MakePath("Across", {glm::vec3(-5, 0, 0), platform, glm::vec3(5, 0, 0)});
    Path::Init();
    const float straight = p->cachedDistance;
    // Copied by value, so it keeps the first route for comparison.
    const std::vector<glm::vec3> before = p->wpSecList[1].wpList;

    Build(platform, {0, 0, 0}, true);
    EXPECT_EQ(p->wpSecList[1].wpList, before) << "creeps walk over a mine";
    EXPECT_FALSE(platform->GetNode(4)->IsBlocked());

    // Node 4 is the centre of the nine tiles. The mine has to go first, as the tower is built on
    // the same tile.
    platform->RemoveTower(4, false);
    Build(platform, {0, 0, 0});
    EXPECT_EQ(p->wpSecList[1].wpList.size(), 5u) << "round the tower";
    // The way round takes four steps between tile centres, one aside, two along and one back,
    // where the straight way takes two. The path has no next path, so its distance to the end
    // grows by the same 2.
    EXPECT_FLOAT_EQ(p->cachedDistance, straight + 2);
    EXPECT_FLOAT_EQ(p->cachedDistToEnd, straight + 2);
}

} // namespace
