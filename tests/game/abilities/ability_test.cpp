// Abilities: the level start, status and cooldown ratio, use limits, the pool with its
// regeneration and cap modifiers, activation requests and their refusals, and the hits of the
// default effect (whole map, area, delay, creeps then towers).
#include "support/AttackTestSupport.hpp"

#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/Ability_DB.hpp"
#include "game/building/TowerManager.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/perks/Perk_DB.hpp"
#include "game/units/Effect_DB.hpp"
#include "game/units/UnitTower.hpp"

#include <algorithm>
#include <cmath>

using namespace Zelvorn;
using combat_test::CombatTest;
using combat_test::TestUnit;
using combat_test::texts;

namespace {

// The defaults take chance out of the damage: equal bounds and a zero crit chance make a plain hit
// worth exactly 4, so tests can compare hit points directly. The callback runs last and can
// therefore override whatever was set before it.
Ability MakeAbility(int prefabID, const std::function<void(Ability&)>& configure = {}) {
    Ability a;
    a.prefabID = prefabID;
    a.name = "Ability" + std::to_string(prefabID);
    a.cost = 10;
    a.stats.cooldown = 1;
    a.stats.damageMin = a.stats.damageMax = 4;
    a.stats.critChance = 0;
    a.stats.hit = 1;
    a.stats.aoeRange = 2;
    a.stats.effectOnHitChance = 0;
    if (configure) configure(a);
    return a;
}

// A creep that leaves the spawn manager's live list when destroyed, as a real one does.
class LeavingCreep : public TestUnit {
public:
    // A running count, not a flag, lets a test tell a second destruction from the first. Leaving
    // the live list right here means that list shrinks while an ability is still dealing its hits.
    void Destroyed(bool, bool) override {
        ++destroyedCount;
        SpawnManager::RemoveActiveUnit(*this);
    }
};

// The usual course of a test is to build the manager, place units, clear the shared damage texts,
// take the ability off its cooldown with Ready, activate it and run a frame so that the hits land.
class AbilityTest : public CombatTest {
protected:
    // A manager over `abilities`, through its level start (one frame for the start-up hooks, one
    // for the waiting routine).
    AbilityManager* MakeManager(std::vector<Ability> abilities,
                                const std::function<void(AbilityManager&)>& configure = {}) {
        // The database is filled before the manager exists, because the manager builds its ability
        // list from it during set-up.
        Ability_DB::SetForTests(std::move(abilities));
        engine::GameObject* obj = engine::CreateObject("AbilityManager");
        obj->SetActive(false); // configured before its start-up hook, as a scene file does
        auto* m = obj->AddComponent<AbilityManager>();
        // Settings such as startWithFullRsc or unavailablePrefabIDList must be in place before
        // set-up reads them, so the callback gets the manager while its object is still inactive.
        if (configure) configure(*m);
        obj->SetActive(true);
        RunFrames(1, 0.0);
        RunSteps(1); // the abilities are set up on the first step
        return m;
    }
    // An ability off cooldown.
    Ability& Ready(int idx) {
        // The result is dereferenced unchecked, so idx must name an ability in the manager's list.
        // The cooldown is the one thing reset here; use count and pool keep their values, and the
        // caller gets the manager's own entry to adjust further.
        Ability& a = *AbilityManager::GetAbility(idx);
        a.currentCD = 0;
        return a;
    }
    // Hit points go into both the first stats entry and the current value, so the creep starts
    // undamaged by either measure. The default 20 survives a hit of 4 or 10.
    TestUnit* Creep(glm::vec3 pos, float hp = 20) {
        return MakeCreep(pos, [&](TestUnit& c) {
            c.statsList[0].hp = hp;
            c.hp = hp;
        });
    }
    // With 3 hit points, a single default hit of 4 destroys it.
    LeavingCreep* FrailCreep(glm::vec3 pos) {
        // The unit is configured while this function still owns it; AddComponent then takes
        // ownership, and the cast recovers the concrete type from the pointer it hands back.
        auto unit = std::make_unique<LeavingCreep>();
        unit->tower = false;
        unit->statsList[0].hp = 3;
        unit->hp = 3;
        engine::GameObject* obj = engine::CreateObject("Creep");
        obj->transform().SetPosition(pos);
        auto* u = static_cast<LeavingCreep*>(obj->AddComponent(std::move(unit)));
        // This creep does not come from MakeCreep, so it is put on the live list by hand.
        // Whole-map abilities find their targets there, and Destroyed takes it off again.
        SpawnManager::AddActiveUnit(*u);
        RunFrames(1, 0.0);
        return u;
    }
    // A tower standing in the scene, which joins the tower manager's list (made on first use).
    UnitTower* Tower(glm::vec3 pos) {
        if (!TowerManager::instance) engine::CreateObject("TowerManager")->AddComponent<TowerManager>();
        auto tower = std::make_unique<UnitTower>();
        // With no build time, the tower can be a target after its first step instead of after a
        // wait.
        tower->statsList[0].buildDuration = 0;
        tower->statsList[0].hp = 20;
        tower->hp = 20;
        engine::GameObject* obj = engine::CreateObject("Tower");
        obj->transform().SetPosition(pos);
        auto* t = static_cast<UnitTower*>(obj->AddComponent(std::move(tower)));
        RunFrames(1, 0.0);
        RunSteps(1); // placed towers are set up on their first step
        return t;
    }
    // Where the damage texts appeared, in order: one per hit.
    static std::vector<glm::vec3> HitPositions() {
        // The texts are shared and keep growing, so a test clears them just before the activation
        // whose hits it wants to read. The positions are copied out and stay valid after a later
        // clear.
        std::vector<glm::vec3> out;
        for (const auto& t : texts) out.push_back(t.pos);
        return out;
    }
};

TEST_F(AbilityTest, EveryAbilityStartsOnItsFullCooldownAndTheFullPool) {
    AbilityManager* m = MakeManager({MakeAbility(1, [](Ability& a) { a.stats.cooldown = 0.5f; })});
    // The configure callback is left out, so this is the manager's default: a cap of 100 and a
    // full start.
    EXPECT_EQ(m->rsc, 100);
    const Ability& a = *AbilityManager::GetAbility(0);
    EXPECT_EQ(a.instanceID, 0);
    EXPECT_FLOAT_EQ(a.GetCDRatio(), 0);
    EXPECT_EQ(AbilityManager::IsReady(0), Ability::_Status::OnCooldown);

    // At 0.02 s a step, 25 steps would land exactly on the 0.5 s cooldown, where float error could
    // tip the result either way. The 26th step goes clearly past it, and the ratio is compared
    // with "at least" because of that overshoot.
    RunSteps(26); // 0.52 s
    EXPECT_EQ(AbilityManager::IsReady(0), Ability::_Status::Ready);
    EXPECT_GE(a.GetCDRatio(), 1);
}

TEST_F(AbilityTest, CooldownsAndRegenerationStopWhileTheGameIsNotPlaying) {
    AbilityManager* m =
        MakeManager({MakeAbility(1)}, [](AbilityManager& am) { am.startWithFullRsc = false; });
    // The pause comes after the level start, since set-up itself has to run in play. The 100 steps
    // that follow last 2 s, twice the cooldown, so a clock that kept running would have brought it
    // to zero.
    GameControl::instance->gameState = GameControl::_GameState::Paused;
    RunSteps(100);
    // The value is still the full 1, so the set-up step itself does not use up any cooldown
    // either.
    EXPECT_FLOAT_EQ(AbilityManager::GetAbility(0)->currentCD, 1);
    EXPECT_EQ(m->rsc, 0);
}

TEST_F(AbilityTest, AZeroCooldownReadsReadyWithRatioOneAndAWarning) {
    // The capture has to exist before the manager, because the warning is logged during set-up.
    engine::LogCapture log;
    MakeManager({MakeAbility(7, [](Ability& a) { a.stats.cooldown = 0; })});
    EXPECT_TRUE(log.Contains("Ability7"));
    const Ability& a = *AbilityManager::GetAbility(0);
    EXPECT_EQ(a.GetCDRatio(), 1);
    EXPECT_EQ(a.IsReady(), Ability::_Status::Ready);
    ASSERT_TRUE(AbilityManager::ActivateAbility(0, {}));
    // Activation restarts the cooldown at 0, so a plain ratio would divide 0 by 0 and give NaN.
    // The fixed ratio of 1 has to hold after a use as well as before the first one.
    EXPECT_FALSE(std::isnan(a.GetCDRatio()));
    EXPECT_EQ(a.IsReady(), Ability::_Status::Ready);
}

TEST_F(AbilityTest, UseLimitTextCountsUsesLeft) {
    struct Case {
        int useLimit, uses;
        const char* text;
        bool reached;
    };
    // The text is uses left over the limit: 3 - 1 gives "2/3", and 1 - 1 gives "0/1" with the
    // limit reached. Zero and negative limits count as no limit, so five uses give an empty text
    // and are not too many.
    const Case cases[] = {
        {3, 1, "2/3", false}, {1, 1, "0/1", true}, {-1, 5, "", false}, {0, 5, "", false}, {-4, 5, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useLimit);
        Ability a = MakeAbility(1, [&](Ability& x) { x.useLimit = c.useLimit; });
        a.useCount = c.uses;
        EXPECT_EQ(a.GetUseLimitText(), c.text);
        EXPECT_EQ(a.UseLimitReached(), c.reached);
    }
}

TEST_F(AbilityTest, ANegativeUseLimitOtherThanUnlimitedIsWarnedAbout) {
    engine::LogCapture log;
    // A limit of -4 still behaves as unlimited; the log is what tells the designer about it,
    // naming both the ability and the value.
    MakeManager({MakeAbility(3, [](Ability& a) { a.useLimit = -4; })});
    EXPECT_TRUE(log.Contains("Ability3"));
    EXPECT_TRUE(log.Contains("use limit -4"));
}

TEST_F(AbilityTest, ActivationCountsTheUseRestartsTheCooldownAndPaysThePool) {
    MakeManager({MakeAbility(1, [](Ability& a) {
        a.useLimit = 3;
        a.cost = 12.5f; // rounds halves to even: 12
    })});
    Ready(0);
    ASSERT_TRUE(AbilityManager::ActivateAbility(0, {}));
    const Ability& a = *AbilityManager::GetAbility(0);
    EXPECT_EQ(a.useCount, 1);
    EXPECT_FLOAT_EQ(a.currentCD, 1);
    // 100 - 12 = 88; rounding the half upwards would charge 13 and leave 87.
    EXPECT_EQ(AbilityManager::GetRsc(), 88);
    EXPECT_EQ(a.GetUseLimitText(), "2/3");
}

TEST_F(AbilityTest, AbilitiesPaidFromTheResourceManagerSpendItsList) {
    MakeRscManager({50, 5});
    MakeManager({MakeAbility(1,
                             [](Ability& a) {
                                 // This list holds one price per resource and is separate from
                                 // a.cost. Paying {20, 5} out of {50, 5} leaves {30, 0}, so
                                 // spending a resource down to exactly zero is allowed.
                                 a.stats.cost = {20, 5};
                             })},
                [](AbilityManager& m) { m.useRscManagerForCost = true; });
    Ready(0);
    ASSERT_TRUE(AbilityManager::ActivateAbility(0, {}));
    EXPECT_EQ(RscManager::GetResourceList(), (std::vector<int>{30, 0}));
    // The pool stays full although a.cost is still 10: with the resource manager paying, that
    // price is not charged as well.
    EXPECT_EQ(AbilityManager::GetRsc(), 100);
    // With the cooldown cleared, money is the sole obstacle. The first resource would still cover
    // its price (30 against 20), but the second has 0 of the 5 needed, and one short resource is
    // enough to refuse.
    Ready(0);
    EXPECT_EQ(AbilityManager::IsReady(0), Ability::_Status::InsufficientRsc);
}

TEST_F(AbilityTest, ActivationRequestsAreRefusedUnlessTheAbilityIsReady) {
    struct Case {
        const char* name;
        std::function<void(Ability&)> setUp;
        const char* message;
    };
    // Each case breaks exactly one condition, so the message shows which check refused. The price
    // of 101 is one point more than the full pool.
    const Case cases[] = {
        {"cooldown", [](Ability& a) { a.currentCD = 0.5f; }, "Ability is on cooldown"},
        {"limit",
         [](Ability& a) {
             a.useLimit = 1;
             a.useCount = 1;
         },
         "Use limit exceeded"},
        {"cost", [](Ability& a) { a.cost = 101; }, "Insufficient resource"},
    };
    MakeManager({MakeAbility(1)});
    // The event takes a plain function pointer, and a lambda converts to one only if it captures
    // nothing. A static local can be used without a capture, but it outlives the test, hence the
    // clearing.
    static std::vector<std::string> popups;
    popups.clear();
    ::Zelvorn::Zelvorn::onPopupMessageE.Add(+[](const std::string& msg) { popups.push_back(msg); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popups.clear();
        // One ability serves all the cases, so what the previous case changed is put back first.
        // The case's own set-up must come after this, or Ready would wipe out the cooldown it
        // sets.
        Ability& a = Ready(0);
        a.useLimit = -1;
        a.useCount = 0;
        a.cost = 10;
        c.setUp(a);
        const int usesBefore = a.useCount;
        EXPECT_FALSE(AbilityManager::ActivateAbility(0, {}));
        // Comparing the whole list also checks that a refusal gives one popup and not several.
        EXPECT_EQ(popups, std::vector<std::string>{c.message});
        EXPECT_EQ(a.useCount, usesBefore);
        EXPECT_EQ(AbilityManager::GetRsc(), 100);
    }
    popups.clear();
    // An index past the end of the list is refused with a popup too, rather than being read.
    EXPECT_FALSE(AbilityManager::ActivateAbility(5, {}));
    EXPECT_EQ(popups.size(), 1u);
}

TEST_F(AbilityTest, ThePendingSelectionActivatesOnlyAfterTheGuardTime) {
    MakeManager({MakeAbility(1)});
    Ready(0);
    // An index of -1 stands for the ability chosen through SelectAbility.
    EXPECT_FALSE(AbilityManager::ActivateAbility(-1, {})); // nothing pending
    AbilityManager::SelectAbility(0);
    EXPECT_TRUE(AbilityManager::InTargetSelectionMode());
    RunSeconds(0.1);
    // The refusal comes from the guard time and keeps the selection, so the player can click again
    // without choosing the ability anew.
    EXPECT_FALSE(AbilityManager::ActivateAbility(-1, {}));
    EXPECT_EQ(AbilityManager::GetPendingTargetAbilityIndex(), 0);
    Ready(0);
    // This makes 0.25 s since the selection, past the guard time that 0.1 s had not reached.
    RunSeconds(0.15);
    Ready(0);
    EXPECT_TRUE(AbilityManager::ActivateAbility(-1, {}));
    EXPECT_FALSE(AbilityManager::InTargetSelectionMode());
    EXPECT_EQ(AbilityManager::GetAbility(0)->useCount, 1);
}

TEST_F(AbilityTest, RegenerationCreditsWholePointsOnlyAboveOne) {
    // A step of 0.125 s at 2 points a second adds 0.25, which a float holds exactly, so the cache
    // can meet the limit of 1 without rounding error. It is set before the manager is made,
    // because the set-up step already regenerates.
    engine::Time::fixedDeltaTime = 0.125f;
    AbilityManager* m = MakeManager({}, [](AbilityManager& am) {
        am.startWithFullRsc = false;
        am.rscRegenRate = 2;
    });
    RunSteps(3); // the step that set the manager up was the first
    EXPECT_EQ(m->rsc, 0);
    // Four steps of 0.25 give exactly 1 and nothing is credited yet: the cache has to exceed 1.
    // The fifth step brings it to 1.25, which pays one point and keeps 0.25.
    EXPECT_FLOAT_EQ(m->rscRegenCache, 1);
    RunSteps(1);
    EXPECT_EQ(m->rsc, 1);
    EXPECT_FLOAT_EQ(m->rscRegenCache, 0.25f);

    m->rsc = 99;
    m->rscRegenCache = 0.9f;
    // The cache reaches 0.9 + 2.5 = 3.4, so three whole points are due; 99 + 3 would be 102, and
    // the cap cuts it to 100.
    m->rscRegenMultiplier = 10; // 2.5 in one step, capped at 100
    RunSteps(1);
    EXPECT_EQ(m->rsc, 100);
}

TEST_F(AbilityTest, PoolCapModifiersMoveThePoolAndNeverLeaveItNegative) {
    struct Case {
        const char* name;
        int rsc, cap;
        std::function<void()> change;
        int wantRsc, wantCap;
        float wantRatio;
    };
    // The pool moves by as many points as the cap does. For x1.5 the cap gains 50 and the pool
    // goes from 40 to 90, a ratio of 90 / 150 = 0.6. For x0.5 the cap loses 50, and the pool stops
    // at 0 instead of -10. The cap stops at 0 in the same way.
    const Case cases[] = {
        {"x1.5", 40, 100, [] { AbilityManager::MultiplyRscCap(1.5f); }, 90, 150, 0.6f},
        {"x1.25", 40, 100, [] { AbilityManager::MultiplyRscCap(1.25f); }, 65, 125, 0.52f},
        {"x0.5", 40, 100, [] { AbilityManager::MultiplyRscCap(0.5f); }, 0, 50, 0},
        {"x0", 40, 100, [] { AbilityManager::MultiplyRscCap(0); }, 0, 0, 0},
        {"-20 full", 100, 100, [] { AbilityManager::ModifyRscCap(-20); }, 80, 80, 1},
        {"+20", 50, 100, [] { AbilityManager::ModifyRscCap(20); }, 70, 120, 70.0f / 120},
        {"-200", 50, 100, [] { AbilityManager::ModifyRscCap(-200); }, 0, 0, 0},
    };
    AbilityManager* m = MakeManager({});
    static int announced = -1;
    ::Zelvorn::Zelvorn::onAbilityRscChangedE.Add(+[](int v) { announced = v; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are written directly, so a case does not inherit the pool or cap left by the
        // one before.
        m->rsc = c.rsc;
        m->rscCap = c.cap;
        c.change();
        EXPECT_EQ(m->rsc, c.wantRsc);
        EXPECT_EQ(m->rscCap, c.wantCap);
        // Where the cap has dropped to 0 the ratio must read 0, not the NaN of 0 / 0.
        EXPECT_FLOAT_EQ(AbilityManager::GetRscRatio(), c.wantRatio);
        EXPECT_EQ(announced, c.wantRsc);
    }
}

TEST_F(AbilityTest, WithoutAManagerThePoolAndAbilityListIgnoreCalls) {
    // The database does hold ability 1, so the missing manager is the one reason AddAbility has
    // nothing to do.
    Ability_DB::SetForTests({MakeAbility(1)});
    AbilityManager::GainRsc(5);
    AbilityManager::AddAbility(1);
    AbilityManager::MultiplyRscCap(2);
    EXPECT_FALSE(AbilityManager::IsEnabled());
    EXPECT_EQ(AbilityManager::GetRsc(), 0);
    EXPECT_EQ(AbilityManager::GetRscRatio(), 0);
    EXPECT_EQ(AbilityManager::GetAbilityList(), nullptr);
    EXPECT_FALSE(AbilityManager::ActivateAbility(0, {}));
}

TEST_F(AbilityTest, TheListLeavesOutHiddenAndUnavailableAbilitiesAndAddAbilityReplacesOrAppends) {
    AbilityManager* m =
        MakeManager({MakeAbility(1), MakeAbility(2, [](Ability& a) { a.hideInInspector = true; }),
                     MakeAbility(3), MakeAbility(4)},
                    [](AbilityManager& am) { am.unavailablePrefabIDList = {3}; });
    auto ids = [&] {
        std::vector<int> out;
        for (const Ability& a : m->abilityList) out.push_back(a.prefabID);
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<int>{1, 4}));
    static int announced = -1;
    ::Zelvorn::Zelvorn::onNewAbilityE.Add(+[](Ability& a) { announced = a.instanceID; });
    // The second argument is the prefab ID to replace. Ability 3 takes the slot of ability 1 and
    // its instance ID 0, even though the manager lists 3 as unavailable: that list filters the
    // level start, not later additions.
    AbilityManager::AddAbility(3, 1);
    EXPECT_EQ(ids(), (std::vector<int>{3, 4}));
    EXPECT_EQ(announced, 0);
    // No ability in the list has ID 9, so the new one goes to the end and gets the next index, 2.
    // Being hidden kept ability 2 out at the level start but does not stop it here.
    AbilityManager::AddAbility(2, 9);
    EXPECT_EQ(ids(), (std::vector<int>{3, 4, 2}));
    EXPECT_EQ(announced, 2);
    EXPECT_FLOAT_EQ(m->abilityList[2].currentCD, 1); // a new ability starts on its cooldown
}

TEST_F(AbilityTest, ASecondManagerWarnsAndStaysInert) {
    AbilityManager* first = MakeManager({MakeAbility(1)});
    // Capturing starts after the first manager is up, so the warning found below comes from the
    // second one.
    engine::LogCapture log;
    auto* second = engine::CreateObject("Second")->AddComponent<AbilityManager>();
    RunFrames(2, 0.0);
    EXPECT_TRUE(log.Contains("Multiple AbilityManager in scene! "));
    EXPECT_EQ(AbilityManager::GetInstance(), first);
    EXPECT_TRUE(second->abilityList.empty());
}

TEST_F(AbilityTest, AWholeMapAbilityHitsEveryCreepAliveAtItsStartOnce) {
    MakeManager({MakeAbility(1, [](Ability& a) {
        a.requireTargetSelection = false;
        a.stats.damageMin = a.stats.damageMax = 10;
    })});
    // Frail and sturdy creeps alternate on purpose. The first one leaves the live list while the
    // hits are being dealt, and a loop walking that list by index would then skip its neighbour.
    // Their distances, up to 90, lie far outside the area range of 2, which does not apply without
    // target selection.
    std::vector<TestUnit*> creeps = {FrailCreep({0, 0, 0}), Creep({50, 0, 0}), FrailCreep({-80, 0, 0}),
                                     Creep({0, 0, 90})};
    texts.clear();
    Ready(0);
    ASSERT_TRUE(AbilityManager::ActivateAbility(0, {}));
    RunFrames(1, 0.0);
    // One text per creep: a skipped creep or a double hit would change the count.
    EXPECT_EQ(texts.size(), creeps.size());
    for (TestUnit* c : creeps) EXPECT_LE(c->destroyedCount, 1);
    EXPECT_EQ(creeps[0]->destroyedCount, 1);
    EXPECT_EQ(creeps[2]->destroyedCount, 1);
    EXPECT_FLOAT_EQ(creeps[1]->hp, 10);
    EXPECT_FLOAT_EQ(creeps[3]->hp, 10);
}

TEST_F(AbilityTest, AnAllAbilityHitsCreepsThenTowersAndLeavesTheCreepListAlone) {
    MakeManager({MakeAbility(1, [](Ability& a) {
        a.requireTargetSelection = false;
        a.targetType = Ability::_TargetType::All;
    })});
    Tower({10, 0, 0});
    Creep({1, 0, 0});
    Tower({20, 0, 0});
    Creep({2, 0, 0});
    // The size is taken once the creeps are placed. If the towers were gathered by appending them
    // to the live creep list itself, it would have grown by two afterwards.
    const std::size_t creepCount = SpawnManager::GetActiveUnitList().size();
    texts.clear();
    Ready(0);
    ASSERT_TRUE(AbilityManager::ActivateAbility(0, {}));
    RunFrames(1, 0.0);
    std::vector<float> xs;
    for (const glm::vec3& p : HitPositions()) xs.push_back(p.x);
    // Towers and creeps were placed in turn, so this order can't come from the order of creation:
    // creeps at 1 and 2 come first, then towers at 10 and 20.
    EXPECT_EQ(xs, (std::vector<float>{1, 2, 10, 20}));
    EXPECT_EQ(SpawnManager::GetActiveUnitList().size(), creepCount);
}

TEST_F(AbilityTest, APointAbilityHitsWithinItsAreaAfterItsDelay) {
    auto point = [](int id, Ability::_TargetType type) {
        return MakeAbility(id, [&](Ability& a) {
            a.targetType = type;
            a.stats.aoeRange = 2;
            a.effectDelay = 0.5f;
        });
    };
    MakeManager({point(1, Ability::_TargetType::Hostile), point(2, Ability::_TargetType::Friendly)});
    // With a range of 2 around x = 0, the creep at 1 is inside and the one at 6 is outside. The
    // towers repeat this around x = 100.
    Creep({1, 0, 0});
    Creep({6, 0, 0});
    Tower({101, 0, 0}); // far from the creeps, so the towers do not fire at them
    Tower({106, 0, 0});
    // Targets and expected hits are matched by ability index: 0 is the hostile ability aimed at
    // the creeps, 1 the friendly one aimed at the towers.
    const glm::vec3 targets[] = {{0, 0, 0}, {100, 0, 0}};
    const std::vector<float> hitXs[] = {{1}, {101}};
    for (int idx = 0; idx < 2; ++idx) {
        SCOPED_TRACE(idx);
        texts.clear();
        Ready(idx);
        ASSERT_TRUE(AbilityManager::ActivateAbility(idx, targets[idx]));
        // The checks fall at 0.4 s and 0.6 s, on either side of the 0.5 s delay, so neither
        // depends on the exact step at which the hit lands.
        RunSeconds(0.4);
        EXPECT_TRUE(texts.empty());
        RunSeconds(0.2);
        std::vector<float> xs;
        for (const glm::vec3& p : HitPositions()) xs.push_back(p.x);
        EXPECT_EQ(xs, hitXs[idx]);
    }
}

TEST_F(AbilityTest, AbilityHitsCarryItsEffectsMarkedAsFromTheAbility) {
    Effect slow;
    slow.prefabID = 8;
    slow.effType = Effect::_EffType::Multiplier;
    // Reset runs before the duration is set, so it can't overwrite it.
    slow.Reset(false);
    slow.duration = 3;
    Effect_DB::SetForTests({slow});
    engine::LogCapture log;
    MakeManager({MakeAbility(5, [](Ability& a) {
        a.requireTargetSelection = false;
        a.stats.effectOnHitChance = 1;
        // Effect 8 is in the database and 99 is not. The unknown one is logged and left out, and
        // the known one still reaches the creep.
        a.stats.effectOnHitIDList = {8, 99};
    })});
    TestUnit* c = Creep({0, 0, 0});
    Ready(0);
    ASSERT_TRUE(AbilityManager::ActivateAbility(0, {}));
    RunFrames(1, 0.0);
    ASSERT_EQ(c->allEffectList.size(), 1u);
    EXPECT_EQ(c->allEffectList[0].srcType, Effect::_SrcType::Ability);
    // The source is the ability's prefab ID, 5, and not its index in the manager's list, which is
    // 0.
    EXPECT_EQ(c->allEffectList[0].srcPrefabID, 5);
    EXPECT_TRUE(log.Contains("effect id 99"));
}

} // namespace

namespace {

// The shipped database offers an ability of each kind the game plays with, each visible.
TEST_F(AbilityTest, TheShippedAbilitiesCoverEveryKindAndEachShowsAVisual) {
    // This test puts nothing of its own into the database. The capture starts before the list is
    // first read here, so problems logged by that read count in the final check too.
    engine::LogCapture log;
    const std::vector<Ability>& list = Ability_DB::GetList();
    auto any = [&](const std::function<bool(const Ability&)>& pred) {
        return std::any_of(list.begin(), list.end(), pred);
    };
    // The three conditions must hold for one and the same ability; separate checks could be met by
    // three different ones.
    EXPECT_TRUE(any([](const Ability& a) {
        return a.requireTargetSelection && a.stats.aoeRange > 0 && a.MustTargetHostile();
    }));
    EXPECT_TRUE(any([](const Ability& a) { return !a.requireTargetSelection; }));
    EXPECT_TRUE(any([](const Ability& a) { return a.MustTargetFriendly(); }));
    EXPECT_TRUE(any([](const Ability& a) { return a.useLimit >= 1; }));
    EXPECT_TRUE(any([](const Ability& a) { return a.effectDelay > 0; }));
    for (const Ability& a : list) {
        EXPECT_TRUE(a.effectOnActivate.obj || a.effectOnTarget.obj) << a.name;
        EXPECT_GT(a.stats.cooldown, 0) << a.name;
        // An ID without an entry would be dropped with a log message when the ability hits, as
        // with effect 99 in the test above.
        for (int id : a.stats.effectOnHitIDList) EXPECT_NE(Effect_DB::GetPrefab(id), nullptr) << a.name;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0);
}

} // namespace

namespace {

// A bought ability perk: additions for a Modifier, factors for a Multiplier, on ability `pid`.
Perk AbilityPerk(int perkID, int pid, Perk::_EffType type, const std::function<void(Perk&)>& amounts) {
    // The perk and the effect inside it each have their own kind, and both are set from the one
    // argument so they agree. The amounts are filled in last, after Reset, which would otherwise
    // be free to overwrite them.
    Perk p;
    p.prefabID = perkID;
    p.name = "Perk" + std::to_string(perkID);
    p.type = _PerkType::ModifyAbility;
    p.effType = type;
    p.abilityPIDList = {pid};
    p.effect.effType =
        type == Perk::_EffType::Modifier ? Effect::_EffType::Modifier : Effect::_EffType::Multiplier;
    p.effect.Reset(true);
    amounts(p);
    return p;
}

// Perks don't change an ability's stored stats; its getters work out the improved values when
// asked. That is why some tests here read a plain Ability that no manager holds.
class AbilityPerkTest : public AbilityTest {
protected:
    // A perk manager over `perks` that has bought them all, in order.
    void BuyPerks(std::vector<Perk> perks) {
        // The count is taken first because the list is moved away on the next line.
        const std::size_t count = perks.size();
        Perk_DB::SetForTests(std::move(perks));
        engine::CreateObject("PerkManager")->AddComponent<PerkManager>();
        RunFrames(2, 0.0);
        // Perks are bought by their position in the list. A failed assertion leaves this helper
        // only, and the calling test carries on with the remaining perks unbought.
        for (std::size_t i = 0; i < count; ++i) ASSERT_TRUE(PerkManager::PurchasePerk(static_cast<int>(i)));
    }
};

TEST_F(AbilityPerkTest, AUseLimitPerkAddsItsRoundedGain) {
    BuyPerks({AbilityPerk(0, 1, Perk::_EffType::Modifier, [](Perk& p) { p.gain = 1.4f; })});
    MakeManager({MakeAbility(1, [](Ability& a) { a.useLimit = 3; }),
                 MakeAbility(2, [](Ability& a) { a.useLimit = 3; })});
    Ready(0);
    ASSERT_TRUE(AbilityManager::ActivateAbility(0, {}));
    // The gain of 1.4 rounds to 1, so the limit is 3 + 1 = 4, and one use leaves 3 of them.
    EXPECT_EQ(AbilityManager::GetAbility(0)->GetUseLimitText(), "3/4");
    EXPECT_EQ(AbilityManager::GetAbility(1)->GetUseLimitText(), "3/3"); // not a target of the perk
}

TEST_F(AbilityPerkTest, StatPerksAddThenMultiplyAndPricesStayAtOrAboveZero) {
    BuyPerks({AbilityPerk(0, 1, Perk::_EffType::Modifier,
                          [](Perk& p) {
                              p.effect.stats.cooldown = 1;
                              p.effect.stats.damageMin = 2;
                              p.costMul = -15; // flat price change
                          }),
              AbilityPerk(1, 1, Perk::_EffType::Multiplier, [](Perk& p) {
                  p.effect.stats.cooldown = 0.5f;
                  p.effect.stats.damageMin = 3;
              })});
    const Ability a = MakeAbility(1, [](Ability& x) { x.stats.cooldown = 3; });
    // The order matters: multiplying first would give 3 x 0.5 + 1 = 2.5 here and 4 x 3 + 2 = 14
    // for the damage.
    EXPECT_FLOAT_EQ(a.GetCooldown(), 2);   // (3 + 1) x 0.5
    EXPECT_FLOAT_EQ(a.GetDamageMin(), 18); // (4 + 2) x 3
    EXPECT_EQ(a.GetCost(), 0);             // 10 - 15 would pay the player
}

// An additive perk that names no price change (costMul left at its default 1) leaves the price alone;
// it used to add that 1 to the price.
TEST_F(AbilityPerkTest, AnAdditivePerkThatNamesNoPriceLeavesThePriceAlone) {
    BuyPerks({AbilityPerk(0, 1, Perk::_EffType::Modifier, [](Perk& p) { p.effect.stats.cooldown = 1; })});
    const Ability a = MakeAbility(1, [](Ability& x) { x.cost = 10; });
    EXPECT_EQ(a.GetCost(), 10);
    // The longer cooldown proves that the perk is in force, so the unchanged price is not just the
    // result of a perk that did nothing.
    EXPECT_FLOAT_EQ(a.GetCooldown(), a.stats.cooldown + 1);
}

// The ring the player aims with and the area that is hit are the same.
TEST_F(AbilityPerkTest, AnAreaPerkWidensTheHitsAsMuchAsTheIndicator) {
    // The factor widens the range from 2 to 4. The creep at 3 is therefore hit only thanks to the
    // perk, and the one at 6 stays out of reach even so.
    BuyPerks({AbilityPerk(0, 1, Perk::_EffType::Multiplier, [](Perk& p) { p.effect.stats.aoeRange = 2; })});
    engine::GameObject* ring = engine::CreateObject("Ring");
    MakeManager({MakeAbility(1, [](Ability& a) { a.stats.aoeRange = 2; })},
                [&](AbilityManager& m) { m.tgtSelectIndicator = ring; });
    Creep({3, 0, 0});
    Creep({6, 0, 0});
    Ready(0);
    AbilityManager::SelectAbility(0);
    engine::GameObject* live = AbilityManager::GetInstance()->activeTgtSelectIndicator.get();
    ASSERT_NE(live, nullptr);
    // The indicator's scale equals the widened radius, 2 x 2 = 4, not the diameter.
    EXPECT_FLOAT_EQ(live->transform().localScale().x, 4);
    texts.clear();
    // The wait gets past the guard time after selecting, without which the activation would be
    // refused.
    RunSeconds(0.25);
    ASSERT_TRUE(AbilityManager::ActivateAbility(-1, {0, 0, 0}));
    RunFrames(1, 0.0);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FLOAT_EQ(texts[0].pos.x, 3);
}

} // namespace

namespace {

// Pointer resolution against a camera looking straight down on flat terrain with one creep.
class AbilityPointerTest : public AbilityTest {
protected:
    engine::Camera* cam = nullptr;
    TestUnit* creep = nullptr;

    void SetUp() override {
        AbilityTest::SetUp();
        engine::GameObject* c = engine::CreateObject("Main Camera");
        c->tag = "MainCamera";
        // The camera looks straight down without perspective, so a point's height doesn't shift
        // its place on screen, and a screen point leads back to the same x and z on the ground.
        c->transform().SetPosition({0, 50, 0});
        c->transform().SetEulerAngles({90, 0, 0});
        cam = c->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 20;

        engine::GameObject* t = engine::CreateObject("Terrain");
        t->layer = ::Zelvorn::Zelvorn::GetLayerTerrain();
        // The box is 0.1 thick and centred at -0.05, which puts its top at height 0, level with
        // the ground points the tests aim at. It reaches 20 units from the centre along x and z,
        // so a point at 100 has no ground.
        t->transform().SetPosition({0, -0.05f, 0});
        t->AddComponent<engine::BoxCollider>()->size = glm::vec3(40, 0.1f, 40);

        creep = Creep({5, 0, 5});
        creep->gameObject().layer = ::Zelvorn::Zelvorn::GetLayerCreep();
        creep->gameObject().AddComponent<engine::SphereCollider>();
        RunFrames(1, 0.0);
    }
    glm::vec3 Screen(glm::vec3 world) const { return cam->WorldToScreenPoint(world); }
};

TEST_F(AbilityPointerTest, ThePointerResolvesToGroundOrUnitAsTheAbilityAsks) {
    struct Case {
        const char* name;
        bool unitTarget;
        glm::vec3 at;
        bool valid, onCreep;
    };
    const Case cases[] = {
        {"ground for a point ability", false, {-3, 0, 2}, true, false},
        {"ground when a unit is needed", true, {-3, 0, 2}, false, false},
        {"the creep when a unit is needed", true, {5, 0.5f, 5}, true, true},
        {"nothing under the pointer", false, {100, 0, 100}, false, false},
    };
    MakeManager({MakeAbility(1), MakeAbility(2, [](Ability& a) { a.requireUnitAsTarget = true; })});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ability index is passed in directly, so no selection has to be pending for this
        // call.
        const TargetingInfo info = AbilityManager::OnCursorDown(Screen(c.at), c.unitTarget ? 1 : 0);
        EXPECT_EQ(info.valid, c.valid);
        EXPECT_EQ(info.tgtUnit.get() == creep, c.onCreep);
        // Both ground cases check the position, including the one that is invalid for want of a
        // unit: the place under the pointer is reported anyway. The name's prefix decides this, so
        // renaming a case can switch the check off.
        if (std::string(c.name).starts_with("ground")) {
            EXPECT_NEAR(info.pos.x, c.at.x, 1e-3);
            EXPECT_NEAR(info.pos.z, c.at.z, 1e-3);
        }
    }
    // There is terrain at this point, so the missing selection alone makes the result invalid.
    EXPECT_FALSE(AbilityManager::OnCursorDown(Screen({0, 0, 0}), -1).valid); // nothing pending
}

TEST_F(AbilityPointerTest, TheIndicatorFollowsThePointerWhileSelecting) {
    engine::GameObject* ring = engine::CreateObject("Ring");
    MakeManager({MakeAbility(1)}, [&](AbilityManager& m) { m.tgtSelectIndicator = ring; });
    AbilityManager::SelectAbility(0);
    engine::GameObject* live = AbilityManager::GetInstance()->activeTgtSelectIndicator.get();
    ASSERT_NE(live, nullptr);
    EXPECT_NE(live, ring); // a live copy, the template stays as it is
    EXPECT_TRUE(live->activeSelf());
    // The pointer position is worked out from the wanted ground point, so the test doesn't depend
    // on the window size.
    const glm::vec3 p = Screen({-4, 0, 3});
    // Just the mouse position is changed on the base frame, so no press is added that could be
    // taken for an activation.
    engine::InputFrame frame = engine::Input::NextFrameBase();
    frame.mousePosition = {p.x, p.y};
    engine::Input::QueueFrame(frame);
    RunFrames(1);
    EXPECT_NEAR(live->transform().position().x, -4, 1e-3);
    EXPECT_NEAR(live->transform().position().z, 3, 1e-3);
    AbilityManager::ClearSelect();
    // Ending the selection hides the copy without destroying it, which is why the pointer obtained
    // earlier can still be read here.
    EXPECT_FALSE(live->activeSelf());
}

} // namespace
