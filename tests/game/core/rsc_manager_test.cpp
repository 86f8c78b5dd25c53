// The resource manager: start-up matching, gains, spending, regeneration, list arithmetic,
// carry-over between levels and the one-manager rule.
#include "engine/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Zelvorn.hpp"
#include "support/LevelTest.hpp"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using Zelvorn::RscManager;
using GainType = Zelvorn::RscManager::_GainType;
using Hub = Zelvorn::Zelvorn;
using testing_support::LevelTest;

namespace {

// Drives RscManager through its static calls and compares the amounts in rscList, and what the
// hub's onRscChangedE event announced, with worked tables. The fixture subscribes a recorder to
// that event before a test makes a manager; MakeRscManager then returns one whose start-up has
// already run, so its lists can be read at once. The current manager is held in a static instance,
// so the loops over cases open a new scene before making the next one; otherwise it would count as
// a second manager and stay inert.
struct RscHud {
    std::vector<std::vector<int>> announced;
    // The list is copied, so an entry keeps the amounts as they were at that announcement,
    // whatever happens to the holdings later.
    void OnRscChanged(const std::vector<int>& rsc) { announced.push_back(rsc); }
};

class RscManagerTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp(); // two resource types
        Hub::onRscChangedE.Add(&hud, &RscHud::OnRscChanged);
    }
    // GoogleTest builds a new fixture for each test, so the record starts empty; a loop of cases
    // inside one test has to clear it itself.
    RscHud hud;
};

} // namespace

TEST_F(RscManagerTest, StartUpGivesEveryListOneEntryPerType) {
    struct Case {
        const char* name;
        std::vector<int> scene;
        std::vector<int> expected;
    };
    // With two types, {100} gains a zero for the second and {1, 2, 3} loses its last entry.
    const Case cases[] = {
        {"short", {100}, {100, 0}},
        {"long", {1, 2, 3}, {1, 2}},
        {"already matching", {5, 6}, {5, 6}}, // the regeneration lists are still filled in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::CreateScene("level_1");
        RscManager* m = MakeRscManager(c.scene);
        EXPECT_EQ(m->rscList, c.expected);
        EXPECT_EQ(m->regenModList, (std::vector<float>{0, 0}));
        // Multipliers are filled with 1 and modifiers with 0. A rate is the modifier times the
        // multiplier, so a zero here would silence regeneration for a manager that only sets
        // modifiers.
        EXPECT_EQ(m->regenMulList, (std::vector<float>{1, 1}));
        EXPECT_EQ(m->regenCachedList, (std::vector<float>{0, 0}));
        EXPECT_EQ(RscManager::GetResourceCount(), 2);
        EXPECT_EQ(RscManager::GetRscName(1), "Mana");
    }
}

TEST_F(RscManagerTest, GainsRoundHalvesToEvenAndAnnounceTheNewAmounts) {
    struct Case {
        const char* name;
        std::vector<float> gain;
        std::vector<int> expected;
        bool announced;
    };
    // Halves go to the even neighbour: 2.5 adds 2 and 3.5 adds 4, while -2.5 takes away 2. A list
    // shorter than the holdings is applied to the entries it has, but a longer one is refused
    // whole, with no change and no announcement.
    const Case cases[] = {
        {"halves to even", {2.5f, 3.5f}, {12, 14}, true},
        {"negative half", {-2.5f, 0}, {8, 10}, true},
        {"shorter list changes its leading entries", {5}, {15, 10}, true},
        {"all zero still announces", {0, 0}, {10, 10}, true},
        {"longer than the holdings", {1, 1, 1}, {10, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::CreateScene("level_1");
        RscManager* m = MakeRscManager({10, 10});
        // Cleared after the manager is made, so only the gain under test can be in the record.
        hud.announced.clear();
        std::vector<float> gain = c.gain;
        RscManager::GainRsc(gain, GainType::CreepKilled);
        EXPECT_EQ(m->rscList, c.expected);
        EXPECT_EQ(hud.announced,
                  c.announced ? std::vector<std::vector<int>>{c.expected} : std::vector<std::vector<int>>{});
    }
}

TEST_F(RscManagerTest, SpendingSucceedsOnlyWhenAffordable) {
    struct Case {
        const char* name;
        std::vector<float> cost;
        bool spent;
        std::vector<int> expected;
    };
    // Affordability compares the unrounded cost, so 10.5 against 10 is refused although it would
    // round to 10. The amount taken is rounded, so a cost of 0.5 passes and takes nothing. A cost
    // longer than the holdings is refused even when its leading entries could be paid.
    const Case cases[] = {
        {"exactly the amount", {10, 5}, true, {0, 0}},
        {"one more than held", {11, 0}, false, {10, 5}},
        {"a fraction above the amount", {10.5f, 0}, false, {10, 5}},
        {"a half rounds to nothing", {0.5f}, true, {10, 5}},
        {"longer than the holdings", {1, 1, 1}, false, {10, 5}},
        {"nothing", {}, true, {10, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::CreateScene("level_1");
        RscManager* m = MakeRscManager({10, 5});
        hud.announced.clear();
        // Asked before spending, because the exact cost {10, 5} empties the holdings and would no
        // longer be affordable afterwards.
        EXPECT_EQ(RscManager::HasSufficientRsc(c.cost), c.spent);
        EXPECT_EQ(RscManager::SpendRsc(c.cost), c.spent);
        EXPECT_EQ(m->rscList, c.expected);
        // An accepted cost announces once even if no amount changes, as with the empty cost; a
        // refused one stays silent.
        EXPECT_EQ(hud.announced.size(), c.spent ? 1u : 0u);
    }
}

TEST_F(RscManagerTest, IntListsGainAndSpendTheSameWay) {
    RscManager* m = MakeRscManager({10, 5});
    const std::vector<int> reward = {3, 4};
    RscManager::GainRsc(reward, GainType::WaveCleared);
    EXPECT_EQ(m->rscList, (std::vector<int>{13, 9}));
    // Gold is one short, 14 against 13. The refusal must leave both amounts whole, or the exact
    // cost on the next line would fail.
    EXPECT_FALSE(RscManager::SpendRsc(std::vector<int>{14, 0}));
    EXPECT_TRUE(RscManager::SpendRsc(std::vector<int>{13, 9}));
    EXPECT_EQ(m->rscList, (std::vector<int>{0, 0}));
}

TEST_F(RscManagerTest, RegenerationGrantsOnlyOnceTheAccumulatorExceedsOne) {
    engine::Time::fixedDeltaTime = 0.25f; // 0.5 per second = 0.125 per step, exact in binary
    RscManager* m = MakeRscManager({10, 10}, [](RscManager& r) {
        r.regenerateRsc = true;
        // No multipliers are given, so start-up fills them with 1 and the rates stay 0.5 and -1
        // per second.
        r.regenModList = {0.5f, -1};
    });

    // Eight steps of 0.125 bring the accumulator to exactly 1.0, which is not yet enough: a grant
    // needs more than 1. A step that is not exact in binary could land on either side of this
    // boundary.
    RunFrames(8, 0.25); // one fixed step per frame
    EXPECT_EQ(m->rscList, (std::vector<int>{10, 10}));
    EXPECT_EQ(m->regenCachedList[0], 1.0f);
    EXPECT_TRUE(hud.announced.empty());

    // The ninth step reaches 1.125; one unit is granted and the remaining 0.125 is kept for later
    // steps.
    RunFrames(1, 0.25);
    EXPECT_EQ(m->rscList, (std::vector<int>{11, 10})); // a negative rate never takes amounts away
    EXPECT_EQ(m->regenCachedList[0], 0.125f);
    EXPECT_EQ(hud.announced, (std::vector<std::vector<int>>{{11, 10}}));
}

TEST_F(RscManagerTest, PerkRegenerationChangesAddToTheRates) {
    RscManager* m = MakeRscManager({0, 0}, [](RscManager& r) { r.regenModList = {1, 2}; });
    RscManager::ModifyRegenModRate({0.5f, 0.5f});
    RscManager::ModifyRegenMulRate({1}); // a short list changes only its entries
    // Both changes are added before multiplying: (1 + 0.5) * (1 + 1) = 3. The second type has no
    // multiplier change, so it gets (2 + 0.5) * 1 = 2.5.
    EXPECT_EQ(m->GetRegenRate(0), 3.0f);
    EXPECT_EQ(m->GetRegenRate(1), 2.5f);
}

TEST_F(RscManagerTest, MatchRscListPadsOrTrimsToTheNumberOfTypes) {
    SetRscTypes({"Gold", "Mana", "Ore"});
    std::vector<int> shortList = {5};
    std::vector<int> longList = {1, 2, 3, 4};
    std::vector<float> floats = {0.5f};
    EXPECT_EQ(RscManager::MatchRscList(shortList, 0), (std::vector<int>{5, 0, 0}));
    EXPECT_EQ(RscManager::MatchRscList(longList, 0), (std::vector<int>{1, 2, 3}));
    // The padding is the caller's fill value, not always zero, which is how multiplier lists can
    // be padded with 1.
    EXPECT_EQ(RscManager::MatchRscList(floats, 1.5f), (std::vector<float>{0.5f, 1.5f, 1.5f}));
    EXPECT_EQ(shortList, (std::vector<int>{5, 0, 0})); // in place
}

TEST_F(RscManagerTest, ModifiersAndMultipliersChangeListsInPlaceWhenLengthsAgree) {
    std::vector<int> ints = {10, 10};
    // The modifier is truncated before it is added: -1.9 becomes -1 and 10 becomes 9. Truncating
    // the sum 8.1 instead would give 8.
    RscManager::ApplyModifier(ints, {1.9f, -1.9f});
    EXPECT_EQ(ints, (std::vector<int>{11, 9})); // truncated toward zero
    // A list of another length changes nothing here, unlike GainRsc, which applies a shorter list
    // to its leading entries.
    RscManager::ApplyModifier(ints, {5});
    EXPECT_EQ(ints, (std::vector<int>{11, 9}));

    std::vector<int> halves = {5, 7};
    // Multiplying rounds halves to even where modifiers truncate: 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_EQ(RscManager::ApplyMultiplier(halves, 0.5f), (std::vector<int>{2, 4}));

    std::vector<float> floats = {2, 4};
    RscManager::ApplyModifier(floats, {0.5f, 1});
    EXPECT_EQ(floats, (std::vector<float>{2.5f, 5}));
    // Entry by entry: 2.5 * 2 = 5 and 5 * 0.5 = 2.5. The one-entry list after it is ignored
    // because the lengths differ, while a single number scales the whole list.
    RscManager::ApplyMultiplier(floats, std::vector<float>{2, 0.5f});
    EXPECT_EQ(floats, (std::vector<float>{5, 2.5f}));
    RscManager::ApplyMultiplier(floats, std::vector<float>{2});
    EXPECT_EQ(floats, (std::vector<float>{5, 2.5f}));
    RscManager::ApplyMultiplier(floats, 2.0f);
    EXPECT_EQ(floats, (std::vector<float>{10, 5}));
}

TEST_F(RscManagerTest, AWonLevelCarriesTheTypesThatCarryToTheNextLevel) {
    // The second list says which types carry over: Gold does, Mana does not. In the cache a type
    // that does not carry is stored as -1, whatever was held.
    SetRscTypes({"Gold", "Mana"}, {true, false});
    MakeRscManager({120, 7}, [](RscManager& r) { r.carryOver = true; });
    RscManager::CachedRsc();
    EXPECT_EQ(RscManager::GetCachedList(), (std::vector<int>{120, -1}));

    engine::SceneManager::CreateScene("level_2");
    RscManager* next = MakeRscManager({50, 10}, [](RscManager& r) { r.carryOver = true; });
    // The cached 120 replaces the scene's 50, and the -1 leaves the scene's 10 in place.
    EXPECT_EQ(next->rscList, (std::vector<int>{120, 10}));

    engine::SceneManager::CreateScene("level_3");
    RscManager* noCarry = MakeRscManager({50, 10});
    EXPECT_EQ(noCarry->rscList, (std::vector<int>{50, 10}));
    // Moves the holdings to {51, 11}, so a cache written in spite of carryOver being off would
    // differ from {120, -1}.
    RscManager::GainRsc(std::vector<int>{1, 1});
    RscManager::CachedRsc(); // carryOver off: the cache stays
    EXPECT_EQ(RscManager::GetCachedList(), (std::vector<int>{120, -1}));
}

TEST_F(RscManagerTest, ACacheOfAnotherLengthIsIgnored) {
    MakeRscManager({1, 2, 3}, [](RscManager& r) { r.carryOver = true; });
    // The third type must be added after the manager has started. Start-up has then trimmed its
    // list to {1, 2}, and caching stores two entries that no longer fit the three types.
    SetRscTypes({"Gold", "Mana", "Ore"});
    RscManager::CachedRsc();
    ASSERT_EQ(RscManager::GetCachedList(), (std::vector<int>{1, 2}));

    engine::SceneManager::CreateScene("level_2");
    RscManager* next = MakeRscManager({7, 8, 9}, [](RscManager& r) { r.carryOver = true; });
    // A partial carry would show as {1, 2, 9}; the whole cache is passed over instead.
    EXPECT_EQ(next->rscList, (std::vector<int>{7, 8, 9}));
}

TEST_F(RscManagerTest, ASecondManagerWarnsAndStaysInert) {
    RscManager* first = MakeRscManager({100, 0});
    engine::LogCapture log;
    // The lists are one entry too long and regeneration is on, so any start-up work would show as
    // a trimmed list, and any regeneration as about 100 more of each type over the second that the
    // frames cover.
    RscManager* second = MakeRscManager({5, 5, 5}, [](RscManager& r) {
        r.regenerateRsc = true;
        r.regenModList = {100, 100, 100};
        r.regenMulList = {1, 1, 1};
        r.regenCachedList = {0, 0, 0};
    });
    EXPECT_EQ(log.Count("Multiple RscManager in scene! "), 1);
    // The first manager keeps the static instance, so the static calls go on acting on it.
    EXPECT_EQ(RscManager::instance.get(), first);
    EXPECT_EQ(second->rscList, (std::vector<int>{5, 5, 5})); // untouched
    RunFrames(10, 0.1);
    EXPECT_EQ(second->rscList, (std::vector<int>{5, 5, 5})); // no regeneration either
    EXPECT_TRUE(hud.announced.empty());
}

TEST_F(RscManagerTest, AManagerLeftFromADestroyedSceneCountsAsNone) {
    MakeRscManager({100, 0});
    // The first manager goes with its scene, yet nothing here resets the static instance. Start-up
    // has to see that the old one is gone, or the new manager would warn and stay inert.
    engine::SceneManager::CreateScene("level_2");
    engine::LogCapture log;
    RscManager* next = MakeRscManager({30, 0});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(RscManager::instance.get(), next);
}

TEST_F(RscManagerTest, WithoutAManagerNothingIsGrantedOrAffordable) {
    engine::LogCapture log;
    EXPECT_FALSE(RscManager::Init());
    EXPECT_TRUE(log.Contains("No RscManager in scene!"));
    EXPECT_EQ(RscManager::GetResourceCount(), 2); // the database's count
    std::vector<float> gain = {5, 5};
    RscManager::GainRsc(gain);
    // With a manager an empty cost succeeds, so this refusal can only come from there being none.
    EXPECT_FALSE(RscManager::SpendRsc(std::vector<int>{}));
    EXPECT_TRUE(RscManager::GetResourceList().empty());
    EXPECT_TRUE(hud.announced.empty());
}

TEST_F(RscManagerTest, InitFindsTheSceneManagerWhenNoneIsSet) {
    RscManager* m = MakeRscManager({1, 2});
    // Clears the static reference but leaves the manager in the scene, so Init has to search for
    // it.
    RscManager::instance.Reset();
    EXPECT_TRUE(RscManager::Init());
    EXPECT_EQ(RscManager::instance.get(), m);
    // Index 2 is one past the last type and -1 lies below the first; both lookups give empty text
    // instead of reading outside the list.
    EXPECT_EQ(RscManager::GetRscName(2), "");
    EXPECT_EQ(RscManager::GetRscIcon(-1), "");
}

TEST_F(RscManagerTest, AmountsSaturateAtTheLimitsOfIntInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* name;
        std::vector<int> held;
        // Held as a function so that the call runs after the case's manager has been made.
        std::function<void()> act;
        std::vector<int> expected;
    };
    // Each sum leaves the range of int: 2,000,000,000 twice is 4,000,000,000, which would wrap to
    // -294,967,296 in 32 bits. A negative cost counts as affordable and adds to the holdings, so
    // spending needs the upper limit too.
    const Case cases[] = {
        {"float gain",
         {2'000'000'000, -2'000'000'000},
         [] {
             std::vector<float> gain = {2e9f, -2e9f};
             RscManager::GainRsc(gain);
         },
         {kMax, kMin}},
        {"int gain",
         {kMax, kMin},
         [] {
             RscManager::GainRsc(std::vector<int>{1, -1});
         },
         {kMax, kMin}},
        {"spending a negative cost",
         {2'000'000'000, 0},
         [] {
             EXPECT_TRUE(RscManager::SpendRsc(std::vector<int>{-2'000'000'000, 0}));
         },
         {kMax, 0}},
        {"spending a negative float cost",
         {2'000'000'000, 0},
         [] {
             EXPECT_TRUE(RscManager::SpendRsc(std::vector<float>{-2e9f, 0}));
         },
         {kMax, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::CreateScene("level_1");
        RscManager* m = MakeRscManager(c.held);
        c.act();
        EXPECT_EQ(m->rscList, c.expected);
    }

    std::vector<int> ints = {2'000'000'000, -2'000'000'000};
    // List arithmetic stops at the same limits, without going through the holdings.
    EXPECT_EQ(RscManager::ApplyModifier(ints, {2e9f, -2e9f}), (std::vector<int>{kMax, kMin}));
}

// Compared as floats, a cost of 16,777,217 would read 16,777,216 and pass against that holding,
// and 16,777,219 held would read 16,777,220 and cover a cost it is one short of. The remainder
// shows exact subtraction too: 16,777,219 - 16,777,217 = 2, where floats would give 4.
TEST_F(RscManagerTest, IntegerAmountsAboveFloatPrecisionAreComparedAndSpentExactly) {
    struct Case {
        const char* name;
        int held;
        std::vector<int> intCost;     // used when not empty
        std::vector<float> floatCost; // otherwise
        bool spent;
        int expected;
    };
    // 2^24 + 1 and 2^24 + 3 are not floats: as floats they read 2^24 and 2^24 + 4.
    const Case cases[] = {
        {"one more than held", 16'777'216, {16'777'217, 0}, {}, false, 16'777'216},
        {"the exact remainder", 16'777'219, {16'777'217, 0}, {}, true, 2},
        {"a float cost above what is held", 16'777'219, {}, {16'777'220.0f, 0}, false, 16'777'219},
        {"a float cost within what is held", 16'777'221, {}, {16'777'220.0f, 0}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::CreateScene("level_1");
        RscManager* m = MakeRscManager({c.held, 0});
        // Picks the overload: a case fills one of the two cost lists, and int and float costs take
        // separate calls.
        if (!c.intCost.empty()) {
            EXPECT_EQ(RscManager::HasSufficientRsc(c.intCost), c.spent);
            EXPECT_EQ(RscManager::SpendRsc(c.intCost), c.spent);
        } else {
            EXPECT_EQ(RscManager::HasSufficientRsc(c.floatCost), c.spent);
            EXPECT_EQ(RscManager::SpendRsc(c.floatCost), c.spent);
        }
        EXPECT_EQ(m->rscList[0], c.expected);
    }
}

TEST_F(RscManagerTest, AHugeOrInvalidRegenerationRateNeverTurnsIntoADebt) {
    struct Case {
        const char* name;
        float rate;
        int expected;
    };
    // Infinite and huge rates fill the amount up to the largest int. A rate that is not a number
    // grants nothing, so the 10 stays.
    const Case cases[] = {
        {"infinite", std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
        {"huge", 1e30f, std::numeric_limits<int>::max()},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::CreateScene("level_1");
        RscManager* m = MakeRscManager({10, 10}, [&](RscManager& r) {
            r.regenerateRsc = true;
            r.regenModList = {c.rate, 0};
        });
        RunFrames(5, 0.1);
        EXPECT_EQ(m->rscList, (std::vector<int>{c.expected, 10}));
        if (c.expected != 10) {
            // The accumulator must not stay infinite after the grant, since an infinite remainder
            // would spoil later steps. The NaN case is left out of this check.
            EXPECT_TRUE(std::isfinite(m->regenCachedList[0]));
        }
    }
}

TEST_F(RscManagerTest, StartUpKeepsTheSceneRegenerationFractionsOnePerType) {
    // Fractions set in the scene are kept, not reset to zero: 0.5 and 0.25 stay, and the third is
    // dropped because there are only two types.
    RscManager* m = MakeRscManager({1, 2}, [](RscManager& r) { r.regenCachedList = {0.5f, 0.25f, 0.75f}; });
    EXPECT_EQ(m->regenCachedList, (std::vector<float>{0.5f, 0.25f}));
}
