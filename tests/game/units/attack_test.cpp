// Attacks: the rolls made when an attack is built (unit and ability attacks), applying it (shield
// before hit points, misses, healing, splash, immunity), and the effects it carries (refresh,
// stacking, stun, missing ids).
#include "support/AttackTestSupport.hpp"

#include "engine/Log.hpp"
#include "game/units/AttackInfo.hpp"
#include "game/units/DamageTable_DB.hpp"
#include "game/units/Effect_DB.hpp"

#include <limits>

using namespace Zelvorn;
using combat_test::CombatTest;
using combat_test::TestUnit;
using combat_test::texts;

namespace {

// The ability queries an ability attack reads; the ability code proper is not part of these tests.
struct TestAbility {
    // The defaults take chance out of an attack: equal minimum and maximum give exactly 4 damage,
    // a critical chance of 0 and an effect and hit chance of 1 decide the rest. A test then
    // changes just the field it is about.
    float damageMin = 4, damageMax = 4, aoeRange = 0, crit = 0, critMul = 2, effectChance = 1, hitChance = 1;
    int damageType = 0;
    std::vector<Effect> effects;

    float GetDamageMin() const { return damageMin; }
    float GetDamageMax() const { return damageMax; }
    float GetAOERange() const { return aoeRange; }
    float GetCrit() const { return crit; }
    float GetCritMultiplier() const { return critMul; }
    float GetEffectOnHitChance() const { return effectChance; }
    float GetHit() const { return hitChance; }
    int GetDamageType() const { return damageType; }
    std::vector<Effect> GetEffectOnHit() const { return effects; }
};

// Builds an effect whose name follows from its id. The type is set before Reset and the duration
// after it, so the requested duration stands whatever Reset writes.
Effect MakeEffect(int prefabID, float duration, bool multiplier = false) {
    Effect e;
    e.prefabID = prefabID;
    e.name = "Effect" + std::to_string(prefabID);
    e.effType = multiplier ? Effect::_EffType::Multiplier : Effect::_EffType::Modifier;
    e.Reset(false);
    e.duration = duration;
    return e;
}

// An attack with its outcome fixed by hand: no source, no target and no rolls, so tests of
// ApplyAttack need neither a tower nor prepared draws. Negative damage means healing.
AttackInfo Decided(float damage, bool hit = true) {
    AttackInfo a;
    a.damage = damage;
    a.hit = hit;
    return a;
}

class AttackTest : public CombatTest {
protected:
    // The given values become both the maximum in the stats and the current value, so the creep
    // starts full. Shield regeneration is off to keep the shield figures exact. `more` runs last
    // and can therefore override anything set here.
    TestUnit* Creep(float hp, float sh = 0, const std::function<void(TestUnit&)>& more = {}) {
        return MakeCreep({0, 0, 0}, [&](TestUnit& c) {
            c.statsList[0].hp = hp;
            c.statsList[0].sh = sh;
            c.statsList[0].shRegen = 0;
            c.hp = hp;
            c.sh = sh;
            if (more) more(c);
        });
    }
    // Replaces the default stats with two identical levels, so that level 0 and level 1 are both
    // valid indexes and differ only as a source. The critical chance is cleared before `stats`
    // runs, which lets a test switch it back on.
    TestUnit* Tower(int prefabID, int level, const std::function<void(Stats&)>& stats = {}) {
        return MakeTower({5, 0, 0}, [&](TestUnit& t) {
            t.prefabID = prefabID;
            t.statsList.assign(2, Stats());
            for (Stats& s : t.statsList) {
                s.critChance = 0;
                if (stats) stats(s);
            }
            t.level = level;
        });
    }
};

} // namespace

TEST_F(AttackTest, TheShieldTakesDamageFirstAndTheRestReachesHitPoints) {
    struct Case {
        float damage, sh, hp;
        float shAfter, hpAfter, damageAfter;
    };
    // First row: of 10 damage the shield of 4 absorbs 4, the other 6 take the hit points from 20
    // to 14, and the attack keeps 6 as its damage. In the second row the shield absorbs
    // everything, so the attack ends with 0.
    const Case cases[] = {
        {10, 4, 20, 0, 14, 6},
        {3, 4, 20, 1, 20, 0},
        {5, 0, 20, 0, 15, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // The list of shown texts is shared, so it is emptied for each case; otherwise the count
        // of one below would fail from the second case on.
        texts.clear();
        TestUnit* u = Creep(c.hp, c.sh, [](TestUnit& t) { t.statsList[0].shStagger = 3; });
        AttackInfo a = Decided(c.damage);
        u->ApplyAttack(a);
        EXPECT_FLOAT_EQ(u->sh, c.shAfter);
        EXPECT_FLOAT_EQ(u->hp, c.hpAfter);
        EXPECT_FLOAT_EQ(a.damage, c.damageAfter);
        EXPECT_FLOAT_EQ(u->shStagger, 3); // restarted by every hit
        ASSERT_EQ(texts.size(), 1u);
        // The text shows the damage from before the shield took its share: 10 in the first case,
        // not the 6 that reached the hit points.
        EXPECT_EQ(texts[0].msg, std::to_string(static_cast<int>(c.damage)));
    }
}

TEST_F(AttackTest, AFatalHitDestroysTheTargetOnceAndLaterAttacksAreIgnored) {
    Effect_DB::SetForTests({MakeEffect(5, 2)});
    TestUnit* u = Creep(4);
    AttackInfo a = Decided(7);
    a.effectList = {MakeEffect(5, 2)};
    u->ApplyAttack(a);
    EXPECT_EQ(u->destroyedCount, 1);
    EXPECT_TRUE(u->allEffectList.empty()); // a destroyed unit gets no effects
    // No frame runs between the two attacks, so this one reaches the same unit after its death; a
    // count of 2 would mean that it had died twice.
    AttackInfo again = Decided(7);
    u->ApplyAttack(again);
    EXPECT_EQ(u->destroyedCount, 1);
}

// For a unit attack the hit roll also governs the effects: after a miss UseEffect is false and the
// tower's effect 5 stays off the target, although the database knows it.
TEST_F(AttackTest, AMissedUnitAttackShowsMissedAndChangesNothing) {
    TestUnit* tower = Tower(1, 0, [](Stats& s) {
        s.hit = 0.5f;
        s.effectOnHitIDList = {5};
    });
    Effect_DB::SetForTests({MakeEffect(5, 2)});
    TestUnit* u = Creep(20);
    SetDraws({0.9}); // hit roll above 0.5 - 0
    AttackInfo a(tower, u, AttackInfo::Main, false);
    EXPECT_FALSE(a.hit);
    EXPECT_FALSE(a.UseEffect());
    u->ApplyAttack(a);
    EXPECT_FLOAT_EQ(u->hp, 20);
    EXPECT_TRUE(u->allEffectList.empty());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].msg, "missed");
}

// The chance is the tower's hit minus the target's dodge, 1 - 0.3 = 0.7. A draw of 0.75 lies above
// it and misses, 0.65 lies below it and hits.
TEST_F(AttackTest, DodgeLowersTheHitChance) {
    TestUnit* tower = Tower(1, 0, [](Stats& s) { s.hit = 1; });
    TestUnit* u = Creep(20, 0, [](TestUnit& c) { c.statsList[0].dodge = 0.3f; });
    SetDraws({0.75});
    EXPECT_FALSE(AttackInfo(tower, u).hit);
    SetDraws({0.65});
    EXPECT_TRUE(AttackInfo(tower, u).hit);
}

// Unlike a unit attack, an ability attack keeps its effects on a miss; only the damage is dropped.
// It also draws in another order, with the hit roll at the end, so the prepared draws can't be
// swapped between the two kinds.
TEST_F(AttackTest, AMissedAbilityAttackStillAppliesItsEffects) {
    TestUnit* u = Creep(20);
    TestAbility ability;
    ability.hitChance = 0.5f;
    ability.effects = {MakeEffect(5, 2)};
    SetDraws({0.0, 1.0, 0.5, 0.9}); // effect, critical, damage, then the hit roll last
    AttackInfo a(ability, u, false);
    EXPECT_FALSE(a.hit);
    EXPECT_FLOAT_EQ(a.damage, 4);
    u->ApplyAttack(a);
    EXPECT_FLOAT_EQ(u->hp, 20);
    EXPECT_EQ(u->allEffectList.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].msg, "missed");
}

// Rounding comes first: 2.5 becomes 2 and 3.5 becomes 4, both to the even neighbour. Then the
// factors apply: 2 * 3 (critical) * 0.5 (armour) * 0.8 (reduction) = 2.4, and 4.8 for the other
// roll. Without the rounding the first would be 3.
TEST_F(AttackTest, DamageIsRoundedHalfToEvenBeforeTheCriticalAndArmourFactors) {
    std::vector<ArmorType> armor(2);
    armor[0].modifiers = {1, 1};
    // Only armour type 1 against damage type 1 has a factor other than 1, so a lookup with the
    // wrong row or column, or with the two ids swapped for a default, shows up in the result.
    armor[1].modifiers = {1, 0.5f};
    DamageTable_DB::SetForTests(armor, {DamageType{{"D0"}}, DamageType{{"D1"}}});
    struct Case {
        float roll, expected;
    };
    const Case cases[] = {{2.5f, 2 * 3 * 0.5f * 0.8f}, {3.5f, 4 * 3 * 0.5f * 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        TestUnit* tower = Tower(1, 0, [&](Stats& s) {
            s.damageMin = s.damageMax = c.roll;
            s.critChance = 1;
            s.critMultiplier = 3;
            s.damageType = 1;
        });
        TestUnit* u = Creep(50, 0, [](TestUnit& t) {
            t.statsList[0].armorType = 1;
            t.statsList[0].dmgReduc = 0.2f;
        });
        AttackInfo a(tower, u);
        EXPECT_TRUE(a.critical);
        EXPECT_FLOAT_EQ(a.damage, c.expected);
    }
}

// The attack still counts as critical, but infinite critical reduction takes away the multiplier
// of 4: the damage stays at 3 + 0.5 * (9 - 3) = 6 instead of 24. The same draws are set again for
// the plain tower, so both attacks roll alike and can be compared.
TEST_F(AttackTest, ACriticalHitOnACritImmuneTargetDealsTheNormalDamage) {
    TestUnit* crit = Tower(1, 0, [](Stats& s) {
        s.damageMin = 3;
        s.damageMax = 9;
        s.critChance = 1;
        s.critMultiplier = 4;
    });
    TestUnit* plain = Tower(2, 0, [](Stats& s) {
        s.damageMin = 3;
        s.damageMax = 9;
    });
    TestUnit* immune =
        Creep(50, 0, [](TestUnit& t) { t.statsList[0].critReduc = std::numeric_limits<float>::infinity(); });
    const std::vector<double> draws{0.0, 0.0, 0.0, 0.5}; // hit, effect, critical, damage 6
    SetDraws(draws);
    AttackInfo a(crit, immune);
    SetDraws(draws);
    AttackInfo b(plain, immune);
    EXPECT_TRUE(a.critical);
    EXPECT_FLOAT_EQ(a.damage, 6);
    EXPECT_FLOAT_EQ(a.damage, b.damage);
}

// Healing stops at full hit points and never lowers what regeneration took above them (the last
// case used to drop to full).
TEST_F(AttackTest, HealingShowsPlusAndStopsAtFullHitPointsWithoutLoweringThem) {
    struct Case {
        float hp, heal, expected;
        const char* text;
    };
    const Case cases[] = {{10, 5, 10, "+5"}, {6, 2.5f, 8.5f, "+2.5"}, {14, 3, 14, "+3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        texts.clear();
        TestUnit* u = Creep(10, 2, [&](TestUnit& t) { t.statsList[0].shStagger = 3; });
        // Creep makes the current and the maximum hit points equal, so the starting value is set
        // afterwards. The maximum stays 10, which makes 6 a wounded creep and 14 one above full.
        u->hp = c.hp;
        AttackInfo a = Decided(-c.heal);
        u->ApplyAttack(a);
        EXPECT_FLOAT_EQ(u->hp, c.expected);
        EXPECT_FLOAT_EQ(u->sh, 2);
        EXPECT_FLOAT_EQ(u->shStagger, 0); // healing leaves the stagger alone
        ASSERT_EQ(texts.size(), 1u);
        // The text gives the whole amount of healing, even where no hit points were gained: "+5"
        // at full health.
        EXPECT_EQ(texts[0].msg, c.text);
    }
}

// A target that can't be attacked refuses the damage and the effects together, even from an attack
// that is already decided as a hit.
TEST_F(AttackTest, AnImmuneTargetShowsImmunedAndChangesNothing) {
    TestUnit* u = Creep(10, 0, [](TestUnit& t) { t.canBeAttacked = false; });
    AttackInfo a = Decided(5);
    a.effectList = {MakeEffect(5, 2)};
    u->ApplyAttack(a);
    EXPECT_FLOAT_EQ(u->hp, 10);
    EXPECT_TRUE(u->allEffectList.empty());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].msg, "immuned");
}

TEST_F(AttackTest, ANonStackableEffectRefreshesPerSourceLevelAndTemplate) {
    Effect_DB::SetForTests({MakeEffect(5, 2)});
    auto withEffect = [](Stats& s) { s.effectOnHitIDList = {5}; };
    TestUnit* a0 = Tower(1, 0, withEffect);
    TestUnit* a0Twin = Tower(1, 0, withEffect); // same template, same level: the same source
    TestUnit* a1 = Tower(1, 1, withEffect);
    TestUnit* b0 = Tower(2, 0, withEffect);
    TestUnit* u = Creep(1000);

    // Builds the attack from the unit, so that its effects come from the database and are tagged
    // with the source. The creep's 1000 hit points outlast the four hits.
    auto hit = [&](Unit* src) {
        AttackInfo a(src, u);
        u->ApplyAttack(a);
    };
    hit(a0);
    RunSteps(25); // half a second
    hit(a0Twin);
    ASSERT_EQ(u->allEffectList.size(), 1u);
    // After half a second 1.5 of the 2 seconds were left. The twin's hit sets the remaining time
    // back to 2; it neither adds to it nor creates a second instance.
    EXPECT_FLOAT_EQ(u->allEffectList[0].durationRemain, 2);
    hit(a1);
    hit(b0);
    // Another level of the same template and another template each count as a new source, so two
    // instances join the refreshed one.
    EXPECT_EQ(u->allEffectList.size(), 3u);
}

// The hits come from one tower, which would only refresh an effect that doesn't stack. Here each
// adds an instance, and modifiers are summed: 3 * -0.5 = -1.5.
TEST_F(AttackTest, AStackableEffectAddsAnInstanceOnEveryHit) {
    Effect e = MakeEffect(5, 2);
    e.stackable = true;
    e.stats.speed = -0.5f;
    Effect_DB::SetForTests({e});
    TestUnit* tower = Tower(1, 0, [](Stats& s) { s.effectOnHitIDList = {5}; });
    TestUnit* u = Creep(1000);
    for (int i = 0; i < 3; ++i) {
        AttackInfo a(tower, u);
        u->ApplyAttack(a);
    }
    EXPECT_EQ(u->allEffectList.size(), 3u);
    EXPECT_FLOAT_EQ(u->GetModSpeed(), -1.5f);
}

TEST_F(AttackTest, AStunningMultiplierEffectStunsUntilItRunsOut) {
    Effect e = MakeEffect(7, 0.5f, true);
    e.stun = true;
    e.stats.speed = 0.5f;
    TestUnit* u = Creep(100);
    AttackInfo a = Decided(1);
    a.effectList = {e};
    u->ApplyAttack(a);
    EXPECT_TRUE(u->IsStunned());
    EXPECT_FLOAT_EQ(u->GetMulSpeed(), 0.5f);
    // At 50 steps a second, 26 steps are 0.52 s, one step past the effect's 0.5 s.
    RunSteps(26);
    EXPECT_FALSE(u->IsStunned());
}

TEST_F(AttackTest, SplashHitsEveryOtherCreepInRangeWithItsOwnRollsAndNeverSplashesAgain) {
    TestUnit* tower = Tower(1, 0, [](Stats& s) {
        s.aoeRange = 3;
        s.hit = 0.9f;
        s.damageMin = 1;
        s.damageMax = 9;
    });
    // The creeps stand on one line, so the x values are the distances. From the primary the reach
    // is 3.25 with the radius; `beyond` at 4.5 is outside it but only 2.5 away from `near`.
    auto creep = [&](float x) {
        return MakeCreep({x, 0, 0}, [](TestUnit& c) {
            c.statsList[0].hp = 100;
            c.hp = 100;
        });
    };
    TestUnit* primary = creep(0);
    TestUnit* near = creep(2);      // splashed
    TestUnit* edge = creep(3.2f);   // within 3 + its radius 0.25: splashed
    TestUnit* beyond = creep(4.5f); // near `near` only: a second splash would reach it

    // Each attack takes four draws, and the splash attacks are built in the order near, edge. With
    // damage from 1 to 9, a draw of 0.5 gives 5 and a draw of 0 gives 1; a hit draw of 1 is above
    // the chance of 0.9. A change in the number or order of the rolls shifts all later values.
    SetDraws({0, 0, 1, 0.5, // primary: hit, effect, no critical, damage 5
              0, 0, 1, 0,   // near: damage 1
              1, 0, 0, 0}); // edge: misses
    AttackInfo a(tower, primary, AttackInfo::Main, true);
    EXPECT_FLOAT_EQ(a.aoeRange, 3);
    primary->ApplyAttack(a);

    EXPECT_FLOAT_EQ(primary->hp, 95);
    EXPECT_FLOAT_EQ(near->hp, 99);
    EXPECT_FLOAT_EQ(edge->hp, 100);
    EXPECT_FLOAT_EQ(beyond->hp, 100);
    int missed = 0;
    for (const auto& t : texts) missed += t.msg == "missed";
    EXPECT_EQ(missed, 1);
}

// The damage of 4 was rolled while the tower existed, so it lands: 20 - 4 = 16. The other creep
// stands 1 away, well inside the range of 3, and would be hurt if the splash went on without its
// source.
TEST_F(AttackTest, AnAttackWhoseTowerIsGoneStillLandsButDoesNotSplash) {
    TestUnit* tower = Tower(1, 0, [](Stats& s) {
        s.aoeRange = 3;
        s.damageMin = s.damageMax = 4;
    });
    TestUnit* primary = Creep(20);
    TestUnit* other = MakeCreep({1, 0, 0});
    // This creep keeps the default hit points of MakeCreep, so the value is remembered rather than
    // written out.
    const float otherHP = other->hp;
    AttackInfo a(tower, primary, AttackInfo::Main, true);
    engine::Destroy(&tower->gameObject()); // sold while the shell flies
    RunFrames(1, 0.0);
    primary->ApplyAttack(a);
    EXPECT_FLOAT_EQ(primary->hp, 16);
    EXPECT_FLOAT_EQ(other->hp, otherHP);
}

// With three shoot points the range 3 to 9 becomes 1 to 3 per shot. The switch is static and holds
// for all units, so the undivided attack has to be built before it is turned on.
TEST_F(AttackTest, DamagePerShootPointSharesTheDamageRangeAmongTheShootPoints) {
    TestUnit* tower = MakeTower({5, 0, 0}, [](TestUnit& t) {
        t.statsList[0].damageMin = 3;
        t.statsList[0].damageMax = 9;
        for (int i = 0; i < 3; ++i) t.shootPoint.emplace_back(&engine::CreateObject("Muzzle")->transform());
    });
    TestUnit* u = Creep(50);
    AttackInfo whole(tower, u);
    Unit::damagePerShootPoint = true;
    AttackInfo shared(tower, u);
    EXPECT_FLOAT_EQ(whole.damageMax, 9);
    EXPECT_FLOAT_EQ(shared.damageMin, 1);
    EXPECT_FLOAT_EQ(shared.damageMax, 3);
}

// The list belongs to level 1 while level 0 has none, so reading the wrong level returns nothing.
// The result follows the order of the unit's list, 6 then 5, not that of the database.
TEST_F(AttackTest, OnHitEffectsComeFromTheDatabaseTaggedWithTheirSource) {
    Effect_DB::SetForTests({MakeEffect(5, -2), MakeEffect(6, 3)});
    for (bool tower : {true, false}) {
        SCOPED_TRACE(tower ? "tower" : "creep");
        TestUnit* u = MakeUnit(tower, {0, 0, 0}, [](TestUnit& t) {
            t.prefabID = 11;
            t.statsList.assign(2, Stats());
            t.statsList[1].effectOnHitIDList = {6, 5};
            t.level = 1;
        });
        const std::vector<Effect> list = u->GetEffectOnHit();
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].prefabID, 6);
        EXPECT_EQ(list[1].prefabID, 5);
        EXPECT_EQ(list[0].ID, 1);
        EXPECT_EQ(list[0].srcPrefabID, 11);
        EXPECT_EQ(list[0].srcType, tower ? Effect::_SrcType::Tower : Effect::_SrcType::Creep);
        EXPECT_FLOAT_EQ(list[1].duration, 0); // a negative authored duration ends at once
    }
}

// Id 99 is looked up six times, three by the tower and three by the creep, yet warned about once
// in all. The known effect 5 next to it is still returned.
TEST_F(AttackTest, AMissingEffectIdIsSkippedWithOneWarning) {
    Effect_DB::SetForTests({MakeEffect(5, 2)});
    engine::LogCapture log;
    TestUnit* tower = Tower(1, 0, [](Stats& s) { s.effectOnHitIDList = {99, 5}; });
    TestUnit* creep = Creep(100, 0, [](TestUnit& c) { c.statsList[0].effectOnHitIDList = {99}; });
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tower->GetEffectOnHit().size(), 1u);
        EXPECT_TRUE(creep->GetEffectOnHit().empty());
    }
    EXPECT_EQ(log.Count("effect id 99"), 1);
}

// Missing entries are filled with the value that changes nothing: 0 for a modifier, which is
// added, and 1 for a multiplier. So {2} folds to {2, 0} and the empty list to {1, 1}.
TEST_F(AttackTest, AnEffectWithAShortResourceListFoldsAsNeutralWithOneWarning) {
    Effect mod = MakeEffect(5, 10);
    mod.stats.rscGain = {2}; // one entry for two resource types
    Effect mul = MakeEffect(6, 10, true);
    mul.stats.rscGain.clear();
    engine::LogCapture log;
    TestUnit* u = Creep(100);
    u->ApplyEffect(mod);
    u->ApplyEffect(mul);
    u->ApplyEffect(MakeEffect(8, 10)); // refolds both again
    EXPECT_EQ(u->activeEffectMod.stats.rscGain, (std::vector<float>{2, 0}));
    EXPECT_EQ(u->activeEffectMul.stats.rscGain, (std::vector<float>{1, 1}));
    // One warning for each of the two short effects; folding them again for the third effect adds
    // none.
    EXPECT_EQ(log.Count("fewer resource entries"), 2);
}
