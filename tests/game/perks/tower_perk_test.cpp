// Bought perks reaching towers: build and upgrade costs, build durations, replacement upgrades
// unlocked by perks, and the on-hit effects of every group with the effect perks folded in.
#include "support/PerkFixture.hpp"

#include "game/core/RscManager.hpp"
#include "game/units/Effect_DB.hpp"
#include "game/units/UnitTower.hpp"
#include "support/AttackTestSupport.hpp"

#include <string>
#include <vector>

using Zelvorn::Effect;
using Zelvorn::PerkManager;
using Zelvorn::RscManager;
using Zelvorn::Stats;
using Zelvorn::TowerManager;
using Zelvorn::Unit;
using Zelvorn::UnitTower;

namespace {

// Tests build on the one shared platform, each tower on a node of its own. Costs are looked at
// twice, once as the template reports them and once as the change in the player's resources, so a
// perk has to reach both the shown price and the charged one.
class TowerPerkTest : public testing_support::PerkFixture {
protected:
    // The manager and platform have to exist before a test builds on them. The single frame of
    // zero length lets the new objects start up without moving game time on.
    void SetUp() override {
        PerkFixture::SetUp();
        MakeManager();
        platform = MakeSolidPlatform({0, 0, 0}, 3, 3);
        RunFrames(1, 0.0);
    }

    // A template the tower manager builds from.
    UnitTower* Template(const Configure& configure) {
        // The preview mark is set before `configure` runs, so a test's own settings come last and
        // win. An empty `configure` is allowed and leaves a plain template.
        return NewTower([&](UnitTower& u) {
            u.isPreview = true;
            if (configure) configure(u);
        });
    }

    // Builds `prefab` on node `node`, paying for it; two frames run the new tower's set-up.
    UnitTower* Build(UnitTower& prefab, int node) {
        UnitTower* t = TowerManager::BuildTower(prefab, platform, node, true);
        RunStartUp();
        return t;
    }

    // Index 0 is Gold and index 1 is Mana, the same order as in the cost lists, so a cost entry
    // can be compared directly with the drop in the matching balance.
    static int Gold() { return RscManager::GetResourceList()[0]; }
    static int Mana() { return RscManager::GetResourceList()[1]; }

    Zelvorn::BuildPlatform* platform = nullptr;
};

// Two levels: level 0 costs 40 Gold and 10 Mana and builds in 2 s, level 1 costs 20 Gold.
void TwoLevels(UnitTower& u, int prefabID) {
    // Level 1 is given no sale time and keeps the default, while level 0 sells in 0.5 s. A sale
    // after the upgrade therefore has to be compared with the current level's stats and not with
    // level 0's.
    u.prefabID = prefabID;
    u.statsList.resize(2);
    u.statsList[0].cost = {40, 10};
    u.statsList[0].buildDuration = 2;
    u.statsList[0].sellDuration = 0.5f;
    u.statsList[1].cost = {20, 0};
    u.statsList[1].buildDuration = 1;
}

// The order of the two steps shows in the Gold price: adding first gives (40 - 10) x 0.5 = 15,
// while multiplying first would give 40 x 0.5 - 10 = 10. Tower 8 runs through the same steps
// unlisted, which shows that the perks stay with the prefab IDs they name.
TEST_F(TowerPerkTest, CostsAndBuildTimesAddThenMultiplyForListedTowersWhileSalesKeepTheirStoredTime) {
    MakePerkManager({MakePerk(1, PerkType::ModifyTower, EffType::Modifier,
                              [](Perk& p) {
                                  p.towerPIDList = {7};
                                  p.effect.stats.cost = {-10, 0};
                                  p.effect.stats.buildDuration = 1;
                                  // Both perks carry a sale time on purpose. Were it applied, the
                                  // sale at the end of the loop would no longer take the time
                                  // stored in the tower's stats.
                                  p.effect.stats.sellDuration = 3;
                              }),
                     MakePerk(2, PerkType::ModifyTower, EffType::Multiplier, [](Perk& p) {
                         p.towerPIDList = {7};
                         // The factors differ per resource, so the entries cannot be swapped
                         // unnoticed: Gold is halved, and Mana, which the first perk leaves at 10,
                         // doubles to 20.
                         p.effect.stats.cost = {0.5f, 2};
                         p.effect.stats.buildDuration = 0.5f;
                         p.effect.stats.sellDuration = 2;
                     })});
    ASSERT_TRUE(Grant(1));
    ASSERT_TRUE(Grant(2));
    // 100 of each covers both cases even without any refund from the sale: 15 + 5 + 40 + 20 = 80
    // Gold and 20 + 10 = 30 Mana.
    RscManager::instance->rscList = {100, 100};

    struct Case {
        int prefabID;
        std::vector<float> cost, upgradeCost;
        float buildDuration, upgradeDuration;
    };
    // The listed tower's upgrade costs (20 - 10) x 0.5 = 5 Gold and 0 x 2 = 0 Mana. Its upgrade
    // time is (1 + 1) x 0.5 = 1, from level 1's stored second and not from level 0's two.
    const Case cases[] = {
        {7, {15, 20}, {5, 0}, 1.5f, 1}, // (40 - 10) x 0.5, 10 x 2; (2 + 1) x 0.5
        {8, {40, 10}, {20, 0}, 2, 1},   // not listed: as stored
    };
    int node = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefabID);
        UnitTower* prefab = Template([&](UnitTower& u) { TwoLevels(u, c.prefabID); });
        EXPECT_EQ(prefab->GetCost(0), c.cost);
        // The balances are read before the build, because that is when the price is taken.
        const int gold = Gold(), mana = Mana();
        UnitTower* t = Build(*prefab, node++);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(gold - Gold(), int(c.cost[0])) << "the tower manager charges what the tower shows";
        EXPECT_EQ(mana - Mana(), int(c.cost[1]));
        EXPECT_FLOAT_EQ(t->constructDuration, c.buildDuration);

        // Clearing the time left lets one step finish the construction, so the test need not run
        // the whole build time. The tower has to be finished before it is upgraded, and again
        // before it is sold.
        t->constructRemained = 0;
        RunSteps(1);
        EXPECT_EQ(t->GetUpgradeCost(0), c.upgradeCost);
        const int beforeUpgrade = Gold();
        t->Upgrade(0);
        EXPECT_EQ(beforeUpgrade - Gold(), int(c.upgradeCost[0]));
        EXPECT_FLOAT_EQ(t->constructDuration, c.upgradeDuration);

        t->constructRemained = 0;
        RunSteps(1);
        t->Sell();
        // The right side is the stored value of the level the tower has reached. The perks' + 3
        // and x 2 must not show in it.
        EXPECT_FLOAT_EQ(t->constructDuration, t->CurStats().sellDuration);
    }
}

// The perk takes away more than there is: 40 - 50 and 10 - 50 would be negative prices and 2 - 5 a
// negative time, and each has to stop at 0.
TEST_F(TowerPerkTest, APerkCannotMakeACostNegativeOrABuildTakeNegativeTime) {
    MakePerkManager({MakePerk(1, PerkType::ModifyTower, EffType::Modifier, [](Perk& p) {
        p.applyToAll = true;
        p.effect.stats.cost = {-50, -50};
        p.effect.stats.buildDuration = -5;
    })});
    ASSERT_TRUE(Grant(1));
    UnitTower* prefab = Template([](UnitTower& u) { TwoLevels(u, 7); });
    EXPECT_EQ(prefab->GetCost(0), (std::vector<float>{0, 0}));
    // A negative price would be paid out as a gain, so the balance is compared before and after
    // the build and not only the price shown.
    const int gold = Gold();
    UnitTower* t = Build(*prefab, 0);
    EXPECT_EQ(Gold(), gold) << "building pays the player nothing";
    EXPECT_FLOAT_EQ(t->constructDuration, 0);
}

// The tower's replacements stay shut until a perk that lists the tower opens them. Perk 2 opens
// every upgrade but for tower 8, so granting it first shows that the tower list is obeyed before
// perk 1 opens a single entry.
TEST_F(TowerPerkTest, AReplacementUpgradeMarkedForPerksOpensWhenItsUnlockIsBought) {
    MakePerkManager({MakePerk(1, PerkType::UnlockTowerUpgrade, EffType::Multiplier,
                              [](Perk& p) {
                                  p.towerPIDList = {7};
                                  // These are positions in the tower's `upgradeTowerList`, not
                                  // prefab IDs: 1 stands for the second replacement, `b`, and
                                  // position 0 stays closed.
                                  p.towerUpgradeList = {1};
                              }),
                     MakePerk(2, PerkType::UnlockTowerUpgrade, EffType::Multiplier, [](Perk& p) {
                         p.towerPIDList = {8}; // another tower
                         p.unlockAllUpgrade = true;
                     })});
    UnitTower* a = Template([](UnitTower& u) { u.prefabID = 9; });
    UnitTower* b = Template([](UnitTower& u) {
        u.prefabID = 10;
        u.statsList[0].cost = {30, 0};
    });
    UnitTower* prefab = Template([&](UnitTower& u) {
        u.prefabID = 7;
        u.unlockUpgradeViaPerk = true;
        u.upgradeTowerList = {engine::Ref<UnitTower>(a), engine::Ref<UnitTower>(b)};
    });
    UnitTower* t = Build(*prefab, 4);
    // Checked first because the rest of the test relies on the tower taking the replacement path
    // and not a further level of its own.
    ASSERT_EQ(t->GetUpgradeType(), 1);
    ASSERT_TRUE(Grant(2));
    EXPECT_FALSE(t->ReadyForUpgrade(0));
    EXPECT_FALSE(t->ReadyForUpgrade(1));

    // bought while the game clock stands still: the next look already sees it
    ASSERT_TRUE(Grant(1));
    EXPECT_FALSE(t->ReadyForUpgrade(0));
    EXPECT_TRUE(t->ReadyForUpgrade(1));

    const int gold = Gold();
    t->Upgrade(1);
    RunFrames(1, 0.0);
    // The upgrade puts another tower on the node, so the result is looked up through the platform
    // and `t` is not used again. The price is the 30 Gold of the replacement's own first level.
    const UnitTower* standing = platform->GetNode(4)->GetTower();
    ASSERT_NE(standing, nullptr);
    EXPECT_EQ(standing->prefabID, 10);
    EXPECT_EQ(gold - Gold(), 30);
}

// Neutral modifier effect templates 5, 6 and 7, each lasting 2 s; a tower (prefabID 7) lists 5 in every group.
class OnHitPerkTest : public TowerPerkTest {
protected:
    // The effects are stored before any tower exists, so that the IDs the towers list can be
    // found. Their neutral stats mean that any change seen later comes from a perk.
    void SetUp() override {
        TowerPerkTest::SetUp();
        std::vector<Effect> effects;
        for (int id : {5, 6, 7}) {
            Effect e;
            e.prefabID = id;
            e.effType = Effect::_EffType::Modifier;
            e.stats.Reset(false);
            e.duration = 2;
            effects.push_back(e);
        }
        Zelvorn::Effect_DB::SetForTests(effects);
    }

    // Takes a Unit so that a creep can be given the same lists as a tower. Only level 0 is filled,
    // so users of this helper must stay on that level.
    static void ListsFive(Unit& u) {
        Stats& s = u.statsList[0];
        s.effectOnHitIDList = s.effectOnHitIDList_AOE = s.effectOnHitIDList_Mine =
            s.effectOnHitIDList_Support = {5};
    }

    // Keeps the order of the list, so comparing the result also checks that appended effects come
    // after the tower's own.
    static std::vector<int> IDs(const std::vector<Effect>& list) {
        std::vector<int> ids;
        for (const Effect& e : list) ids.push_back(e.prefabID);
        return ids;
    }
    static std::vector<float> Durations(const std::vector<Effect>& list) {
        std::vector<float> d;
        for (const Effect& e : list) d.push_back(e.duration);
        return d;
    }
};

// The perk covers both ways of joining lists: the main and support groups replace the tower's {5},
// the other two append to it. The second perk then triples the duration of effect 6 wherever it
// turns up, 2 x 3 = 6 s, and leaves 5 and 7 at 2 s.
TEST_F(OnHitPerkTest, EachGroupTakesTheOverrideElseItsOwnListAndTheAppendsWithEffectPerksFoldedIn) {
    MakePerkManager({MakePerk(1, PerkType::ModifyTower, EffType::Multiplier,
                              [](Perk& p) {
                                  p.towerPIDList = {7};
                                  Stats& s = p.effect.stats;
                                  s.effectOnHitIDList = {6};
                                  // This flag speaks for the main group alone. The support group
                                  // needs its own flag below, and AOE and Mine have none set, so 7
                                  // and 6 are added behind 5.
                                  s.overrideExistingEffect = true;
                                  s.effectOnHitIDList_AOE = {7};
                                  s.effectOnHitIDList_Mine = {6};
                                  s.effectOnHitIDList_Support = {6, 7};
                                  s.overrideExistingEffect_Support = true;
                              }),
                     MakePerk(2, PerkType::ModifyEffect, EffType::Multiplier, [](Perk& p) {
                         p.effectPIDList = {6};
                         p.effect.duration = 3;
                     })});
    ASSERT_TRUE(Grant(1));
    ASSERT_TRUE(Grant(2));
    UnitTower* listed = NewTower([](UnitTower& u) {
        u.prefabID = 7;
        ListsFive(u);
    });
    UnitTower* other = NewTower([](UnitTower& u) {
        u.prefabID = 8;
        ListsFive(u);
    });
    RunFrames(1, 0.0);

    struct Case {
        const char* group;
        // A pointer to the getter lets one loop call the same group on both the listed and the
        // unlisted tower.
        std::vector<Effect> (Unit::*get)();
        std::vector<int> ids;
        std::vector<float> durations;
    };
    const Case cases[] = {
        {"main", &Unit::GetEffectOnHit, {6}, {6}}, // overridden; the effect perk triples 6
        {"aoe", &Unit::GetEffectOnHit_AOE, {5, 7}, {2, 2}},
        {"mine", &Unit::GetEffectOnHit_Mine, {5, 6}, {2, 6}},
        {"support", &Unit::GetEffectOnHit_Support, {6, 7}, {6, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const std::vector<Effect> got = (listed->*c.get)();
        EXPECT_EQ(IDs(got), c.ids);
        EXPECT_EQ(Durations(got), c.durations);
        for (const Effect& e : got) {
            EXPECT_EQ(e.srcPrefabID, 7);
            EXPECT_EQ(e.srcType, Effect::_SrcType::Tower);
        }
        EXPECT_EQ(IDs((other->*c.get)()), std::vector<int>{5}) << "a tower the perk does not list";
    }
}

// Both perks apply to all, and the creep even shares prefab ID 7, so only its not being a tower
// keeps them off. If they did reach it, the main group would read {5, 6} with tripled durations in
// place of {5} and 2 s.
TEST_F(OnHitPerkTest, CreepsHandOutPlainEffectsWhateverTheTowerPerksSay) {
    MakePerkManager({MakePerk(1, PerkType::ModifyTower, EffType::Multiplier,
                              [](Perk& p) {
                                  p.applyToAll = true;
                                  p.effect.stats.effectOnHitIDList = {6};
                                  p.effect.stats.effectOnHitIDList_Support = {6};
                              }),
                     MakePerk(2, PerkType::ModifyEffect, EffType::Multiplier, [](Perk& p) {
                         p.applyToAll = true;
                         p.effect.duration = 3;
                     })});
    ASSERT_TRUE(Grant(1));
    ASSERT_TRUE(Grant(2));
    auto* creep = engine::CreateObject("Creep")->AddComponent<combat_test::TestUnit>();
    creep->tower = false;
    creep->prefabID = 7; // shares the towers' id
    ListsFive(*creep);
    for (auto get : {&Unit::GetEffectOnHit, &Unit::GetEffectOnHit_Support}) {
        const std::vector<Effect> got = (creep->*get)();
        EXPECT_EQ(IDs(got), std::vector<int>{5});
        EXPECT_EQ(Durations(got), std::vector<float>{2});
    }
}

// Follows a perk through a real hit, not just a getter: the support tower hands effect 5 to its
// neighbour, and the perk's 4 has to arrive in the neighbour's active modifiers. The template adds
// nothing itself, so 0 + 4 = 4.
TEST_F(OnHitPerkTest, ATowerHitFromASupportTowerCarriesThePerkModifiedBuff) {
    MakePerkManager({MakePerk(1, PerkType::ModifyEffect, EffType::Modifier, [](Perk& p) {
        p.effectPIDList = {5};
        p.effect.stats.damageMin = 4;
    })});
    ASSERT_TRUE(Grant(1));
    UnitTower* target = NewTower({}, {0, 0, 0});
    TowerManager::AddTower(*target, TowerManager::CreatePlatformForTower(*target, 1), 0, false);
    UnitTower* support = NewTower(
        [](UnitTower& u) {
            u.prefabID = 50;
            // With the turret role off and the support role on, the buff can only come through the
            // support list. The towers stand 1 apart, well inside the range of 5.
            u.isTurret = false;
            u.isSupport = true;
            u.statsList[0].attackRange_Support = 5;
            u.statsList[0].effectOnHitIDList_Support = {5};
        },
        {1, 0, 0});
    TowerManager::AddTower(*support, TowerManager::CreatePlatformForTower(*support, 1), 0, false);
    RunStartUp();
    RunSteps(1);
    // The count is asserted first, so the modifier below is known to come from a single effect and
    // not from several added together.
    ASSERT_EQ(target->allEffectList.size(), 1u);
    EXPECT_FLOAT_EQ(target->activeEffectMod.stats.damageMin, 4);
}

} // namespace
