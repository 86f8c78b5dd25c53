// The unit grid answers every range query exactly as the walk over the list does, in list order:
// random scenes of several densities and cell sizes, units exactly at range + radius, flying and
// ground groups, destroyed entries, units that move across and out of the built area.
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/paths/Path.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/units/UnitGrid.hpp"
#include "game/waves/SpawnManager.hpp"
#include "support/LevelTest.hpp"

#include <algorithm>
#include <random>
#include <vector>

using Zelvorn::Unit;
using Zelvorn::UnitCreep;
using Zelvorn::UnitGrid;

namespace {

class UnitGridTest : public testing_support::LevelTest {
protected:
    UnitCreep* MakeUnit(glm::vec3 pos, float radius, bool flying) {
        engine::GameObject* o = engine::CreateObject("Unit");
        o->transform().SetPosition(pos);
        auto* c = o->AddComponent<UnitCreep>();
        c->unitRadius = radius;
        c->flying = flying;
        list.emplace_back(c);
        return c;
    }

    std::vector<Unit*> Walk(const glm::vec3& pos, float range, int group) const {
        std::vector<Unit*> out;
        UnitGrid::BruteForce(list, pos, range, group, out);
        return out;
    }

    static std::vector<Unit*> Ask(const UnitGrid& grid, const glm::vec3& pos, float range, int group) {
        std::vector<Unit*> out;
        grid.Query(pos, range, group, out);
        return out;
    }

    std::vector<engine::Ref<Unit>> list;
};

struct Scene {
    unsigned seed;
    int units;
    float spread;   // units lie in [-spread, spread] on x and z
    float cellSize; // of the grid
    float maxRange; // of the queries
};

// Compares grid and walk at random points, at every unit's own spot and exactly at range + radius.
void ExpectSameAnswers(const UnitGrid& grid, const std::vector<engine::Ref<Unit>>& list, std::mt19937& rng,
                       const Scene& s, int queries) {
    std::uniform_real_distribution<float> coord(-s.spread * 1.2f, s.spread * 1.2f);
    std::uniform_real_distribution<float> rangeDist(0.0f, s.maxRange);
    auto walk = [&](const glm::vec3& p, float r, int g) {
        std::vector<Unit*> out;
        UnitGrid::BruteForce(list, p, r, g, out);
        return out;
    };
    for (int q = 0; q < queries; ++q) {
        const glm::vec3 pos(coord(rng), 0.0f, coord(rng));
        const float range = rangeDist(rng);
        const int group = q % 4; // 3 counts as all
        std::vector<Unit*> got;
        grid.Query(pos, range, group, got);
        ASSERT_EQ(got, walk(pos, range, group)) << "query " << q;
    }
    for (const engine::Ref<Unit>& ref : list) {
        Unit* u = ref.get();
        if (!u) continue;
        const float range = rangeDist(rng);
        // Exactly at the edge along x: the unit itself is left out, by both.
        const glm::vec3 edge = u->GetPos() + glm::vec3(range + u->GetRadius(), 0, 0);
        for (const glm::vec3& p : {u->GetPos(), edge}) {
            std::vector<Unit*> got;
            grid.Query(p, range, 0, got);
            ASSERT_EQ(got, walk(p, range, 0));
        }
    }
}

TEST_F(UnitGridTest, AnswersAsTheWalkDoesOverRandomScenes) {
    const Scene scenes[] = {
        {1, 0, 10, 2, 3},      // nothing listed
        {2, 1, 0, 2, 3},       // a single unit
        {3, 200, 20, 2, 4},    // sparse
        {4, 600, 6, 2, 3},     // crowded: many units per cell
        {5, 300, 40, 0.5f, 6}, // ranges over many small cells
        {6, 300, 15, 8, 1},    // cells larger than the ranges
        {7, 150, 30, 2, 200},  // ranges covering the whole grid
    };
    for (const Scene& s : scenes) {
        SCOPED_TRACE(s.seed);
        list.clear();
        std::mt19937 rng(s.seed);
        std::uniform_real_distribution<float> coord(-s.spread, s.spread);
        std::uniform_real_distribution<float> height(-1.0f, 3.0f);
        for (int i = 0; i < s.units; ++i) {
            // Half the units on a lattice of whole numbers, so that distances hit range + radius exactly.
            glm::vec3 p = i % 2 ? glm::vec3(std::round(coord(rng)), 0, std::round(coord(rng)))
                                : glm::vec3(coord(rng), height(rng), coord(rng));
            MakeUnit(p, i % 3 == 0 ? 0.5f : 0.25f, i % 5 == 0);
        }
        UnitGrid grid(s.cellSize);
        grid.Rebuild(list);
        ExpectSameAnswers(grid, list, rng, s, 300);
    }
}

TEST_F(UnitGridTest, UnitAtExactlyRangePlusRadiusIsLeftOutAndJustInsideIsKept) {
    UnitCreep* edge = MakeUnit({3, 0, 0}, 0.5f, false);
    UnitCreep* inside = MakeUnit({0, 0, -2.99f}, 0.5f, false);
    UnitGrid grid(1.0f);
    grid.Rebuild(list);
    EXPECT_EQ(Ask(grid, glm::vec3(0), 2.5f, 0), std::vector<Unit*>{inside});
    EXPECT_EQ(Walk(glm::vec3(0), 2.5f, 0), std::vector<Unit*>{inside});
    EXPECT_EQ(Ask(grid, glm::vec3(0), 2.501f, 0), (std::vector<Unit*>{edge, inside}));
}

TEST_F(UnitGridTest, ReportedMovesKeepAnswersExactAcrossCellsAndBeyondTheBuiltArea) {
    const Scene s{11, 300, 10, 2, 4};
    std::mt19937 rng(s.seed);
    std::uniform_real_distribution<float> coord(-s.spread, s.spread);
    for (int i = 0; i < s.units; ++i) {
        // Run-time ids as the managers hand them out, plus units without one and two sharing one.
        UnitCreep* c = MakeUnit({coord(rng), 0, coord(rng)}, 0.25f, i % 4 == 0);
        c->instanceID = i % 50 == 0 ? -1 : i % 97 == 0 ? 5 : i;
    }
    UnitGrid grid(s.cellSize);
    grid.Rebuild(list);

    std::uniform_real_distribution<float> step(-0.3f, 0.3f);
    std::uniform_real_distribution<float> far(-40.0f, 40.0f);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        if (round == 10) { // a third of them gone: built again from the shorter list
            for (std::size_t i = list.size(); i-- > 0;)
                if (i % 3 == 0) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            grid.Rebuild(list);
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            Unit* u = list[i].get();
            // Most walk a little; some jump far, also outside the area the grid was built over.
            glm::vec3 to = i % 17 == static_cast<std::size_t>(round % 17)
                               ? glm::vec3(far(rng), 0, far(rng))
                               : u->GetPos() + glm::vec3(step(rng), 0, step(rng));
            u->transform().SetPosition(to);
            grid.Moved(*u);
        }
        ExpectSameAnswers(grid, list, rng, Scene{s.seed, s.units, 45, s.cellSize, s.maxRange}, 100);
    }
}

// Waves of a long game: each rebuild lists the newest ids (and one old straggler listed last), so
// the id table spans the listed ids, not every id handed out; moves are still followed exactly.
TEST_F(UnitGridTest, TheIdTableSpansTheListedIdsThroughALongGame) {
    const Scene s{5, 40, 10, 2, 4};
    std::mt19937 rng(s.seed);
    std::uniform_real_distribution<float> coord(-s.spread, s.spread);
    UnitCreep* straggler = MakeUnit({0, 0, 0}, 0.25f, false);
    straggler->instanceID = 3;
    UnitGrid grid(s.cellSize);
    int nextID = 10;
    for (int wave = 0; wave < 60; ++wave) {
        SCOPED_TRACE(wave);
        list.erase(list.begin(), list.end() - 1); // the wave before is gone, the straggler stays
        std::rotate(list.begin(), list.end() - 1, list.end());
        for (int i = 0; i < s.units; ++i)
            MakeUnit({coord(rng), 0, coord(rng)}, 0.25f, false)->instanceID = nextID++;
        std::rotate(list.begin(), list.begin() + 1, list.end()); // oldest first, the straggler last
        grid.Rebuild(list);
        for (const engine::Ref<Unit>& ref : list) {
            ref->transform().SetPosition({coord(rng), 0, coord(rng)});
            grid.Moved(*ref);
        }
        ExpectSameAnswers(grid, list, rng, s, 20);
    }
    EXPECT_LE(grid.IdTableSize(), static_cast<std::size_t>(s.units));
}

TEST_F(UnitGridTest, DestroyedUnitsDropOutOfAnswersAsTheyDoFromTheWalk) {
    UnitCreep* a = MakeUnit({0, 0, 0}, 0.25f, false);
    UnitCreep* b = MakeUnit({0.5f, 0, 0}, 0.25f, false);
    UnitCreep* c = MakeUnit({1, 0, 0}, 0.25f, false);
    UnitGrid grid;
    grid.Rebuild(list);
    engine::Destroy(&b->gameObject());
    RunFrames(1, 0.0);
    EXPECT_EQ(Ask(grid, glm::vec3(0), 2, 0), (std::vector<Unit*>{a, c}));
    EXPECT_EQ(Ask(grid, glm::vec3(0), 2, 0), Walk(glm::vec3(0), 2, 0));
}

TEST_F(UnitGridTest, SyncRebuildsWhenTheListOrItsGenerationChangesOrAStepHasRun) {
    MakeUnit({0, 0, 0}, 0.25f, false);
    UnitGrid grid;
    EXPECT_TRUE(grid.Sync(list, 1));
    EXPECT_FALSE(grid.Sync(list, 1)); // same list, same step

    UnitCreep* added = MakeUnit({1, 0, 0}, 0.25f, false);
    EXPECT_TRUE(grid.Sync(list, 1));
    EXPECT_EQ(Ask(grid, glm::vec3(1, 0, 0), 0.1f, 0), std::vector<Unit*>{added});

    EXPECT_TRUE(grid.Sync(list, 2)); // one creep gone and one spawned: same size, new generation
    EXPECT_FALSE(grid.Sync(list, 2));
    RunFrames(1, engine::Time::fixedDeltaTime);
    EXPECT_TRUE(grid.Sync(list, 2));
}

// Creeps walking in the middle of a step, after the spawn manager's grid was built for it, are
// found where they now are.
TEST_F(UnitGridTest, SpawnManagerQueriesSeeCreepsThatWalkedEarlierInTheSameStep) {
    engine::CreateObject("SpawnManager")->AddComponent<Zelvorn::SpawnManager>();
    auto wp = [](glm::vec3 p) {
        engine::GameObject* o = engine::CreateObject("wp");
        o->transform().SetPosition(p);
        return &o->transform();
    };
    auto path = std::make_unique<Zelvorn::Path>();
    path->waypointTList = {wp({-20, 0, 0}), wp({20, 0, 0})};
    auto* p = static_cast<Zelvorn::Path*>(engine::CreateObject("Road")->AddComponent(std::move(path)));
    RunFrames(1, 0.0);
    Zelvorn::Path::Init();
    std::vector<UnitCreep*> creeps;
    for (int i = 0; i < 8; ++i) {
        auto* c = engine::CreateObject("Creep")->AddComponent<UnitCreep>();
        c->statsList[0].speed = 1;
        c->Init(0, p, -1, -1, true, false, nullptr, nullptr);
        for (int s = 0; s < i * 100; ++s) c->Move(0.05f); // 5 units apart along the road
        Zelvorn::SpawnManager::AddActiveUnit(*c);
        creeps.push_back(c);
    }
    auto& live = Zelvorn::SpawnManager::GetActiveUnitList();
    const glm::vec3 at = creeps[3]->GetPos() + glm::vec3(2.5f, 0, 0);
    std::vector<Unit*> before;
    UnitGrid::BruteForce(live, at, 1.0f, 0, before);
    EXPECT_EQ(Zelvorn::SpawnManager::GetUnitsWithinRange(at, 1.0f, 0), before);
    for (int s = 0; s < 50; ++s) creeps[3]->Move(0.05f); // 2.5 units on, into range
    std::vector<Unit*> after;
    UnitGrid::BruteForce(live, at, 1.0f, 0, after);
    ASSERT_NE(after, before);
    EXPECT_EQ(Zelvorn::SpawnManager::GetUnitsWithinRange(at, 1.0f, 0), after);
}

} // namespace
