// The unit core: shield stagger and regeneration, damage and healing over time, the stat queries'
// clamps, cooldowns, the start-up repairs and the animation triggers.
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Animator.hpp"
#include "game/core/GameControl.hpp"
#include "game/units/Unit.hpp"
#include "game/util/ObjectPoolManager.hpp"
#include "game/waves/SpawnManager.hpp"
#include "support/LevelTest.hpp"

#include <functional>
#include <limits>
#include <memory>

using Zelvorn::Effect;
using Zelvorn::GameControl;
using Zelvorn::Stats;
using Zelvorn::Unit;

namespace {

// A unit that counts its destructions (the base unit leaves destruction to towers and creeps).
class CountingUnit : public Unit {
public:
    // Raised once per call whatever the two flags say, so a test can tell no destruction from one
    // and from a repeated one.
    int destroyedCount = 0;
    void Destroyed(bool, bool) override { ++destroyedCount; }
};

// The setter runs last, on stats already reset for the chosen kind, so a test names only the
// fields it cares about and its values stand. The check on set is needed because calling an empty
// std::function throws.
Effect MakeEffect(bool multiplier, float duration, const std::function<void(Stats&)>& set = {}) {
    Effect e;
    e.effType = multiplier ? Effect::_EffType::Multiplier : Effect::_EffType::Modifier;
    e.stats.Reset(multiplier);
    e.duration = duration;
    if (set) set(e.stats);
    return e;
}

class UnitTest : public testing_support::LevelTest {
protected:
    // A started unit in a level whose game has started; `configure` runs before its start-up hook.
    CountingUnit* MakeUnit(const std::function<void(CountingUnit&)>& configure = {}) {
        // Several tests make more than one unit, so the level is set up and the game started only
        // by the first call that finds no instance.
        if (!GameControl::instance) {
            MakeGameControl();
            GameControl::StartGame();
        }
        auto unit = std::make_unique<CountingUnit>();
        if (configure) configure(*unit);
        // Ownership moves to the game object here, so the returned pointer is the one to use
        // afterwards. The cast holds because the component just handed over is a CountingUnit.
        auto* u = static_cast<CountingUnit*>(engine::CreateObject("Unit")->AddComponent(std::move(unit)));
        // A frame of zero length lets start-up happen without spending game time, so cooldowns and
        // staggers set by configure are still whole when the test begins.
        RunFrames(1, 0.0);
        return u;
    }

    // Runs whole fixed steps of game time.
    void RunSteps(int steps) { RunFrames(steps, engine::Time::fixedDeltaTime); }
};

TEST_F(UnitTest, ShieldRegeneratesOnlyAfterTheStaggerHasRunOut) {
    CountingUnit* u = MakeUnit([](CountingUnit& c) {
        c.statsList[0].sh = 10;
        c.statsList[0].shRegen = 2;
        c.sh = 0;
        c.shStagger = 3; // just hit
    });
    RunSteps(149); // 2.98 s
    EXPECT_FLOAT_EQ(u->sh, 0);
    RunSteps(2); // the stagger runs out about step 150 and regeneration starts in that step
    EXPECT_GT(u->sh, 0);
    // Two steps of regeneration at most: 2 points per second over 0.02 s is 0.04 a step, so 0.08
    // plus rounding room.
    EXPECT_LE(u->sh, 2 * 2 * 0.02f + 1e-4f);

    // 500 steps are 10 s, enough for 20 points at this rate, so a shield of 10 is sure to have
    // filled.
    RunSteps(500);
    // The comparison comes before the addition: at most one step's worth above full.
    EXPECT_GE(u->sh, 10);
    EXPECT_LE(u->sh, 10 + 2 * 0.02f + 1e-4f);
}

TEST_F(UnitTest, DamageOverTimeEmptiesTheShieldFirstWithoutRestartingTheStagger) {
    CountingUnit* u = MakeUnit([](CountingUnit& c) {
        c.statsList[0].hp = 10;
        c.statsList[0].sh = 2;
        c.statsList[0].shRegen = 0;
        c.hp = 10;
        c.sh = 2;
        // A stagger that is already running makes a restart visible: after one second it must read
        // 0.5, not a fresh value.
        c.shStagger = 1.5f;
    });
    u->ApplyEffect(MakeEffect(false, 10, [](Stats& s) { s.hpRate = -5; }));
    RunSteps(50); // one second

    EXPECT_FLOAT_EQ(u->sh, 0);
    EXPECT_NEAR(u->hp, 7, 1e-3f);           // 5 damage: 2 to the shield, 3 to hit points
    EXPECT_NEAR(u->shStagger, 0.5f, 1e-3f); // counted down, never restarted
    EXPECT_EQ(u->destroyedCount, 0);

    // The 7 hit points left last another 1.4 s at 5 per second. The run goes on to 2 s, so the
    // count of one also shows that the steps after death do not destroy the unit again.
    RunSteps(100);
    EXPECT_LE(u->hp, 0);
    EXPECT_EQ(u->destroyedCount, 1);
}

// A draining shield rate empties the shield and stops there (it used to run on below 0, so later
// hits first filled the hole).
TEST_F(UnitTest, AShieldDrainStopsAtZero) {
    CountingUnit* u = MakeUnit([](CountingUnit& c) {
        c.statsList[0].sh = 2;
        c.statsList[0].shRegen = 0;
        c.sh = 2;
    });
    u->ApplyEffect(MakeEffect(false, 10, [](Stats& s) { s.shRate = -4; }));
    RunSteps(50); // one second: 4 drained from 2
    EXPECT_FLOAT_EQ(u->sh, 0);
    EXPECT_FLOAT_EQ(u->hp, 10); // the drain is the shield's only
}

TEST_F(UnitTest, HealingOverTimeHasNoUpperBound) {
    // Current and full hit points both start at 10, so 4 per second for one second can only end at
    // 14 by passing the full value.
    CountingUnit* u = MakeUnit([](CountingUnit& c) { c.hp = c.statsList[0].hp = 10; });
    u->ApplyEffect(MakeEffect(false, 10, [](Stats& s) { s.hpRate = 4; }));
    RunSteps(50);
    EXPECT_NEAR(u->hp, 14, 1e-3f);
    EXPECT_GT(u->hp, u->GetFullHP());
}

// The plain rule is (base + mod) * mul, as in (10 + 5) * 2 = 30. The clamp applies to the result:
// a dodge of 0.1 - 0.5 gives -0.4 and is answered as 0.
TEST_F(UnitTest, StatQueriesCombineBaseEffectsAndClampWhereTheyMust) {
    struct Case {
        // The member pointers let one row write the same field in the base, modifier and
        // multiplier stats and then call the query that reads it.
        float Stats::*field;
        float (Unit::*query)() const;
        float base, mod, mul, expected;
    };
    const Case cases[] = {
        {&Stats::hp, &Unit::GetFullHP, 10, 5, 2, 30},
        {&Stats::cooldown, &Unit::GetCooldown, 1, 0, 0.5f, 0.5f},
        {&Stats::dmgReduc, &Unit::GetDmgReduction, 0.5f, 1, 1, 1},       // clamped above at 1
        {&Stats::dmgReduc, &Unit::GetDmgReduction, 0.2f, -1, 1, 0},      // and below at 0
        {&Stats::dmgReduc, &Unit::GetDmgReduction, 0.2f, 0.1f, 2, 0.6f}, // inside: the plain rule
        {&Stats::dodge, &Unit::GetDodge, 0.1f, -0.5f, 1, 0},             // never below 0
        {&Stats::dodge, &Unit::GetDodge, 0.1f, 0.2f, 2, 0.6f},
        {&Stats::critReduc, &Unit::GetCritReduction, 0, -3, 1, 0},
    };
    CountingUnit* u = MakeUnit();
    for (const Case& c : cases) {
        u->statsList[0].*c.field = c.base;
        // Both sums go back to neutral before each row, or a value from the row before would leak
        // into this one.
        u->activeEffectMod = Unit::NeutralEffect(false);
        u->activeEffectMul = Unit::NeutralEffect(true);
        u->activeEffectMod.stats.*c.field = c.mod;
        u->activeEffectMul.stats.*c.field = c.mul;
        EXPECT_NEAR((u->*c.query)(), c.expected, 1e-5f)
            << "base " << c.base << " mod " << c.mod << " mul " << c.mul;
    }
}

TEST_F(UnitTest, ImmunityToCriticalHitsReadsTheBaseValueOnly) {
    CountingUnit* u = MakeUnit();
    // An infinite modifier must not grant immunity; the same value in the base stats, set next,
    // must.
    u->activeEffectMod.stats.critReduc = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(u->GetImmunedToCrit());
    u->statsList[0].critReduc = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(u->GetImmunedToCrit());
}

TEST_F(UnitTest, AnEffectFromTheSameSourceRefreshesInsteadOfStacking) {
    struct Case {
        const char* what;
        // These two go into the second effect's ID and srcPrefabID; the flags after them are
        // shared by both effects.
        int secondLevel, secondSrc;
        bool stackable, ignoreSource, fromSupport;
        std::size_t instances;
        int stack;
    };
    const Case cases[] = {
        {"same tower, same level", 0, 7, false, false, false, 1, 1},
        {"same tower, another level", 1, 7, false, false, false, 2, 1},
        {"another tower", 0, 8, false, false, false, 2, 1},
        {"stackable", 0, 7, true, false, false, 2, 1},
        {"source ignored", 1, 8, false, true, false, 1, 1},
        {"support keeps it alive", 0, 7, false, false, true, 1, 2},
    };
    for (const Case& c : cases) {
        CountingUnit* u = MakeUnit();
        Effect first = MakeEffect(false, 2, [](Stats& s) { s.dodge = 0.1f; });
        first.prefabID = 3;
        first.srcType = Effect::_SrcType::Tower;
        first.srcPrefabID = 7;
        first.stackable = c.stackable;
        first.ignoreSource = c.ignoreSource;
        first.fromSupport = c.fromSupport;
        // Copying the first effect keeps the pair identical except for level, source and duration,
        // so a row's outcome comes from what it lists.
        Effect second = first;
        second.ID = c.secondLevel;
        second.srcPrefabID = c.secondSrc;
        second.duration = 5;
        u->ApplyEffect(first);
        // Ten steps take 0.2 s off the first effect's 2 s, so a remaining time of exactly 5 can
        // only come from the second one.
        RunSteps(10);
        u->ApplyEffect(second);
        ASSERT_EQ(u->allEffectList.size(), c.instances) << c.what;
        EXPECT_EQ(u->allEffectList[0].stack, c.stack) << c.what;
        if (c.instances == 1) {
            EXPECT_FLOAT_EQ(u->allEffectList[0].durationRemain, 5) << c.what; // refreshed
        }
        // Dodge adds up per instance, 0.2 for two. The support row has a stack of 2 but one
        // instance and still gives 0.1, so the stack does not scale the effect.
        EXPECT_NEAR(u->GetDodge(), 0.1f * static_cast<float>(c.instances), 1e-6f) << c.what;
    }
}

// Support sources of one template and level share one buff instance, each a stack. A source joining
// a buff the unit wears already shows no new hit visual (dense support creeps spawned one per
// scan and target); a buff whose last keeper ended it, taken up again before it runs out, starts
// over with one stack, so the next keeper to leave ends it rather than leaving it on for good.
TEST_F(UnitTest, SupportBuffsShowTheirVisualOnceAndEndWithTheirLastKeeper) {
    engine::CreateObject("Pool")->AddComponent<Zelvorn::ObjectPoolManager>();
    CountingUnit* u = MakeUnit();
    engine::GameObject* glow = engine::CreateObject("Glow");
    auto glowsShown = [&] { // copies handed out and not yet returned
        int n = 0;
        for (const Zelvorn::Pool& pool : Zelvorn::ObjectPoolManager::instance->poolList)
            if (pool.prefab.get() == glow)
                for (const Zelvorn::PooledCopy& c : pool.activeList) n += c.get() ? 1 : 0;
        return n;
    };
    Effect buff = MakeEffect(false, std::numeric_limits<float>::infinity(), [](Stats& s) { s.dodge = 0.2f; });
    buff.prefabID = 5;
    buff.srcType = Effect::_SrcType::Creep;
    buff.srcPrefabID = 9;
    buff.hitVisualEffect.obj = glow;
    buff.hitVisualEffect.duration = 100;

    Effect hit = buff; // the same effect as a plain hit shows at every application
    hit.fromSupport = false;
    hit.duration = 5;
    u->ApplyEffect(hit);
    u->ApplyEffect(hit);
    EXPECT_EQ(glowsShown(), 2);
    u->ClearAllEffect();

    buff.fromSupport = true;
    u->ApplyEffect(buff);
    u->ApplyEffect(buff); // a second keeper joins
    EXPECT_EQ(glowsShown(), 3);
    ASSERT_EQ(u->allEffectList.size(), 1u);
    EXPECT_EQ(u->allEffectList[0].stack, 2);

    u->RemoveSupportShare(buff);
    u->RemoveSupportShare(buff); // both keepers gone: it ends at the next countdown
    u->ApplyEffect(buff);        // taken up again before that
    EXPECT_EQ(glowsShown(), 4);
    ASSERT_EQ(u->allEffectList.size(), 1u);
    EXPECT_EQ(u->allEffectList[0].stack, 1);
    RunSteps(1);
    EXPECT_NEAR(u->GetDodge(), 0.2f, 1e-6f);
    u->RemoveSupportShare(buff); // its one keeper leaves
    RunSteps(1);
    EXPECT_NEAR(u->GetDodge(), 0, 1e-6f);
}

TEST_F(UnitTest, CooldownsAreFrozenWhileStunnedAndEffectsStillRunOut) {
    CountingUnit* u = MakeUnit([](CountingUnit& c) {
        c.cooldown = 1;
        c.cooldownAOE = 1;
        c.cooldownMine = 1;
    });
    // Half a second is 25 steps: the 20 steps below stay inside the stun and the 10 after them
    // cross its end.
    Effect stun = MakeEffect(true, 0.5f);
    stun.stun = true;
    u->ApplyEffect(stun);
    ASSERT_TRUE(u->IsStunned());

    RunSteps(20); // 0.4 s stunned
    EXPECT_FLOAT_EQ(u->cooldown, 1);
    EXPECT_FLOAT_EQ(u->cooldownAOE, 1);
    EXPECT_FLOAT_EQ(u->cooldownMine, 1);

    RunSteps(10); // the stun runs out at 0.5 s, then the cooldowns move
    EXPECT_FALSE(u->IsStunned());
    EXPECT_LT(u->cooldown, 1);
    EXPECT_NEAR(u->cooldown, u->cooldownMine, 1e-6f);
}

TEST_F(UnitTest, TheResourceCooldownWaitsWhileTheLevelIsBetweenWaves) {
    auto sm = std::make_unique<Zelvorn::SpawnManager>();
    sm->spawnCDType = Zelvorn::SpawnManager::_SpawnCDType::None;
    engine::CreateObject("SpawnManager")->AddComponent(std::move(sm));
    CountingUnit* u = MakeUnit([](CountingUnit& c) { c.cooldownRsc = 1; });
    ASSERT_TRUE(Zelvorn::SpawnManager::IsBetweenWaves());
    RunSteps(10);
    EXPECT_FLOAT_EQ(u->cooldownRsc, 1);

    CountingUnit* creep = MakeUnit();
    Zelvorn::SpawnManager::AddActiveUnit(*creep); // a wave is on
    RunSteps(10);
    // Ten steps are 0.2 s, taken off a cooldown of 1 that had not moved before the wave.
    EXPECT_NEAR(u->cooldownRsc, 0.8f, 1e-4f);
}

TEST_F(UnitTest, ADestroyedUnitOnlyCountsDownItsEffects) {
    CountingUnit* u = MakeUnit([](CountingUnit& c) { c.cooldown = 1; });
    // The effect goes on while the unit is alive; hit points drop to zero only afterwards, so the
    // steps run with damage still pending on a dead unit.
    u->ApplyEffect(MakeEffect(false, 10, [](Stats& s) { s.hpRate = -5; }));
    u->hp = 0;
    EXPECT_TRUE(u->IsDestroyed());
    RunSteps(10);
    EXPECT_FLOAT_EQ(u->cooldown, 1);
    EXPECT_FLOAT_EQ(u->hp, 0); // no more damage over time, no second destruction
    EXPECT_EQ(u->destroyedCount, 0);
    ASSERT_EQ(u->allEffectList.size(), 1u);
    EXPECT_NEAR(u->allEffectList[0].durationRemain, 10 - 10 * 0.02f, 1e-4f);

    CountingUnit* parked = MakeUnit();
    // Switching the object off is a second way to count as destroyed, with no change to hit points
    // here.
    parked->gameObject().SetActive(false);
    EXPECT_TRUE(parked->IsDestroyed());
}

TEST_F(UnitTest, StartUpRemovesEmptyShootPointsAndRepairsItsStats) {
    engine::Transform* muzzle = &engine::CreateObject("Muzzle")->transform();
    engine::Transform* gone = &engine::CreateObject("Gone")->transform();
    // The reference is taken while the object lives and goes empty after the destruction and one
    // frame, which differs from a reference that never pointed anywhere.
    engine::Ref<engine::Transform> goneRef(gone);
    engine::Destroy(&gone->gameObject());
    RunFrames(1, 0.0);
    ASSERT_FALSE(goneRef);

    CountingUnit* u = MakeUnit([&](CountingUnit& c) {
        // Empty entries stand side by side at the front and again at the end, so a removal that
        // skips the neighbour of an erased entry would be caught.
        c.shootPoint = {goneRef, engine::Ref<engine::Transform>(), muzzle, engine::Ref<engine::Transform>()};
        c.statsList[0].hp = -5;
    });
    ASSERT_EQ(u->shootPoint.size(), 1u);
    EXPECT_EQ(u->shootPoint[0].get(), muzzle);
    EXPECT_FLOAT_EQ(u->statsList[0].hp, 1);

    // With no usable shoot point left the unit falls back to its own transform, and an empty stats
    // list is given one entry.
    CountingUnit* bare = MakeUnit([](CountingUnit& c) {
        c.shootPoint = {engine::Ref<engine::Transform>(), engine::Ref<engine::Transform>()};
        c.statsList.clear();
    });
    ASSERT_EQ(bare->shootPoint.size(), 1u);
    EXPECT_EQ(bare->shootPoint[0].get(), &bare->transform());
    EXPECT_EQ(bare->statsList.size(), 1u);
}

TEST_F(UnitTest, AnimationTriggersReachTheControllerAndAnswerClipLengths) {
    CountingUnit* none = MakeUnit([](CountingUnit& c) { c.clipDestroyed = {"Die", 0.8f, "sink"}; });
    EXPECT_FLOAT_EQ(none->AnimPlayDestroyed(), 0); // no controller: a no-op
    EXPECT_FLOAT_EQ(none->AnimPlayAttack(), 0);

    engine::GameObject* body = engine::CreateObject("Body");
    auto* animator = body->AddComponent<engine::Animator>();
    CountingUnit* u = MakeUnit([&](CountingUnit& c) {
        // The animator has to be set before start-up, since the clips are expected in their
        // controller slots right after it.
        c.animatorT = &body->transform();
        c.clipDestroyed = {"Die", 0.8f, "sink"};
        c.animationAttackDelay = 0.3f;
    });
    ASSERT_NE(animator->GetClip("DummyDestroyed"), nullptr);
    EXPECT_EQ(animator->GetClip("DummyDestroyed")->name, "Die");
    EXPECT_EQ(animator->GetClip("DummyHit"), nullptr); // unset clips leave their slot alone

    EXPECT_FLOAT_EQ(u->AnimPlayDestroyed(), 0.8f);
    EXPECT_TRUE(animator->GetBool("Destroyed"));
    EXPECT_FLOAT_EQ(u->AnimPlayDestination(), 0); // no destination clip
    EXPECT_FALSE(animator->GetBool("Destination"));
    // Unlike the other triggers, the attack answers its configured delay even without a clip,
    // while the trigger itself stays unset.
    EXPECT_FLOAT_EQ(u->AnimPlayAttack(), 0.3f);
    EXPECT_FALSE(animator->IsTriggerSet("Attack")); // no attack clip
    u->AnimPlayMove(2.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
    u->AnimReset();
    EXPECT_FALSE(animator->GetBool("Destroyed"));
}

} // namespace
