// The perk manager: gain filters, wave-cleared conversions, the unit, effect and upgrade queries,
// wave unlocks, carrying perks from scene to scene, bad content and scenes without a manager.
#include "support/PerkFixture.hpp"

#include "engine/core/Scene.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/units/UnitTower.hpp"
#include "game/waves/Wave.hpp"

#include <string>
#include <vector>

using Zelvorn::GameControl;
using Zelvorn::PerkManager;
using Zelvorn::RscManager;
using Zelvorn::Stats;
using Zelvorn::UnitTower;
using GainType = Zelvorn::RscManager::_GainType;

namespace {

// Puts small hand-built perk lists through the perk manager and compares its answers with numbers
// worked out by hand. The usual path is to fill the perk database, start a manager in a scene, buy
// perks with Grant (by prefab ID) or PurchasePerk (by list index), and then query the manager or
// pass gains through the resource manager. Much of PerkManager is static, so gain totals and the
// cached points and purchases outlive a scene. The scene tests depend on that: NewLevel replaces
// the scene, which also makes the old manager leave, and the database has to be filled before the
// next manager starts.
class PerkManagerTest : public testing_support::PerkFixture {
protected:
    // A fresh level scene with a controller and a resource manager holding 100 Gold and 0 Mana.
    void NewLevel(const char* name = "level_1") {
        // The new scene comes first because the controller and resource manager are then created
        // in it. Replacing the scene is also how these tests leave a menu or restart a level, so
        // calling this can trigger the old manager's caching.
        engine::SceneManager::CreateScene(name);
        MakeGameControl();
        MakeRscManager({100, 0});
    }

    // A tower of the given prefab whose first level deals `damageMin`.
    UnitTower* TowerOfPrefab(int prefabID, float damageMin) {
        // Only the fields set here differ from what NewTower builds. The prefab ID is what tower
        // perks match against, and the damage is the base value that the expected sums start from.
        return NewTower([&](UnitTower& u) {
            u.prefabID = prefabID;
            u.statsList[0].damageMin = damageMin;
        });
    }
};

// Buys a global and a creep-kill perk of both families, then sends the same gain through three
// gain types. The sums of all additions are taken before any factor, and a type's own perks join
// in only for that type. Generic Gold gives (10 + 2) * 1.5 = 18, where multiplying first would
// give 17.
TEST_F(PerkManagerTest, GainFiltersAddBeforeTheyMultiplyAndTypeModifiersStackOnTheGlobalOnes) {
    MakePerkManager({
        MakePerk(1, PerkType::RscGain, EffType::Modifier, [](Perk& p) { p.gain = 2.9f; }), // truncated to 2
        MakePerk(2, PerkType::RscGain, EffType::Multiplier, [](Perk& p) { p.gain = 1.5f; }),
        MakePerk(3, PerkType::RscGainCreepKilled, EffType::Modifier,
                 [](Perk& p) {
                     p.gainList = {1, 0};
                 }),
        MakePerk(4, PerkType::RscGainCreepKilled, EffType::Multiplier,
                 [](Perk& p) {
                     // The single factor and the per-resource list multiply together: Gold gets 2
                     // * 1 = 2 and Mana 2 * 0.5 = 1. With the global 1.5 on top, creep-kill Mana
                     // ends at (4 + 2) * 1.5 * 2 * 0.5 = 9.
                     p.gain = 2;
                     p.gainList = {1, 0.5f};
                 }),
    });
    for (int id = 1; id <= 4; ++id) ASSERT_TRUE(Grant(id));
    struct Case {
        GainType type;
        std::vector<float> gain;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {GainType::Generic, {10, 4}, {18, 9}},
        {GainType::WaveCleared, {10, 4}, {18, 9}}, // no wave-cleared perk: the global ones only
        {GainType::CreepKilled, {10, 4}, {(10 + 2 + 1) * 3.0f, (4 + 2) * 1.5f}}, // ×1.5 ×2 (×0.5 on Mana)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // GainRsc writes the filtered amounts back into the vector it is given, so each case needs
        // its own changeable copy.
        std::vector<float> gain = c.gain;
        // The pool keeps growing from case to case. Copying it here lets the check below compare
        // the increase of this case alone.
        const std::vector<int> before = RscManager::GetResourceList();
        RscManager::GainRsc(gain, c.type);
        EXPECT_EQ(gain, c.expected);
        EXPECT_EQ(RscManager::GetResourceList()[0] - before[0], static_cast<int>(c.expected[0]));
    }
}

// The addition stays outside the factor: for 3 lives, (3 + 1) * 1.5 would give 6 instead of 5. The
// two ability parts are also rounded one by one, so 2.5 and 2.5 become 2 + 2 = 4, where rounding
// their sum would give 5.
TEST_F(PerkManagerTest, WaveClearedConversionsAddAfterRoundingTheFactor) {
    MakePerkManager({
        MakePerk(1, PerkType::LifeGainWaveCleared, EffType::Multiplier, [](Perk& p) { p.gain = 1.5f; }),
        MakePerk(2, PerkType::LifeGainWaveCleared, EffType::Modifier, [](Perk& p) { p.gain = 1; }),
        MakePerk(3, PerkType::AbilityRscGainWaveCleared, EffType::Multiplier, [](Perk& p) { p.gain = 0.5f; }),
        MakePerk(4, PerkType::AbilityRscGainWaveCleared, EffType::Modifier, [](Perk& p) { p.gain = 2.5f; }),
    });
    for (int id = 1; id <= 4; ++id) ASSERT_TRUE(Grant(id));
    EXPECT_EQ(PerkManager::GetLifeGainOnWaveCleared(3), 5);  // 1 + round(4.5)
    EXPECT_EQ(PerkManager::GetAbRscGainOnWaveCleared(5), 4); // round(2.5) + round(2.5), halves to even
}

// Perk 1 multiplies for prefab 7 and perk 2 adds for every tower. The factor is bought first, yet
// the addition still goes in before it: (4 + 3) * 2 = 14, not 4 * 2 + 3 = 11. So the order of
// purchase does not change the result.
TEST_F(PerkManagerTest, TowerQueriesSumAdditionsMultiplyFactorsAndSkipCreepsAndOtherTowers) {
    MakeManager();
    MakePerkManager({
        MakePerk(1, PerkType::ModifyTower, EffType::Multiplier,
                 [](Perk& p) {
                     p.towerPIDList = {7};
                     p.effect.stats.damageMin = 2;
                     p.effect.stats.cost = {0.5f, 1};
                 }),
        MakePerk(2, PerkType::ModifyTower, EffType::Modifier,
                 [](Perk& p) {
                     p.applyToAll = true;
                     p.effect.stats.damageMin = 3;
                     p.effect.stats.speed = 5; // speed is for effects only
                     p.effect.stats.cost = {-10, 0};
                 }),
    });
    UnitTower* t = TowerOfPrefab(7, 4);
    UnitTower* other = TowerOfPrefab(8, 4);
    Zelvorn::Unit* creep = MakeCreep({5, 0, 0});
    // The creep gets the same prefab ID that perk 1 names, and perk 2 applies to all. Matching by
    // ID alone would therefore change its damage, so the check below shows that tower perks also
    // look at the kind of unit.
    creep->prefabID = 7;
    ASSERT_TRUE(Grant(1));
    ASSERT_TRUE(Grant(2));
    EXPECT_FLOAT_EQ(t->GetDamageMin(), (4 + 3) * 2.0f);
    EXPECT_FLOAT_EQ(other->GetDamageMin(), 4 + 3.0f);
    EXPECT_FLOAT_EQ(creep->GetDamageMin(), creep->CurStats().damageMin);
    // Perk 2 sets a speed of 5 and covers this tower, but GetSpeed has to return the plain value
    // of the current level.
    EXPECT_FLOAT_EQ(t->GetSpeed(), t->CurStats().speed);
    // Costs keep one entry per resource and the two families are asked for separately. An entry
    // that no perk changes holds the neutral value, 0 for additions and 1 for factors, which is
    // also what prefab 8 gets as a factor.
    EXPECT_EQ(PerkManager::GetModUnitCost(7), (std::vector<float>{-10, 0}));
    EXPECT_EQ(PerkManager::GetMulUnitCost(7), (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(PerkManager::GetMulUnitCost(8), (std::vector<float>{1, 1}));
}

// Each purchase reaches towers whose numbers were read before it, and only the towers it names.
TEST_F(PerkManagerTest, ATowerReadBeforeEachPurchaseShowsItAfterwards) {
    MakeManager();
    MakePerkManager({
        MakePerk(1, PerkType::ModifyTower, EffType::Multiplier,
                 [](Perk& p) {
                     p.towerPIDList = {7};
                     p.effect.stats.damageMin = 2;
                 }),
        MakePerk(2, PerkType::ModifyTower, EffType::Modifier,
                 [](Perk& p) {
                     p.applyToAll = true;
                     p.effect.stats.damageMin = 3;
                 }),
    });
    UnitTower* t = TowerOfPrefab(7, 4);
    UnitTower* other = TowerOfPrefab(8, 4);
    // These early reads matter: an answer kept from here and not renewed by the purchase would
    // still say 4 below. The named tower should go 4, 7, 14 and the other one 4, 7, 7.
    EXPECT_FLOAT_EQ(t->GetDamageMin(), 4);
    EXPECT_FLOAT_EQ(other->GetDamageMin(), 4);
    ASSERT_TRUE(Grant(2));
    EXPECT_FLOAT_EQ(t->GetDamageMin(), 4 + 3.0f);
    EXPECT_FLOAT_EQ(other->GetDamageMin(), 4 + 3.0f);
    // This perk names prefab 7 only. The second tower is read again afterwards to show that
    // renewing the answers does not spread the factor to it.
    ASSERT_TRUE(Grant(1));
    EXPECT_FLOAT_EQ(t->GetDamageMin(), (4 + 3) * 2.0f);
    EXPECT_FLOAT_EQ(other->GetDamageMin(), 4 + 3.0f);
}

// The stats a tower asks for every step keep their own answers when read again and in turn, and a
// query from a base value other than neutral adds the perks to that base.
TEST_F(PerkManagerTest, EachStatKeepsItsOwnAnswerAcrossRepeatedReads) {
    // One perk adds to three stats and the other multiplies two different ones, so an answer
    // returned for the wrong stat would show up as a wrong number. The build duration uses a
    // negative addition, which shortens it.
    MakeManager();
    MakePerkManager({
        MakePerk(1, PerkType::ModifyTower, EffType::Modifier,
                 [](Perk& p) {
                     p.towerPIDList = {7};
                     p.effect.stats.damageMin = 3;
                     p.effect.stats.attackRange = 0.5f;
                     p.effect.stats.buildDuration = -0.25f;
                 }),
        MakePerk(2, PerkType::ModifyTower, EffType::Multiplier,
                 [](Perk& p) {
                     p.towerPIDList = {7};
                     p.effect.stats.sh = 2;
                     p.effect.stats.cooldown = 0.5f;
                 }),
    });
    UnitTower* t = NewTower([](UnitTower& u) {
        u.prefabID = 7;
        u.statsList[0].damageMin = 4;
        u.statsList[0].attackRange = 2;
        u.statsList[0].sh = 5;
        u.statsList[0].cooldown = 1;
    });
    ASSERT_TRUE(Grant(1));
    ASSERT_TRUE(Grant(2));
    // Several rounds, with the stats read in turn, so that every value is asked for again after
    // others have been read in between. The maximum damage is in the loop as a stat that neither
    // perk touches.
    for (int round = 0; round < 3; ++round) {
        EXPECT_FLOAT_EQ(t->GetDamageMin(), 4 + 3.0f);
        EXPECT_FLOAT_EQ(t->GetAttackRange(), 2 + 0.5f);
        EXPECT_FLOAT_EQ(t->GetFullSH(), 5 * 2.0f);
        EXPECT_FLOAT_EQ(t->GetCooldown(), 1 * 0.5f);
        EXPECT_FLOAT_EQ(t->GetDamageMax(), t->CurStats().damageMax);
    }
    // The second argument is the value the perks are added to. A base of 2 gives 2 - 0.25 = 1.75,
    // and leaving it out starts from 0, so the bare addition comes back. The factor query below
    // likewise turns a base of 4 into 2.
    EXPECT_FLOAT_EQ(PerkManager::GetModUnitBuildDur(7, 2), 2 - 0.25f);
    EXPECT_FLOAT_EQ(PerkManager::GetModUnitBuildDur(7), -0.25f);
    EXPECT_FLOAT_EQ(PerkManager::GetMulUnit(&Stats::cooldown, 7, 4), 4 * 0.5f);
}

// Two perks replace the area on-hit effects and two extend them, with both effect families mixed.
// Override and append are separate queries, and the flag on the perk decides which of them its
// list takes part in.
TEST_F(PerkManagerTest, OnHitOverridesLetTheLastBoughtWinAndAppendsAddEveryList) {
    auto onHit = [](std::vector<int> ids, bool override) {
        // The inner function must capture by value. The ID list and the flag are parameters of the
        // outer one and are gone by the time MakePerk calls the returned function.
        return [=](Perk& p) {
            p.towerPIDList = {7};
            p.effect.stats.effectOnHitIDList_AOE = ids;
            p.effect.stats.overrideExistingEffect_AOE = override;
        };
    };
    MakePerkManager({MakePerk(1, PerkType::ModifyTower, EffType::Multiplier, onHit({11}, true)),
                     MakePerk(2, PerkType::ModifyTower, EffType::Modifier, onHit({12, 13}, true)),
                     MakePerk(3, PerkType::ModifyTower, EffType::Multiplier, onHit({14}, false)),
                     MakePerk(4, PerkType::ModifyTower, EffType::Multiplier, onHit({15}, false))});
    // Perk 2 is bought before perk 1, the reverse of their order in the list. The winner is then
    // {11} by purchase order, while going by list position would pick {12, 13}.
    for (int id : {2, 1, 3, 4}) ASSERT_TRUE(Grant(id));
    EXPECT_EQ(PerkManager::GetUnitOverrideOnHitEff_AOE(7, {1}), std::vector<int>{11}); // bought last
    // When no override applies, the query hands back the list it was given. That holds for a tower
    // no perk names and, on the next line, for the other on-hit group.
    EXPECT_EQ(PerkManager::GetUnitOverrideOnHitEff_AOE(8, {1}), std::vector<int>{1});
    EXPECT_EQ(PerkManager::GetUnitOverrideOnHitEff(7, {1}), std::vector<int>{1}); // other group
    EXPECT_EQ(PerkManager::GetUnitAppendOnHitEff_AOE(7, {}), (std::vector<int>{14, 15}));
    // The passed list stays in front, and the append lists follow it in the order of purchase. The
    // lists of the two override perks do not appear here.
    EXPECT_EQ(PerkManager::GetUnitAppendOnHitEff_AOE(7, {1}), (std::vector<int>{1, 14, 15}));
}

// ModifyEffect changes the effect passed to it. Effect 30 is named by the adding perk and covered
// by the multiplying one: duration (3 + 1) * 2 = 8 and hit point rate -1 - 2 = -3. Effect 31 gets
// the second perk only, so its duration is 3 * 2 = 6 and its rate stays -1.
TEST_F(PerkManagerTest, EffectPerksAddThenMultiplyAndCarryStun) {
    MakePerkManager({MakePerk(1, PerkType::ModifyEffect, EffType::Modifier,
                              [](Perk& p) {
                                  p.effectPIDList = {30};
                                  p.effect.duration = 1;
                                  p.effect.stats.hpRate = -2;
                              }),
                     MakePerk(2, PerkType::ModifyEffect, EffType::Multiplier, [](Perk& p) {
                         p.applyToAll = true;
                         p.effect.duration = 2;
                         p.effect.stun = true;
                     })});
    ASSERT_TRUE(Grant(1));
    ASSERT_TRUE(Grant(2));
    for (int id : {30, 31}) {
        SCOPED_TRACE(id);
        Zelvorn::Effect e;
        e.prefabID = id;
        e.duration = 3;
        e.stats.hpRate = -1;
        PerkManager::ModifyEffect(e);
        EXPECT_FLOAT_EQ(e.duration, id == 30 ? 8 : 6);
        EXPECT_FLOAT_EQ(e.stats.hpRate, id == 30 ? -3 : -1);
        EXPECT_TRUE(e.stun);
    }
}

// The second argument limits how many entries come back, and the entries keep the order in which
// the perk lists them: {1, 0, 1} becomes {1, 0} for 2 and {1} for 1. With unlockAllUpgrade the
// answer is instead every index from 0 up to the count.
TEST_F(PerkManagerTest, UnlockedUpgradesStopAtTheCountAndUnlockAllListsEveryPath) {
    MakePerkManager({MakePerk(1, PerkType::UnlockTowerUpgrade, EffType::Multiplier,
                              [](Perk& p) {
                                  p.towerPIDList = {7};
                                  p.towerUpgradeList = {1, 0, 1};
                              }),
                     MakePerk(2, PerkType::UnlockTowerUpgrade, EffType::Multiplier, [](Perk& p) {
                         p.towerPIDList = {8};
                         p.unlockAllUpgrade = true;
                     })});
    // Checked before any purchase: a perk that is merely in the database opens nothing.
    EXPECT_TRUE(PerkManager::GetTowerUpgradeUnlockedList(7, 2).empty());
    ASSERT_TRUE(Grant(1));
    ASSERT_TRUE(Grant(2));
    EXPECT_EQ(PerkManager::GetTowerUpgradeUnlockedList(7, 2), (std::vector<int>{1, 0}));
    EXPECT_EQ(PerkManager::GetTowerUpgradeUnlockedList(7, 1), (std::vector<int>{1}));
    EXPECT_EQ(PerkManager::GetTowerUpgradeUnlockedList(8, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(PerkManager::GetTowerUpgradeUnlockedList(8, 0).empty());
    EXPECT_TRUE(PerkManager::GetTowerUpgradeUnlockedList(9, 3).empty());
}

// Waves are numbered from 1 in the perk and from 0 in Wave. Clearing index 0 makes wave 2 the next
// one, which is too early for a perk set to 3; clearing index 1 makes wave 3 the next one and buys
// it.
TEST_F(PerkManagerTest, WaveUnlocksBuyAPerkWhenItsWaveBecomesTheNextOne) {
    MakePerkManager(
        {MakePerk(1, PerkType::GainLife, EffType::Modifier, [](Perk& p) { p.autoUnlockOnWave = 1; }),
         MakePerk(2, PerkType::GainLife, EffType::Modifier, [](Perk& p) { p.autoUnlockOnWave = 3; })},
        [](PerkManager& m) { m.rsc = 0; });
    EXPECT_TRUE(PerkManager::GetPerk(1)->IsPurchased()); // at level start
    Zelvorn::Wave first(0), second(1);
    first.perkRscGainOnCleared = 2;
    first.Cleared();
    EXPECT_FALSE(PerkManager::GetPerk(2)->IsPurchased());
    second.Cleared();
    EXPECT_TRUE(PerkManager::GetPerk(2)->IsPurchased());
    EXPECT_EQ(PerkManager::GetRsc(), 2); // free: only the wave's points moved them
}

// A RscGain modifier bought in one level reaches the next; the win caches points and list.
TEST_F(PerkManagerTest, APerkBoughtInALevelIsReappliedInTheNextAfterAWin) {
    // The database is filled directly, not through MakePerkManager, because two levels and two
    // managers share the same content here.
    Zelvorn::Perk_DB::SetForTests(
        {MakePerk(1, PerkType::RscGain, EffType::Modifier,
                  [](Perk& p) {
                      p.gain = 5;
                      p.cost = 1;
                  }),
         MakePerk(2, PerkType::GainLife, EffType::Modifier, [](Perk& p) { p.cost = 1; })});
    NewLevel("level_1");
    StartPerkManager([](PerkManager& m) { m.rsc = 3; });
    // PurchasePerk takes the position in the perk list, so 0 is the perk with prefab ID 1. It pays
    // the price: 3 - 1 leaves 2 points, and the 4 for the win make the 6 that are cached below.
    ASSERT_TRUE(PerkManager::PurchasePerk(0));
    GameControl::instance->perkRscGainOnWin = 4;
    GameControl::EndGame();
    EXPECT_EQ(PerkManager::GetCachedRsc(), 6);
    EXPECT_EQ(PerkManager::GetCachedPurchasedIDList(), std::vector<int>{1});

    NewLevel("level_2");
    EXPECT_EQ(PerkManager::rscGainMod, 5); // the statics stay until the next level start
    StartPerkManager([](PerkManager& m) { m.loadFromCache = true; });
    // Still 5, not 10. The start of the level clears the old total before it applies the cached
    // perks again; without that clearing the bonus would grow with every level.
    EXPECT_EQ(PerkManager::rscGainMod, 5);
    EXPECT_EQ(PerkManager::GetRsc(), 6);
    EXPECT_TRUE(PerkManager::GetPerk(1)->IsPurchased());
    std::vector<float> gain{10, 0};
    RscManager::GainRsc(gain);
    // A RscGain addition goes to each resource, even one whose gain is 0, so Mana receives 5 as
    // well.
    EXPECT_EQ(gain, (std::vector<float>{15, 5}));
}

// A perk bought between the level's start and its first step (the built-in player buys then) keeps
// its gains once the level's start-up has run on that step.
TEST_F(PerkManagerTest, APerkBoughtBeforeTheLevelsFirstStepKeepsItsGain) {
    Zelvorn::Perk_DB::SetForTests({MakePerk(1, PerkType::RscGainCreepKilled, EffType::Modifier, [](Perk& p) {
        p.gainList = {1, 0};
    })});
    NewLevel();
    engine::CreateObject("PerkManager")->AddComponent<PerkManager>();
    // A frame of zero length runs the start hooks without reaching a simulation step. This opens
    // the gap in which the purchase below takes place.
    RunFrames(1, 0.0); // start hooks, no step yet
    ASSERT_TRUE(Grant(1));
    // Start-up work done on this step must not clear the gain lists again. If it did, the kill
    // below would pay 10 Gold instead of 11.
    RunFrames(1, engine::Time::fixedDeltaTime); // the first step: the level's start-up
    std::vector<float> gain{10, 0};
    RscManager::GainRsc(gain, GainType::CreepKilled);
    EXPECT_EQ(gain, (std::vector<float>{11, 0}));
}

// Leaving the perk menu caches what was bought there (unapplied); a restarted level gets back its
// points without the perk bought before the restart.
TEST_F(PerkManagerTest, TheMenuCachesOnLeavingAndALevelWorksOnACopyOfTheCache) {
    Zelvorn::Perk_DB::SetForTests(
        {MakePerk(1, PerkType::RscGain, EffType::Modifier,
                  [](Perk& p) {
                      p.gain = 5;
                      p.cost = 2;
                  }),
         MakePerk(2, PerkType::LifeCap, EffType::Modifier, [](Perk& p) { p.cost = 1; })});
    engine::SceneManager::CreateScene("Menu");
    StartPerkManager([](PerkManager& m) {
        // Outside a level a purchase costs points and is recorded, but its effect is held back. It
        // is applied when a level loads the cache, which is why the gain total is 0 here and 5 in
        // the loop below.
        m.inGameScene = false;
        m.rsc = 4;
    });
    ASSERT_TRUE(PerkManager::PurchasePerk(0));
    EXPECT_EQ(PerkManager::rscGainMod, 0); // not applied in the menu
    EXPECT_FALSE(PerkManager::cached);

    // The first pass leaves the menu and fills the cache with 4 - 2 = 2 points and perk 1. The
    // second pass restarts the level after perk 2 was bought in it, and has to find the same 2
    // points and the same list.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        NewLevel("level_1"); // leaves the menu, then restarts the level
        StartPerkManager([](PerkManager& m) { m.loadFromCache = true; });
        EXPECT_EQ(PerkManager::GetRsc(), 2);
        EXPECT_EQ(PerkManager::GetPurchasedPrefabIDList(), std::vector<int>{1});
        EXPECT_EQ(PerkManager::rscGainMod, 5);
        EXPECT_FALSE(PerkManager::GetPerk(2)->IsPurchased());
        // Costs 1 of the 2 points, in the level's own copy. Were the cache changed too, the second
        // pass would start with 1 point and with perk 2 already bought.
        ASSERT_TRUE(PerkManager::PurchasePerk(1));
        EXPECT_EQ(PerkManager::GetCachedPurchasedIDList(), std::vector<int>{1});
    }
}

// One list holds five kinds of bad content: a missing prerequisite, a cycle, a repeated ID, a
// short price and a short gain list. The log capture is created before the manager because the
// warnings are written while the perks load.
TEST_F(PerkManagerTest, BadContentIsRepairedWithAWarningNamingThePerk) {
    engine::LogCapture log;
    MakePerkManager({MakePerk(1, PerkType::GainLife, EffType::Modifier,
                              [](Perk& p) {
                                  p.name = "Dangling";
                                  p.prereq = {99};
                              }),
                     MakePerk(2, PerkType::GainLife, EffType::Modifier,
                              [](Perk& p) {
                                  p.name = "Egg";
                                  p.prereq = {3};
                              }),
                     MakePerk(3, PerkType::GainLife, EffType::Modifier,
                              [](Perk& p) {
                                  p.name = "Hen";
                                  p.prereq = {2};
                              }),
                     MakePerk(4, PerkType::GainLife, EffType::Modifier,
                              [](Perk& p) {
                                  p.name = "After the hen";
                                  p.prereq = {3};
                              }),
                     MakePerk(1, PerkType::LifeCap, EffType::Modifier, [](Perk& p) { p.name = "Twin"; }),
                     MakePerk(5, PerkType::GainRsc, EffType::Modifier,
                              [](Perk& p) {
                                  p.name = "Short";
                                  p.costRsc = {3};
                                  p.gainList = {4};
                              })},
                    [](PerkManager& m) { m.useRscManagerForCost = true; });
    EXPECT_TRUE(log.Contains("'Dangling' requires perk 99"));
    // The unknown prerequisite is dropped, as nothing could ever meet it and the perk would stay
    // locked for good.
    EXPECT_TRUE(PerkManager::GetPerk(1)->IsAvailable());

    EXPECT_TRUE(log.Contains("'Egg' is part of a prerequisite cycle"));
    EXPECT_TRUE(log.Contains("'Hen' is part of a prerequisite cycle"));
    // This perk requires Hen but nothing in the cycle requires it back. It is therefore not
    // reported, and it opens normally once Hen is bought.
    EXPECT_FALSE(log.Contains("'After the hen' is part"));
    Perk* egg = PerkManager::GetPerk(2);
    EXPECT_EQ(egg->UpdateStatus(), Status::PrereqNoMet);
    EXPECT_EQ(egg->GetDespUnavailable(), "require Hen (a prerequisite cycle)");
    ASSERT_TRUE(Grant(3)); // even with the other bought (as a wave unlock may), the cycle stays shut
    EXPECT_EQ(egg->UpdateStatus(), Status::PrereqNoMet);
    // Hen is bought by now, so its name leaves the text, and only the mark of the cycle remains to
    // keep the perk locked.
    EXPECT_EQ(egg->GetDespUnavailable(), "require a prerequisite cycle");
    EXPECT_TRUE(PerkManager::GetPerk(4)->IsAvailable());

    EXPECT_TRUE(log.Contains("'Twin' repeats the prefabID 1"));
    // Six perks went in and five remain. The first perk with a given ID is kept and the later one
    // is dropped, so ID 1 still finds Dangling.
    EXPECT_EQ(PerkManager::GetPerkList()->size(), 5u);
    EXPECT_EQ(PerkManager::GetPerk(1)->name, "Dangling");

    EXPECT_TRUE(log.Contains("'Short' prices fewer resources"));
    EXPECT_TRUE(log.Contains("'Short' lists fewer gains"));
    Perk* shortPerk = PerkManager::GetPerk(5);
    EXPECT_EQ(shortPerk->GetPurchaseCostRsc(), (std::vector<float>{3, 0}));
    // With Twin gone, index 4 is the perk with ID 5. Its short lists count as 0 for Mana: Gold
    // goes 100 - 3 + 4 = 101 and Mana stays at 0.
    EXPECT_TRUE(PerkManager::PurchasePerk(4));
    EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{101, 0}));
}

TEST_F(PerkManagerTest, WithoutAManagerEveryQueryAnswersItsStartValue) {
    MakePerkManager(
        {MakePerk(1, PerkType::ModifyTower, EffType::Modifier,
                  [](Perk& p) {
                      p.applyToAll = true;
                      p.effect.stats.damageMin = 3;
                  }),
         MakePerk(2, PerkType::RscGain, EffType::Modifier, [](Perk& p) { p.gain = 5; }),
         MakePerk(3, PerkType::LifeGainWaveCleared, EffType::Modifier, [](Perk& p) { p.gain = 2; })});
    for (int id = 1; id <= 3; ++id) ASSERT_TRUE(Grant(id));
    // The new scene has no perk manager, but the static totals of the old one may still hold
    // values. The queries must ignore them and return the start value they are given, and gains
    // must pass through unchanged.
    NewLevel("level_2"); // a level without a perk manager after one with perks
    EXPECT_FALSE(PerkManager::IsEnabled());
    EXPECT_EQ(PerkManager::GetModUnit(&Stats::damageMin, 1, 0), 0);
    EXPECT_EQ(PerkManager::GetMulUnit(&Stats::damageMin, 1, 1), 1);
    EXPECT_EQ(PerkManager::GetLifeGainOnWaveCleared(3), 3);
    std::vector<float> gain{10, 4};
    RscManager::GainRsc(gain);
    EXPECT_EQ(gain, (std::vector<float>{10, 4}));
    PerkManager::GainRsc(5);
    EXPECT_EQ(PerkManager::GetRsc(), 0);
    // No check follows; the call only has to return without a manager to work on.
    PerkManager::WaveCleared(3);
    EXPECT_FALSE(PerkManager::UseRscManagerForCost());
    EXPECT_TRUE(PerkManager::GetTowerUpgradeUnlockedList(1, 2).empty());
}

TEST_F(PerkManagerTest, ASecondManagerInTheSceneStaysInert) {
    PerkManager* first = MakePerkManager({MakePerk(1, PerkType::GainLife)});
    // Started after the first manager is up, so the count below covers only what the second one
    // logs.
    engine::LogCapture log;
    StartPerkManager([](PerkManager& m) { m.rsc = 9; });
    EXPECT_EQ(log.Count("Multiple PerkManager in scene! "), 1);
    EXPECT_EQ(PerkManager::instance.get(), first);
}

} // namespace

// Runs the same restart with the setting off and on. With it on, the 3 - 1 = 2 points and perk 1
// are cached; with it off, the cache stays empty.
TEST_F(PerkManagerTest, LeavingALevelCachesOnlyWithCacheOnRestart) {
    for (bool cacheOnRestart : {false, true}) {
        SCOPED_TRACE(cacheOnRestart);
        // The cache is static and would carry over from the previous pass, so it is cleared before
        // each one.
        PerkManager::ResetForTests();
        NewLevel("level_1");
        MakePerkManager({MakePerk(1, PerkType::GainLife, EffType::Modifier, [](Perk& p) { p.cost = 1; })},
                        [&](PerkManager& m) {
                            m.rsc = 3;
                            m.cacheOnRestart = cacheOnRestart;
                        });
        ASSERT_TRUE(PerkManager::PurchasePerk(0));
        NewLevel("level_1"); // the restart
        EXPECT_EQ(PerkManager::cached, cacheOnRestart);
        EXPECT_EQ(PerkManager::GetCachedRsc(), cacheOnRestart ? 2 : 0);
        EXPECT_EQ(PerkManager::GetCachedPurchasedIDList(),
                  cacheOnRestart ? std::vector<int>{1} : std::vector<int>{});
    }
}
