// BuildPlatform: laying out tiles, nodes over obstacles, no-build zones and raised ground, tile
// snapping, the placement test, node look-ups and markers.
#include "support/PathFixture.hpp"

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "game/core/Zelvorn.hpp"

#include <glm/geometric.hpp>

using namespace Zelvorn;
using testing_support::PathFixture;

namespace {

class BuildPlatformTest : public PathFixture {
protected:
    // A sphere on the given layer. The default radius of 0.2 keeps it well inside a tile of size
    // 1, so it marks the tile it stands on and does not reach the neighbours.
    engine::GameObject* Blocker(int layer, const glm::vec3& pos, float radius = 0.2f) {
        engine::GameObject* o = engine::CreateObject("Blocker");
        o->layer = layer;
        o->transform().SetPosition(pos);
        o->AddComponent<engine::SphereCollider>()->radius = radius;
        return o;
    }
};

TEST_F(BuildPlatformTest, FormatRoundsTheScaleToWholeTilesOnce) {
    struct Case {
        float scaleX, scaleY;
        int tilesX, tilesY;
        bool warned;
    } cases[] = {{3, 2, 3, 2, false},
                 {2.5f, 3.5f, 2, 4, false},
                 {4.4f, 1.6f, 4, 2, false},
                 {0, 0, 1, 1, true},
                 {0.3f, 5, 1, 5, true}};
    for (const Case& c : cases) {
        engine::LogCapture log;
        BuildPlatform* p = MakePlatform({0, 0, 0}, c.scaleX, c.scaleY);
        // The platform starts upright with a heading of 30 degrees. Format has to lay it flat, 90
        // degrees about x, without losing that heading.
        p->transform().SetEulerAngles({0, 30, 0});
        p->Format(1, true);
        SCOPED_TRACE(testing::Message() << c.scaleX << " x " << c.scaleY);
        EXPECT_EQ(p->size, glm::vec2(float(c.tilesX), float(c.tilesY)));
        EXPECT_EQ(p->transform().localScale(), glm::vec3(float(c.tilesX), float(c.tilesY), 1));
        EXPECT_NEAR(p->transform().eulerAngles().x, 90, 1e-3f);
        EXPECT_NEAR(p->transform().eulerAngles().y, 30, 1e-3f) << "the heading is kept";
        EXPECT_EQ(p->GetNodeGraph().size(), std::size_t(c.tilesX * c.tilesY));
        EXPECT_EQ(log.Contains("Platform: size below one tile"), c.warned);
        // The second call asks for tiles of size 2. An unchanged node count shows that a platform
        // already formatted keeps its first grid.
        p->Format(2, true);
        EXPECT_EQ(p->GetNodeGraph().size(), std::size_t(c.tilesX * c.tilesY)) << "formatted once";
        // The frame after Destroy lets the removal take effect before the next case puts a
        // platform in the same place.
        engine::Destroy(&p->gameObject());
        RunFrames(1);
    }
}

TEST_F(BuildPlatformTest, NodesSitOnTileCentresAndNoticeObstaclesNoBuildZonesAndRaisedGround) {
    // Three by two tiles centred on x = 10 have centres at x = 9, 10 and 11 and z = -0.5 and 0.5.
    // IDs run along x first, so node 3 is the first of the second row, at (9, 0.5).
    BuildPlatform* p = MakePlatform({10, 0, 0}, 3, 2);
    Blocker(::Zelvorn::Zelvorn::GetLayerObstacle(), {9, 0, -0.5f}); // over node 0
    Blocker(::Zelvorn::Zelvorn::GetLayerNoBuild(), {11, 0, -0.5f}); // over node 2
    Blocker(::Zelvorn::Zelvorn::GetLayerTower(), {10, 0, 0.5f});    // towers do not make tiles unwalkable
    engine::GameObject* step = engine::CreateObject("Step");
    step->layer = ::Zelvorn::Zelvorn::GetLayerPlatformHeightOffset();
    step->transform().SetPosition({9, 0.25f, 0.5f}); // a raised block under node 3, top at 0.5
    // The box is 0.5 high and centred at y = 0.25, so its top is at 0.5. Node 3 is expected at y =
    // 0.55, which is 0.05 above that surface.
    step->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.8f, 0.5f, 0.8f);
    p->Format(1, false);

    const NodeGraph& g = p->GetNodeGraph();
    ASSERT_EQ(g.size(), 6u);
    const glm::vec3 expected[] = {{9, 0, -0.5f},    {10, 0, -0.5f}, {11, 0, -0.5f},
                                  {9, 0.55f, 0.5f}, {10, 0, 0.5f},  {11, 0, 0.5f}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(g[std::size_t(i)].ID, i);
        EXPECT_NEAR(glm::distance(g[std::size_t(i)].pos, expected[i]), 0, 1e-4f) << "node " << i;
    }
    // An obstacle closes a tile to creeps and towers alike. A no-build zone, over node 2, bars
    // towers and still lets creeps through, and the tower-layer sphere over node 4 leaves it
    // walkable.
    EXPECT_FALSE(g[0].IsWalkable());
    EXPECT_EQ(g[0].neighbourCount, 0) << "an unwalkable node has no neighbours";
    EXPECT_TRUE(g[2].IsWalkable());
    EXPECT_TRUE(g[2].IsBlockedForTower());
    EXPECT_TRUE(g[4].IsWalkable());
    EXPECT_EQ(g[1].neighbourCount, 3) << "the row ends do not wrap";
}

TEST_F(BuildPlatformTest, TilesOfAThreeByTwoPlatformSnapWithHalfATileOffsetAlongTheEvenSide) {
    // Turning the platform by 90 degrees swaps its long and short side in the world, so the second
    // pass fails if the half-tile offset is tied to world axes instead of the platform's own.
    for (float yaw : {0.0f, 90.0f}) {
        BuildPlatform* p = MakePlatform({5, 0, 5}, 3, 2);
        p->transform().SetEulerAngles({90, yaw, 0});
        p->Format(1, false);
        // Only the heading is used here, because the cases are already written in the ground plane
        // and the 90 degree tilt must not be applied to them.
        const glm::quat turn = engine::Math::Euler(0, yaw, 0);
        struct Case {
            glm::vec3 hit, tile; // in the platform's own frame (x across, z along its y)
        } cases[] = {{{0.1f, 0, 0.2f}, {0, 0, 0.5f}},
                     {{-0.9f, 0, -0.3f}, {-1, 0, -0.5f}},
                     {{1.4f, 0, 0.9f}, {1, 0, 0.5f}},
                     {{0.6f, 0, -0.1f}, {1, 0, -0.5f}}};
        // Along the side of 3, tile centres lie at -1, 0 and 1; along the side of 2 they lie at
        // -0.5 and 0.5. A hit at (0.6, -0.1) therefore snaps to (1, -0.5), and one at (1.4, 0.9)
        // to (1, 0.5).
        for (const Case& c : cases) {
            const glm::vec3 got = p->GetTilePos(glm::vec3(5, 0, 5) + turn * c.hit, 1);
            const glm::vec3 want = glm::vec3(5, 0, 5) + turn * c.tile;
            EXPECT_NEAR(glm::distance(got, want), 0, 1e-4f)
                << "yaw " << yaw << " hit " << c.hit.x << "," << c.hit.z;
        }
        engine::Destroy(&p->gameObject());
        RunFrames(1);
    }
}

TEST_F(BuildPlatformTest, PlacementFailsOnEntryAndExitTilesAndWhereItWouldCloseTheOnlyRoute) {
    // Nodes of a 3 by 3 platform are numbered in rows along x, so the middle row is 3, 4, 5. The
    // path enters Wide at 3 and leaves at 5. Narrow has one row, with node 1 between its two ends.
    BuildPlatform* lonely = MakePlatform({0, 0, 10}, 3, 3, "Lonely");
    BuildPlatform* wide = MakePlatform({0, 0, 0}, 3, 3, "Wide");
    BuildPlatform* narrow = MakePlatform({10, 0, 0}, 3, 1, "Narrow");
    MakePath("Across", {glm::vec3(-5, 0, 0), wide, glm::vec3(5, 0, 0), narrow, glm::vec3(15, 0, 0)});
    // The paths must be initialised before any tile is asked about, since the answer depends on
    // the routes that cross the platform.
    Path::Init();
    for (int n = 0; n < 9; ++n) EXPECT_TRUE(lonely->CheckForNode(n)) << "no path crosses it: tile " << n;
    EXPECT_FALSE(wide->CheckForNode(3)) << "entry tile";
    EXPECT_FALSE(wide->CheckForNode(5)) << "exit tile";
    EXPECT_TRUE(wide->CheckForNode(4)) << "the middle: creeps go round it";
    EXPECT_TRUE(wide->CheckForNode(0));
    EXPECT_FALSE(narrow->CheckForNode(1)) << "the only route and no other branch";

    // These towers take nodes 4 and 1. What is left from 3 to 5 is the way through 6, 7 and 8, so
    // 7 and 6 may no longer be built on, while 0 lies off that way.
    Build(wide, {0, 0, 0});
    Build(wide, {0, 0, -1});
    EXPECT_FALSE(wide->CheckForNode(7))
        << "with the middle and one side taken, the other side is the last way";
    EXPECT_FALSE(wide->CheckForNode(6));
    EXPECT_TRUE(wide->CheckForNode(0)) << "off the last route";
}

TEST_F(BuildPlatformTest, ClosingOneBranchIsAllowedWhileAnotherLeadsOn) {
    // The gate is one row of three tiles, so a tower on its middle tile closes it. That is allowed
    // here because the path "In" leads on to two branches and the other has no platform.
    BuildPlatform* gate = MakePlatform({6, 0, 2}, 3, 1, "Gate");
    Path* gated = MakePath("Gated", {glm::vec3(3, 0, 2), gate, glm::vec3(9, 0, 2)});
    Path* open = MakePath("Open", {glm::vec3(3, 0, -2), glm::vec3(9, 0, -2)});
    MakePath("In", {glm::vec3(-3, 0, 0), glm::vec3(0, 0, 0)}, [&](Path& p) { p.nextPath = {gated, open}; });
    Path::Init();
    EXPECT_TRUE(gate->CheckForNode(1)) << "creeps can still take the open branch";
    Build(gate, {6, 0, 2});
    EXPECT_TRUE(gated->IsBlocked());
    // Asks whether creeps have a way other than the open branch once the gated one is ruled out.
    EXPECT_FALSE(Path::HasAlternatePath(open, {gated})) << "with the gated branch closed, none is left";
}

// The placement test answers from the route it keeps where it can; on every tile it must answer as
// the full search does: no tower on the entry or exit, and one elsewhere only while a route from
// entry to exit is left. Walls are obstacles. Each fixture also puts a tower down and compares again
// before the route is found anew one step later (the kept route then runs through the tower) and
// after; its named tile is one a shortcut would get wrong at that moment.
TEST_F(BuildPlatformTest, PlacementAnswersAsTheFullSearchOnEveryTile) {
    // A marker value far outside every platform in the table. A case that uses it has its two
    // tiles worked out from the route found at run time.
    constexpr glm::vec3 OnADiagonalCorner{99, 0, 99}; // a shared corner of the route's first diagonal step
    struct Case {
        const char* what;
        bool diagonal;
        _Smoothing smoothing;
        int width, height;
        // Tile centres given as world positions. On the 5 by 3 platform x runs from -2 to 2 and z
        // from -1 to 1, so walls at (0, 1) and (0, -1) leave (0, 0) as the one gap in that column.
        std::vector<glm::vec3> walls;
        glm::vec3 from, to; // the waypoints before and after the platform
        glm::vec3 tower;    // put down before the named tile is asked
        glm::vec3 named;    // OnADiagonalCorner: the other corner of that step
        // False in all four cases: the named tile is the last way through, so a wrong yes there
        // would let the player close the route.
        bool namedPasses;
    } cases[] = {
        {"a tile on the only route",
         false,
         _Smoothing::None,
         5,
         3,
         {{0, 0, 1}, {0, 0, -1}},
         {-6, 0, 0},
         {6, 0, 0},
         {-2, 0, 1},
         {0, 0, 0},
         false},
        // the route runs straight along z = 0; with a tower on it, the one way round is off it
        {"a tile off the route",
         false,
         _Smoothing::None,
         5,
         3,
         {{-1, 0, -1}},
         {-6, 0, 0},
         {6, 0, 0},
         {-1, 0, 0},
         {-1, 0, 1},
         false},
        // in a strip two tiles wide, a diagonal step with both corners taken cuts it
        {"a diagonal corner tile",
         true,
         _Smoothing::None,
         4,
         2,
         {},
         {-6, 0, -0.5f},
         {6, 0, 0.5f},
         OnADiagonalCorner,
         OnADiagonalCorner,
         false},
        // smoothed points lie 1.1 apart from x = -2: none on the tile at x = 1, the only way past
        {"a tile a free-smoothed shortcut crosses between its points",
         false,
         _Smoothing::Free,
         5,
         3,
         {{1, 0, 1}, {1, 0, -1}},
         {-6, 0, 0},
         {6, 0, 0},
         {-2, 0, 1},
         {1, 0, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Path and AStar keep state between cases, so both are reset first. The search settings
        // must then be in place before Path::Init, which finds the routes with them.
        Path::ResetForTests();
        AStar::ResetForTests();
        engine::GameObject* settings = engine::CreateObject("SearchSettings");
        AStar* astar = settings->AddComponent<AStar>();
        astar->diagonalNeighbour = c.diagonal;
        astar->pSmoothing = c.smoothing;
        // Collects what the case creates, so that its walls, platform, path and tower can be
        // removed before the next case lays out its own at the same origin.
        std::vector<engine::GameObject*> made{settings};
        for (const glm::vec3& w : c.walls) made.push_back(Blocker(::Zelvorn::Zelvorn::GetLayerObstacle(), w));
        BuildPlatform* platform = MakePlatform({0, 0, 0}, float(c.width), float(c.height));
        Path* path = MakePath("Across", {c.from, platform, c.to});
        made.push_back(&platform->gameObject());
        made.push_back(&path->gameObject());
        Path::Init();
        // The path has three waypoints: the point before, the platform and the point after.
        // Section 1 is therefore the platform, and it must hold a route before its answers mean
        // anything.
        WPSection& sec = path->wpSecList[1];
        ASSERT_FALSE(sec.wpList.empty());

        // The reference answer: never the entry or exit, and elsewhere a fresh search from entry
        // to exit with tile n counted as taken. An empty result means no route is left.
        auto fullSearch = [&](int n) {
            return n != sec.entryNodeID && n != sec.exitNodeID &&
                   !platform->searchPath(sec.entryNodeID, sec.exitNodeID, n, false).empty();
        };
        // Asks about every node of the platform, so a difference is reported with its tile number
        // and the moment it appeared.
        auto compareEveryTile = [&](const char* when) {
            for (int n = 0; n < int(platform->GetNodeGraph().size()); ++n)
                EXPECT_EQ(sec.CheckForNode(n), fullSearch(n)) << when << ", tile " << n;
        };
        compareEveryTile("as laid out");

        int towerNode = -1, namedNode = -1;
        if (c.tower == OnADiagonalCorner) {
            // Walks the route's node IDs to the first step that changes both x and z, and skips
            // straight ones. A step from (-1.5, -0.5) to (-0.5, 0.5) has the corners (-1.5, 0.5)
            // and (-0.5, -0.5); the first gets the tower and the second is the tile asked about.
            const std::vector<int>& route = sec.routeNodeList[0];
            for (std::size_t i = 1; i < route.size() && towerNode < 0; ++i) {
                const glm::vec3 a = platform->GetNode(route[i - 1])->pos,
                                b = platform->GetNode(route[i])->pos;
                if (a.x == b.x || a.z == b.z) continue;
                towerNode = platform->GetNearestNodeID({a.x, 0, b.z}, 0);
                namedNode = platform->GetNearestNodeID({b.x, 0, a.z}, 0);
            }
            ASSERT_GE(towerNode, 0) << "the route has a diagonal step";
        } else {
            towerNode = platform->GetNearestNodeID(c.tower, 0);
            namedNode = platform->GetNearestNodeID(c.named, 0);
        }
        UnitTower* tower = MakeTower();
        made.push_back(&tower->gameObject());
        tower->transform().SetPosition(platform->GetNode(towerNode)->pos);
        // No frame runs between this call and the next comparison, so the section still holds the
        // route from before the tower. The frames after it bring the route up to date for the last
        // comparison.
        platform->BuildTower(towerNode, tower, true);
        compareEveryTile("before the route update");
        EXPECT_EQ(sec.CheckForNode(namedNode), c.namedPasses) << "the named tile";
        RunFrames(2);
        compareEveryTile("after the route update");
        for (engine::GameObject* o : made) engine::Destroy(o);
        RunFrames(1);
    }
}

TEST_F(BuildPlatformTest, NodeLookUpsAndTowerSlotsReportWhatIsOdd) {
    engine::LogCapture log;
    BuildPlatform* p = MakePlatform({0, 0, 0}, 2, 2);
    p->Format(1, false);
    // The four tile centres lie at -0.5 and 0.5 on both axes, so (0.4, 0.4) is nearest to the last
    // one, node 3.
    EXPECT_EQ(p->GetNearestNode({0.4f, 0, 0.4f}, 0)->ID, 3);
    const NodeGraph flat = GridSearch::MakeFlatGrid(2, 1, 1, false);
    EXPECT_EQ(GridSearch::GetNearestNode({0.5f, 0, 0}, flat, 1), 0) << "first node on ties";
    // The grid search answers -1 for a mode it does not know, whereas the platform's look-up below
    // falls back to node 0 when nothing matches, so its result can be dereferenced.
    EXPECT_EQ(GridSearch::GetNearestNode({0.5f, 0, 0}, flat, 7), -1) << "no such search mode";
    EXPECT_EQ(p->GetNearestNode({5, 0, 5}, 2)->ID, 0) << "no unwalkable node: node 0";
    EXPECT_TRUE(log.Contains("4    node is null"));
    // Four nodes have IDs 0 to 3, so 4 is the first one out of range and gives null.
    EXPECT_EQ(p->GetNode(4), nullptr);

    UnitTower* a = MakeTower();
    UnitTower* b = MakeTower();
    p->BuildTower(1, a, false);
    EXPECT_FALSE(log.Contains("Node has been occupied!"));
    // A second tower on a taken tile is reported, yet it still replaces the first: the slot then
    // holds b. Removing it leaves the tile free.
    p->BuildTower(1, b, false);
    EXPECT_TRUE(log.Contains("Node has been occupied!"));
    EXPECT_EQ(p->GetNode(1)->GetTower(), b);
    p->RemoveTower(1, false);
    EXPECT_FALSE(p->GetNode(1)->IsOccupied());
}

TEST_F(BuildPlatformTest, MarkersShowBlockedTilesOrAWarningWithoutATemplate) {
    // The obstacle stands on node 3 of both platforms, which share the same place. One blocked
    // tile out of four means exactly one marker.
    Blocker(::Zelvorn::Zelvorn::GetLayerObstacle(), {0.5f, 0, 0.5f});
    engine::LogCapture log;
    BuildPlatform* bare = MakePlatform({0, 0, 0}, 2, 2, "Bare");
    bare->Format(1, false);
    EXPECT_TRUE(log.Contains("BuildPlatform Bare: node visualizer template is not assigned"));

    engine::GameObject* marker = engine::CreateObject("Marker");
    BuildPlatform* marked = MakePlatform({0, 0, 0}, 2, 2, "Marked");
    // The template has to be assigned before Format, which creates the markers.
    marked->nodeVisualizerPrefab = marker;
    marked->Format(1, false);
    ASSERT_EQ(marked->nodeVisualizers.size(), 1u);
    // The reference is copied out because the list belongs to the platform and goes with it. A Ref
    // tests false once its object is destroyed, which is what the last check relies on.
    const engine::Ref<engine::GameObject> shown = marked->nodeVisualizers[0];
    EXPECT_EQ(shown->transform().position(), marked->GetNode(3)->pos);
    engine::Destroy(&marked->gameObject());
    RunFrames(1);
    EXPECT_FALSE(shown) << "markers go with their platform";
}

} // namespace
