// Perk records: status and its reason texts, target matching, callback families, the price (with
// perk-cost perks) and what buying each kind does in a level.
#include "support/PerkFixture.hpp"

#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/Ability_DB.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "game/units/UnitTower.hpp"

#include <string>
#include <vector>

using Zelvorn::GameControl;
using Zelvorn::PerkManager;
using Zelvorn::RscManager;
using Zelvorn::Stats;
using Zelvorn::UnitTower;

namespace {

// Checks single perk records, partly on their own and partly through a manager. Matching and
// callbacks are tested on a bare Perk; status, prices and purchases need the perk in a manager,
// where GetPerk returns the working record and Grant or PurchasePerk buys it. A purchase acts on
// whatever managers the scene holds, such as life, resources, towers or abilities, so those are
// set up before the perk is bought. The table tests that buy perks build a new scene for each row,
// because one row's purchase would otherwise change the starting values of the next.
class PerkTest : public testing_support::PerkFixture {};

// One perk fails all four conditions at once and they are then met one at a time. The status names
// the first that still fails, in the order prerequisites, perk count, wave, level, and the reason
// text goes with that status.
TEST_F(PerkTest, StatusFollowsItsPriorityAndExplainsWhatIsMissing) {
    auto blocked = [](Perk& p) {
        p.prereq = {1, 2};
        p.minPerkCount = 2;
        p.minWave = 2; // no spawn manager here: the wave index reads 0
        p.minLevel = 99;
    };
    MakePerkManager({MakePerk(1, PerkType::GainLife), MakePerk(2, PerkType::GainLife),
                     MakePerk(3, PerkType::GainLife, EffType::Multiplier, blocked)});
    Perk* p = PerkManager::GetPerk(3);

    EXPECT_EQ(p->UpdateStatus(), Status::PrereqNoMet);
    EXPECT_EQ(p->GetDespUnavailable(), "require Perk1, Perk2");
    ASSERT_TRUE(Grant(1));
    EXPECT_EQ(p->UpdateStatus(), Status::PrereqNoMet);
    EXPECT_EQ(p->GetDespUnavailable(), "require Perk2");
    EXPECT_EQ(p->prereq, std::vector<int>{2}); // bought ones leave the list

    // Emptied by hand because buying perk 2 here would also raise the count to 2. Only perk 1 is
    // bought at this point, so the count condition can be seen failing alone.
    p->prereq.clear();
    EXPECT_EQ(p->UpdateStatus(), Status::InsufficientPP);
    EXPECT_EQ(p->GetDespUnavailable(), "available after 2 perks has been purchased");
    ASSERT_TRUE(Grant(2));
    EXPECT_EQ(p->UpdateStatus(), Status::InsufficientWave);
    EXPECT_EQ(p->GetDespUnavailable(), "available after wave 2");
    // With the wave index at 0 the level counts as being at wave 1, so a minimum of 1 is met where
    // 2 was not.
    p->minWave = 1;
    EXPECT_EQ(p->UpdateStatus(), Status::InsufficientLvl);
    EXPECT_EQ(p->GetDespUnavailable(), "available in later game");
    p->minLevel = 0;
    EXPECT_TRUE(p->IsAvailable());
    EXPECT_EQ(p->GetDespUnavailable(), "");
    p->minPerkCount = 0;
    // Set directly, without a purchase. UpdateStatus must keep this value and not work out a new
    // one from the conditions.
    p->status = Status::Purchased;
    EXPECT_EQ(p->UpdateStatus(), Status::Purchased);
}

// The lists are filled so that only the right one can match: 7 is in the list belonging to the
// perk's kind and 8 is in all the others. GainLife has no list of its own, so it matches nothing
// unless applyToAll is set.
TEST_F(PerkTest, CheckIDLooksInTheListOfItsKindAndApplyToAllMatchesEverything) {
    struct Case {
        PerkType type;
        bool applyToAll;
        bool expected;
    };
    const Case cases[] = {
        {PerkType::ModifyTower, false, true},    {PerkType::UnlockTowerUpgrade, false, true},
        {PerkType::ModifyAbility, false, true},  {PerkType::ModifyEffect, false, true},
        {PerkType::ModifyPerkCost, false, true}, {PerkType::GainLife, false, false},
        {PerkType::GainLife, true, true},        {PerkType::RscGain, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Perk p = MakePerk(1, c.type);
        p.applyToAll = c.applyToAll;
        // Each kind's own list holds 7; the other lists hold 8.
        p.towerPIDList = {c.type == PerkType::ModifyTower || c.type == PerkType::UnlockTowerUpgrade ? 7 : 8};
        p.abilityPIDList = {c.type == PerkType::ModifyAbility ? 7 : 8};
        p.effectPIDList = {c.type == PerkType::ModifyEffect ? 7 : 8};
        p.perkPIDList = {c.type == PerkType::ModifyPerkCost ? 7 : 8};
        EXPECT_EQ(p.CheckID(7), c.expected);
        // 9 is in none of the lists, so a match can come only from applyToAll.
        EXPECT_EQ(p.CheckID(9), c.applyToAll);
    }
}

// The same numbers are installed once as additions and once as factors. The family that is not
// installed must keep its neutral answer, 0 for additions and 1 for factors, or one perk would
// count twice. The on-hit list is installed in both cases.
TEST_F(PerkTest, APurchaseInstallsOneFamilyOnlyPlusTheOnHitLists) {
    for (EffType t : {EffType::Modifier, EffType::Multiplier}) {
        SCOPED_TRACE(static_cast<int>(t));
        Perk p = MakePerk(1, PerkType::ModifyTower, t, [](Perk& q) {
            q.applyToAll = true;
            q.effect.stats.damageMin = 3;
            q.effect.stats.effectOnHitIDList = {4};
            q.costMul = 0.5f;
        });
        EXPECT_EQ(p.GetModStat(&Stats::damageMin, 1), 0); // nothing before a purchase
        EXPECT_EQ(p.GetMulStat(&Stats::damageMin, 1), 1);
        EXPECT_EQ(p.GetAppendOnHitEff(1), nullptr);
        p.SetupCallback();
        const bool mul = t == EffType::Multiplier;
        EXPECT_EQ(p.GetModStat(&Stats::damageMin, 1), mul ? 0 : 3);
        EXPECT_EQ(p.GetMulStat(&Stats::damageMin, 1), mul ? 3 : 1);
        // For a tower perk costMul serves either family: it is an amount of 0.5 to add or a factor
        // of 0.5, depending on the effect type.
        EXPECT_EQ(p.GetModCost(1), mul ? 0 : 0.5f);
        EXPECT_EQ(p.GetMulCost(1), mul ? 0.5f : 1);
        ASSERT_NE(p.GetAppendOnHitEff(1), nullptr);
        EXPECT_EQ(*p.GetAppendOnHitEff(1), std::vector<int>{4});
        EXPECT_EQ(p.GetOverrideOnHitEff(1), nullptr);
        EXPECT_EQ(p.GetCostMul(1), 1); // never replaced for a tower perk
        Perk copy = p.Clone();
        // The pass with factors is the telling one: the original answers 3 there, while its copy
        // is back at 1.
        EXPECT_EQ(copy.GetMulStat(&Stats::damageMin, 1), 1); // a working copy starts uninstalled
    }
}

// A tower perk gives the towers it names the growth of their full hit points and shield, and nothing
// to the others: a hurt tower stays as hurt. (It used to add the whole factor times the base, which
// healed hurt towers to full, and to every tower whatever the perk named.)
TEST_F(PerkTest, BuyingAModifyTowerPerkGivesTheTowersItNamesTheGrowthOfTheirFullValuesOnly) {
    // Each row gives the perk's values, the current values before the purchase and those expected
    // after it. Full values are 100, so a factor of 1.2 is worth 20: a tower at 10 goes to 30, not
    // to 120. A factor of 0.5 would mean a loss of 50, which is not taken, so 80 stays 80.
    struct Case {
        const char* name;
        EffType effType;
        float hp, sh;
        float startHP, startSH;
        float expectedHP, expectedSH;
    };
    const Case cases[] = {
        {"factor 1 gives nothing", EffType::Multiplier, 1.0f, 1.0f, 50, 20, 50, 20},
        {"factor 1.2 from full", EffType::Multiplier, 1.2f, 1.2f, 100, 100, 120, 120},
        {"factor 1.2 when hurt", EffType::Multiplier, 1.2f, 1.0f, 10, 20, 30, 20},
        {"factor 0.5 takes nothing away", EffType::Multiplier, 0.5f, 1.0f, 80, 20, 80, 20},
        {"addition 0 gives nothing", EffType::Modifier, 0, 0, 50, 20, 50, 20},
        {"addition 30", EffType::Modifier, 30, 5, 50, 20, 80, 25},
        {"addition 30 from full", EffType::Modifier, 30, 5, 100, 100, 130, 105},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::CreateScene("level_1");
        MakeGameControl();
        MakeRscManager({100});
        MakeManager();
        UnitTower* towers[2] = {};
        for (int i = 0; i < 2; ++i) {
            towers[i] = NewTower([&](UnitTower& u) {
                // The two towers get prefab IDs 50 and 51 and are otherwise alike. The perk names
                // only 50, so the second tower shows whether the bonus leaks.
                u.prefabID = 50 + i;
                u.statsList[0].hp = 100;
                u.statsList[0].sh = 100;
            });
            Zelvorn::TowerManager::AddTower(
                *towers[i], Zelvorn::TowerManager::CreatePlatformForTower(*towers[i], 1), 0, false);
        }
        RunStartUp();
        Perk p = MakePerk(id++, PerkType::ModifyTower, c.effType, [&](Perk& q) {
            q.towerPIDList = {50};
            q.effect.stats.hp = c.hp;
            q.effect.stats.sh = c.sh;
        });
        MakePerkManager({p});
        // The current values are set after start-up and just before the purchase, so that the
        // change measured below comes from the perk.
        for (UnitTower* t : towers) {
            t->hp = c.startHP;
            t->sh = c.startSH;
        }
        ASSERT_TRUE(Grant(p.prefabID));
        EXPECT_FLOAT_EQ(towers[0]->hp, c.expectedHP);
        EXPECT_FLOAT_EQ(towers[0]->sh, c.expectedSH);
        EXPECT_FLOAT_EQ(towers[1]->hp, c.startHP) << "a tower the perk does not name";
        EXPECT_FLOAT_EQ(towers[1]->sh, c.startSH);
    }
}

TEST_F(PerkTest, BuyingEachOneOffKindChangesItsTarget) {
    MakeGameControl([](GameControl& g) {
        g.life = 10;
        g.lifeCap = 20;
        g.capLife = true;
    });
    MakePerkManager({
        MakePerk(1, PerkType::GainLife, EffType::Modifier, [](Perk& p) { p.gain = 3.9f; }),
        MakePerk(2, PerkType::LifeCap, EffType::Modifier, [](Perk& p) { p.gain = 5.7f; }),
        MakePerk(3, PerkType::GainRsc, EffType::Modifier,
                 [](Perk& p) {
                     p.gainList = {7, 2};
                 }),
        MakePerk(4, PerkType::RscRegen, EffType::Modifier,
                 [](Perk& p) {
                     p.gainList = {1, 0.5f};
                 }),
        MakePerk(5, PerkType::LifeRegen, EffType::Multiplier, [](Perk& p) { p.gain = 0.25f; }),
    });
    for (int id = 1; id <= 5; ++id) ASSERT_TRUE(Grant(id));
    EXPECT_EQ(GameControl::GetLifeCap(), 25);
    EXPECT_EQ(GameControl::GetLife(), 18); // 10 + 3 truncated, + 5 with the raised cap
    EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{107, 2}));
    EXPECT_EQ(RscManager::instance->regenModList, (std::vector<float>{1, 0.5f}));
    // A regeneration factor perk adds its gain to the multiplier, which starts at 1, so 0.25 means
    // a quarter more and not a quarter of the rate.
    EXPECT_FLOAT_EQ(GameControl::instance->lifeRegenMul, 1.25f);
    EXPECT_EQ(PerkManager::GetPurchasedPrefabIDList(), (std::vector<int>{1, 2, 3, 4, 5}));
}

// A cap factor is passed as it is (rounding it first made 1.25 do nothing and 0.5 empty the cap);
// an addition rounds halves to even.
TEST_F(PerkTest, AbilityPoolPerksChangeTheCapAndRegenerationOfTheAbilityManager) {
    // The pool moves together with its cap. A factor of 1.5 raises the cap from 100 to 150, and
    // the same 50 points take the pool from 40 to 90. The addition of 2.5 is rounded to 2, giving
    // 12 and 102.
    struct Case {
        const char* name;
        EffType effType;
        float gain;
        int rsc, cap;
        int expectedRsc, expectedCap;
    };
    const Case cases[] = {
        {"factor 1.5", EffType::Multiplier, 1.5f, 40, 100, 90, 150},
        {"factor 1.25", EffType::Multiplier, 1.25f, 100, 100, 125, 125},
        {"factor 0.5", EffType::Multiplier, 0.5f, 100, 100, 50, 50},
        {"addition -20", EffType::Modifier, -20, 100, 100, 80, 80},
        {"addition 2.5", EffType::Modifier, 2.5f, 10, 100, 12, 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::CreateScene("level_1");
        Zelvorn::Ability_DB::SetForTests({});
        engine::GameObject* obj = engine::CreateObject("AbilityManager");
        // Kept inactive while the fields are set, so that the component does not start with its
        // default values. Activating it afterwards lets it start with these.
        obj->SetActive(false);
        auto* am = obj->AddComponent<Zelvorn::AbilityManager>();
        am->startWithFullRsc = false;
        // With no regeneration of its own the pool stays still, and the rate of 1 checked at the
        // end is the perk's addition alone.
        am->rscRegenRate = 0;
        obj->SetActive(true);
        MakePerkManager(
            {MakePerk(1, PerkType::AbilityRscCap, c.effType, [&](Perk& p) { p.gain = c.gain; }),
             MakePerk(2, PerkType::AbilityRscRegen, EffType::Multiplier, [](Perk& p) { p.gain = 0.5f; }),
             MakePerk(3, PerkType::AbilityRscRegen, EffType::Modifier, [](Perk& p) { p.gain = 1; })});
        // Written after the managers are up and before the first purchase, so each row starts from
        // exactly its own pool and cap.
        am->rsc = c.rsc;
        am->rscCap = c.cap;
        for (int id = 1; id <= 3; ++id) ASSERT_TRUE(Grant(id));
        EXPECT_EQ(am->rsc, c.expectedRsc);
        EXPECT_EQ(am->rscCap, c.expectedCap);
        EXPECT_FLOAT_EQ(am->rscRegenMultiplier, 1.5f);
        EXPECT_FLOAT_EQ(am->rscRegenRate, 1);
    }
}

// Perk-cost perks scale the prices of the perks they name (or all, with applyToAll); the point
// price rounds halves to even and no price goes below 0.
TEST_F(PerkTest, PerkCostPerksScaleThePricesOfTheirTargets) {
    // Both perks cost 5 points and {10, 3} in resources. Half of 5 is 2.5 and rounds to 2, one and
    // a half times is 7.5 and rounds to 8, and -5 is raised to 0. Resource prices are not rounded,
    // so 3 becomes 1.5 or 4.5.
    struct Case {
        const char* name;
        float costMul;
        bool applyToAll;
        int expectedTarget, expectedOther;
        std::vector<float> expectedTargetRsc;
    };
    const Case cases[] = {
        {"half, listed target only", 0.5f, false, 2, 5, {5, 1.5f}},
        {"one and a half, all perks", 1.5f, true, 8, 8, {15, 4.5f}},
        {"negative factor", -1, false, 0, 5, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::CreateScene("level_1");
        auto priced = [](Perk& p) {
            p.cost = 5;
            p.costRsc = {10, 3};
        };
        MakePerkManager({MakePerk(1, PerkType::GainLife, EffType::Modifier, priced),
                         MakePerk(2, PerkType::GainLife, EffType::Modifier, priced),
                         MakePerk(3, PerkType::ModifyPerkCost, EffType::Multiplier, [&](Perk& p) {
                             p.perkPIDList = {1};
                             // With this set the list above no longer limits the perk, and the
                             // price of perk 2 changes as well.
                             p.applyToAll = c.applyToAll;
                             p.costMul = c.costMul;
                         })});
        // The perk that changes prices has no effect while it is merely on offer; the full 5
        // points are asked until it is bought.
        EXPECT_EQ(PerkManager::GetPerk(1)->GetPurchaseCost(), 5);
        ASSERT_TRUE(Grant(3));
        EXPECT_EQ(PerkManager::GetPerk(1)->GetPurchaseCost(), c.expectedTarget);
        EXPECT_EQ(PerkManager::GetPerk(2)->GetPurchaseCost(), c.expectedOther);
        EXPECT_EQ(PerkManager::GetPerk(1)->GetPurchaseCostRsc(), c.expectedTargetRsc);
    }
}

TEST_F(PerkTest, BuyingPaysTheScaledPriceAndRefusesWhatCannotBePaid) {
    std::vector<std::string> popups;
    // A small receiver that stores each popup message in the vector, so the test can check what
    // the player would be told.
    struct Popups {
        std::vector<std::string>* out;
        void On(const std::string& m) { out->push_back(m); }
    } sink{&popups};
    Zelvorn::Zelvorn::onPopupMessageE.Add(&sink, &Popups::On);
    MakePerkManager({MakePerk(1, PerkType::GainLife, EffType::Modifier, [](Perk& p) { p.cost = 4; }),
                     MakePerk(2, PerkType::ModifyPerkCost, EffType::Multiplier,
                              [](Perk& p) {
                                  p.applyToAll = true;
                                  p.costMul = 1.5f;
                              })},
                    [](PerkManager& m) { m.rsc = 5; });
    ASSERT_TRUE(Grant(2));
    // The price is 4 * 1.5 = 6. The refusal shows one message and takes no points, so a single
    // point more is enough for the second try.
    EXPECT_FALSE(PerkManager::PurchasePerk(0)); // 6 points asked, 5 held
    EXPECT_EQ(popups, std::vector<std::string>{"Insufficient Resource"});
    EXPECT_EQ(PerkManager::GetRsc(), 5);
    PerkManager::GainRsc(1);
    EXPECT_TRUE(PerkManager::PurchasePerk(0));
    EXPECT_EQ(PerkManager::GetRsc(), 0);
    EXPECT_FALSE(PerkManager::PurchasePerk(0)); // bought once only
    EXPECT_EQ(PerkManager::GetRsc(), 0);
    // The event was given a pointer to a local object. It has to be removed before the test
    // returns, or a later popup would call into an object that no longer exists.
    Zelvorn::Zelvorn::onPopupMessageE.Remove(&sink, &Popups::On);
}

// With useRscManagerForCost the price comes from costRsc and is taken from the resource manager:
// 100 - 60 leaves 40 Gold. The perk points are left as they were, at 0, so having none does not
// block the purchase.
TEST_F(PerkTest, PerksArePaidInResourcesWhenTheManagerSaysSo) {
    MakePerkManager({MakePerk(1, PerkType::GainLife, EffType::Modifier,
                              [](Perk& p) {
                                  p.costRsc = {60, 0};
                              })},
                    [](PerkManager& m) { m.useRscManagerForCost = true; });
    EXPECT_TRUE(PerkManager::PurchasePerk(0));
    EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{40, 0}));
    EXPECT_EQ(PerkManager::GetRsc(), 0);
}

} // namespace
