// Targeting: the scan's candidate filters (range, field of view, line of sight), the target
// modes with their tie-breaks, the creep's random choice, the attack cooldown's floor and a
// smoothly turning turret that holds fire until it points at its target.
#include "support/AttackTestSupport.hpp"

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "game/units/AttackInfo.hpp"
#include "game/units/ShootObject.hpp"

#include <string>

using namespace Zelvorn;
using combat_test::CombatTest;
using combat_test::TestUnit;
using Mode = Unit::_TargetMode;

namespace {

// Puts a turret at the origin among creeps with hand-set fields, runs ScanForTarget directly or
// through simulation steps, and compares the names in attackTargetList with the expected picks. A
// tower's candidates come from SpawnManager's active unit list in creation order, so that order
// settles full ties, and tests that go through several sets of creeps clear the list before each
// set. The later tests let the turret attack or aim by itself and read the outcome from hit
// points, cooldown and pivot rotation.
class TargetingTest : public CombatTest {
protected:
    // A turret tower at the origin facing +z.
    TestUnit* Turret(const std::function<void(TestUnit&)>& more = {}) {
        // The preset range of 5 is written before the caller's changes run, so a test can replace
        // it, as the field of view test does with 6.
        return MakeTower({0, 0, 0}, [&](TestUnit& t) {
            t.turret = true;
            t.statsList[0].attackRange = 5;
            if (more) more(t);
        });
    }

    // Names of the current targets, in order.
    static std::vector<std::string> Targets(const Unit& u) {
        std::vector<std::string> names;
        // A reference whose unit is gone becomes a visible marker, so a stale entry shows up as a
        // mismatch in the comparison instead of being dereferenced.
        for (const auto& t : u.attackTargetList) names.push_back(t ? t->unitName : "<gone>");
        return names;
    }

    TestUnit* Named(const std::string& name, glm::vec3 pos, const std::function<void(TestUnit&)>& more = {}) {
        return MakeCreep(pos, [&](TestUnit& c) {
            c.unitName = name;
            if (more) more(c);
        });
    }
};

} // namespace

TEST_F(TargetingTest, FewerCandidatesThanTargetsPerAttackAreAllTakenInOrderWhateverTheMode) {
    // Listed first but worse by both distance rules: path distance 9 against 1, and 3 units away
    // against 1. If the scan sorted its candidates, the two nearest modes would put b before a.
    Named("a", {3, 0, 0}, [](TestUnit& c) { c.pathDist = 9; });
    Named("b", {1, 0, 0}, [](TestUnit& c) { c.pathDist = 1; });
    for (Mode m :
         {Mode::NearestToDestination, Mode::NearestToSelf, Mode::MostHP, Mode::LeastHP, Mode::Random}) {
        SCOPED_TRACE(static_cast<int>(m));
        TestUnit* t = Turret([&](TestUnit& u) {
            u.targetMode = m;
            // Three slots for two candidates, so there is nothing to choose between and list order
            // must survive.
            u.targetCountPerAttack = 3;
        });
        t->ScanForTarget();
        EXPECT_EQ(Targets(*t), (std::vector<std::string>{"a", "b"}));
    }
}

TEST_F(TargetingTest, EachModePicksItsTargetAndTiesGoAsDocumented) {
    // Rows are positional: {4, 3, 1, 2, 1, 5, 0} means path distance 4, waypoint 3, sub-waypoint
    // 1, 2 away from its target point, standing at x = 1 with 5 hit points and no shield.
    struct Creep {
        float pathDist;
        int wp, subWp;
        float distToTarget, x, hp, sh;
    };
    struct Case {
        const char* what;
        Mode mode;
        std::vector<Creep> creeps;
        std::string expected;
    };
    // Each tie row makes the earlier criteria equal so that only the next one can decide: path
    // distance, waypoint, sub-waypoint, distance to the target point, then list order. The hit
    // point rows compare sums: 6 + 0 loses to 4 + 3 for most, 3 + 2 loses to 4 + 0 for least, and
    // 6 + 1 against 4 + 3 is a tie.
    const Case cases[] = {
        {"shortest path distance",
         Mode::NearestToDestination,
         {{9, 0, 0, 0, 1, 5, 0}, {4, 0, 0, 0, 2, 5, 0}},
         "c1"},
        {"tie: larger waypoint index",
         Mode::NearestToDestination,
         {{4, 2, 0, 0, 1, 5, 0}, {4, 3, 0, 0, 2, 5, 0}},
         "c1"},
        {"tie: larger sub-waypoint index",
         Mode::NearestToDestination,
         {{4, 3, 5, 0, 1, 5, 0}, {4, 3, 1, 0, 2, 5, 0}},
         "c0"},
        {"tie: nearer its target point",
         Mode::NearestToDestination,
         {{4, 3, 1, 2, 1, 5, 0}, {4, 3, 1, 1, 2, 5, 0}},
         "c1"},
        {"full tie: the earlier",
         Mode::NearestToDestination,
         {{4, 3, 1, 1, 1, 5, 0}, {4, 3, 1, 1, 2, 5, 0}},
         "c0"},
        {"nearest to self", Mode::NearestToSelf, {{0, 0, 0, 0, 3, 5, 0}, {0, 0, 0, 0, 2, 5, 0}}, "c1"},
        {"nearest to self, tie", Mode::NearestToSelf, {{0, 0, 0, 0, 2, 5, 0}, {0, 0, 0, 0, -2, 5, 0}}, "c0"},
        {"most hp counts the shield", Mode::MostHP, {{0, 0, 0, 0, 1, 6, 0}, {0, 0, 0, 0, 2, 4, 3}}, "c1"},
        {"most hp, tie", Mode::MostHP, {{0, 0, 0, 0, 1, 6, 1}, {0, 0, 0, 0, 2, 4, 3}}, "c0"},
        {"least hp counts the shield", Mode::LeastHP, {{0, 0, 0, 0, 1, 3, 2}, {0, 0, 0, 0, 2, 4, 0}}, "c1"},
        {"least hp, tie", Mode::LeastHP, {{0, 0, 0, 0, 1, 3, 1}, {0, 0, 0, 0, 2, 4, 0}}, "c0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Creeps of the previous row stay in the scene, but off the live list they are no longer
        // candidates. Without this the expected names c0 and c1 would be ambiguous.
        SpawnManager::GetActiveUnitList().clear();
        for (std::size_t i = 0; i < c.creeps.size(); ++i) {
            const Creep& k = c.creeps[i];
            Named("c" + std::to_string(i), {k.x, 0, 0}, [&](TestUnit& u) {
                u.pathDist = k.pathDist;
                u.wpIdx = k.wp;
                u.subWpIdx = k.subWp;
                u.distToTargetPos = k.distToTarget;
                // The level's stats and the live values get the same numbers, so the two cannot
                // disagree about how much the creep has.
                u.statsList[0].hp = k.hp;
                u.statsList[0].sh = k.sh;
                u.hp = k.hp;
                u.sh = k.sh;
            });
        }
        TestUnit* t = Turret([&](TestUnit& u) { u.targetMode = c.mode; });
        t->ScanForTarget();
        EXPECT_EQ(Targets(*t), (std::vector<std::string>{c.expected}));
    }
}

TEST_F(TargetingTest, PickingSeveralTakesTheBestNotYetTakenEachTime) {
    struct Creep {
        float pathDist;
        int wp;
        float x, hp;
    };
    struct Case {
        Mode mode;
        std::vector<Creep> creeps;
        std::vector<std::string> expected;
    };
    // Expected names are in pick order. By path distance, c2 and c1 tie at 3 and the larger
    // waypoint index goes first. By distance to self the creeps are 4, 1, 2 and 1 away, so c1 is
    // taken, then c3 at the same distance, ahead of c2.
    const Case cases[] = {
        {Mode::NearestToDestination, {{5, 0, 1, 5}, {3, 1, 1, 5}, {3, 2, 1, 5}, {7, 0, 1, 5}}, {"c2", "c1"}},
        {Mode::NearestToSelf, {{0, 0, 4, 5}, {0, 0, 1, 5}, {0, 0, -2, 5}, {0, 0, -1, 5}}, {"c1", "c3"}},
        {Mode::MostHP, {{0, 0, 1, 5}, {0, 0, 1, 9}, {0, 0, 1, 9}, {0, 0, 1, 2}}, {"c1", "c2"}},
        {Mode::LeastHP, {{0, 0, 1, 5}, {0, 0, 1, 2}, {0, 0, 1, 9}, {0, 0, 1, 2}}, {"c1", "c3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SpawnManager::GetActiveUnitList().clear();
        for (std::size_t i = 0; i < c.creeps.size(); ++i) {
            const Creep& k = c.creeps[i];
            Named("c" + std::to_string(i), {k.x, 0, 0}, [&](TestUnit& u) {
                u.pathDist = k.pathDist;
                u.wpIdx = k.wp;
                u.statsList[0].hp = k.hp;
                u.hp = k.hp;
            });
        }
        TestUnit* t = Turret([&](TestUnit& u) {
            u.targetMode = c.mode;
            // Two slots for four candidates, so the mode has to choose, and its second choice must
            // pass over the creep it has already taken.
            u.targetCountPerAttack = 2;
        });
        t->ScanForTarget();
        EXPECT_EQ(Targets(*t), c.expected);
    }
}

TEST_F(TargetingTest, RandomPicksDistinctCandidatesRedrawingTakenOnes) {
    // All three stand on the same spot, which leaves the draws as the only thing that can tell
    // them apart.
    for (const char* n : {"a", "b", "c"}) Named(n, {1, 0, 0});
    TestUnit* t = Turret([](TestUnit& u) {
        u.targetMode = Mode::Random;
        u.targetCountPerAttack = 2;
    });
    // A draw is scaled by the candidate count and cut to an index: 0.5 * 3 = 1.5 gives 1, which is
    // b. The repeat costs an extra draw, so two picks use up three values.
    SetDraws({0.5, 0.5, 0.0}); // index 1, 1 again (taken), then 0
    t->ScanForTarget();
    EXPECT_EQ(Targets(*t), (std::vector<std::string>{"b", "a"}));
}

TEST_F(TargetingTest, ACreepAimingForTheDestinationPicksTowersAtRandomFromThenOn) {
    std::vector<engine::Ref<Unit>> towers;
    for (float x : {1.0f, 2.0f}) towers.emplace_back(MakeTower({x, 0, 0}));
    TestUnit* creep = MakeCreep({0, 0, 0}, [&](TestUnit& c) {
        c.turret = true;
        // The creep gets a pointer to this vector as its list of towers, so the vector has to
        // outlive its scans.
        c.towers = &towers;
        c.statsList[0].attackRange = 5;
    });
    ASSERT_EQ(creep->targetMode, Mode::NearestToDestination);
    // With two towers 0.9 * 2 = 1.8 gives index 1, the farther tower, so a pick by nearness would
    // fail the check below.
    SetDraws({0.9});
    creep->ScanForTarget();
    EXPECT_EQ(creep->targetMode, Mode::Random);
    ASSERT_TRUE(creep->HasTarget());
    EXPECT_EQ(creep->GetTarget(), towers[1].get());

    // The same scan on a tower with the same starting mode, to show that the switch to random
    // belongs to creeps.
    TestUnit* tower = Turret();
    tower->ScanForTarget();
    EXPECT_EQ(tower->targetMode, Mode::NearestToDestination); // towers keep their mode
}

TEST_F(TargetingTest, TheFieldOfViewKeepsCandidatesWithinHalfItsAngleInTheHorizontalPlane) {
    // Creeps at yaw angles around the tower, 3 away; "high" sits 40 degrees round but far above,
    // steeper than 45 degrees in space yet inside the view on the ground plane.
    struct Spot {
        const char* name;
        float yaw, height;
    };
    const Spot spots[] = {{"ahead", 0, 0},    {"left44", -44, 0}, {"right50", 50, 0},
                          {"behind", 180, 0}, {"right90", 90, 0}, {"high", 40, 4}};
    for (const Spot& s : spots) {
        const float r = engine::Math::Deg2Rad * s.yaw;
        // Yaw 0 is +z, the way the tower faces, and positive yaw turns towards +x, so right90
        // lands on (3, 0, 0).
        Named(s.name, {3 * std::sin(r), s.height, 3 * std::cos(r)});
    }
    struct Case {
        float fov, dir;
        std::vector<std::string> kept;
    };
    const std::vector<std::string> all{"ahead", "left44", "right50", "behind", "right90", "high"};
    // With a view of 90 the limit is 45 degrees either side of targetingDir. Turned to 90 it spans
    // yaw 45 to 135, which takes in right50 but loses high at 40. A view of 0 filters nothing,
    // just like 360.
    const Case cases[] = {
        {90, 0, {"ahead", "left44", "high"}},
        {90, 90, {"right50", "right90"}},
        {360, 0, all},
        {0, 0, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fov) + " " + std::to_string(c.dir));
        TestUnit* t = Turret([&](TestUnit& u) {
            u.targetingFov = c.fov;
            u.targetingDir = c.dir;
            u.targetCountPerAttack = 10;
            // The high creep is sqrt(9 + 16) = 5 away, right at the preset range, so the range is
            // raised to leave the view as the only filter at work.
            u.statsList[0].attackRange = 6;
        });
        t->ScanForTarget();
        EXPECT_EQ(Targets(*t), c.kept);
    }
}

TEST_F(TargetingTest, AnObstacleBlocksTheLineOfSightButUnitsDoNot) {
    auto wall = [](glm::vec3 pos, glm::vec3 size, int layer) {
        engine::GameObject* w = engine::CreateObject("Wall");
        w->layer = layer;
        w->transform().SetPosition(pos);
        w->AddComponent<engine::BoxCollider>()->size = size;
    };
    Named("behindWall", {3, 0, 0});
    Named("behindTower", {0, 0, -3});
    // Only the first of these stands on the obstacle layer. The other two cross the line to
    // behindTower on the tower and creep layers and must let the sight through. No frame runs
    // before the scan, so it has to see new colliders at once.
    wall({1.5f, 0, 0}, {0.2f, 3, 3}, ::Zelvorn::Zelvorn::GetLayerObstacle());
    wall({0, 0, -1.5f}, {3, 3, 0.2f}, ::Zelvorn::Zelvorn::GetLayerTower());
    wall({0, 0, -2}, {3, 3, 0.2f}, ::Zelvorn::Zelvorn::GetLayerCreep());

    TestUnit* t = Turret([](TestUnit& u) {
        u.useLOSTargeting = true;
        u.targetCountPerAttack = 2;
    });
    t->ScanForTarget();
    EXPECT_EQ(Targets(*t), (std::vector<std::string>{"behindTower"}));

    // A target that loses its line of sight is dropped on the next scan.
    wall({0, 0, -1}, {3, 3, 0.2f}, ::Zelvorn::Zelvorn::GetLayerObstacle());
    // The new obstacle at z = -1 now cuts off behindTower as well, so the kept target goes and no
    // other can replace it.
    t->ScanForTarget();
    EXPECT_TRUE(Targets(*t).empty());
}

TEST_F(TargetingTest, TheScanDropsTargetsOutOfRangeOrDestroyedAndNeverPicksUntargetables) {
    TestUnit* hidden = Named("hidden", {1, 0, 0}, [](TestUnit& c) { c.canBeTargeted = false; });
    TestUnit* walker = Named("walker", {2, 0, 0});
    TestUnit* doomed = Named("doomed", {3, 0, 0});
    // Three slots for three creeps, so hidden is left out because of its flag and not for want of
    // room, although it is the nearest.
    TestUnit* t = Turret([](TestUnit& u) { u.targetCountPerAttack = 3; });
    t->ScanForTarget();
    EXPECT_EQ(Targets(*t), (std::vector<std::string>{"walker", "doomed"}));

    walker->transform().SetPosition({5.2f, 0, 0}); // within range 5 + radius 0.25: kept
    doomed->hp = 0;
    SpawnManager::RemoveActiveUnit(*doomed); // as a destroyed creep leaves the live list
    t->ScanForTarget();
    EXPECT_EQ(Targets(*t), (std::vector<std::string>{"walker"}));
    // The limit is 5 + 0.25 = 5.25, so the move from 5.2 to 5.3 crosses it.
    walker->transform().SetPosition({5.3f, 0, 0});
    t->ScanForTarget();
    EXPECT_TRUE(Targets(*t).empty());
    EXPECT_FALSE(hidden->IsDestroyed());
}

TEST_F(TargetingTest, ATurretAttacksEveryTargetOnceItsCooldownIsOverAndNeverFasterThanAStep) {
    std::vector<TestUnit*> creeps;
    for (float x : {1.0f, 2.0f})
        creeps.push_back(Named("c", {x, 0, 0}, [](TestUnit& c) {
            c.statsList[0].hp = 1000;
            c.hp = 1000;
        }));
    engine::LogCapture log;
    TestUnit* t = Turret([](TestUnit& u) {
        u.targetCountPerAttack = 2;
        // Equal minimum and maximum take the chance out of the damage, so each attack costs each
        // creep exactly 1 hit point.
        u.statsList[0].damageMin = u.statsList[0].damageMax = 1;
        u.statsList[0].cooldown = 0.1f;
    });
    RunSteps(1); // no shot template: each attack lands at once
    RunFrames(1, 0.0);
    for (TestUnit* c : creeps) EXPECT_FLOAT_EQ(c->hp, 999);
    // A cooldown of 0.1 s lasts five steps of 0.02 s. Six steps therefore hold one more attack but
    // not two.
    RunSteps(6); // one more attack per 0.1 s
    for (TestUnit* c : creeps) EXPECT_FLOAT_EQ(c->hp, 998);

    Effect faster;
    faster.effType = Effect::_EffType::Modifier;
    faster.Reset(false);
    faster.duration = 100;
    faster.stats.cooldown = -5; // an effective cooldown far below 0
    // Added to the base of 0.1 s the effect would give -4.9 s. The checks below want the running
    // cooldown held at one fixed step or more, and the missing template reported once however many
    // attacks were made.
    t->ApplyEffect(faster);
    RunSteps(10);
    EXPECT_GE(t->cooldown, engine::Time::fixedDeltaTime);
    EXPECT_EQ(log.Count("has no shot template"), 1);
}

TEST_F(TargetingTest, TargetModesCycleInOrderAndAModeOutOfRangeFallsBackWithOneWarning) {
    const std::pair<int, int> cycle[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}};
    TestUnit* t = Turret();
    for (auto [from, to] : cycle) {
        t->targetMode = static_cast<Mode>(from);
        t->CycleTargetMode();
        EXPECT_EQ(static_cast<int>(t->targetMode), to) << from;
    }

    Named("far", {4, 0, 0}, [](TestUnit& c) { c.pathDist = 9; });
    Named("near", {3, 0, 0}, [](TestUnit& c) { c.pathDist = 2; });
    engine::LogCapture log;
    for (int i = 0; i < 2; ++i) {
        // Dropping the target makes the second round pick afresh. The mode is set to 7 again as
        // well, because the scan has replaced it, and the repeat shows that the warning does not
        // come twice.
        t->ClearTarget();
        t->targetMode = static_cast<Mode>(7);
        t->ScanForTarget();
        EXPECT_EQ(Targets(*t), (std::vector<std::string>{"near"}));
        EXPECT_EQ(t->targetMode, Mode::NearestToDestination);
    }
    EXPECT_EQ(log.Count("target mode 7"), 1);
}

TEST_F(TargetingTest, ANonSnappingTurretHoldsFireUntilItPointsWithinFiveDegrees) {
    TestUnit* creep = Named("side", {3, 0, 0}, [](TestUnit& c) {
        c.statsList[0].hp = 1000;
        c.hp = 1000;
    });
    engine::GameObject* pivot = engine::CreateObject("Turret");
    TestUnit* t = Turret([&](TestUnit& u) {
        u.snapAiming = false;
        u.aimSpeed = 3;
        u.turretPivot = &pivot->transform();
        // A cooldown of one step is over almost at once, so what delays the first shot is the
        // quarter turn from +z to the creep on +x.
        u.statsList[0].cooldown = 0.02f;
    });
    // The parent can only be set now, since the pivot had to exist before the tower that is
    // configured with it.
    pivot->transform().SetParent(&t->transform(), false);
    const glm::quat wanted = engine::Math::LookRotation({1, 0, 0});

    int frames = 0;
    float angleBefore = engine::Math::Angle(pivot->transform().rotation(), wanted);
    while (creep->hp == 1000 && frames < 600) {
        RunFrames(1);
        ++frames;
        // Updated only while the creep is unhurt, so after the loop it holds the angle from the
        // last frame before the damage arrived. The limit of 600 frames ends the loop if no shot
        // ever comes.
        if (creep->hp == 1000) angleBefore = engine::Math::Angle(pivot->transform().rotation(), wanted);
    }
    ASSERT_LT(frames, 600) << "never fired";
    EXPECT_GT(frames, 5); // it had to turn first
    EXPECT_LT(angleBefore, 5.0f);

    // A snapping turret is aimed at once and fires in its first step.
    engine::Destroy(&t->gameObject());
    TestUnit* creep2 = Named("snap", {0, 0, -3});
    // Leaves one candidate, straight behind a turret facing +z, so hitting it in a single step
    // takes a half turn at once.
    SpawnManager::GetActiveUnitList() = {creep2};
    TestUnit* snap = Turret([](TestUnit& u) { u.turretPivot = &engine::CreateObject("P")->transform(); });
    const float hpBefore = creep2->hp;
    RunSteps(1);
    EXPECT_TRUE(snap->aimed);
    EXPECT_LT(creep2->hp, hpBefore);
}

TEST_F(TargetingTest, ATurretLeftWithoutTargetsTurnsBackToItsRestRotation) {
    engine::GameObject* pivot = engine::CreateObject("Turret");
    TestUnit* c = MakeCreep({0, 0, 0}, [&](TestUnit& u) {
        u.turret = true;
        u.turretPivot = &pivot->transform();
    });
    pivot->transform().SetParent(&c->transform(), false);
    pivot->transform().SetLocalRotation(engine::Math::Euler(0, 90, 0));
    // Set by hand because no target has turned this turret. The flag drops as soon as the turn
    // back begins, while resetingAim stays set until the turn is done.
    c->turretShifted = true;
    c->StartRoutine(c->ResetAim());
    RunFrames(2);
    EXPECT_TRUE(c->resetingAim);
    EXPECT_FALSE(c->turretShifted);
    RunSeconds(3);
    EXPECT_FALSE(c->resetingAim);
    EXPECT_LT(engine::Math::Angle(pivot->transform().localRotation(), c->turretDefaultRot), 1.0f);
}

TEST_F(TargetingTest, AnArcingTurretPitchesUpByTheShotsElevationAndABarrelTakesThePitch) {
    engine::GameObject* shot = engine::CreateObject("Shell");
    auto* shell = shot->AddComponent<ShootObject>();
    shell->elevation = 3;
    shell->falloffRange = 1;
    Named("far", {0, 0, 4});
    // Rise 3 over distance 4 gives about 36.9 degrees.
    const float pitch = std::atan(3.0f / 4.0f) * engine::Math::Rad2Deg; // full arc beyond 1.5 fall-offs

    struct Case {
        const char* what;
        bool barrel, aimInXAxis;
        float turretPitch, barrelPitch;
    };
    const Case cases[] = {
        {"turret alone pitches", false, true, pitch, 0},
        {"barrel pitches, turret turns level", true, true, 0, pitch},
        {"no pitching at all", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* turret = engine::CreateObject("Turret");
        engine::GameObject* barrel = engine::CreateObject("Barrel");
        barrel->transform().SetParent(&turret->transform(), false);
        TestUnit* t = Turret([&](TestUnit& u) {
            u.shootObject = shot;
            u.aimInXAxis = c.aimInXAxis;
            u.turretPivot = &turret->transform();
            if (c.barrel) u.barrelPivot = &barrel->transform();
        });
        t->ScanForTarget(); // a snapping turret aims as it picks
        const glm::vec3 tf = turret->transform().forward(), bf = barrel->transform().forward();
        // The forward vector has length 1, so the arcsine of its height is the pitch above the
        // horizon. It is read in world space, where a barrel also carries any pitch of its parent
        // turret.
        EXPECT_NEAR(std::asin(tf.y) * engine::Math::Rad2Deg, c.turretPitch, 0.01f);
        if (c.barrel) {
            EXPECT_NEAR(std::asin(bf.y) * engine::Math::Rad2Deg, c.barrelPitch, 0.01f);
        }
        EXPECT_NEAR(tf.x, 0, 1e-4f); // faces the target's way
        EXPECT_GT(tf.z, 0);
        engine::Destroy(&t->gameObject());
        // A frame of no length lets the destruction take effect before the next case sets up its
        // own tower.
        RunFrames(1, 0.0);
    }
}
