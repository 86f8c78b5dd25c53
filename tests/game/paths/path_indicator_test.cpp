// Path indicator: the drawn route along preferred branches, closed on a loop that does not warp, and
// redrawn two frames after a tower change closes the preferred branch.
#include "support/PathFixture.hpp"

#include "engine/Log.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/render/LineRenderer.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/paths/PathIndicator.hpp"

#include <memory>
#include <vector>

using namespace Zelvorn;

namespace {

class PathIndicatorTest : public testing_support::PathFixture {
protected:
    PathIndicator* MakeIndicator(Path* from) {
        engine::GameObject* o = engine::CreateObject("Indicator");
        line = o->AddComponent<engine::LineRenderer>();
        auto ind = std::make_unique<PathIndicator>();
        ind->path = from;
        ind->rend = line;
        return static_cast<PathIndicator*>(o->AddComponent(std::move(ind)));
    }

    engine::LineRenderer* line = nullptr;
};

TEST_F(PathIndicatorTest, ALoopThatDoesNotWarpIsDrawnClosed) {
    const std::vector<glm::vec3> ring{{3, 0, 0}, {6, 0, 0}, {6, 0, 3}, {3, 0, 3}};
    const std::vector<glm::vec3> lead{{-3, 0, 0}, {1, 0, 0}};
    struct Case {
        const char* what;
        bool warp, withLead;
    } cases[] = {{"loop", false, false}, {"warping loop", true, false}, {"lead into a loop", false, true}};
    for (const Case& c : cases) {
        Path::ResetForTests();
        Path* loop = MakePath("Ring", {ring[0], ring[1], ring[2], ring[3]}, [&](Path& p) {
            p.loop = true;
            p.warpToStart = c.warp;
        });
        Path* start = loop;
        if (c.withLead) start = MakePath("Lead", {lead[0], lead[1]}, [&](Path& p) { p.nextPath = {loop}; });
        Path::Init();
        MakeIndicator(start);
        RunFrames(3);

        std::vector<glm::vec3> expected = c.withLead ? lead : std::vector<glm::vec3>{};
        expected.insert(expected.end(), ring.begin(), ring.end());
        if (!c.warp) expected.push_back(ring[0]);
        EXPECT_EQ(line->positions, expected) << c.what;
        for (Path* p : {loop, start}) engine::Destroy(&p->gameObject());
        engine::Destroy(&line->gameObject());
        RunFrames(1);
    }
}

// A fork platform leads to North through a one-tile gate and to a longer South. A tower the tower
// manager places in the gate closes North; destroying it opens North again.
TEST_F(PathIndicatorTest, FollowsThePreferredBranchTwoFramesAfterEachTowerChange) {
    MakeGameControl();
    MakeRscManager({100});
    engine::CreateObject("TowerManager")->AddComponent<TowerManager>();
    BuildPlatform* fork = MakePlatform({0, 0, 0}, 3, 3, "Fork");
    BuildPlatform* gate = MakePlatform({-6, 0, 1}, 3, 1, "Gate");
    Path* north = MakePath("North", {glm::vec3(-3, 0, 1), gate, glm::vec3(-9, 0, 1)});
    Path* south = MakePath("South", {glm::vec3(3, 0, 1), glm::vec3(12, 0, 1)});
    Path* in = MakePath("In", {glm::vec3(0, 0, -5), fork}, [&](Path& p) { p.nextPath = {north, south}; });
    Path::Init();
    ASSERT_EQ(in->GetNextShortestPath(), north);
    MakeIndicator(in);
    RunFrames(3); // drawn two frames after its first
    ASSERT_FALSE(line->positions.empty());
    EXPECT_EQ(line->positions.front(), glm::vec3(0, 0, -5));
    EXPECT_EQ(line->positions.back(), glm::vec3(-9, 0, 1));

    const int node = gate->GetNearestNodeID({-6, 0, 1}, 0);
    UnitTower* tower = MakeTower();
    tower->transform().SetPosition(gate->GetNode(node)->pos);
    TowerManager::AddTower(*tower, gate, node);
    RunFrames(2);
    ASSERT_EQ(in->GetNextShortestPath(), south);
    EXPECT_EQ(line->positions.back(), glm::vec3(12, 0, 1));
    for (const glm::vec3& p : line->positions) EXPECT_GT(p.x, -3.5f) << "nothing of North is left";

    tower->Destroyed(false, false);
    RunFrames(2);
    ASSERT_EQ(in->GetNextShortestPath(), north);
    EXPECT_EQ(line->positions.back(), glm::vec3(-9, 0, 1));
}

TEST_F(PathIndicatorTest, ScrollsTowardTheDestinationAndStopsListeningWhenDisabled) {
    Path* path = MakePath("Path", {glm::vec3(0, 0, 0), glm::vec3(5, 0, 0)});
    Path::Init();
    PathIndicator* ind = MakeIndicator(path);
    RunFrames(30);
    EXPECT_FLOAT_EQ(line->material.textureOffset.x, -engine::Time::time * 0.25f);
    EXPECT_LT(line->material.textureOffset.x, 0);
    EXPECT_EQ(::Zelvorn::Zelvorn::onNewTowerE.Count(), 1);
    ind->gameObject().SetActive(false);
    EXPECT_EQ(::Zelvorn::Zelvorn::onNewTowerE.Count(), 0);
}

// The shipped path levels: every indicator finds its path and line and draws a route of at least two
// points; the loop level's route closes on its ring, and the warping one stays open.
TEST_F(PathIndicatorTest, EveryPathLevelDrawsItsRoutes) {
    const struct {
        const char* scene;
        int indicators;
        int closed; // -1: not a loop; else 1 when the route ends where the ring starts
    } levels[] = {{"paths_plain", 1, -1},      {"paths_platform", 1, -1}, {"paths_branches", 1, -1},
                  {"paths_two_starts", 2, -1}, {"paths_bypass", 1, -1},   {"paths_loop", 1, 1},
                  {"paths_loop_warp", 1, 0},   {"paths_terrain", 1, -1}};
    for (const auto& level : levels) {
        engine::LogCapture log;
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(level.scene, &error)) << error;
        RunFrames(3);
        const std::vector<PathIndicator*> found = engine::FindObjectsOfType<PathIndicator>();
        ASSERT_EQ(static_cast<int>(found.size()), level.indicators) << level.scene;
        for (PathIndicator* ind : found) {
            ASSERT_TRUE(ind->path && ind->rend) << level.scene;
            const std::vector<glm::vec3>& pts = ind->rend->positions;
            ASSERT_GE(pts.size(), 2u) << level.scene;
            Path* end = ind->path.get();
            while (!end->IsEnd()) end = end->GetNextShortestPath();
            if (level.closed >= 0) {
                EXPECT_EQ(pts.back() == end->GetFirstWP(), level.closed == 1) << level.scene;
            }
        }
        EXPECT_FALSE(log.Contains("PathIndicator")) << level.scene;
    }
}

} // namespace
