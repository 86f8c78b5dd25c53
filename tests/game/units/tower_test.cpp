// Towers: construction, sale, upgrades, support buffs, area pulses, mines, resource payouts,
// destruction and the display level.
#include "engine/core/Time.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/units/Effect_DB.hpp"
#include "game/units/UnitTower.hpp"
#include "support/TowerFixture.hpp"

#include <limits>

using Zelvorn::BuildPlatform;
using Zelvorn::Effect;
using Zelvorn::GameControl;
using Zelvorn::RscManager;
using Zelvorn::TowerManager;
using Zelvorn::UnitTower;

namespace {

// Places towers on platforms, advances the simulation in fixed steps of 0.02 s and checks what
// they do to gold, lives, hit points, effects and the active tower list. Placed registers a tower
// and runs its start-up, so a test begins with the build already started and counts its steps from
// there. SupportTest adds an effect database whose one buff support towers hand out, and
// TowerFunctionTest starts the game so that area towers, mines, resource towers and attacks can
// act. Step counts are durations divided by 0.02, so changing the fixed step would break many of
// them.
class TowerTest : public testing_support::TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        MakeManager();
        RunFrames(1, 0.0);
    }

    // A registered tower on its own platform, its first-step set-up done (the build started).
    UnitTower* Placed(const Configure& configure = {}, const glm::vec3& pos = glm::vec3(0.0f)) {
        UnitTower* t = NewTower(configure, pos);
        // Registration comes before the frame and the step, so the tower is already known to the
        // manager when its start-up runs.
        TowerManager::AddTower(*t, TowerManager::CreatePlatformForTower(*t, 1), 0, false);
        RunFrames(1, 0.0);
        RunSteps(1); // its start-up waits for a step
        return t;
    }

    static int Gold() { return RscManager::GetResourceList()[0]; }
};

TEST_F(TowerTest, ABuildCompletesWhenItsTimerReachesZeroAndNegativeTimesCountAsZero) {
    struct Case {
        float buildDuration;
        int stepsToComplete;
    };
    // 0.1 s is five steps of 0.02 s, counted after the set-up step inside Placed. The zero and
    // negative builds are no longer in construction when Placed returns, and one more step leaves
    // their timer below zero.
    for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{0.1f, 5}}) {
        UnitTower* t = Placed([&c](UnitTower& u) { u.statsList[0].buildDuration = c.buildDuration; });
        EXPECT_GE(t->constructDuration, 0) << c.buildDuration;
        EXPECT_EQ(t->InConstruction(), c.buildDuration > 0) << c.buildDuration;
        RunSteps(c.stepsToComplete - 1);
        if (c.stepsToComplete > 1) {
            EXPECT_TRUE(t->InConstruction()) << c.buildDuration;
        }
        RunSteps(1);
        EXPECT_FALSE(t->InConstruction()) << c.buildDuration;
        // A finished build parks its timer below zero, which tells it apart from one that has just
        // reached zero.
        EXPECT_LT(t->constructRemained, 0) << "never completes twice";
        EXPECT_FLOAT_EQ(t->GetConstructionStatus(), 1);
    }
}

TEST_F(TowerTest, ASaleRefundsTheCurrentLevelsValueTimesTheMultiplierAfterItsStoredDuration) {
    RscManager::instance->sellValueMultiplier = 0.5f;
    UnitTower* t = Placed([](UnitTower& u) {
        u.statsList.resize(3);
        for (std::size_t i = 0; i < 3; ++i) {
            u.statsList[i].buildDuration = 0;
            u.statsList[i].sellValue = {float(10 * (i + 1))};
            u.statsList[i].sellDuration = 0.2f * float(i + 1);
        }
        // Level 2 is the third entry: value 30 times the multiplier 0.5 refunds 15, and 0.2 * 3
        // gives a sale of 0.6 s. Reading another level's entry would change both numbers.
        u.level = 2;
    });
    RunSteps(1);
    ASSERT_FALSE(GameControl::HasGameStarted()) << "towers build and sell before the first wave";
    const int before = Gold();
    t->Sell();
    EXPECT_EQ(t->constructState, UnitTower::_ConstructState::Sell);
    EXPECT_FLOAT_EQ(t->constructDuration, 0.6f);
    RunSteps(29);
    EXPECT_EQ(Gold(), before);
    // During a sale the status runs down instead of up: after 29 steps 0.02 s of 0.6 s are left,
    // about 0.033.
    EXPECT_NEAR(t->GetConstructionStatus(), 0.02f / 0.6f, 1e-3f);
    RunSteps(2); // 30 steps of 0.02 s sum to a hair under 0.6 in floats
    EXPECT_EQ(Gold(), before + 15);
    EXPECT_TRUE(TowerManager::GetActiveTowerList()->empty());
    RunSteps(5);
    EXPECT_EQ(Gold(), before + 15) << "the sale completes once";
}

TEST_F(TowerTest, AnUpgradeRaisesHitPointsByTheLevelsDifferenceWhenItCompletes) {
    UnitTower* t = Placed([](UnitTower& u) {
        u.statsList.resize(2);
        u.statsList[0].hp = 10;
        u.statsList[1].hp = 15;
        u.statsList[1].buildDuration = 0.1f;
        u.statsList[1].cost = {30};
    });
    RunSteps(1);
    // Damaged on purpose: completion adds the difference 15 - 10 = 5, so 7 becomes 12. A refill
    // would show as 15.
    t->hp = 7;
    EXPECT_EQ(t->GetDisplayLevel(), 1);
    // The type is 0 when the next level of the same tower is available, 1 when a different tower
    // replaces it and -1 when nothing is left.
    EXPECT_EQ(t->GetUpgradeType(), 0);
    t->Upgrade(0);
    // The cost of 30 is taken as the upgrade starts, while the level and the hit points change
    // only when it completes, five steps later.
    EXPECT_EQ(Gold(), 70);
    EXPECT_EQ(t->GetDisplayLevel(), 2) << "while the upgrade runs";
    EXPECT_EQ(t->GetUpgradeOptionCount(), 0);
    RunSteps(4);
    EXPECT_FLOAT_EQ(t->hp, 7) << "not when it starts";
    RunSteps(1);
    EXPECT_EQ(t->level, 1);
    EXPECT_FLOAT_EQ(t->hp, 12);
    EXPECT_EQ(t->GetDisplayLevel(), 2);
    EXPECT_EQ(t->GetUpgradeType(), -1);
}

TEST_F(TowerTest, AReplacementUpgradeTakesTheNodeAndPaysOnlyWhenTheNewTowerIsAffordable) {
    // Serves as the template of the replacement; its prefabID of 9 is how the test recognises the
    // new tower on the node.
    UnitTower* next = NewTower([](UnitTower& u) {
        u.prefabID = 9;
        u.isPreview = true;
        u.statsList[0].cost = {30};
    });
    BuildPlatform* p = MakeSolidPlatform({0, 0, 0}, 3, 3);
    RunFrames(1, 0.0);
    // The unaffordable round comes first: 10 gold is short of the cost of 30, so the old tower
    // stays and has to be cleared by hand before the second round can build on the same node.
    for (int gold : {10, 100}) {
        RscManager::instance->rscList = {gold, 0};
        UnitTower* base = TowerManager::BuildTower(*NewTower([next](UnitTower& u) {
            u.isPreview = true;
            u.upgradeTowerList = {engine::Ref<UnitTower>(next)};
        }),
                                                   p, 4, false);
        RunFrames(2, 0.0);
        // This reference empties when the tower is destroyed, which a raw pointer could not show.
        engine::Ref<UnitTower> old(base);
        ASSERT_EQ(base->GetUpgradeType(), 1);
        base->Upgrade(0);
        RunFrames(1, 0.0);
        UnitTower* standing = p->GetNode(4)->GetTower();
        ASSERT_NE(standing, nullptr);
        if (gold < 30) {
            EXPECT_EQ(standing, old.get()) << "nothing replaced";
            EXPECT_EQ(Gold(), gold);
            // The tower is still used by the calls after this one, so its destruction must wait
            // for the frame that ends the block. The node and the manager's list are cleared
            // separately, as each keeps its own record of the tower.
            engine::Destroy(&base->gameObject());
            p->RemoveTower(4, false);
            TowerManager::RemoveTower(*base);
            RunFrames(1, 0.0);
        } else {
            EXPECT_FALSE(old);
            EXPECT_EQ(standing->prefabID, 9);
            EXPECT_EQ(standing->buildPlatform.get(), p);
            EXPECT_EQ(Gold(), gold - 30);
            EXPECT_EQ(TowerManager::GetActiveTowerList()->size(), 1u);
        }
    }
}

TEST_F(TowerTest, NegativeCostsAndDurationsAreRepairedWithAWarningNamingTheTemplate) {
    // Capturing starts before the tower is made, because the repairs are reported during its
    // set-up.
    engine::LogCapture log;
    UnitTower* t = Placed([](UnitTower& u) {
        u.unitName = "Leaky";
        u.statsList[0].cost = {-5};
        u.statsList[0].sellValue = {-2};
        u.statsList[0].buildDuration = -1;
    });
    // One warning for each of the three bad values: cost, sell value and build duration.
    EXPECT_EQ(log.Count("UnitTower Leaky"), 3);
    EXPECT_EQ(t->GetCost()[0], 0);
    EXPECT_EQ(t->GetSellValue(), std::vector<float>{0});
    EXPECT_FALSE(t->InConstruction()) << "built at once";
    // A cost of -5 must not turn into a gift of 5 gold.
    EXPECT_EQ(Gold(), 100);
}

class SupportTest : public TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        Zelvorn::Effect_DB db;
        Effect buff;
        buff.prefabID = 7;
        buff.effType = Effect::_EffType::Multiplier;
        buff.stats.Reset(true);
        // Set after the reset so that it is not wiped. The tests read the target's active damage
        // multiplier as 2 while the buff lasts and as 1 once it has ended.
        buff.stats.damageMin = 2;
        db.effectList.push_back(buff);
        Zelvorn::Effect_DB::SetDBForTests(db);
    }

    // Every tower from here shares prefabID 50, so two at the same level count as one source,
    // while a different level makes a separate one. Both levels have the same range and buff,
    // which leaves the level as the only difference.
    UnitTower* Support(const glm::vec3& pos, int level = 0) {
        return Placed(
            [level](UnitTower& u) {
                u.prefabID = 50;
                u.isTurret = false;
                u.isSupport = true;
                u.statsList.resize(2);
                for (Zelvorn::Stats& s : u.statsList) {
                    s.buildDuration = 0;
                    s.sellDuration = 0;
                    s.attackRange_Support = 5;
                    s.effectOnHitIDList_Support = {7};
                }
                u.level = level;
            },
            pos);
    }

    static int Buffs(const UnitTower& t) {
        int n = 0;
        // Counts entries and not stacks, so two towers that share one effect give 1 here and a
        // stack of 2 on the entry.
        for (const Effect& e : t.allEffectList) n += e.prefabID == 7 ? 1 : 0;
        return n;
    }
};

TEST_F(SupportTest, TwoSupportTowersOfOneTemplateAndLevelKeepOneEffectThatEndsWithTheSecond) {
    UnitTower* target = Placed({}, {0, 0, 0});
    UnitTower* a = Support({1, 0, 0});
    UnitTower* b = Support({-1, 0, 0});
    RunSteps(1);
    ASSERT_EQ(Buffs(*target), 1);
    EXPECT_EQ(target->allEffectList[0].stack, 2);
    // The second stack does not multiply again: the damage factor stays 2 and does not become 4.
    EXPECT_FLOAT_EQ(target->activeEffectMul.stats.damageMin, 2);
    EXPECT_EQ(target->supportSrcList.size(), 2u);
    EXPECT_EQ(a->supportTgtList.size(), 1u) << "a build completion does not list the target again";

    // With a sell duration of 0 the sale is over within the steps that follow, and it lowers the
    // stack by one while the buff itself stays.
    a->Sell();
    RunSteps(2);
    ASSERT_EQ(Buffs(*target), 1);
    EXPECT_EQ(target->allEffectList[0].stack, 1);

    b->Destroyed(false, true);
    EXPECT_EQ(Buffs(*target), 1);
    RunSteps(1);
    EXPECT_EQ(Buffs(*target), 0) << "ends at the next countdown";
    EXPECT_FLOAT_EQ(target->activeEffectMul.stats.damageMin, 1);
}

TEST_F(SupportTest, RemovingASupportTowerLeavesTheBuffOfTheSameTemplateAtAnotherLevel) {
    UnitTower* target = Placed({}, {0, 0, 0});
    UnitTower* low = Support({1, 0, 0}, 0);
    Support({-1, 0, 0}, 1);
    RunSteps(1);
    ASSERT_EQ(Buffs(*target), 2) << "one effect per source level";
    low->Destroyed(false, true);
    RunSteps(1);
    ASSERT_EQ(Buffs(*target), 1);
    // The effect's ID carries the level of its source, so 1 proves that the entry of the level 1
    // tower is the one left.
    EXPECT_EQ(target->allEffectList[0].ID, 1);
}

// A support tower that goes takes only its own share of a buff that stacks (one instance per
// support tower) or ignores its source (one instance for all, a stack per support tower). Before,
// the first kind lost every instance with one tower and the second ended with the tower that
// applied it first while the other still stood.
TEST_F(SupportTest, ASupportTowerThatGoesTakesOnlyItsOwnShareOfAStackingOrSourceBlindBuff) {
    for (bool stackable : {true, false}) {
        SCOPED_TRACE(stackable ? "stackable" : "ignores its source");
        // Works on a copy of the database and installs it before any tower of this round exists,
        // so both support towers hand out the changed buff.
        Zelvorn::Effect_DB db = Zelvorn::Effect_DB::GetDB();
        db.effectList[0].stackable = stackable;
        db.effectList[0].ignoreSource = !stackable;
        Zelvorn::Effect_DB::SetDBForTests(db);
        UnitTower* target = Placed({}, {0, 0, 0});
        // stackable: one template and level twice; source-blind: two levels, which count apart otherwise
        UnitTower* first = Support({1, 0, 0}, 0);
        UnitTower* second = Support({-1, 0, 0}, stackable ? 0 : 1);
        RunSteps(1);
        // A stacking buff adds an entry per support tower, and a source-blind one merges both into
        // a single entry despite their different levels.
        ASSERT_EQ(Buffs(*target), stackable ? 2 : 1);

        first->Destroyed(false, true);
        RunSteps(2);
        EXPECT_EQ(Buffs(*target), 1) << "the other support tower still stands";
        EXPECT_FLOAT_EQ(target->activeEffectMul.stats.damageMin, 2);

        second->Destroyed(false, true);
        RunSteps(2);
        EXPECT_EQ(Buffs(*target), 0);
        EXPECT_FLOAT_EQ(target->activeEffectMul.stats.damageMin, 1);
        // The target goes as well, so the next round starts without a leftover tower in range of
        // its support towers.
        target->Destroyed(false, false);
        RunSteps(1);
    }
}

TEST_F(SupportTest, AnUpgradedSupportTowerListsAndBuffsEachTargetOnce) {
    UnitTower* target = Placed({}, {0, 0, 0});
    UnitTower* s = Support({1, 0, 0});
    RunSteps(1);
    s->Upgrade(0);
    RunSteps(2);
    ASSERT_EQ(s->level, 1);
    EXPECT_EQ(s->supportTgtList.size(), 1u);
    EXPECT_EQ(target->supportSrcList.size(), 1u);
    ASSERT_EQ(Buffs(*target), 1);
    // The ID moved from 0 to 1 with the level and the stack is 1, so the old level's buff was
    // withdrawn and not left beside the new one.
    EXPECT_EQ(target->allEffectList[0].ID, 1);
    EXPECT_EQ(target->allEffectList[0].stack, 1);

    s->Destroyed(false, true);
    RunSteps(1);
    EXPECT_EQ(Buffs(*target), 0);
}

TEST_F(SupportTest, ATowerThatIsNotASupportTowerRefusesToBuff) {
    engine::LogCapture log;
    UnitTower* a = Placed();
    UnitTower* b = Placed();
    a->SupportBuffTower(*b);
    a->SupportUnbuffTower(*b, true);
    EXPECT_TRUE(log.Contains("calling non support tower to buff?"));
    EXPECT_TRUE(log.Contains("calling non support tower to unbuff?"));
    EXPECT_TRUE(a->supportTgtList.empty());
}

// Starts the game but leaves the spawn manager to each test, since one of them needs the state
// between waves and another does without it.
class TowerFunctionTest : public TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        GameControl::StartGame();
    }
    UnitTower* Area() {
        return Placed([](UnitTower& u) {
            u.isTurret = false;
            u.isAOE = true;
            u.statsList[0].attackRange_AOE = 2;
            u.statsList[0].cooldown_AOE = 1;
        });
    }
    UnitTower* Mine(float hitRadius) {
        return Placed([hitRadius](UnitTower& u) {
            u.isTurret = false;
            u.isMine = true;
            // Not zero, so a mine that wrongly charged lives when it goes off would be noticed.
            u.lifeCostOnDestroyed = 3;
            u.statsList[0].aoeRange_Mine = hitRadius;
            u.statsList[0].cooldown_Mine = 1;
        });
    }
};

TEST_F(TowerFunctionTest, AnAreaTowerWithNothingInRangeLooksAgainEveryTenthOfASecond) {
    MakeSpawnManager();
    UnitTower* t = Area();
    RunSteps(1);
    EXPECT_NEAR(t->cooldownAOE, 0.1f, 1e-5f);
    // Five steps use up the 0.1 s exactly, so the same value again means that the timer ran out
    // and was set anew.
    RunSteps(5);
    EXPECT_NEAR(t->cooldownAOE, 0.1f, 1e-5f) << "counted down and set again";
    MakeCreep({1, 0, 0});
    RunSteps(5);
    // A pulse sets the cooldown to 1 s, and at most four of the five steps can have counted it
    // down since, which leaves about 0.92.
    EXPECT_GT(t->cooldownAOE, 0.9f) << "pulsed: full cooldown";
}

TEST_F(TowerFunctionTest, AnAreaPulseHitsEveryCreepInRangeOfItsGroupAndCreepsFindTowersInTheirs) {
    MakeSpawnManager();
    UnitTower* t = Placed([](UnitTower& u) {
        u.isTurret = false;
        u.isAOE = true;
        u.statsList[0].attackRange_AOE = 2;
        // Fixed damage of 3 makes the result exact: 10 - 3 = 7, with one pulse in the two steps.
        u.statsList[0].damageMin_AOE = u.statsList[0].damageMax_AOE = 3;
    });
    Zelvorn::Unit* inside = MakeCreep({1.5f, 0, 0});
    Zelvorn::Unit* outside = MakeCreep({3, 0, 0});
    RunSteps(2);
    EXPECT_FLOAT_EQ(inside->hp, 7);
    EXPECT_FLOAT_EQ(outside->hp, 10);

    UnitTower* other = Placed({}, {4, 0, 0});
    // From x = 3 the first tower is 3 away, beyond the plain range of 2.8, so only its radius
    // brings it in. It is listed before the nearer one because it was registered first.
    EXPECT_EQ(outside->GetTargetCandidates(2.8f), (std::vector<Zelvorn::Unit*>{t, other}))
        << "range plus the tower's radius, in registration order";
    EXPECT_EQ(inside->GetTargetCandidates(1.3f), (std::vector<Zelvorn::Unit*>{t}));
}

TEST_F(TowerFunctionTest, AMineGoesOffOnceWithoutLifeCostAndWaitsWhileNothingIsInsideItsHitRadius) {
    MakeSpawnManager();
    const int life = GameControl::GetLife();
    UnitTower* missing = Mine(0);
    RunSteps(1);
    EXPECT_NEAR(missing->cooldownMine, 0.1f, 1e-5f) << "nothing near: looks again in 0.1 s";
    MakeCreep({0.4f, 0, 0}); // sets it off (within a quarter tile plus its radius) but stands outside
    // The trigger distance and the hit radius are separate: at 0.4 the creep sets the mine off,
    // but a radius of 0 reaches nothing. The mine then stays and returns to its short wait instead
    // of its full cooldown of 1 s.
    RunSteps(3);
    EXPECT_FALSE(missing->IsDestroyed()) << "nothing to hit: not used up";
    EXPECT_LE(missing->cooldownMine, 0.1f);
    EXPECT_GT(missing->cooldownMine, 0);

    // A radius of 0.5 does reach the creep at 0.4. The reference is needed because the mine is
    // destroyed in the step below.
    engine::Ref<UnitTower> hitting(Mine(0.5f));
    RunSteps(1);
    EXPECT_FALSE(hitting) << "used up";
    EXPECT_EQ(GameControl::GetLife(), life);
    EXPECT_EQ(TowerManager::GetActiveTowerList()->size(), 1u);
}

TEST_F(TowerFunctionTest, BetweenWavesAreaTowersAndMinesIdleAndResourceTowersPayOnlyWhenActiveThen) {
    MakeSpawnManager(false);
    ASSERT_TRUE(Zelvorn::SpawnManager::IsBetweenWaves());
    UnitTower* area = Area();
    UnitTower* mine = Mine(0.5f);
    MakeCreep({0.1f, 0, 0});
    Zelvorn::SpawnManager::instance->activeUnitList.clear(); // still in the scene, not in a wave
    for (bool active : {false, true}) {
        UnitTower* rsc = Placed([active](UnitTower& u) {
            u.isTurret = false;
            u.isResource = true;
            u.activeBetweenWave = active;
            u.statsList[0].cooldown_Rsc = 0.1f;
            u.statsList[0].rscGain = {4};
        });
        const int before = Gold();
        // Seven steps pass the payout at step five but not the one at step ten, so the gain is
        // exactly 4.
        RunSteps(7); // the first payout comes one cooldown (5 steps) after the set-up
        EXPECT_EQ(Gold(), before + (active ? 4 : 0)) << active;
        // Removed so that it cannot pay into the next round's count.
        engine::Destroy(&rsc->gameObject());
    }
    EXPECT_FLOAT_EQ(area->cooldownAOE, 0) << "no pulse, no re-check";
    EXPECT_FLOAT_EQ(mine->cooldownMine, 0);
    EXPECT_FALSE(mine->IsDestroyed());
}

TEST_F(TowerFunctionTest, CreepsDestroyingATowerCostItsLifeCostWhileASaleCostsNone) {
    for (bool byAttack : {true, false}) {
        // Read anew each round, since the attack in the first round has already lowered it by 2.
        const int life = GameControl::GetLife();
        engine::Ref<UnitTower> t(Placed([](UnitTower& u) {
            u.lifeCostOnDestroyed = 2;
            u.statsList[0].sellDuration = 0;
        }));
        RunSteps(1);
        if (byAttack)
            t->Destroyed(true, true);
        else
            t->Sell();
        RunSteps(1);
        EXPECT_FALSE(t);
        EXPECT_EQ(GameControl::GetLife(), life - (byAttack ? 2 : 0)) << byAttack;
    }
}

TEST_F(TowerFunctionTest, ACreepThatShootsDestroysATowerInRangeWhichFreesItsNodeAndCostsItsLife) {
    MakeSpawnManager();
    BuildPlatform* p = MakeSolidPlatform({0, 0, 2}, 3, 1);
    // From the road's start at (-1, 0, 0) the platform's middle node at (0, 0, 2) is sqrt(1 + 4),
    // about 2.24, away and so inside the creep's range of 2.5. At a speed of 0.01 the creep hardly
    // moves during the test.
    Zelvorn::Path* road = MakePath("Road", {glm::vec3(-1, 0, 0), glm::vec3(5, 0, 0)});
    Zelvorn::Path::Init();
    UnitTower* tmpl = NewTower([](UnitTower& u) {
        u.isPreview = true;
        u.lifeCostOnDestroyed = 2;
        u.statsList[0].hp = 30;
    });
    engine::Ref<UnitTower> tower(TowerManager::BuildTower(*tmpl, p, 1, false));
    RunFrames(1, 0.0);
    RunSteps(1);
    ASSERT_FLOAT_EQ(tower->hp, 30);

    auto creep = std::make_unique<Zelvorn::UnitCreep>();
    creep->isTurret = true;
    creep->pathOffsetMode = Zelvorn::UnitCreep::_PathOffsetMode::None;
    Zelvorn::Stats& s = creep->statsList[0];
    s.speed = 0.01f;
    s.attackRange = 2.5f;
    s.damageMin = s.damageMax = 10;
    // Three hits of 10 bring down 30 hit points. At five steps an attack, the 30 steps below leave
    // room for about twice as many.
    s.cooldown = 0.1f;
    auto* c =
        static_cast<Zelvorn::UnitCreep*>(engine::CreateObject("Gunner")->AddComponent(std::move(creep)));
    RunFrames(1, 0.0);
    c->Init(0, road, -1, -1, true, false, nullptr, nullptr);
    const int life = GameControl::GetLife();
    RunSteps(30);
    EXPECT_FALSE(tower);
    EXPECT_EQ(GameControl::GetLife(), life - 2);
    EXPECT_TRUE(TowerManager::GetActiveTowerList()->empty());
    EXPECT_EQ(p->GetNode(1)->GetTower(), nullptr);
}

TEST_F(TowerFunctionTest, ATowerDestroyedDuringItsSaleNeverCompletesIt) {
    UnitTower* t = Placed([](UnitTower& u) {
        u.statsList[0].sellDuration = 0.1f;
        u.statsList[0].sellValue = {50};
    });
    RunSteps(1);
    const int before = Gold();
    t->Sell();
    RunSteps(1);
    t->Destroyed(true, true);
    // Twice the five steps of the sale, so a sale timer that was still running would have paid its
    // 50 gold by now.
    RunSteps(10);
    EXPECT_EQ(Gold(), before);
    EXPECT_TRUE(TowerManager::GetActiveTowerList()->empty());
    // Both a sale and a destruction take the tower off this counter, so if both went through it
    // would stand at -1.
    EXPECT_EQ(TowerManager::instance->towerCounterList, std::vector<int>{0}) << "counted down once";
}

} // namespace
