// Creeps on the path network: walking, lanes, loops, turning back and re-routing on platforms,
// the destination, destruction with its rewards, released creeps and spawners.
#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/Random.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/HitPointManager.hpp"
#include "game/core/RscManager.hpp"
#include "game/paths/AStar.hpp"
#include "game/paths/BuildPlatform.hpp"
#include "game/paths/Path.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/units/Effect_DB.hpp"
#include "game/units/UnitTower.hpp"
#include "game/util/ObjectPoolManager.hpp"
#include "game/waves/SpawnManager.hpp"
#include "support/PathFixture.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using Zelvorn::BuildPlatform;
using Zelvorn::Effect;
using Zelvorn::GameControl;
using Zelvorn::Path;
using Zelvorn::RscManager;
using Zelvorn::Stats;
using Zelvorn::UnitCreep;

namespace {

// Length in seconds of one step. The step counts in the tests convert with it: 45 steps are 0.9 s,
// and a creep of speed 3 covers 0.06 units in a step.
constexpr float kStep = 0.02f;

// Projects p onto the line through a and b and clamps the result to the segment, so a point beyond
// an end is measured to that end. The ends must differ, because the squared length of the segment
// is the divisor.
float DistToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(p, a + ab * t);
}

// Builds a speed effect that outlasts the short runs it is used in. It is stackable so that
// applying it twice counts twice. The speed is written after Reset, which would otherwise
// overwrite it.
Effect SpeedEffect(bool multiplier, float value) {
    Effect e;
    e.effType = multiplier ? Effect::_EffType::Multiplier : Effect::_EffType::Modifier;
    e.stats.Reset(multiplier);
    e.stats.speed = value;
    e.duration = 100;
    e.stackable = true;
    return e;
}

class CreepTest : public testing_support::PathFixture {
protected:
    void SetUp() override {
        PathFixture::SetUp();
        // The life total that the tests count down from: a creep reaching the destination with the
        // default loss leaves 19.
        MakeGameControl([](GameControl& g) { g.life = 20; });
        MakeRscManager({0, 0});
        GameControl::StartGame();
    }

    void TearDown() override {
        // The generators set by tests are lambdas, some holding references to locals of the test,
        // so they must be gone before anything later draws a number.
        engine::Random::ResetForTests();
        PathFixture::TearDown();
    }

    // Effect 5 of the database, a support creep's buff: +0.5 dodge; and the spawn manager the support
    // scan asks for creeps.
    void UseRallyAndASpawnManager() {
        Effect rally;
        rally.prefabID = 5;
        rally.effType = Effect::_EffType::Modifier;
        rally.stats.Reset(false);
        rally.stats.dodge = 0.5f;
        rally.duration = 1;
        Zelvorn::Effect_DB::SetForTests({rally});
        engine::CreateObject("SpawnManager")->AddComponent<Zelvorn::SpawnManager>();
    }

    // A path of plain waypoints.
    Path* MakeRoad(const char* name, const std::vector<glm::vec3>& points,
                   const std::function<void(Path&)>& configure = {}) {
        // MakePath takes a list that may mix positions and platforms, so the plain positions are
        // converted to that variant type first.
        return MakePath(name, std::vector<Point>(points.begin(), points.end()), configure);
    }

    // A creep object configured before its start-up hook; not started on a path yet.
    UnitCreep* MakeCreep(const std::function<void(UnitCreep&)>& configure = {}) {
        // The component is filled in before it is attached, so its start-up hook already sees the
        // configured values. The settings here come before configure and can be overridden by it.
        // Without a lane offset, positions can be compared directly with the road.
        auto creep = std::make_unique<UnitCreep>();
        creep->unitName = "Grunt";
        creep->pathOffsetMode = UnitCreep::_PathOffsetMode::None;
        if (configure) configure(*creep);
        auto* c = static_cast<UnitCreep*>(engine::CreateObject("Creep")->AddComponent(std::move(creep)));
        // A frame of zero length runs the start-up hook without letting game time pass.
        RunFrames(1, 0.0);
        return c;
    }

    // Path::Init must have run before this, as the creep is put on the path at once. A creep that
    // serves as a template or a target is made with MakeCreep instead and stays off the paths.
    UnitCreep* Spawn(Path* p, const std::function<void(UnitCreep&)>& configure = {}) {
        UnitCreep* c = MakeCreep(configure);
        c->Init(0, p, -1, -1, true, false, nullptr, nullptr);
        return c;
    }

    void RunSteps(int steps) { RunFrames(steps, kStep); }

    // Steps until `done` holds or `maxSteps` ran; answers the steps run.
    int RunUntil(const std::function<bool()>& done, int maxSteps = 5000) {
        // The condition is checked before the first step and again after each one, so a condition
        // that also records positions sees the starting point too. Reaching maxSteps is not
        // reported as a failure; callers check the outcome themselves.
        int n = 0;
        while (!done() && n < maxSteps) {
            RunSteps(1);
            ++n;
        }
        return n;
    }

    // Creeps that were not started on this path, such as templates, are left out, and so are
    // destroyed ones. A parent that releases others is still counted while it lives.
    static std::vector<UnitCreep*> LiveCreepsOn(Path* p) {
        std::vector<UnitCreep*> out;
        for (UnitCreep* c : engine::FindObjectsOfType<UnitCreep>())
            if (c->path.get() == p && !c->IsDestroyed()) out.push_back(c);
        return out;
    }
};

// ---- walking ----------------------------------------------------------------------------------------

TEST_F(CreepTest, AStepNeverPassesItsWaypointAndEveryWaypointIsVisited) {
    // The legs are 1, 1.05 and 2.3 long, so most speeds do not divide them evenly and a step would
    // overshoot a corner if nothing held it back. At speed 80 a step could cover 1.6 units, more
    // than either of the first two legs.
    const std::vector<glm::vec3> pts = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1.05f}, {3.3f, 0, 1.05f}};
    for (float speed : {0.7f, 3.0f, 7.3f, 80.0f}) { // the last steps farther than any segment
        Path::ResetForTests();
        Path* p = MakeRoad("Road", pts);
        Path::Init();
        UnitCreep* c = Spawn(p, [&](UnitCreep& u) { u.statsList[0].speed = speed; });

        std::vector<bool> visited(pts.size(), false);
        visited[0] = true;
        int steps = 0;
        while (!c->IsDestroyed() && steps++ < 2000) {
            RunSteps(1);
            const glm::vec3 pos = c->GetPos();
            float best = 1e9f;
            for (std::size_t i = 1; i < pts.size(); ++i)
                best = std::min(best, DistToSegment(pos, pts[i - 1], pts[i]));
            ASSERT_LT(best, 1e-4f) << "off the road at speed " << speed;
            // A waypoint counts as visited only if a step ends on it. A creep that carried the
            // rest of its step round the corner would stay on the road but miss this check.
            for (std::size_t i = 0; i < pts.size(); ++i)
                if (glm::distance(pos, pts[i]) < 1e-5f) visited[i] = true;
        }
        EXPECT_TRUE(c->IsDestroyed()) << speed;
        EXPECT_EQ(visited, std::vector<bool>(pts.size(), true)) << "corner cut at speed " << speed;
        // The road of this round is switched off so that it takes no part in the next one, which
        // builds another on the same points.
        p->gameObject().SetActive(false);
    }
}

TEST_F(CreepTest, AlignToPathKeepsTheLaneAndStretchesItBySqrtTwoAtARightAngle) {
    Path* p =
        MakeRoad("Corner", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}, [](Path& path) { path.dynamicOffset = 0.4f; });
    Path::Init();
    engine::Random::SetGenerator([] { return 0xFFFFFFFFu; }); // every draw at the top of its range
    // The lane offset is drawn when the creep starts, so the fixed generator has to be in place
    // before this. The top of the range gives the path's full dynamicOffset of 0.4.
    UnitCreep* c = Spawn(p, [](UnitCreep& u) { u.pathOffsetMode = UnitCreep::_PathOffsetMode::AlignToPath; });
    ASSERT_FLOAT_EQ(c->pathOffset, 0.4f);

    // on the straight: exactly pathOffset to the side
    EXPECT_NEAR(glm::length(c->pathOffsetV), 0.4f, 1e-5f);
    EXPECT_NEAR(glm::dot(c->pathOffsetV, glm::vec3(1, 0, 0)), 0, 1e-5f);

    RunUntil([&] { return c->wpIdx == 1; });
    RunSteps(1); // heading for the corner now
    const glm::vec3 corner(4, 0, 0);
    const glm::vec3 lane = c->GetTargetPos() - corner;
    // Two lanes that run 0.4 beside legs at a right angle meet 0.4 away from the corner on both
    // axes, which is 0.4 * 1.414 = 0.566 from it. Aiming 0.4 from the corner would pull the creep
    // out of its lane.
    EXPECT_NEAR(glm::length(lane), 0.4f * std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(std::abs(lane.x), std::abs(lane.z), 1e-4f); // on the diagonal through the corner
    // the creep walks parallel to the road, at pathOffset from it
    RunSteps(20);
    EXPECT_NEAR(std::abs(c->GetPos().z), 0.4f, 1e-4f);

    RunUntil([&] { return c->wpIdx == 2; });
    RunSteps(5); // along the second leg: the lane is pathOffset to the side again
    // The second leg runs along z at x = 4, so the sideways distance is now measured in x.
    EXPECT_NEAR(std::abs(c->GetPos().x - 4), 0.4f, 1e-4f);
    EXPECT_NEAR(glm::dot(c->transform().forward(), glm::vec3(0, 0, 1)), 1, 1e-4f); // facing its way
}

TEST_F(CreepTest, SpeedHasAFloorOfZero) {
    Path* p = MakeRoad("Road", {{0, 0, 0}, {10, 0, 0}});
    Path::Init();
    UnitCreep* slowed = Spawn(p, [](UnitCreep& u) { u.statsList[0].speed = 3; });
    // The modifiers add up: 3 - 2 - 2 = -1. One of them would leave a speed of 1, so both are
    // needed to get below zero. GetSpeed reports the negative sum, while the speed used for
    // walking stops at 0.
    slowed->ApplyEffect(SpeedEffect(false, -2));
    slowed->ApplyEffect(SpeedEffect(false, -2));
    ASSERT_LT(slowed->GetSpeed(), 0);
    RunSteps(3);
    const glm::vec3 before = slowed->GetPos();
    RunSteps(10);
    EXPECT_EQ(slowed->GetPos(), before); // stopped, not walking backwards
    EXPECT_FLOAT_EQ(slowed->currentSpeed, 0);
}

TEST_F(CreepTest, ACreepStartedWithoutSpeedOrHitPointsIsRepairedWithAWarningAndWalks) {
    Path* p = MakeRoad("Road", {{0, 0, 0}, {3, 0, 0}});
    Path::Init();
    engine::LogCapture log;
    // As the spawn manager does with a fresh pool copy: started on its path before its start-up hook.
    auto fresh = std::make_unique<UnitCreep>();
    fresh->unitName = "Grunt";
    fresh->statsList[0].speed = -1;
    fresh->statsList[0].hp = 0;
    auto* c = static_cast<UnitCreep*>(engine::CreateObject("Creep")->AddComponent(std::move(fresh)));
    // No frame has run since the component was added, so Init comes before the start-up hook here.
    // MakeCreep would run the hook first, which is why it is not used.
    c->Init(0, p, -1, -1, true, false, nullptr, nullptr);
    RunSteps(1);

    // Both Init and the start-up hook have run by now, yet the warning must appear once.
    EXPECT_EQ(log.Count("Grunt' has a speed of 0 or less"), 1);
    EXPECT_FLOAT_EQ(c->statsList[0].speed, 1);
    EXPECT_FLOAT_EQ(c->statsList[0].hp, 1);
    EXPECT_FLOAT_EQ(c->hp, 1);
    EXPECT_FALSE(c->IsDestroyed());
    RunUntil([&] { return c->IsDestroyed(); });
    EXPECT_EQ(GameControl::GetLife(), 19); // it walked to the destination
}

// ---- loops ------------------------------------------------------------------------------------------

TEST_F(CreepTest, ALoopCostsLifeEveryLapWithOrWithoutWarping) {
    const glm::vec3 a(0, 0, 0), b(4, 0, 0), d(4, 0, 4);
    struct Case {
        bool warp;
        // In 475 steps the creep covers 9.5 * 4 = 38 units. With the warp it arrives after 8, 16,
        // 24 and 32. Without it, it first arrives after 8 and then after another 13.66 each time,
        // at 21.66 and 35.31; the next arrival would be at 48.97.
        int laps; // in 9.5 s at speed 4: a lap is 8 long with the warp, 8 + 4 sqrt 2 without
    };
    for (const Case& tc : {Case{true, 4}, Case{false, 3}}) {
        Path::ResetForTests();
        Path* p = MakeRoad("Ring", {a, b, d}, [&](Path& path) {
            path.loop = true;
            path.warpToStart = tc.warp;
        });
        Path::Init();
        // Life is not reset between the two cases, so the loss is measured from here.
        const int lifeBefore = GameControl::GetLife();
        UnitCreep* c = Spawn(p, [](UnitCreep& u) { u.statsList[0].speed = 4; });

        bool onClosingLeg = false;
        for (int i = 0; i < 475; ++i) {
            RunSteps(1);
            const glm::vec3 pos = c->GetPos();
            // A position away from both drawn legs can only be on the way from d back to a, which
            // a warping creep skips.
            if (DistToSegment(pos, a, b) > 1e-4f && DistToSegment(pos, b, d) > 1e-4f) onClosingLeg = true;
        }
        EXPECT_EQ(lifeBefore - GameControl::GetLife(), tc.laps) << "warp " << tc.warp;
        EXPECT_FALSE(c->IsDestroyed());
        EXPECT_EQ(c->path.get(), p);
        EXPECT_EQ(onClosingLeg, !tc.warp) << "warp " << tc.warp;
        c->gameObject().SetActive(false);
        p->gameObject().SetActive(false);
    }
}

// ---- the destination -----------------------------------------------------------------------------

TEST_F(CreepTest, TheDestinationCostsLifePaysNothingAndEndsTheCreepForEveryQuery) {
    Path* p = MakeRoad("Road", {{0, 0, 0}, {2, 0, 0}});
    Path::Init();
    UnitCreep* c = Spawn(p, [](UnitCreep& u) {
        u.statsList[0].speed = 5;
        u.rscGainOnDestroyed = {7, 1};
        u.lifeLostOnDestination = 3;
    });
    // The effect and the alternate path are there to be cleared: both lists must be empty once the
    // creep has arrived.
    c->ApplyEffect(SpeedEffect(true, 1.0f));
    c->SetAlternatePath({{1, 0, 5}});
    ASSERT_EQ(p->creepOnPath.size(), 1u);

    RunUntil([&] { return c->IsDestroyed(); });
    // The loss is the creep's own lifeLostOnDestination, 20 - 3 = 17, and the configured reward of
    // 7 and 1 is not paid.
    EXPECT_EQ(GameControl::GetLife(), 17);
    EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{0, 0}));
    EXPECT_GT(c->hp, 0); // still has hit points, yet counts as destroyed
    EXPECT_TRUE(c->IsDestroyed());
    EXPECT_EQ(c->path.get(), nullptr);
    EXPECT_TRUE(p->creepOnPath.empty());
    EXPECT_TRUE(c->allEffectList.empty());
    EXPECT_TRUE(c->altPath.empty());

    // a late shot finds nothing to destroy: no reward, no second report, no movement
    c->Destroyed(true, true);
    // Arrival has already marked the creep as destroyed, so this call must change nothing although
    // its hit points are above zero.
    EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{0, 0}));
    const glm::vec3 at = c->GetPos();
    RunSteps(5);
    EXPECT_EQ(c->GetPos(), at);
    EXPECT_EQ(GameControl::GetLife(), 17);
}

// ---- destruction ---------------------------------------------------------------------------------

TEST_F(CreepTest, DestructionPaysItsRewardOnceAndHealsByChance) {
    struct Case {
        float chance;
        // The word is spread over the range 0 to 1, so 0x7FFFFFFF comes out at about 0.5. The
        // creep heals when the roll is below its chance; being strict, that comparison also rules
        // out a roll of 0 against a chance of 0.
        std::uint32_t draw; // raw word of the heal roll
        int lifeGained;
    };
    const Case cases[] = {
        {0.0f, 0u, 0},          // a chance of 0 never heals, not even on a draw of 0
        {0.6f, 0x7FFFFFFFu, 2}, // 0.5 < 0.6
        {0.4f, 0x7FFFFFFFu, 0}, // 0.5 >= 0.4
        {1.0f, 0x80000000u, 2},
    };
    Path* p = MakeRoad("Road", {{0, 0, 0}, {20, 0, 0}});
    Path::Init();
    int paid = 0;
    for (const Case& tc : cases) {
        UnitCreep* c = Spawn(p, [&](UnitCreep& u) {
            u.rscGainOnDestroyed = {4, 1};
            u.lifeGainedOnDestroyedChance = tc.chance;
            u.lifeGainedOnDestroyed = 2;
        });
        RunSteps(2);
        // Taken after the creep has started, so the difference below is due to its destruction
        // alone.
        const int life = GameControl::GetLife();
        // Set just before the destruction so that the heal roll gets the chosen word, and taken
        // out again afterwards so that the next creep does not draw from it.
        engine::Random::SetGenerator([&] { return tc.draw; });
        c->hp = 0;
        c->Destroyed(true, true);
        c->Destroyed(true, true); // reported twice: paid once
        engine::Random::SetGenerator({});
        paid += 4;
        EXPECT_EQ(GameControl::GetLife() - life, tc.lifeGained) << "chance " << tc.chance;
        // Resources add up over the cases. Each destruction pays 4 and 1, so the second total is a
        // quarter of the first; a reward paid twice would show up here.
        EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{paid, paid / 4}));
        EXPECT_EQ(c->rscGainOnDestroyed, (std::vector<int>{4, 1})); // the creep's own list is untouched
        EXPECT_TRUE(c->IsDestroyed());
        EXPECT_EQ(c->path.get(), nullptr);
    }
    EXPECT_TRUE(p->creepOnPath.empty());
}

TEST_F(CreepTest, ASplittingCreepReleasesScaledCreepsThatKeepTheirTemplateRewards) {
    Path* p = MakeRoad("Road", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    Path::Init();
    auto* hpm = engine::CreateObject("HitPoints")->AddComponent<Zelvorn::HitPointManager>();
    hpm->HitPointMultiplier = 2;
    RunFrames(1, 0.0);

    UnitCreep* child = MakeCreep([](UnitCreep& u) {
        u.unitName = "Slimelet";
        u.statsList[0].hp = 7;
        u.statsList[0].sh = 3;
        u.statsList[0].speed = 1;
        u.rscGainOnDestroyed = {1, 0};
    });
    UnitCreep* parent = MakeCreep([&](UnitCreep& u) {
        u.statsList[0].hp = 40;
        u.statsList[0].speed = 3;
        u.rscGainOnDestroyed = {10, 0};
        u.spawnOnDestroyed = child;
        u.sodCount = 2;
        u.sodOverride = {0.5f, -1, 0.5f, 0.5f, 0.5f};
    });
    parent->SetHP(-1); // as the spawn manager starts it: 40 x 2
    parent->Init(0, p, -1, -1, true, false, nullptr, nullptr);
    RunSteps(60);                                 // on the first leg
    parent->ApplyEffect(SpeedEffect(true, 0.5f)); // slowed: the released creeps do not inherit it
    const int wp = parent->wpIdx;
    parent->hp = 0;
    parent->Destroyed(true, true);

    std::vector<UnitCreep*> released = LiveCreepsOn(p);
    ASSERT_EQ(released.size(), 2u);
    for (UnitCreep* r : released) {
        // the multiplier once, with the parent's hit points (it used to be applied twice more)
        EXPECT_FLOAT_EQ(r->GetFullHP(), 40 * 2 * 0.5f);
        EXPECT_FLOAT_EQ(r->hp, r->GetFullHP());
        EXPECT_FLOAT_EQ(r->GetFullSH(), 3); // a negative multiplier keeps the template's shield
        EXPECT_FLOAT_EQ(r->GetSpeed(), 1.5f);
        EXPECT_EQ(r->rscGainOnDestroyed, (std::vector<int>{5, 0}));
        EXPECT_EQ(r->wpIdx, wp);
        EXPECT_LT(glm::distance(r->GetPos(), parent->GetPos()), 0.5f + 1e-4f);
    }
    EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{10, 0}));
    EXPECT_EQ(child->rscGainOnDestroyed, (std::vector<int>{1, 0})); // the template is untouched

    // the released creeps walk on from where the parent was
    RunUntil([&] { return released[0]->IsDestroyed() && released[1]->IsDestroyed(); });
    EXPECT_EQ(GameControl::GetLife(), 18);

    // once back in the pool, a copy handed out again gets the template's rewards back
    RunSeconds(1.5);
    engine::GameObject* again =
        Zelvorn::ObjectPoolManager::Spawn(&child->gameObject(), glm::vec3(0), glm::quat(1, 0, 0, 0));
    auto* reused = again->GetComponent<UnitCreep>();
    ASSERT_TRUE(reused == released[0] || reused == released[1]);
    reused->ResetRscGainOnDestroy();
    reused->ResetHP();
    EXPECT_EQ(reused->rscGainOnDestroyed, (std::vector<int>{1, 0}));
    EXPECT_FLOAT_EQ(reused->statsList[0].hp, 7);
}

TEST_F(CreepTest, AReleasedCopyOfATemplateWithoutRewardsGetsNoneBackWhenReused) {
    Path* p = MakeRoad("Road", {{0, 0, 0}, {2, 0, 0}});
    Path::Init();
    UnitCreep* child = MakeCreep();
    // Cleared after the start-up hook has run, so the template really holds an empty list when
    // copies are made from it.
    child->rscGainOnDestroyed.clear(); // as authored: no rewards
    UnitCreep* parent = Spawn(p, [&](UnitCreep& u) {
        u.rscGainOnDestroyed = {10, 4};
        u.spawnOnDestroyed = child;
        u.sodCount = 1;
    });
    RunSteps(1);
    parent->Destroyed(true, true);
    std::vector<UnitCreep*> released = LiveCreepsOn(p);
    ASSERT_EQ(released.size(), 1u);
    // With no sodOverride set, the default halves the parent's reward of 10 and 4.
    EXPECT_EQ(released[0]->rscGainOnDestroyed, (std::vector<int>{5, 2}));

    released[0]->SetRscGainOnDestroy(nullptr); // the next spawn of this copy with no reward override
    // An empty template list comes back as one zero for each of the two resources, not as the 5
    // and 2 of the last release.
    EXPECT_EQ(released[0]->rscGainOnDestroyed, (std::vector<int>{0, 0}));
    // A reward override replaces the copy's list but not what it knows of its template, so the
    // reset still gives zeros.
    released[0]->SetRscGainOnDestroy(&parent->rscGainOnDestroyed);
    released[0]->ResetRscGainOnDestroy();
    EXPECT_EQ(released[0]->rscGainOnDestroyed, (std::vector<int>{0, 0}));
}

TEST_F(CreepTest, ASpawnerReleasesOnItsCooldown) {
    Path* p = MakeRoad("Road", {{0, 0, 0}, {100, 0, 0}});
    Path::Init();
    UnitCreep* brood = MakeCreep([](UnitCreep& u) {
        // At 0.1 units a second nobody comes near the end of the road during the run, so the count
        // changes through releases alone.
        u.statsList[0].speed = 0.1f;
        u.rscGainOnDestroyed = {2, 0};
    });
    UnitCreep* spawner = Spawn(p, [&](UnitCreep& u) {
        u.rscGainOnDestroyed = {9, 0};
        u.isSpawner = true;
        u.statsList[0].speed = 0.1f;
        u.spawnerPrefab = brood;
        u.spawnerCount = 2;
        u.cooldown_Spawner = 1;
        u.spawnerOverride = {-1, -1, -1, -1, -1};
    });
    // The spawner walks on the same path and is taken off the count.
    auto released = [&] { return static_cast<int>(LiveCreepsOn(p).size()) - 1; };
    // The checks lie on both sides of the cooldown of 1 s: none after 0.9 s, two after 1.1 s,
    // still two after 2.0 s and four after 2.2 s.
    RunSteps(45);
    EXPECT_EQ(released(), 0);
    RunSteps(10);
    EXPECT_EQ(released(), 2);
    RunSteps(45);
    EXPECT_EQ(released(), 2);
    RunSteps(10);
    EXPECT_EQ(released(), 4);
    EXPECT_FALSE(spawner->IsDestroyed());
    for (UnitCreep* r : LiveCreepsOn(p)) { // no multiplier: they keep their own rewards
        if (r == spawner) continue;
        EXPECT_EQ(r->rscGainOnDestroyed, (std::vector<int>{2, 0}));
    }
}

TEST_F(CreepTest, ASupportCreepBuffsCreepsInRangeAndDropsTheBuffWhenOutOfRangeOrArrived) {
    UseRallyAndASpawnManager();
    Path* road = MakeRoad("Road", {{0, 0, 0}, {3, 0, 0}});
    Path* away = MakeRoad("Away", {{0, 0, 1}, {100, 0, 1}});
    Path* beside = MakeRoad("Beside", {{3, 0, 1}, {3, 0, 100}});
    Path::Init();
    auto live = [](UnitCreep* c) {
        Zelvorn::SpawnManager::AddActiveUnit(*c);
        return c;
    };
    UnitCreep* support = live(Spawn(road, [](UnitCreep& u) {
        u.prefabID = 9;
        u.isSupport = true;
        u.statsList[0].speed = 1;
        u.statsList[0].attackRange_Support = 2;
        u.statsList[0].effectOnHitIDList_Support = {5};
    }));
    UnitCreep* runner = live(Spawn(away, [](UnitCreep& u) { u.statsList[0].speed = 4; }));
    UnitCreep* waiter = live(Spawn(beside, [](UnitCreep& u) { u.statsList[0].speed = 0.01f; }));
    UnitCreep* otherSupport = live(Spawn(road, [](UnitCreep& u) {
        u.isSupport = true;
        u.statsList[0].attackRange_Support = 0;
    }));

    RunSteps(2);
    EXPECT_FLOAT_EQ(runner->GetDodge(), 0.5f);
    EXPECT_EQ(runner->supportSrcList.size(), 1u);
    EXPECT_FLOAT_EQ(otherSupport->GetDodge(), 0); // support creeps buff no support creep
    EXPECT_FLOAT_EQ(waiter->GetDodge(), 0);       // out of range at first

    RunSteps(43); // 0.9 s: the runner is beyond range + 0.25
    EXPECT_FLOAT_EQ(runner->GetDodge(), 0);
    EXPECT_TRUE(runner->supportSrcList.empty());
    EXPECT_FLOAT_EQ(waiter->GetDodge(), 0);
    RunSteps(30); // 1.5 s: the support has come within range of the waiter
    EXPECT_FLOAT_EQ(waiter->GetDodge(), 0.5f);

    RunUntil([&] { return support->IsDestroyed(); });
    RunSteps(1);
    EXPECT_FLOAT_EQ(waiter->GetDodge(), 0); // arriving takes its buffs away
    EXPECT_TRUE(waiter->supportSrcList.empty());
    EXPECT_TRUE(support->supportTgtList.empty());
}

// A creep wider than 0.25 is found by the support scan a little beyond range + 0.25; it must not be
// let go and buffed again at every scan, which left a stack behind that outlived the support creep.
TEST_F(CreepTest, AWideCreepAtTheEdgeOfASupportRangeKeepsOneBuffAndLosesItWhenTheSupportWalksOff) {
    UseRallyAndASpawnManager();
    Path* road = MakeRoad("Road", {{0, 0, 0}, {100, 0, 0}});
    Path* still = MakeRoad("Still", {{0, 0, 2.3f}, {0, 0, 100}});
    Path::Init();
    UnitCreep* support = Spawn(road, [](UnitCreep& u) {
        u.prefabID = 9;
        u.isSupport = true;
        u.statsList[0].speed = 0.05f;
        u.statsList[0].attackRange_Support = 2;
        u.statsList[0].effectOnHitIDList_Support = {5};
    });
    UnitCreep* wide = Spawn(still, [](UnitCreep& u) {
        u.unitRadius = 0.4f; // found up to 2.4 away
        u.statsList[0].speed = 0.001f;
    });
    Zelvorn::SpawnManager::AddActiveUnit(*support);
    Zelvorn::SpawnManager::AddActiveUnit(*wide);

    RunSteps(50); // ten scans with the wide creep 2.3 away
    EXPECT_FLOAT_EQ(wide->GetDodge(), 0.5f);
    ASSERT_EQ(wide->allEffectList.size(), 1u);
    EXPECT_EQ(wide->allEffectList[0].stack, 1) << "buffed once, by its one support creep";

    support->statsList[0].speed = 4;
    RunUntil([&] { return glm::distance(support->GetPos(), wide->GetPos()) > 3; });
    RunSteps(10);
    EXPECT_FLOAT_EQ(wide->GetDodge(), 0) << "the support creep has walked off";
    EXPECT_TRUE(wide->supportSrcList.empty());
}

TEST_F(CreepTest, ATurretCreepHaltsWhileItHasATargetUntilItsStopIsCountedOut) {
    struct Case {
        int limit;
        bool stopEnds;
    };
    // A limit of 3 ends the stop with the third counted attack. A limit of 0 means no limit, so
    // the same three attacks change nothing but the counter.
    for (const Case& tc : {Case{3, true}, Case{0, false}}) {
        Path::ResetForTests();
        Path* p = MakeRoad("Road", {{0, 0, 0}, {50, 0, 0}});
        Path::Init();
        UnitCreep* target = MakeCreep();
        UnitCreep* c = Spawn(p, [&](UnitCreep& u) {
            u.isTurret = true;
            u.stopToAttack = true;
            u.attackLimitPerStop = tc.limit;
            u.stopToAttackCooldown = 3;
        });
        // The target is given by hand, so the halt does not depend on any search for one.
        c->SetAttackTarget(target);
        RunSteps(2);
        const glm::vec3 halted = c->GetPos();
        RunSteps(10);
        EXPECT_EQ(c->GetPos(), halted) << "limit " << tc.limit;

        for (int i = 0; i < 3; ++i) c->CreepAttackCount();
        EXPECT_EQ(c->HasTarget(), !tc.stopEnds) << "limit " << tc.limit;
        EXPECT_EQ(c->CreepIsOnAttackCD(), tc.stopEnds);
        // Ending the stop sets the counter back for the next one; without a limit it keeps
        // counting.
        EXPECT_EQ(c->attackLimitPerStopCounter, tc.stopEnds ? 0 : 3);
        // 20 steps are 0.4 s, short of the half second. The 10 steps after them bring it to 0.6 s,
        // still well within the attack cooldown of 3 s, so the creep walks on before it may attack
        // again.
        RunSteps(20); // still halted for half a second after the last attack
        EXPECT_EQ(c->GetPos(), halted);
        RunSteps(10);
        EXPECT_EQ(c->GetPos() != halted, tc.stopEnds) << "limit " << tc.limit;
        c->gameObject().SetActive(false);
        p->gameObject().SetActive(false);
    }
}

// A turret creep left without a target turns its turret back to rest, with and without stopping to
// attack (nothing started the return before).
TEST_F(CreepTest, ATurretCreepWithoutATargetTurnsItsTurretBackToRest) {
    for (bool stops : {false, true}) {
        SCOPED_TRACE(stops ? "stops to attack" : "shoots on the move");
        Path::ResetForTests();
        Path* p = MakeRoad("Road", {{0, 0, 0}, {50, 0, 0}});
        Path::Init();
        UnitCreep* target = MakeCreep();
        target->transform().SetPosition({0, 0, -1.5f}); // behind the rest heading (+z)
        engine::Transform* turret = &engine::CreateObject("Turret")->transform();
        UnitCreep* c = Spawn(p, [&](UnitCreep& u) {
            u.isTurret = true;
            u.stopToAttack = stops;
            u.turretPivot = turret;
            u.statsList[0].speed = 0.1f;
            u.statsList[0].cooldown = 100;
        });
        c->SetAttackTarget(target);
        RunSteps(5);
        ASSERT_GT(engine::Math::Angle(turret->localRotation(), c->turretDefaultRot), 45)
            << "aimed at the target";
        c->ClearTarget();
        RunSteps(100);
        EXPECT_LT(engine::Math::Angle(turret->localRotation(), c->turretDefaultRot), 1);
        EXPECT_FALSE(c->resetingAim);
        c->gameObject().SetActive(false);
        target->gameObject().SetActive(false);
        p->gameObject().SetActive(false);
    }
}

// ---- platforms: re-routing and turning back --------------------------------------------------------

class PlatformCreepTest : public CreepTest {
protected:
    // Path "In" [(-6,0,0), (-3,0,0)] leads into path "Cross" [(-3,0,0), platform at the origin, (6,0,0)].
    // Flying creeps cross platforms straight.
    void Lay(float w, float h) {
        engine::CreateObject("AStar")->AddComponent<Zelvorn::AStar>()->flyingBypass = true;
        platform = MakePlatform(glm::vec3(0), w, h);
        // Runs the start-up hooks of the route finder and the platform before the paths are laid
        // over them.
        RunFrames(1, 0.0);
        in = MakeRoad("In", {{-6, 0, 0}, {-3, 0, 0}});
        // Cross starts on the point where In ends, so a creep changes path without a jump. The
        // link between them must be set before Path::Init.
        cross = MakePath("Cross", {glm::vec3(-3, 0, 0), platform, glm::vec3(6, 0, 0)});
        in->nextPath = {cross};
        Path::Init();
        // A failing ASSERT leaves Lay but not the test that called it.
        ASSERT_TRUE(cross->wpSecList[1].isPlatform);
        ASSERT_FALSE(cross->GetWP(1, false).empty());
    }

    BuildPlatform* platform = nullptr;
    Path* in = nullptr;
    Path* cross = nullptr;
};

TEST_F(PlatformCreepTest, ACreepOnAPlatformTakesTheNewRouteWhenATowerLandsOnItsWay) {
    Lay(5, 3);
    UnitCreep* c = Spawn(in, [](UnitCreep& u) { u.statsList[0].speed = 2; });
    // Waypoint 1 of Cross is the platform, so the creep now follows the tile route in subPath.
    RunUntil([&] { return c->path.get() == cross && c->wpIdx == 1; });
    const glm::vec3 ahead(1, 0, 0);
    const glm::vec3 towerPos = platform->GetNearestNode(ahead, 0)->pos;
    // the current route runs straight through that tile
    std::vector<glm::vec3> route = c->subPath;
    ASSERT_TRUE(std::any_of(route.begin(), route.end(),
                            [&](const glm::vec3& q) { return glm::distance(q, towerPos) < 1e-4f; }));

    // The tile at (1, 0, 0) is in the middle row. The outer rows stay open, so the creep can go
    // round the tower and need not turn back.
    Build(platform, ahead); // the platform re-routes one frame later
    EXPECT_TRUE(std::none_of(c->subPath.begin(), c->subPath.end(),
                             [&](const glm::vec3& q) { return glm::distance(q, towerPos) < 1e-4f; }));
    float closest = 1e9f;
    RunUntil([&] {
        closest = std::min(closest, glm::distance(c->GetPos(), towerPos));
        return c->IsDestroyed();
    });
    EXPECT_TRUE(c->IsDestroyed());
    // Half a tile is the distance from the tower's centre to the edge of its tile, so the creep
    // did not cut across the tile. The minimum is taken over all steps up to the arrival.
    EXPECT_GT(closest, 0.5f);
    EXPECT_EQ(GameControl::GetLife(), 19);
}

TEST_F(PlatformCreepTest, AClosedRouteTurnsGroundCreepsBackUntilItReopensButNotBypassingOnes) {
    Lay(5, 1); // one row: a tower on it closes the crossing
    UnitCreep* walker = Spawn(in, [](UnitCreep& u) { u.statsList[0].speed = 2; });
    UnitCreep* flyer = Spawn(in, [](UnitCreep& u) {
        u.statsList[0].speed = 2;
        u.flying = true;
    });
    // Waits until the walker is on the tiles, so that the tower closes the way in front of a creep
    // already crossing.
    RunUntil([&] { return walker->path.get() == cross && walker->wpIdx == 1 && walker->subWpIdx >= 1; });
    ASSERT_EQ(flyer->path.get(), cross);

    // The last tile of the row, at the far end from the walker.
    const glm::vec3 block(2, 0, 0);
    Build(platform, block);
    EXPECT_TRUE(cross->IsBlocked());
    EXPECT_FALSE(cross->hasValidDestination);
    EXPECT_TRUE(walker->reverse);
    EXPECT_FALSE(flyer->reverse); // the bypass crosses the platform straight

    // the walker retraces its way back into the path it came from
    RunUntil([&] { return walker->path.get() == in; }, 1000);
    EXPECT_EQ(walker->path.get(), in);
    EXPECT_TRUE(walker->reverse);
    const float xBack = walker->GetPos().x;
    RunSteps(20);
    EXPECT_LT(walker->GetPos().x, xBack);

    // the flyer crosses over the tower to the destination; the walker waits at the start meanwhile
    RunUntil([&] { return flyer->IsDestroyed(); }, 1000);
    EXPECT_TRUE(flyer->IsDestroyed());
    EXPECT_FALSE(walker->IsDestroyed());
    EXPECT_EQ(GameControl::GetLife(), 19);

    // The same tile is looked up again by position. Removing the tower reopens the route, and the
    // walker turns round on its own.
    platform->RemoveTower(platform->GetNearestNodeID(block, 0), true);
    RunSteps(2);
    EXPECT_TRUE(cross->hasValidDestination);
    EXPECT_FALSE(walker->reverse);
    RunUntil([&] { return walker->IsDestroyed(); });
    EXPECT_TRUE(walker->IsDestroyed());
    EXPECT_EQ(GameControl::GetLife(), 18);
}

// A creep turned back on a platform keeps off the towers: when the route reopens it takes the route
// from where it stands to the exit, and while it walks back a tower on its way back re-routes it in
// the order it walks. (Before, it walked on along the sub-path it had turned back on, or straight
// from its place to the waypoint before the platform, through the tower either way.)
TEST_F(PlatformCreepTest, ACreepTurnedBackOnAPlatformNeverWalksThroughATower) {
    for (bool reopens : {true, false}) {
        SCOPED_TRACE(reopens ? "the route reopens" : "a tower lands on the way back");
        if (!reopens) {
            TearDown();
            SetUp();
        }
        std::vector<glm::vec3> towers;
        BuildPlatform* further = nullptr;
        if (reopens) {
            Lay(5, 3);
        } else {
            // a second, one-row platform after the first: a tower on it closes the path
            engine::CreateObject("AStar")->AddComponent<Zelvorn::AStar>()->flyingBypass = true;
            platform = MakePlatform(glm::vec3(0), 5, 3);
            further = MakePlatform(glm::vec3(6, 0, 0), 3, 1, "Further");
            RunFrames(1, 0.0);
            in = MakeRoad("In", {{-6, 0, 0}, {-3, 0, 0}});
            cross = MakePath(
                "Cross", {glm::vec3(-3, 0, 0), platform, glm::vec3(4, 0, 0), further, glm::vec3(9, 0, 0)});
            in->nextPath = {cross};
            Path::Init();
        }
        UnitCreep* c = Spawn(in, [](UnitCreep& u) { u.statsList[0].speed = 1; });
        RunUntil([&] { return c->path.get() == cross && c->wpIdx == 1 && c->GetPos().x > 0.3f; });
        ASSERT_EQ(c->wpIdx, 1);

        if (reopens) {
            for (const glm::vec3& at : {glm::vec3(1, 0, -1), glm::vec3(1, 0, 1), glm::vec3(1, 0, 0)}) {
                Build(platform, at);
                towers.push_back(at);
            }
        } else {
            Build(further, glm::vec3(6, 0, 0));
        }
        ASSERT_TRUE(c->reverse);
        RunSteps(10); // on its way back
        if (reopens) {
            platform->RemoveTower(platform->GetNearestNodeID(towers[1], 0), true);
            towers.erase(towers.begin() + 1);
        } else {
            towers.push_back(platform->GetNearestNode(glm::vec3(-1, 0, 0), 0)->pos); // behind it
            Build(platform, towers.back());
        }
        float closest = 1e9f;
        RunUntil([&] {
            for (const glm::vec3& t : towers) closest = std::min(closest, glm::distance(c->GetPos(), t));
            return reopens ? c->IsDestroyed() : c->path.get() == in;
        });
        EXPECT_TRUE(reopens ? c->IsDestroyed() : c->path.get() == in);
        EXPECT_GT(closest, 0.5f);
    }
}

TEST_F(PlatformCreepTest, WalkingDependsOnFixedStepsOnlyNotOnFrameLengths) {
    std::vector<std::vector<glm::vec3>> runs;
    for (double frame : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 144.0}) {
        if (!runs.empty()) { // a fresh level and clock for each frame length
            // The fixture is torn down and set up by hand, because the test framework does so just
            // once for the whole test.
            TearDown();
            SetUp();
        }
        // The lanes are drawn at random, so each run needs the same seed for its creeps to get the
        // same offsets.
        engine::Random::Seed(7);
        Lay(5, 3);
        cross->dynamicOffset = 0.4f;
        std::vector<UnitCreep*> creeps;
        for (int i = 0; i < 3; ++i)
            creeps.push_back(Spawn(in, [&](UnitCreep& u) {
                // The speeds are 1.5, 2.5 and 3.5. In 3 s the fastest covers about 10.5 of the 12
                // units, so all three are still walking when they are compared.
                u.statsList[0].speed = 1.5f + static_cast<float>(i);
                u.pathOffsetMode = UnitCreep::_PathOffsetMode::AlignToPath;
            }));
        RunSeconds(3.0, frame);
        std::vector<glm::vec3> at;
        for (UnitCreep* c : creeps) at.push_back(c->GetPos());
        runs.push_back(at);
    }
    // Compared without a tolerance: the same number of fixed steps must give exactly the same
    // positions.
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(runs[0], runs[2]);
}

TEST_F(PlatformCreepTest, ACreepReachingAClosedPlatformPassesStraightOverItToTheNextSection) {
    Lay(5, 1);
    UnitCreep* c = Spawn(in, [](UnitCreep& u) { u.statsList[0].speed = 3; });
    // Built while the creep is still on In, so the closing of Cross does not turn it back.
    Build(platform, glm::vec3(0, 0, 0));
    ASSERT_TRUE(cross->IsBlocked());
    ASSERT_FALSE(c->reverse); // it is not on the closed path yet

    bool atEntry = false;
    float offLine = 0;
    // The condition also records what happens on Cross: whether a step ends on the waypoint before
    // the platform, and how far the creep strays from the line z = 0.
    RunUntil([&] {
        const glm::vec3 pos = c->GetPos();
        if (c->path.get() == cross) {
            atEntry = atEntry || glm::distance(pos, glm::vec3(-3, 0, 0)) < 1e-5f;
            offLine = std::max(offLine, std::abs(pos.z));
        }
        return c->IsDestroyed();
    });
    EXPECT_TRUE(atEntry);      // it arrives at the waypoint before the platform once more
    EXPECT_LT(offLine, 1e-4f); // then heads straight for the point after the platform
    EXPECT_EQ(GameControl::GetLife(), 19);
}

} // namespace
