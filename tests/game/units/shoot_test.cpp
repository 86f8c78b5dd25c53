// Shots: what a firing routine launches from several shoot points, how each kind of shot flies
// and when it hits, shots whose target or source is gone, the guarded flight maths, and the
// shipped shot templates.
#include "support/AttackTestSupport.hpp"

#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"
#include "engine/render/LineRenderer.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/units/AttackInfo.hpp"
#include "game/units/ShootObject.hpp"
#include "game/util/ObjectPoolManager.hpp"

#include <filesystem>

using namespace Zelvorn;
using combat_test::CombatTest;
using combat_test::TestUnit;
using combat_test::texts;
using ShotType = ShootObject::_Type;

namespace {

// Rejects infinities as well as NaN, since a division by zero can give either.
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Most tests build a template, launch a pooled copy of it with Fire and step frames until
// something happens. Checks on a flight belong on the copy that Fire returns; the template itself
// is never launched.
class ShootTest : public CombatTest {
protected:
    // A shot template in the scene; `lines` line visuals are made as its children.
    ShootObject* Template(const std::function<void(ShootObject&)>& configure, int lines = 0) {
        engine::GameObject* obj = engine::CreateObject("Shot");
        auto so = std::make_unique<ShootObject>();
        // The configuration has to run before the lines are made, because the shot's type decides
        // whether they go to the beam's list or to the lightning's.
        configure(*so);
        for (int i = 0; i < lines; ++i) {
            engine::GameObject* l = engine::CreateObject("Line");
            l->transform().SetParent(&obj->transform(), false);
            auto* line = l->AddComponent<engine::LineRenderer>();
            (so->type == ShotType::Beam ? so->lines : so->lightningRenderers).emplace_back(line);
        }
        // The object takes ownership of the component here; the pointer returned is the same shot
        // and is valid as long as the object lives.
        return static_cast<ShootObject*>(obj->AddComponent(std::move(so)));
    }

    // A copy of `tmpl` from the pool at `from`, launched at `target` with an attack of `src`.
    ShootObject* Fire(ShootObject* tmpl, glm::vec3 from, Unit* src, Unit* target) {
        engine::GameObject* obj = ObjectPoolManager::Spawn(&tmpl->gameObject(), from, glm::quat(1, 0, 0, 0));
        auto* so = obj->GetComponent<ShootObject>();
        // The attack is rolled at launch, not on impact, so a shot carries its damage with it
        // while it flies.
        so->InitShoot(AttackInfo(src, target), nullptr);
        return so;
    }

    // Current and maximum hit points are both 100, so a single hit of Source is visible as 95 and
    // the creep survives it.
    TestUnit* Target(glm::vec3 pos) {
        return MakeCreep(pos, [](TestUnit& c) {
            c.statsList[0].hp = 100;
            c.hp = 100;
        });
    }
    // Equal minimum and maximum make the damage exactly 5 whatever the roll.
    TestUnit* Source() {
        return MakeTower({0, 0, 0},
                         [](TestUnit& t) { t.statsList[0].damageMin = t.statsList[0].damageMax = 5; });
    }

    // Frames of 1/60 s until `done` or `seconds` of game time; answers the game time it took.
    float RunUntil(const std::function<bool()>& done, float seconds) {
        // The condition is checked before each frame, so one that already holds takes no time at
        // all. Running out of time isn't reported: a caller has to check afterwards whether the
        // condition came true. The time returned is a whole number of frames.
        const float start = engine::Time::time;
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) RunFrames(1);
        return engine::Time::time - start;
    }

    // Shots that are out of the pool and flying.
    static std::vector<ShootObject*> Flying() {
        std::vector<ShootObject*> out;
        for (ShootObject* so : engine::FindObjectsOfType<ShootObject>())
            if (so->shot) out.push_back(so);
        return out;
    }
};

} // namespace

// A volley has one attack. Normally the first two shots are only for show and the last carries the
// full maximum of 9; with shared damage each shot carries an attack with a maximum of 9 / 3 = 3.
TEST_F(ShootTest, ThreeShootPointsFireThreeShotsAndOnlyTheLastCarriesTheAttackUnlessDamageIsShared) {
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "damage per shoot point" : "last shoot point");
        Unit::damagePerShootPoint = shared;
        ShootObject* tmpl = Template([](ShootObject& s) {
            s.type = ShotType::Effect;
            s.effectDuration = 100; // stays in flight while the test looks
        });
        TestUnit* target = Target({2, 0, 0});
        std::vector<engine::Transform*> points;
        TestUnit* tower = MakeTower({0, 0, 0}, [&](TestUnit& t) {
            t.turret = true;
            t.shootObject = &tmpl->gameObject();
            t.statsList[0].damageMin = 3;
            t.statsList[0].damageMax = 9;
            // A cooldown far longer than the test keeps the tower to one volley, so the count of
            // three can't include shots of a second.
            t.statsList[0].cooldown = 100;
            for (int i = 0; i < 3; ++i) {
                points.push_back(&engine::CreateObject("Muzzle" + std::to_string(i))->transform());
                t.shootPoint.emplace_back(points.back());
            }
        });
        RunSeconds(0.7);
        const std::vector<ShootObject*> shots = Flying();
        ASSERT_EQ(shots.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const bool carries = shared || i == 2;
            // Relies on the shots being listed in the order in which they were fired, which is
            // also the order of the shoot points.
            EXPECT_EQ(shots[i]->shootPoint.get(), points[i]);
            // Stops the test if the attack is missing, because the next check reads through the
            // optional.
            ASSERT_EQ(shots[i]->attackInfo.has_value(), carries) << i;
            if (carries) {
                EXPECT_FLOAT_EQ(shots[i]->attackInfo->damageMax, shared ? 3 : 9);
            }
        }
        // Clears the scene for the second pass. A shot left flying would be counted again by
        // Flying, and an old tower or creep could take part in the next volley.
        for (ShootObject* s : shots) ObjectPoolManager::Unspawn(&s->gameObject());
        engine::Destroy(&tower->gameObject());
        SpawnManager::RemoveActiveUnit(*target);
        RunFrames(1, 0.0);
    }
}

TEST_F(ShootTest, AFiringRoutineStopsWhenItsUnitIsDestroyed) {
    ShootObject* tmpl = Template([](ShootObject& s) {
        s.type = ShotType::Effect;
        s.effectDuration = 100;
    });
    Target({2, 0, 0});
    struct Case {
        const char* how;
        std::function<void(TestUnit&)> destroy;
    };
    // Two ways to go: the object is destroyed from outside, or the hit points reach 0 and the unit
    // has to find that out for itself on a later update.
    const Case cases[] = {
        {"removed", [](TestUnit& t) { engine::Destroy(&t.gameObject()); }},
        {"killed", [](TestUnit& t) { t.hp = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TestUnit* tower = MakeTower({0, 0, 0}, [&](TestUnit& t) {
            t.turret = true;
            t.shootObject = &tmpl->gameObject();
            t.statsList[0].cooldown = 100;
            for (int i = 0; i < 3; ++i)
                t.shootPoint.emplace_back(&engine::CreateObject("Muzzle")->transform());
        });
        // A reference that turns empty when the unit is gone, unlike the raw pointer; the clean-up
        // below uses it to destroy only a tower that still exists.
        const engine::Ref<Unit> left(tower);
        RunUntil([] { return !Flying().empty(); }, 1);
        // Exactly one shot means that the routine is caught between its first and second shoot
        // point, with two shots still to come.
        ASSERT_EQ(Flying().size(), 1u);
        c.destroy(*tower);
        // Long enough for the rest of the volley: the test above sees all three shots within 0.7
        // s.
        RunSeconds(1);
        EXPECT_EQ(Flying().size(), 1u);
        for (ShootObject* s : Flying()) ObjectPoolManager::Unspawn(&s->gameObject());
        if (left) engine::Destroy(&left->gameObject());
        RunFrames(1, 0.0);
    }
}

TEST_F(ShootTest, AnArcingShotFliesFlatInsideHalfTheFalloffRange) {
    ShootObject* tmpl = Template([](ShootObject& s) {
        s.elevation = 2;
        s.falloffRange = 4;
        s.speed = 5;
    });
    struct Case {
        float dist, effElevation;
    };
    // With a fall-off range of 4 the arc is flat up to a distance of 2, then rises evenly to the
    // full elevation of 2 at distance 6 and stays there: distance 4 is halfway and gives 1,
    // distance 9 still gives 2.
    const Case cases[] = {{1.5f, 0}, {2, 0}, {4, 1}, {6, 2}, {9, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dist);
        // An upward launch is a negative angle. For distance 4 and elevation 1 it is -atan(1 / 4),
        // about -14 degrees.
        EXPECT_NEAR(tmpl->GetElevationAngle({0, 0, 0}, {c.dist, 0, 0}),
                    -std::atan(c.effElevation / c.dist) * engine::Math::Rad2Deg, 1e-4);
        TestUnit* target = Target({c.dist, 0, 0});
        ShootObject* so = Fire(tmpl, {0, 0, 0}, Source(), target);
        EXPECT_FLOAT_EQ(so->effElevation, c.effElevation);
        float highest = 0;
        RunUntil(
            [&] {
                // The condition doubles as a probe: it runs before each frame and records the
                // greatest height on the way, which the end position alone wouldn't show.
                highest = std::max(highest, so->GetPos().y);
                return so->hit;
            },
            5);
        EXPECT_TRUE(so->hit);
        if (c.effElevation == 0) {
            EXPECT_FLOAT_EQ(highest, 0);
        } else {
            EXPECT_GT(highest, 0.1f);
        }
        EXPECT_FLOAT_EQ(target->hp, 95);
    }
}

// Each kind waits for its own duration, and neither the distance of 4 nor the number of lines
// changes the time. Three lines don't make the lightning slower or hit three times, and with no
// line at all it still hits.
TEST_F(ShootTest, BeamsEffectShotsAndLightningHitAfterTheirDurationWhateverTheirLines) {
    struct Case {
        const char* what;
        ShotType type;
        int lines;
        float expected;
    };
    const Case cases[] = {
        {"beam", ShotType::Beam, 1, 0.5f},
        {"effect", ShotType::Effect, 0, 0.4f},
        {"lightning, one line", ShotType::Lightning, 1, 0.25f},
        {"lightning, three lines", ShotType::Lightning, 3, 0.25f},
        {"lightning, no line", ShotType::Lightning, 0, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShootObject* tmpl = Template(
            [&](ShootObject& s) {
                // All three durations are set on every template, so a shot that read another
                // kind's duration would hit at the wrong time.
                s.type = c.type;
                s.beamDuration = 0.5f;
                s.effectDuration = 0.4f;
                s.timeOfZap = 0.25f;
            },
            c.lines);
        TestUnit* target = Target({4, 0, 0});
        ShootObject* so = Fire(tmpl, {0, 0, 0}, Source(), target);
        const float took = RunUntil([&] { return target->hp < 100; }, 3);
        // The tolerance is one fixed step of 0.02 s plus one frame of 1/60 s, about 0.037 s. That
        // is less than the gap of 0.1 s between the closest two durations.
        EXPECT_NEAR(took, c.expected, 0.02f + 1.0f / 60); // shots fly on fixed steps, seen per frame
        EXPECT_FLOAT_EQ(target->hp, 95);
        EXPECT_FALSE(so->gameObject().activeSelf()); // back in the pool
    }
}

TEST_F(ShootTest, ALightningBoltIsDrawnTowardsTheTargetsNearPoint) {
    ShootObject* tmpl = Template(
        [](ShootObject& s) {
            s.type = ShotType::Lightning;
            // Keeps the bolt alive while its points are read after two frames; a finished shot
            // would be back in the pool.
            s.timeOfZap = 1;
        },
        2);
    TestUnit* target = Target({6, 0, 0});
    ShootObject* so = Fire(tmpl, {0, 0, 0}, Source(), target);
    RunFrames(2);
    for (auto& l : so->lightningRenderers) {
        ASSERT_GE(l->positionCount(), 3);
        EXPECT_EQ(l->GetPosition(0), glm::vec3(0, 0, 0));
        const glm::vec3 end = l->GetPosition(l->positionCount() - 1);
        // The bolt ends at the target's edge on the side of the shooter, its radius short of the
        // centre at x = 6.
        EXPECT_NEAR(end.x, 6 - target->GetRadius(), 1e-4);
        // Neighbouring points may lie at most 2 apart, plus a little for rounding, so the jagged
        // line reaches its end without a long leap.
        for (int i = 0; i + 1 < l->positionCount(); ++i)
            EXPECT_LE(glm::distance(l->GetPosition(i), l->GetPosition(i + 1)), 1.5f + 0.5f + 1e-4f);
    }
}

TEST_F(ShootTest, AShotWhoseTargetDiesLandsWhereItWasAimedWithoutEffect) {
    ShootObject* tmpl = Template([](ShootObject& s) {
        s.straightProjectile = true;
        // At speed 4 the flight over 4 units takes about a second, so the shot is still well on
        // its way when the target dies after a quarter of it.
        s.speed = 4;
    });
    TestUnit* target = Target({4, 0, 0});
    ShootObject* so = Fire(tmpl, {0, 0, 0}, Source(), target);
    RunSeconds(0.25);
    // A move while the target is alive, followed by a frame in which the shot can take note of it.
    // The later jump to x = 40 happens after death and must not be followed.
    target->transform().SetPosition({4, 0, 2});
    RunFrames(1);
    target->hp = 0; // killed by another tower; the next frame it is forgotten
    const float hpAtDeath = target->hp;
    target->transform().SetPosition({40, 0, 0});
    RunUntil([&] { return so->hit; }, 3);
    EXPECT_TRUE(so->hit);
    EXPECT_FLOAT_EQ(target->hp, hpAtDeath);
    // No text at all, not even a miss: the attack is never applied to the dead target.
    EXPECT_TRUE(texts.empty());
    EXPECT_LT(std::abs(so->GetPos().x - 4), 0.5f); // at the last point it knew, not the corpse
}

// An attack is for the unit it was aimed at: once that creep's pooled object is handed out again as
// another creep, neither a later muzzle's shot nor a shot still in flight hurts the newcomer.
TEST_F(ShootTest, ShotsAtACreepLeaveTheCreepThatReusesItsPooledObjectAlone) {
    for (bool inFlight : {false, true}) {
        SCOPED_TRACE(inFlight ? "a shot in flight" : "a later muzzle");
        if (inFlight) {
            // Gives the second variant a fresh fixture, so that no pooled creeps or towers of the
            // first variant affect which object is handed out.
            TearDown();
            SetUp();
        }
        engine::GameObject* creepTemplate = engine::CreateObject("CreepTemplate");
        // The template is only there to be copied; inactive, it takes no part in the game as a
        // creep.
        creepTemplate->SetActive(false);
        auto* c = creepTemplate->AddComponent<UnitCreep>();
        c->statsList[0].hp = 100;
        c->hp = 100;
        auto spawnCreep = [&] {
            engine::GameObject* o = ObjectPoolManager::Spawn(creepTemplate, {2, 0, 0}, glm::quat(1, 0, 0, 0));
            auto* u = o->GetComponent<UnitCreep>();
            SpawnManager::AddActiveUnit(*u);
            return u;
        };
        UnitCreep* first = spawnCreep();
        ShootObject* tmpl = Template([](ShootObject& so) {
            so.type = ShotType::Effect;
            // One second of flight leaves time to recycle the creep before the shot lands.
            so.effectDuration = 1;
        });
        TestUnit* tower = nullptr;
        if (inFlight) {
            Fire(tmpl, {0, 0, 0}, Source(), first);
        } else {
            // no shot template: the last muzzle's attack lands as it fires, half a second after the first
            tower = MakeTower({0, 0, 0}, [&](TestUnit& t) {
                t.turret = true;
                t.statsList[0].damageMin = t.statsList[0].damageMax = 5;
                t.statsList[0].attackRange = 5;
                t.statsList[0].cooldown = 100;
                t.shootPointSpacing = 0.5f;
                for (int i = 0; i < 2; ++i)
                    t.shootPoint.emplace_back(&engine::CreateObject("Muzzle")->transform());
            });
            // Two steps let the tower pick its target. The check after them matters: without an
            // attack aimed at this creep, the rest of the test would pass without proving
            // anything.
            RunSteps(2);
            ASSERT_EQ(tower->GetTarget(), first);
        }

        // destroyed and parked, then handed out again as a new creep (the other parked copy first)
        SpawnManager::RemoveActiveUnit(*first);
        ObjectPoolManager::Unspawn(&first->gameObject());
        spawnCreep();
        // The newcomer has to sit in the very same object, or the old pointer held by the attack
        // wouldn't lead to it and the case wouldn't be tested.
        ASSERT_EQ(spawnCreep(), first);
        // Outlasts both the shot's flight of 1 s and the half second between the two muzzles.
        RunSeconds(1.5);
        EXPECT_FLOAT_EQ(first->hp, 100);
        EXPECT_TRUE(texts.empty());
    }
}

TEST_F(ShootTest, AShotWithoutATargetGoesBackToThePoolAtOnce) {
    ShootObject* tmpl = Template([](ShootObject&) {});
    engine::GameObject* obj = ObjectPoolManager::Spawn(&tmpl->gameObject(), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // A default attack has no target. InitShoot itself puts the shot back, as no frame runs before
    // the check.
    obj->GetComponent<ShootObject>()->InitShoot(AttackInfo(), nullptr);
    EXPECT_FALSE(obj->activeSelf());
}

TEST_F(ShootTest, DegenerateFlightsNeverPutNaNIntoATransform) {
    struct Case {
        const char* what;
        std::function<void(ShootObject&)> configure;
        glm::vec3 from;
    };
    // Each case makes some divisor of the flight zero, such as the distance to the target, the
    // fall-off range, the speed, a duration or the span between two curve keys.
    const Case cases[] = {
        {"arc launched on its target", [](ShootObject&) {}, {3, 0, 0}},
        {"arc without fall-off range", [](ShootObject& s) { s.falloffRange = 0; }, {0, 0, 0}},
        {"arc at speed 0", [](ShootObject& s) { s.speed = 0; }, {0, 0, 0}},
        {"curve launched on its target",
         [](ShootObject& s) {
             s.useTrajectoryCurve = true;
             s.trajectory = {{0, 0}, {0.5f, 1}, {1, 0}};
         },
         {3, 0, 0}},
        {"curve with a zero-length key span",
         [](ShootObject& s) {
             s.useTrajectoryCurve = true;
             s.trajectory = {{0.5f, 0}, {0.5f, 1}};
         },
         {0, 0, 0}},
        {"beam of no duration",
         [](ShootObject& s) {
             s.type = ShotType::Beam;
             s.beamDuration = 0;
         },
         {0, 0, 0}},
        {"lightning with zero arcs",
         [](ShootObject& s) {
             s.type = ShotType::Lightning;
             s.arcLength = 0;
             s.maxLgtDist = 0;
         },
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShootObject* tmpl = Template(c.configure, 1);
        TestUnit* target = Target({3, 0, 0});
        ShootObject* so = Fire(tmpl, c.from, Source(), target);
        // Limited to one second, because a shot at speed 0 may never arrive; a hit isn't required
        // here, only finite values. Checking after every frame also catches a bad value that a
        // later frame would overwrite.
        for (int i = 0; i < 60 && !so->hit; ++i) {
            RunFrames(1);
            ASSERT_TRUE(Finite(so->GetPos()));
            const glm::quat r = so->GetRot();
            ASSERT_TRUE(std::isfinite(r.w) && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
        }
        // The angle is also asked for directly, since aiming code can call it without any shot in
        // flight.
        EXPECT_FALSE(std::isnan(tmpl->GetElevationAngle(c.from, {3, 0, 0})));
    }
}

TEST_F(ShootTest, EveryShippedShotTemplateFliesToItsTargetAndHits) {
    const std::filesystem::path dir =
        std::filesystem::path(testing_support::SourceAssetsDir()) / "prefabs/shots";
    int count = 0;
    // Templates are found by listing the directory, so a newly added one is tested without a
    // change here. The order of the files doesn't matter, as each gets its own target and source.
    for (const auto& file : std::filesystem::directory_iterator(dir)) {
        const std::string name = "shots/" + file.path().stem().string();
        SCOPED_TRACE(name);
        std::string why;
        engine::GameObject* prefab = engine::Resources::LoadPrefab(name, &why);
        ASSERT_NE(prefab, nullptr) << why;
        auto* tmpl = prefab->GetComponent<ShootObject>();
        ASSERT_NE(tmpl, nullptr);
        TestUnit* target = Target({5, 0, 0});
        ShootObject* so = Fire(tmpl, {0, 0.5f, 0}, Source(), target);
        RunUntil([&] { return target->hp < 100; }, 5);
        EXPECT_FLOAT_EQ(target->hp, 95);
        EXPECT_FALSE(so->gameObject().activeSelf());
        ++count;
    }
    // Without this a wrong or nearly empty directory would let the test pass with little or
    // nothing checked.
    EXPECT_GE(count, 5);
}

TEST_F(ShootTest, AMiscVisualPlaysAtEachShootPointInTurnAndGoesBackAfterItsLife) {
    engine::GameObject* visual = engine::CreateObject("Pulse");
    // The line renderer serves as the mark by which the copies are found; `copies` leaves out the
    // original, which has one too.
    visual->AddComponent<engine::LineRenderer>();
    std::vector<glm::vec3> points{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    TestUnit* tower = MakeTower({0, 0, 0}, [&](TestUnit& t) {
        for (glm::vec3 p : points) {
            engine::GameObject* m = engine::CreateObject("Muzzle");
            m->transform().SetPosition(p);
            t.shootPoint.emplace_back(&m->transform());
        }
    });
    auto copies = [&] {
        std::vector<glm::vec3> at;
        for (engine::LineRenderer* l : engine::FindObjectsOfType<engine::LineRenderer>())
            if (&l->gameObject() != visual) at.push_back(l->transform().position());
        return at;
    };
    tower->FireMiscEffect(visual, 1);
    RunFrames(1);
    EXPECT_EQ(copies(), (std::vector<glm::vec3>{points[0]}));
    // Less than half a second in, all three copies exist, and the first is still there because its
    // life of 1 s isn't over.
    RunSeconds(0.45);
    EXPECT_EQ(copies(), points);
    // The last copy appeared within the first half second, so two more seconds cover the life of
    // every one.
    RunSeconds(2);
    EXPECT_TRUE(copies().empty());
}
