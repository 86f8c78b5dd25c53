// Content databases: index and id lookups, duplicate ids, labels, list verification, loading from
// files (with the errors of a bad file) and the shipped content.
#include "support/GameTest.hpp"

#include "engine/Log.hpp"
#include "engine/io/Resources.hpp"
#include "game/abilities/Ability_DB.hpp"
#include "game/core/Rsc_DB.hpp"
#include "game/paths/Creep_DB.hpp"
#include "game/perks/Perk_DB.hpp"
#include "game/units/DamageTable_DB.hpp"
#include "game/units/Effect_DB.hpp"
#include "game/units/Tower_DB.hpp"
#include "game/util/GameStatics.hpp"

#include <fstream>
#include <functional>

using namespace Zelvorn;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Ref;

namespace {

// Only the id and the name are set and every other field keeps its default. The id is passed in
// rather than counted, so a test can give two records the same one.
template <class Item> Item Named(int prefabID, std::string name) {
    Item item;
    item.prefabID = prefabID;
    item.name = std::move(name);
    return item;
}

class DatabasesTest : public testing_support::GameTest {
protected:
    // The base class tears down first and the folder goes last. A test that never called
    // UseTempAssets leaves the path empty, and then nothing is deleted.
    void TearDown() override {
        GameTest::TearDown();
        if (!assets.empty()) std::filesystem::remove_all(assets);
    }

    // A template object carrying a unit of kind U.
    template <class U>
    U* MakeUnit(const std::string& objName, int prefabID, const std::string& unitName = "") {
        // The unit is a component of a new scene object, so the engine owns it and a test must not
        // delete it. Without a unitName the unit takes its object's name; passing both lets a test
        // tell which of the two a database reads.
        U* unit = engine::CreateObject(objName)->AddComponent<U>();
        unit->prefabID = prefabID;
        unit->unitName = unitName.empty() ? objName : unitName;
        return unit;
    }

    // Points the resource loader at a fresh folder of assets.
    void UseTempAssets() {
        // Each call replaces the remembered folder, and TearDown removes only the last one. A test
        // that calls this in a loop has to delete the earlier folders itself.
        assets = testing_support::MakeTempDir("db");
        engine::Resources::SetAssetsDir(assets.string());
    }
    // Needs UseTempAssets first: with an empty assets path the file would land relative to the
    // working directory. Missing parent folders are created, and the temporary stream closes at
    // the end of its statement, so the text is on disk before a loader reads it.
    void Write(const std::string& relPath, const std::string& text) {
        auto file = assets / relPath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // Empty until UseTempAssets runs, which is also how TearDown knows whether there is a folder
    // to remove.
    std::filesystem::path assets;
};

} // namespace

TEST_F(DatabasesTest, IndicesOutsideTheListAnswerNone) {
    Effect_DB::SetForTests({Named<Effect>(0, "Slow"), Named<Effect>(1, "Stun")});
    Ability_DB::SetForTests({Named<Ability>(0, "Storm")});
    Perk_DB::SetForTests({Named<Perk>(0, "Gold Rush"), Named<Perk>(1, "Sharp")});
    Tower_DB::SetForTests({MakeUnit<UnitTower>("Cannon", 0)});
    Creep_DB::SetForTests({MakeUnit<UnitCreep>("Grunt", 0), MakeUnit<UnitCreep>("Runner", 1)});
    Rsc_DB::SetForTests({RscItem{"Gold"}, RscItem{"Crystal"}});

    struct Case {
        const char* db;
        int count;
        // Each database returns its own item type, so the lookup is reduced to a yes or no and one
        // loop can check them all.
        std::function<bool(int)> present;
    };
    const Case cases[] = {
        {"Effect_DB", 2, [](int i) { return Effect_DB::GetItem(i) != nullptr; }},
        {"Ability_DB", 1, [](int i) { return Ability_DB::GetItem(i) != nullptr; }},
        {"Perk_DB", 2, [](int i) { return Perk_DB::GetItem(i) != nullptr; }},
        {"Tower_DB", 1, [](int i) { return Tower_DB::GetItem(i) != nullptr; }},
        {"Creep_DB", 2, [](int i) { return Creep_DB::GetItem(i) != nullptr; }},
        {"Rsc_DB", 2, [](int i) { return Rsc_DB::GetItem(i) != nullptr; }},
    };
    for (const Case& c : cases) {
        // The four probes sit on both sides of each end of the list: -1 and count are just
        // outside, 0 and count - 1 just inside. For a list of one item the two inner probes are
        // the same index.
        EXPECT_FALSE(c.present(-1)) << c.db;
        EXPECT_FALSE(c.present(c.count)) << c.db;
        EXPECT_TRUE(c.present(0)) << c.db;
        EXPECT_TRUE(c.present(c.count - 1)) << c.db;
    }
    EXPECT_EQ(Rsc_DB::GetName(1), "Crystal");
    // A name lookup past either end gives an empty string, so callers need no null check of their
    // own.
    EXPECT_EQ(Rsc_DB::GetName(2), "");
    EXPECT_EQ(Rsc_DB::GetName(-1), "");
}

TEST_F(DatabasesTest, WithDuplicateIdsTheFirstItemWinsAndOnlyTheSecondIsReported) {
    UnitTower* first = MakeUnit<UnitTower>("Cannon", 7);
    UnitTower* other = MakeUnit<UnitTower>("Mortar", 8);
    UnitTower* second = MakeUnit<UnitTower>("Cannon Copy", 7);
    // The ids in list order are 7, 8, 7, so index 2 repeats the id of index 0.
    Tower_DB::SetForTests({first, other, second});

    EXPECT_EQ(Tower_DB::GetPrefab(7), first);
    EXPECT_EQ(Tower_DB::GetPrefabIndex(7), 0);
    // The second template stands at index 2 but is answered with 0: a lookup by unit goes through
    // its id, not its address, and so finds the first holder of 7.
    EXPECT_EQ(Tower_DB::GetPrefabIndex(second), 0);
    EXPECT_EQ(Tower_DB::GetPrefabIDList(), (std::vector<int>{7, 8, 7}));
    EXPECT_EQ(Tower_DB::GetPrefab(9), nullptr);
    EXPECT_EQ(Tower_DB::GetPrefabIndex(9), -1);
    // The cast selects the overload that takes a unit. A null unit answers -1, the same as an
    // unknown id.
    EXPECT_EQ(Tower_DB::GetPrefabIndex(static_cast<const UnitTower*>(nullptr)), -1);

    // Capturing starts after the lookups, so the single warning counted below comes from the check
    // alone.
    LogCapture log;
    // The result is the number of items whose id an earlier item already holds, here one for 7, 8,
    // 7.
    EXPECT_EQ(Tower_DB::CheckPrefabID(), 1);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("'Cannon Copy' is used by another tower template"));
    EXPECT_EQ(Tower_DB::GetPrefabIDList(), (std::vector<int>{7, 8, 7})); // ids are left alone

    // Three templates share id 1. The first keeps it and the other two are reported, so the count
    // is 2 and not the number of pairs.
    Creep_DB::SetForTests({MakeUnit<UnitCreep>("Grunt", 1), MakeUnit<UnitCreep>("Grunt B", 1),
                           MakeUnit<UnitCreep>("Grunt C", 1)});
    log.Clear();
    EXPECT_EQ(Creep_DB::CheckPrefabID(), 2);
    EXPECT_EQ(log.Count("is used by another creep template"), 2);
    // The closing quote matters: without it the text would also match the warnings for 'Grunt B'
    // and 'Grunt C'.
    EXPECT_FALSE(log.Contains("'Grunt' is used"));

    Effect_DB::SetForTests({Named<Effect>(3, "Slow"), Named<Effect>(3, "Chill")});
    EXPECT_EQ(Effect_DB::GetPrefab(3)->name, "Slow");
    EXPECT_EQ(Effect_DB::CheckPrefabID(), 1);
}

TEST_F(DatabasesTest, LabelsAreTheIndexADashAndTheName) {
    // The ids start at 10 so that they differ from the indices. The label of the last effect
    // begins with 3, its place in the list, and not with 13.
    Effect_DB::SetForTests({Named<Effect>(10, "Slow"), Named<Effect>(11, "Stun"), Named<Effect>(12, "Burn"),
                            Named<Effect>(13, "Poison")});
    ASSERT_EQ(Effect_DB::label.size(), 4u);
    EXPECT_EQ(Effect_DB::label[3], "3 - Poison");

    // Object name and unit name differ here, which shows that a tower's label uses the unit name.
    Tower_DB::SetForTests(
        {MakeUnit<UnitTower>("obj", 0, "Cannon"), MakeUnit<UnitTower>("obj2", 1, "Mortar")});
    EXPECT_EQ(Tower_DB::label, (std::vector<std::string>{"0 - Cannon", "1 - Mortar"}));

    Rsc_DB::SetForTests({RscItem{"Gold"}, RscItem{"Crystal"}});
    EXPECT_EQ(Rsc_DB::rsclb, (std::vector<std::string>{"0 - Gold", "1 - Crystal"}));

    DamageTable_DB::SetForTests({ArmorType{{"Flesh"}, {1}}}, {DamageType{{"Normal"}}, DamageType{{"Blast"}}});
    EXPECT_EQ(DamageTable_DB::armorlb, (std::vector<std::string>{"0 - Flesh"}));
    EXPECT_EQ(DamageTable_DB::damagelb, (std::vector<std::string>{"0 - Normal", "1 - Blast"}));

    // Labels are static and stand apart from the lists, so a reset has to clear them too or they
    // would describe items that are gone.
    Effect_DB::ResetForTests();
    EXPECT_TRUE(Effect_DB::label.empty());
}

TEST_F(DatabasesTest, VerificationKeepsTheTemplateListAndItsObjectsInStep) {
    UnitTower* a = MakeUnit<UnitTower>("A", 0);
    UnitTower* b = MakeUnit<UnitTower>("B", 1);
    UnitTower* fromObj = MakeUnit<UnitTower>("FromObj", 2);
    GameObject* plain = engine::CreateObject("Plain");
    GameObject* extra = engine::CreateObject("Extra");

    Tower_DB db;
    // The two lists are paired by index. Entry 0 keeps a and swaps extra for a's own object; entry
    // 1 has no unit but its object carries one, so fromObj is filled in; entry 2 has neither, as
    // plain carries no tower, and is dropped; entry 3 keeps b and corrects its object; the surplus
    // fifth object is dropped.
    db.towerList = {a, nullptr, nullptr, b};
    db.objList = {extra, &fromObj->gameObject(), plain, extra, extra};
    Tower_DB::SetDBForTests(std::move(db)); // labels are built from the verified list

    EXPECT_EQ(Tower_DB::GetList(), (std::vector<Ref<UnitTower>>{a, fromObj, b}));
    EXPECT_EQ(Tower_DB::GetDB().objList,
              (std::vector<Ref<GameObject>>{&a->gameObject(), &fromObj->gameObject(), &b->gameObject()}));
    // The numbers follow the list after the empty entry has gone: b was given at index 3 and is
    // labelled 2.
    EXPECT_EQ(Tower_DB::label, (std::vector<std::string>{"0 - A", "1 - FromObj", "2 - B"}));

    // A template destroyed later leaves a missing entry that the next verification removes.
    engine::Destroy(&a->gameObject());
    // The destroyed object is checked only after a frame has run.
    RunFrames(1);
    EXPECT_EQ(Tower_DB::GetItem(0), nullptr);
    // Until the list is verified again the dead entry holds its place and reports id -1, so the
    // indices of the others do not shift.
    EXPECT_EQ(Tower_DB::GetPrefabIDList(), (std::vector<int>{-1, 2, 1}));
    // Passing true runs the verification again. It removes the dead entry, so fromObj moves from
    // index 1 to 0; indices taken before this call no longer fit.
    EXPECT_EQ(Tower_DB::GetList(true), (std::vector<Ref<UnitTower>>{fromObj, b}));
    EXPECT_EQ(Tower_DB::GetDB().objList.size(), 2u);
}

TEST_F(DatabasesTest, DatabaseFilesAreReadWithTemplatesAndNeutralEffectStats) {
    UseTempAssets();
    // Template names are relative to the prefabs folder and carry no extension: the database's
    // "towers/Cannon" is this file.
    Write(
        "prefabs/towers/Cannon.json",
        R"({"name": "Cannon", "components": [{"type": "UnitTower", "prefabID": 4, "unitName": "Big Cannon"}]})");
    Write("DB/TowerDB.json", R"({"kind": "Tower_DB", "towerList": [{"prefab": "towers/Cannon"}]})");
    // This file has no "kind" and still loads, so the field is checked only when it is present.
    Write("DB/RscDB.json", R"({"rscList": [{"name": "Gold"}, {"name": "Crystal", "enableCarry": false}]})");
    // Slow leaves out its duration and the second effect its name, to show the defaults. The
    // effType decides the neutral value of the stats not listed: 1 for a multiplier such as Slow,
    // 0 for a modifier such as the second effect.
    Write("DB/EffectDB.json", R"({"effectList": [
        {"prefabID": 0, "name": "Slow", "effType": 1, "stats": {"speed": 0.6}},
        {"prefabID": 1, "effType": 0, "duration": 4, "stats": {"hpRate": -3}}]})");
    // Both perks have the same type and differ in effType. The second one gives neither effType
    // nor effect and is expected to come out as a neutral multiplier.
    Write("DB/PerkDB.json", R"({"rscIcon": "pp", "perkList": [
        {"prefabID": 0, "type": 2, "effType": 0, "effect": {"stats": {"damageMin": 2}}},
        {"prefabID": 1, "type": 2}]})");

    LogCapture log;
    // No test step loads the databases; the first call to each one reads its file.
    UnitTower* cannon = Tower_DB::GetPrefab(4);
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->unitName, "Big Cannon");
    // The database holds the very object the resource loader returns for that path, not a copy of
    // it.
    EXPECT_EQ(Tower_DB::GetDB().objList.at(0).get(), engine::Resources::LoadPrefab("towers/Cannon"));
    EXPECT_EQ(Tower_DB::label.at(0), "0 - Big Cannon");

    ASSERT_EQ(Rsc_DB::GetCount(), 2);
    EXPECT_TRUE(Rsc_DB::GetItem(0)->enableCarry); // the record's default
    EXPECT_FALSE(Rsc_DB::GetItem(1)->enableCarry);

    const Effect* slow = Effect_DB::GetPrefab(0);
    const Effect* dot = Effect_DB::GetPrefab(1);
    ASSERT_TRUE(slow && dot);
    EXPECT_FLOAT_EQ(slow->stats.speed, 0.6f);
    EXPECT_FLOAT_EQ(slow->stats.hp, 1); // a multiplier starts at 1 everywhere
    // The file gives no rscGain, yet the list has two entries: it is sized to the two resources of
    // RscDB.json and filled with the multiplier's neutral 1.
    EXPECT_EQ(slow->stats.rscGain, (std::vector<float>{1, 1}));
    EXPECT_FLOAT_EQ(slow->duration, 1);
    EXPECT_FLOAT_EQ(dot->stats.hpRate, -3);
    EXPECT_FLOAT_EQ(dot->stats.hp, 0); // a modifier starts at 0
    EXPECT_FLOAT_EQ(dot->duration, 4);
    EXPECT_EQ(dot->name, "Item");

    const Perk* additive = Perk_DB::GetPrefab(0);
    const Perk* multiplicative = Perk_DB::GetPrefab(1);
    ASSERT_TRUE(additive && multiplicative);
    EXPECT_FLOAT_EQ(additive->effect.stats.damageMin, 2);
    EXPECT_FLOAT_EQ(additive->effect.stats.cooldown, 0);
    // A perk's effect starts with a neutral duration as well, 0 when it adds and 1 when it
    // multiplies.
    EXPECT_FLOAT_EQ(additive->effect.duration, 0);
    EXPECT_FLOAT_EQ(multiplicative->effect.stats.cooldown, 1);
    EXPECT_FLOAT_EQ(multiplicative->effect.duration, 1);
    EXPECT_EQ(Perk_DB::GetRscIcon(), "pp");

    // Fields left out are normal and must not be reported.
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
}

TEST_F(DatabasesTest, ABadDatabaseFileIsAnErrorNamingTheFileAndTheGameRunsOnAnEmptyDatabase) {
    struct Case {
        const char* text; // nullptr: no file
        const char* expected;
    };
    // The cases follow the stages of a load: finding the file, parsing it, its outermost value,
    // its kind, the type of a field, and last a template that does not exist. The last one must
    // name the list entry as well.
    const Case cases[] = {
        {nullptr, "not found"},
        {R"({"towerList": [)", "malformed JSON"},
        {R"([1, 2])", "a database file holds an object, got an array"},
        {R"({"kind": "Creep_DB", "creepList": []})", "not a Tower_DB database"},
        {R"({"towerList": {"prefab": "towers/A"}})", "field 'towerList': expected an array"},
        {R"({"towerList": [{"prefab": "towers/Nowhere"}]})",
         "field 'towerList[0]': template 'towers/Nowhere'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // A fresh folder for each case keeps the file of the previous case from being found, which
        // the case without a file depends on.
        UseTempAssets();
        if (c.text) Write("DB/TowerDB.json", c.text);
        // Drops the state left by the previous case so that the next call loads again. The assets
        // folder set above stays in force, as the path in the error shows.
        ResetAllForTests();
        LogCapture log;
        EXPECT_TRUE(Tower_DB::GetList().empty());
        EXPECT_EQ(Tower_DB::GetItem(0), nullptr);
        EXPECT_EQ(Tower_DB::GetPrefabIndex(0), -1);
        // Three calls have met the same fault and only one error is logged. Stopping here on a
        // mismatch also keeps lines()[0] from being read when nothing was logged.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& line = log.lines()[0].text;
        EXPECT_NE(line.find("Tower_DB: "), std::string::npos) << line;
        EXPECT_NE(line.find((assets / "DB/TowerDB.json").string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
        // A failed load leaves no instance behind; the calls above answered as an empty database
        // would.
        EXPECT_FALSE(Tower_DB::instance);
        // The next UseTempAssets forgets this path. If an ASSERT leaves the loop early, TearDown
        // removes the folder instead.
        std::filesystem::remove_all(assets);
    }
}

TEST_F(DatabasesTest, AFailedLoadIsReportedOnceAndRetriedByTheNextCall) {
    UseTempAssets();
    LogCapture log;
    EXPECT_EQ(Effect_DB::GetItem(0), nullptr);
    // A second failing call through another accessor adds no second error.
    EXPECT_EQ(Effect_DB::GetPrefab(0), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    Write("DB/EffectDB.json", R"({"effectList": [{"prefabID": 0, "name": "Slow"}]})");
    Write("DB/RscDB.json", R"({"rscList": [{"name": "Gold"}]})"); // effects match their resource lists
    // The file appeared after the failure and is picked up without a reset, so a failed load must
    // not be remembered as final.
    ASSERT_NE(Effect_DB::GetPrefab(0), nullptr);
    EXPECT_EQ(Effect_DB::label, (std::vector<std::string>{"0 - Slow"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(DatabasesTest, TheShippedContentLoadsCleanly) {
    // Capturing begins before the first database call, so the check at the end covers every load
    // and verification in between.
    LogCapture log; // the fixture reads the game's own assets
    EXPECT_EQ(Rsc_DB::GetCount(), 2);

    const auto& armor = DamageTable_DB::GetArmorList();
    const auto& damage = DamageTable_DB::GetDamageList();
    EXPECT_GE(armor.size(), 3u);
    EXPECT_GE(damage.size(), 3u);
    // Each armor holds one modifier for each damage type; a shorter list would leave a damage type
    // without a value.
    for (const ArmorType& a : armor) EXPECT_EQ(a.modifiers.size(), damage.size()) << a.name;

    std::vector<std::string> effects;
    for (const Effect& e : Effect_DB::GetList()) effects.push_back(e.name);
    for (const char* name : {"Slow", "Stun", "Poison", "Empower"})
        EXPECT_NE(std::find(effects.begin(), effects.end(), name), effects.end()) << name;

    EXPECT_FALSE(Tower_DB::GetList(true).empty());
    EXPECT_FALSE(Creep_DB::GetList(true).empty());
    // Each check returns a count of repeated ids and none is negative, so a sum of 0 means that no
    // database has a duplicate.
    EXPECT_EQ(Tower_DB::CheckPrefabID() + Creep_DB::CheckPrefabID() + Effect_DB::CheckPrefabID() +
                  Ability_DB::CheckPrefabID() + Perk_DB::CheckPrefabID(),
              0);
    for (const Perk& p : Perk_DB::GetList()) {
        // Perks name towers and effects by id, not by index. An index of -1 would mean a perk that
        // points at content that does not exist.
        for (int id : p.towerPIDList) EXPECT_GE(Tower_DB::GetPrefabIndex(id), 0) << p.name;
        for (int id : p.effectPIDList) EXPECT_GE(Effect_DB::GetPrefabIndex(id), 0) << p.name;
    }
    EXPECT_FALSE(Ability_DB::GetRscIcon().empty());
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
}
