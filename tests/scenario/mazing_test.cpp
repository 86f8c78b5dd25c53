// Mazing: towers built through the tower manager on a platform that creeps cross re-route the
// creeps walking over it within a frame, and the build point that would close the last route
// offers nothing but mines.
#include "engine/core/World.hpp"
#include "game/building/SelectInfo.hpp"
#include "game/paths/UnitCreep.hpp"
#include "support/TowerFixture.hpp"

#include <algorithm>

using namespace Zelvorn;

namespace {

// Builds the same small level for each test and compares routes before and after towers go up.
// SetUp fills the build list and lays the path through the platform before it calls
// TowerManager::Init and Path::Init. Tests then turn positions into tile ids with Node, build
// through TowerManager and look for a tile among a route's points with Crosses. One test follows
// creeps already walking, the other asks SelectInfo what a tile still offers.
class MazingTest : public testing_support::TowerFixture {
protected:
    // Path "Cross" from (-6,0,0) over a 5 x 3 platform at the origin to (6,0,0), a turret template
    // and a mine template buildable.
    void SetUp() override {
        TowerFixture::SetUp();
        GameControl::StartGame();
        // The templates stand at (50, 0, 50), well clear of a path that stays within x -6 to 6.
        // Their different prefabIDs let CanBuildTower be asked about each one.
        turret = NewTower([](UnitTower& u) { u.prefabID = 1, u.isPreview = true; }, {50, 0, 50});
        mine =
            NewTower([](UnitTower& u) { u.prefabID = 2, u.isPreview = true, u.isMine = true; }, {50, 0, 50});
        TowerManager* tm = MakeManager();
        RunFrames(1, 0.0);
        tm->buildableList = {engine::Ref<UnitTower>(turret), engine::Ref<UnitTower>(mine)};
        platform = MakeSolidPlatform(glm::vec3(0), 5, 3);
        cross = MakePath("Cross", {glm::vec3(-6, 0, 0), platform, glm::vec3(6, 0, 0)});
        TowerManager::Init();
        Path::Init();
    }

    UnitCreep* Walker(float speed) {
        auto creep = std::make_unique<UnitCreep>();
        creep->pathOffsetMode = UnitCreep::_PathOffsetMode::None;
        creep->statsList[0].speed = speed;
        auto* c = static_cast<UnitCreep*>(engine::CreateObject("Creep")->AddComponent(std::move(creep)));
        RunFrames(1, 0.0);
        c->Init(0, cross, -1, -1, true, false, nullptr, nullptr);
        return c;
    }

    int Node(const glm::vec3& at) { return platform->GetNearestNodeID(at, 0); }

    // Compares points, not segments: a route that passes over p without a point within 1e-4 of it
    // does not count, so callers pass exact tile or tower positions.
    static bool Crosses(const std::vector<glm::vec3>& route, const glm::vec3& p) {
        return std::any_of(route.begin(), route.end(),
                           [&](const glm::vec3& q) { return glm::distance(q, p) < 1e-4f; });
    }

    UnitTower* turret = nullptr;
    UnitTower* mine = nullptr;
    BuildPlatform* platform = nullptr;
    Path* cross = nullptr;
};

TEST_F(MazingTest, ATowerBuiltOnTheWayReroutesTheWalkingCreepsWithinAStep) {
    std::vector<UnitCreep*> creeps;
    for (int i = 0; i < 3; ++i) {
        creeps.push_back(Walker(2));
        RunSteps(10);
    }
    RunSteps(60); // the first ones are on the platform now
    const glm::vec3 tile = platform->GetNode(Node({1, 0, 0}))->pos;
    for (UnitCreep* c : creeps) {
        // Waypoint 1 is the platform, the second entry given to MakePath; creeps elsewhere on the
        // path are skipped.
        if (c->wpIdx == 1) {
            ASSERT_TRUE(Crosses(c->subPath, tile)) << "straight through before";
        }
    }

    UnitTower* t = TowerManager::BuildTower(*turret, platform, Node(tile), true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(RscManager::GetResourceList()[0], 100) << "costs nothing by default";
    RunSteps(1);
    int onPlatform = 0;
    for (UnitCreep* c : creeps) {
        if (c->wpIdx != 1) continue;
        ++onPlatform;
        EXPECT_FALSE(Crosses(c->subPath, tile)) << "round the tower";
    }
    // Without this the loop above could pass with no creep on the platform to check.
    EXPECT_GT(onPlatform, 0);
    EXPECT_FALSE(Crosses(cross->GetWP(1, false), tile)) << "and so do creeps still to come";

    // Read before the remaining walk, so the drop of 3 is one life for each of the three creeps.
    const int life = GameControl::GetLife();
    RunSteps(600);
    EXPECT_EQ(GameControl::GetLife(), life - 3) << "every creep still reaches the end";
}

TEST_F(MazingTest, TheBuildPointThatWouldCloseTheLastRouteOffersOnlyMines) {
    // The platform is three tiles deep, so turrets at z -1 and 0 leave (0, 0, 1) as the only gap
    // in the column x = 0.
    TowerManager::BuildTower(*turret, platform, Node({0, 0, -1}), false);
    TowerManager::BuildTower(*turret, platform, Node({0, 0, 0}), false);
    RunFrames(2);
    const SelectInfo last(platform, Node({0, 0, 1}));
    EXPECT_TRUE(last.PathBlocked());
    EXPECT_FALSE(last.CanBuildTower(turret->prefabID));
    EXPECT_TRUE(last.CanBuildTower(mine->prefabID));

    // A turret here leaves the other tiles of column x = -1 open, and the gap at (0, 0, 1) can
    // still be reached.
    const SelectInfo aside(platform, Node({-1, 0, -1}));
    EXPECT_FALSE(aside.PathBlocked());
    EXPECT_TRUE(aside.CanBuildTower(turret->prefabID));

    UnitTower* m = TowerManager::BuildTower(*mine, platform, Node({0, 0, 1}), false);
    RunFrames(2);
    EXPECT_FALSE(cross->GetWP(1, false).empty()) << "creeps walk over the mine";
    EXPECT_TRUE(Crosses(cross->GetWP(1, false), m->GetPos()));
}

} // namespace
