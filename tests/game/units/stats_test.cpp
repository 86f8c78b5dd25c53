// Stats: defaults and field names, neutral resets matched to the resource types, base-stat repair
// and independent clones.
#include "support/GameTest.hpp"

#include "engine/Log.hpp"
#include "engine/io/Serialize.hpp"
#include "game/core/Rsc_DB.hpp"
#include "game/units/Stats.hpp"

#include <set>
#include <string>
#include <vector>

using namespace Zelvorn;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Stats is checked mostly through its JSON form, so the tests can walk fields by name instead of
// listing members in code. The fixture registers three resource types, which is the length the
// per-resource lists are matched to. Unusual() supplies a record whose values differ from the
// defaults and from both neutral values, and the reset and clone tests compare a changed record
// with a freshly built one. kModifiable separates the stats a reset must change from those it must
// leave alone, so a new modifiable stat has to be added there too.
class StatsTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Three types are registered, and only their number matters here: lists with one, two,
        // four, five or no entries must all end with three.
        Rsc_DB::SetForTests({RscItem{"Gold"}, RscItem{"Mana"}, RscItem{"Wood"}});
    }
};

// The float stats that effects modify, as the combat rules list them.
const std::vector<std::string> kModifiable = {"buildDuration",
                                              "sellDuration",
                                              "hp",
                                              "sh",
                                              "shRegen",
                                              "shStagger",
                                              "hpRate",
                                              "shRate",
                                              "speed",
                                              "dodge",
                                              "dmgReduc",
                                              "critReduc",
                                              "hit",
                                              "damageMin",
                                              "damageMax",
                                              "attackRange",
                                              "aoeRange",
                                              "cooldown",
                                              "critChance",
                                              "critMultiplier",
                                              "effectOnHitChance",
                                              "hit_AOE",
                                              "damageMin_AOE",
                                              "damageMax_AOE",
                                              "attackRange_AOE",
                                              "cooldown_AOE",
                                              "critChance_AOE",
                                              "critMultiplier_AOE",
                                              "effectOnHitChance_AOE",
                                              "hit_Mine",
                                              "damageMin_Mine",
                                              "damageMax_Mine",
                                              "aoeRange_Mine",
                                              "cooldown_Mine",
                                              "critChance_Mine",
                                              "critMultiplier_Mine",
                                              "effectOnHitChance_Mine",
                                              "attackRange_Support",
                                              "cooldown_Rsc"};

// A record with every field away from its default and from 0 and 1.
Stats Unusual() {
    // Starting from the serialized defaults and overwriting by value kind covers each serialized
    // number, flag and list without naming it. The lists get two entries, deliberately not three,
    // so that matching them to the resource types is visible.
    engine::Json j = engine::ToJson(Stats());
    for (auto& [key, value] : j.items()) {
        if (value.is_number()) value = 7.5;
        if (value.is_boolean()) value = true;
        if (value.is_array()) value = engine::Json::array({4, 4});
    }
    // The loop has just put 7.5 into these two as well. They are type indices, so they get whole
    // numbers again, different from each other so that a mix-up would show.
    j["armorType"] = 2;
    j["damageType"] = 3;
    return engine::FromJson<Stats>(j);
}

} // namespace

TEST_F(StatsTest, FieldsAreNamedAndDefaultedInDeclarationOrder) {
    // This text pins the serialized names as well as the defaults: data stored under these keys
    // would no longer load into a field that was renamed.
    const engine::Json expected = engine::Json::parse(R"({
        "buildDuration": 1, "sellDuration": 1, "expToNextUpgrade": 10, "cost": [], "sellValue": [],
        "hp": 5, "sh": 0, "shRegen": 0.5, "shStagger": 3, "hpRate": 0, "shRate": 0, "armorType": 0,
        "damageType": 0, "speed": 3, "dodge": 0, "dmgReduc": 0, "critReduc": 0, "hit": 1, "damageMin": 2,
        "damageMax": 2, "attackRange": 2, "aoeRange": 0, "cooldown": 1, "critChance": 0, "critMultiplier": 0,
        "effectOnHitChance": 1, "overrideExistingEffect": false, "effectOnHitIDList": [],
        "hit_AOE": 1, "damageMin_AOE": 2, "damageMax_AOE": 2, "attackRange_AOE": 2, "cooldown_AOE": 1,
        "critChance_AOE": 0, "critMultiplier_AOE": 0, "effectOnHitChance_AOE": 1,
        "overrideExistingEffect_AOE": false, "effectOnHitIDList_AOE": [],
        "hit_Mine": 1, "damageMin_Mine": 2, "damageMax_Mine": 2, "aoeRange_Mine": 0, "cooldown_Mine": 1,
        "critChance_Mine": 0, "critMultiplier_Mine": 0, "effectOnHitChance_Mine": 1,
        "overrideExistingEffect_Mine": false, "effectOnHitIDList_Mine": [],
        "attackRange_Support": 2, "overrideExistingEffect_Support": false, "effectOnHitIDList_Support": [],
        "cooldown_Rsc": 1, "rscGain": [], "editTurret": false, "editAOE": false, "editMine": false})");
    const engine::Json actual = engine::ToJson(Stats());
    // Keys are gathered into vectors, not sets, because their order is part of the check: a field
    // that is moved, added, dropped or renamed makes the two sequences differ.
    std::vector<std::string> expectedKeys, actualKeys;
    for (auto& [k, v] : expected.items()) expectedKeys.push_back(k);
    for (auto& [k, v] : actual.items()) actualKeys.push_back(k);
    EXPECT_EQ(actualKeys, expectedKeys);
    for (auto& [k, v] : expected.items()) EXPECT_EQ(actual[k], v) << k;
}

TEST_F(StatsTest, ResetMakesEveryModifiableStatNeutralAndMatchesTheResourceLists) {
    struct Case {
        bool isMultiplier;
        float neutral;
    };
    // The neutral value depends on how the record is applied: a multiplier must be 1 to change
    // nothing, a modifier that is added must be 0.
    for (Case c : {Case{true, 1.0f}, Case{false, 0.0f}}) {
        SCOPED_TRACE(c.isMultiplier ? "multiplier" : "modifier");
        Stats s = Unusual();
        s.Reset(c.isMultiplier);
        const engine::Json after = engine::ToJson(s);
        for (const std::string& key : kModifiable) EXPECT_EQ(after[key].get<float>(), c.neutral) << key;
        // Unusual() gave each of these lists two entries of 4. Three neutral entries afterwards
        // mean that the reset both matched the length to the resource types and replaced the old
        // values.
        EXPECT_EQ(s.cost, std::vector<float>(3, c.neutral));
        EXPECT_EQ(s.rscGain, std::vector<float>(3, c.neutral));

        // everything else keeps its value
        const engine::Json before = engine::ToJson(Unusual());
        const std::set<std::string> changed(kModifiable.begin(), kModifiable.end());
        for (auto& [key, value] : before.items()) {
            // The two lists are skipped because they were checked above. What remains, such as
            // sellValue, armorType, the effect lists and the flags, must come through the reset
            // unchanged.
            if (changed.count(key) || key == "cost" || key == "rscGain") continue;
            EXPECT_EQ(after[key], value) << key;
        }
    }
}

// A base stat record starts from zero except for seven stats that a working unit needs above zero.
// Here every modifiable stat begins at 7.5, so one the reset forgot would show.
TEST_F(StatsTest, ResetAsBaseStatLeavesOnlyTheCoreStatsAtOne) {
    Stats s = Unusual();
    s.ResetAsBaseStat();
    const std::set<std::string> ones = {"hp",        "speed",       "hit",     "damageMin",
                                        "damageMax", "attackRange", "cooldown"};
    const engine::Json after = engine::ToJson(s);
    for (const std::string& key : kModifiable)
        EXPECT_EQ(after[key].get<float>(), ones.count(key) ? 1.0f : 0.0f) << key;
    // The cost list is matched to the three resource types here too, growing from two entries to
    // three.
    EXPECT_EQ(s.cost, std::vector<float>(3, 0.0f));
}

TEST_F(StatsTest, VerifyBaseStatsRepairsEachCheckedStatWithItsWarning) {
    const char* hpWarning = "Unit hp is set as 0. Adjust it to 1 instead";
    const char* cdWarning = "Unit cooldown is set to equal or less than 0. Adjust it to 1 instead";
    const char* hitWarning = "Unit/Item hit chance is set to equal or less than 0. Adjust it to 1 instead";
    struct Case {
        bool checkHP, checkCD, checkHit;
    };
    // All checks on, each one alone, and all off: a switch that also triggered another repair
    // would fail one of the single cases.
    for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false},
                   Case{false, false, true}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.checkHP << c.checkCD << c.checkHit);
        Stats s;
        // The hit points go below zero while the other two sit exactly on it, so both a negative
        // value and the boundary itself count as needing repair.
        s.hp = -5;
        s.cooldown = 0;
        s.hit = 0;
        s.cost = {1, 2, 3, 4};
        // The capture is created anew for each case, just before the call, so the counts below
        // belong to this case alone.
        LogCapture log;
        s.VerifyBaseStats(c.checkHP, c.checkCD, c.checkHit);
        EXPECT_EQ(s.hp, c.checkHP ? 1 : -5);
        EXPECT_EQ(s.cooldown, c.checkCD ? 1 : 0);
        EXPECT_EQ(s.hit, c.checkHit ? 1 : 0);
        EXPECT_EQ(log.Count(hpWarning), c.checkHP ? 1 : 0);
        EXPECT_EQ(log.Count(cdWarning), c.checkCD ? 1 : 0);
        EXPECT_EQ(log.Count(hitWarning), c.checkHit ? 1 : 0);
        // The flags add up as 0 or 1, giving 3, 1, 1, 1 and 0 over the cases. The total also shows
        // that trimming the cost list adds no warning of its own.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.checkHP + c.checkCD + c.checkHit);
        // The resource lists are corrected whatever the flags say: the fourth cost is cut off and
        // the empty gain list is filled with three zeros.
        EXPECT_EQ(s.cost, (std::vector<float>{1, 2, 3}));
        EXPECT_EQ(s.rscGain, (std::vector<float>{0, 0, 0}));
    }
}

TEST_F(StatsTest, PositiveStatsPassVerificationSilently) {
    Stats s;
    // Just above zero is enough: the repair must not round small values up or demand at least 1.
    s.hp = 0.01f;
    LogCapture log;
    s.VerifyBaseStats(true, true, true);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_FLOAT_EQ(s.hp, 0.01f);
}

TEST_F(StatsTest, VerifyRscListPadsWithTheFillValueAndTrimsButLeavesSellValue) {
    Stats s;
    s.cost = {5};
    s.rscGain = {1, 2, 3, 4, 5};
    s.sellValue = {9};
    // The fill value is used only for missing entries: {5} becomes {5, 0.5, 0.5}. The list that is
    // too long keeps its first three entries, and sellValue stays at one entry.
    s.VerifyRscList(0.5f);
    EXPECT_EQ(s.cost, (std::vector<float>{5, 0.5f, 0.5f}));
    EXPECT_EQ(s.rscGain, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(s.sellValue, (std::vector<float>{9}));
}

TEST_F(StatsTest, CloneCopiesEveryFieldButTheAuthoringFlagsAndSharesNoList) {
    Stats source = Unusual();
    Stats copy = source.Clone();

    // Comparing the JSON forms covers each serialized field, so one that Clone() forgets shows up
    // here without being named.
    engine::Json a = engine::ToJson(source), b = engine::ToJson(copy);
    for (const char* flag : {"editTurret", "editAOE", "editMine"}) {
        EXPECT_TRUE(a[flag].get<bool>());
        EXPECT_FALSE(b[flag].get<bool>()) << flag;
        // These flags differ by intent, true in the source and false in the copy, so they are
        // taken out of both sides before the rest is compared for equality.
        a.erase(flag);
        b.erase(flag);
    }
    EXPECT_EQ(a, b);

    // Every list of the copy is changed, by growing it or by overwriting its first entry, which
    // exists because Unusual() fills each list with two. If a list were shared, the source would
    // no longer equal a fresh Unusual().
    for (auto* list : {&copy.cost, &copy.sellValue, &copy.rscGain}) list->push_back(99);
    for (auto* list : {&copy.effectOnHitIDList, &copy.effectOnHitIDList_AOE, &copy.effectOnHitIDList_Mine,
                       &copy.effectOnHitIDList_Support})
        list->at(0) = 99;
    EXPECT_EQ(engine::ToJson(Unusual()), engine::ToJson(source));
}
