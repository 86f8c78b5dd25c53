// brindlemoor --validate on copies of the shipped content, each broken in one way a designer could
// break it: the run exits 2 and prints a line naming the file and the field of the fault. An
// unbroken copy exits 0 and prints no problem.
#include "engine/io/Serialize.hpp"
#include "support/EngineTest.hpp"
#include "support/RunBinary.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::Json;

namespace {

// Reads the whole file through a stream that closes on return. The parsed document is independent
// of the file, so the same path can be opened for writing afterwards.
Json ReadContentJson(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

// The temporary stream truncates the old file and closes at the end of the statement, so the new
// text is on disk before the binary is started.
void WriteContentJson(const fs::path& file, const Json& doc) { std::ofstream(file) << doc.dump(2); }

// Edits the JSON document `file` of the copy in place.
void EditContent(const fs::path& assets, const std::string& file, const std::function<void(Json&)>& edit) {
    // The whole document is read, changed in memory and written back to the same path. The layout
    // may change, but the content differs only by what `edit` did.
    Json doc = ReadContentJson(assets / file);
    edit(doc);
    WriteContentJson(assets / file, doc);
}

// The component `type` of the first object of a scene document that carries one, searched in order.
Json* SceneComponent(Json& objects, const std::string& type) {
    // Depth first: an object's own components come before its children, and its children before
    // its next sibling. The loops go by reference, so the returned pointer leads into the document
    // itself and an edit through it reaches the file.
    for (Json& obj : objects) {
        for (Json& c : obj["components"])
            if (c["type"] == type) return &c;
        if (obj.contains("children"))
            if (Json* found = SceneComponent(obj["children"], type)) return found;
    }
    // Callers dereference the result without a check, so a case may only ask for a component that
    // its scene has.
    return nullptr;
}

// Removes the component `type` wherever it is in the scene document.
void RemoveSceneComponent(Json& objects, const std::string& type) {
    // Goes on after a match, unlike SceneComponent: a case that expects "no PerkManager" needs
    // every one gone, at any depth.
    for (Json& obj : objects) {
        Json& comps = obj["components"];
        // The index moves on only past a component that stays. With matches at 0 and 1, erasing 0
        // shifts the second match to 0, where the next turn finds it; stepping after an erase
        // would skip it.
        for (std::size_t i = 0; i < comps.size();)
            if (comps[i]["type"] == type)
                comps.erase(i);
            else
                ++i;
        if (obj.contains("children")) RemoveSceneComponent(obj["children"], type);
    }
}

// Returns a reference so that edits land in the caller's document. The unit cases rely on the
// first component of a template being its UnitTower or UnitCreep.
Json& RootComponent(Json& templateDoc) { return templateDoc["components"][0]; }

// One row of the table: how to damage a fresh copy and what the validator must then print.
struct BrokenContent {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as GoogleTest requires.
    const char* name;
    // Gets the root of the copied assets, not the shipped directory, and may edit or delete files
    // below it.
    std::function<void(const fs::path& assets)> breakIt;
    std::vector<std::string> expected; // fragments of one output line
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenContent. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenContent& c, std::ostream* os) { *os << c.name; }

const std::vector<BrokenContent> kBrokenContent = {
    {"TowerIdTakenTwice",
     [](const fs::path& a) {
         // Id 0 belongs to towers/Cannon, as the expected text shows. The clash is reported at
         // Mortar, with Cannon named as the other holder.
         EditContent(a, "prefabs/towers/Mortar.json", [](Json& t) { RootComponent(t)["prefabID"] = 0; });
     },
     {"prefabs/towers/Mortar.json: object 'Mortar', component 'UnitTower', field 'prefabID'",
      "also the prefabID of towers/Cannon"}},
    {"DamageMinAboveMax",
     [](const fs::path& a) {
         // 99 only has to exceed the damageMax that Cannon ships with; raise it if the tower's
         // damage ever grows that far.
         EditContent(a, "prefabs/towers/Cannon.json",
                     [](Json& t) { RootComponent(t)["statsList"][0]["damageMin"] = 99; });
     },
     {"prefabs/towers/Cannon.json: object 'Cannon', component 'UnitTower', field 'statsList[0].damageMin'",
      "is above damageMax"}},
    {"UnknownEffectOnHit",
     [](const fs::path& a) {
         // Replaces the list with a single id, which puts the fault at index 0 whatever the
         // shipped list held.
         EditContent(a, "prefabs/towers/Cannon.json",
                     [](Json& t) { RootComponent(t)["statsList"][0]["effectOnHitIDList"] = {77}; });
     },
     {"prefabs/towers/Cannon.json", "field 'statsList[0].effectOnHitIDList[0]'", "effect 77 is not in"}},
    {"NegativeCreepRange",
     [](const fs::path& a) {
         EditContent(a, "prefabs/creeps/Crossbowman.json",
                     [](Json& t) { RootComponent(t)["statsList"][0]["attackRange"] = -2; });
     },
     {"prefabs/creeps/Crossbowman.json", "component 'UnitCreep', field 'statsList[0].attackRange'",
      "is negative"}},
    {"NegativeAbilityCooldown",
     [](const fs::path& a) {
         EditContent(a, "DB/AbilityDB.json",
                     [](Json& db) { db["abilityList"][0]["stats"]["cooldown"] = -1; });
     },
     {"DB/AbilityDB.json, field 'abilityList[0].stats.cooldown'", "is negative"}},
    {"EffectIdTakenTwice",
     [](const fs::path& a) {
         // Copies the first effect's id instead of writing a number, so the case holds when ids
         // change. The later entry, index 1, is the one reported.
         EditContent(a, "DB/EffectDB.json",
                     [](Json& db) { db["effectList"][1]["prefabID"] = db["effectList"][0]["prefabID"]; });
     },
     {"DB/EffectDB.json, field 'effectList[1].prefabID'", "also the prefabID of effectList[0]"}},
    {"PrerequisiteNamesNoPerk",
     [](const fs::path& a) {
         EditContent(a, "DB/PerkDB.json", [](Json& db) { db["perkList"][0]["prereq"] = {999}; });
     },
     {"DB/PerkDB.json, field 'perkList[0].prereq[0]'", "999 is not a prefabID in DB/PerkDB.json"}},
    {"PrerequisitesInACycle",
     [](const fs::path& a) {
         EditContent(a, "DB/PerkDB.json", [](Json& db) {
             // The shortest cycle between two perks: perk 0 requires perk 1 and perk 1 requires
             // perk 0. Both ids exist, so only the cycle is at fault, not a missing perk.
             db["perkList"][0]["prereq"] = {db["perkList"][1]["prefabID"]};
             db["perkList"][1]["prereq"] = {db["perkList"][0]["prefabID"]};
         });
     },
     {"DB/PerkDB.json, field 'perkList[0].prereq'", "prerequisites form a cycle"}},
    {"PerkNamesMissingTower",
     [](const fs::path& a) {
         // 0 is a real tower id and 404 is not, so the expected index is 1: the report must point
         // at the bad element, not just at the list.
         EditContent(a, "DB/PerkDB.json", [](Json& db) { db["perkList"][0]["towerPIDList"] = {0, 404}; });
     },
     {"DB/PerkDB.json, field 'perkList[0].towerPIDList[1]'", "404 is not a prefabID in DB/TowerDB.json"}},
    {"DatabaseNamesMissingTemplate",
     [](const fs::path& a) {
         EditContent(a, "DB/TowerDB.json", [](Json& db) {
             // Appended at the end, so the expected index 14 means that 14 towers ship, at 0 to
             // 13. Adding or removing a shipped tower changes that number.
             db["towerList"].push_back({{"prefab", "towers/Nowhere"}});
         });
     },
     {"DB/TowerDB.json, field 'towerList[14]'", "template 'towers/Nowhere'"}},
    {"WaveCreepNotInDatabase",
     [](const fs::path& a) {
         // The database stays well formed. The fault appears in the level whose first wave still
         // names the creep, so the expected file is not the edited one.
         EditContent(a, "DB/CreepDB.json", [](Json& db) { db["creepList"].erase(0); }); // creeps/Grunt
     },
     {"scenes/level_1.json: object 'SpawnManager', component 'SpawnManager', "
      "field 'waveList[0].subWaveList[0].prefab'",
      "creeps/Grunt is not in DB/CreepDB.json"}},
    {"SceneReferenceDangles",
     [](const fs::path& a) {
         EditContent(a, "scenes/level_2.json", [](Json& scene) {
             (*SceneComponent(scene["objects"], "Path"))["nextPath"] = {{{"ref", "NoSuchPath"}}};
         });
     },
     {"scenes/level_2.json: object '", "component 'Path', field 'nextPath[0]'", "NoSuchPath"}},
    {"LevelWithoutPerkManager",
     [](const fs::path& a) {
         // Nothing else in the scene is touched, so the expected line has no object or field, only
         // the file and the missing component.
         EditContent(a, "scenes/level_3.json",
                     [](Json& scene) { RemoveSceneComponent(scene["objects"], "PerkManager"); });
     },
     {"scenes/level_3.json: no PerkManager: a level needs one"}},
    {"LevelWithoutHud",
     [](const fs::path& a) {
         EditContent(a, "scenes/level_endless.json",
                     [](Json& scene) { RemoveSceneComponent(scene["objects"], "UIHUD"); });
     },
     {"scenes/level_endless.json: no UIHUD: a level needs one"}},
    {"BoulderAcrossTheMaze",
     [](const fs::path& a) {
         // An obstacle over every tile of the platform the one road to the keep crosses, first in the
         // scene so that its collider is there when the level lays out its grids.
         EditContent(a, "scenes/level_1.json", [](Json& scene) {
             // The boulder is a valid object in itself: a unit box scaled to 9 by 4 by 9. The
             // report therefore names the path it blocks, PathNorth.
             scene["objects"].insert(scene["objects"].begin(),
                                     Json::parse(R"({"name": "Boulder", "layer": 26, "position": [1, 0, 4],
                 "scale": [9, 4, 9], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]})"));
         });
     },
     {"scenes/level_1.json: object 'PathNorth', component 'Path'",
      "cannot reach a destination with nothing built"}},
    {"StartingLifeAboveTheCap",
     [](const fs::path& a) {
         EditContent(a, "scenes/level_2.json", [](Json& scene) {
             // A reference into the scene document, so the three assignments below are written
             // back with it.
             Json& control = *SceneComponent(scene["objects"], "GameControl");
             control["capLife"] = true;
             control["lifeCap"] = 30;
             // Cap and lives are both set here, so the result does not hang on shipped values.
             // Against a cap of 30 only 40 is too high; 20 and 12 pass, which puts the fault at
             // index 0.
             control["lifeByDifficulty"] = {40, 20, 12};
         });
     },
     {"scenes/level_2.json: object 'GameControl', component 'GameControl', field 'lifeByDifficulty[0]'",
      "starting life 40 is above lifeCap (30)"}},
    {"MenuCardOpensMissingScene",
     [](const fs::path& a) { fs::remove(a / "scenes/level_3.json"); },
     {"scenes/Menu.json", "opens scene 'level_3', which is not in scenes/"}},
};

// Gives each test its own copy of the shipped assets, so that one case's damage reaches neither
// the source tree nor another case.
class ValidateTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(testing_support::SourceAssetsDir(), assets, fs::copy_options::recursive);
    }
    // Removes the parent directory, which takes the copied assets with it.
    void TearDown() override { fs::remove_all(dir); }

    testing_support::BinaryResult Validate() {
        // --assets points the binary at the copy; without it the edits would not be what is
        // checked.
        return testing_support::RunBrindlemoor({"--validate", "--assets", assets.string()});
    }

    // Must stay declared above `assets`, which is built from it: members are initialised in
    // declaration order.
    const fs::path dir = testing_support::MakeTempDir("validate");
    const fs::path assets = dir / "assets";
};

// SetUp comes from ValidateTest and has made the copy before the test body applies its parameter.
class BrokenContentTest : public ValidateTest, public ::testing::WithParamInterface<BrokenContent> {};

} // namespace

// The baseline for the broken cases: were the shipped content itself at fault, their exit status
// of 2 would say nothing about the edit.
TEST_F(ValidateTest, AnUnbrokenCopyOfTheShippedContentIsClean) {
    const testing_support::BinaryResult r = Validate();
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("validate: 0 problem(s)"), std::string::npos) << r.out;
}

TEST_P(BrokenContentTest, ABrokenCopyFailsNamingTheFileAndField) {
    GetParam().breakIt(assets);
    const testing_support::BinaryResult r = Validate();
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    std::istringstream lines(r.out);
    bool found = false;
    // The fragments must meet in one line, in any order. A file named by one problem and a field
    // named by another do not add up to a match.
    for (std::string line; std::getline(lines, line) && !found;) {
        bool all = true;
        for (const std::string& part : GetParam().expected) all = all && line.find(part) != std::string::npos;
        found = all;
    }
    EXPECT_TRUE(found) << "no line with every expected part in:\n" << r.out << r.err;
}

// The generator turns each row into a test of its own, with a name that ends in, for example,
// /TowerIdTakenTwice.
INSTANTIATE_TEST_SUITE_P(Content, BrokenContentTest, ::testing::ValuesIn(kBrokenContent),
                         [](const ::testing::TestParamInfo<BrokenContent>& info) { return info.param.name; });
