/*
 * Checks the game's content as a whole and returns one readable line per problem, or an empty list
 * when none was found. ValidateAll loads the databases and templates, compares the entries' values
 * and the ids they refer to, then builds each scene and starts those that are levels. The checks
 * share one list, filled through Report, which words the place, or ReportLine, which takes a
 * finished message. The databases must be loaded first because the later steps look up ids and
 * templates in them. A level is checked live, after it has been loaded and its objects have
 * started.
 */
#include "game/content/ContentValidator.hpp"

#include "engine/Log.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/World.hpp"
#include "engine/io/Resources.hpp"
#include "engine/io/SceneIO.hpp"
#include "engine/io/Serialize.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/Ability_DB.hpp"
#include "game/building/TowerManager.hpp"
#include "game/camera_audio/AudioManager.hpp"
#include "game/camera_audio/CameraControl.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/core/Rsc_DB.hpp"
#include "game/menu/MenuLevels.hpp"
#include "game/paths/Creep_DB.hpp"
#include "game/paths/Path.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/perks/Perk_DB.hpp"
#include "game/ui/UIControl.hpp"
#include "game/ui/UIHUD.hpp"
#include "game/units/DamageTable_DB.hpp"
#include "game/units/Effect_DB.hpp"
#include "game/units/Tower_DB.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace Zelvorn {

namespace {

// What a stat block belongs to decides which of its values must be sound: a unit level is read as
// it stands, an ability's attack may heal (negative damage) and has no hit points.
enum class StatBlockOwner { Unit, Ability };

// The ids of the effects in DB/EffectDB.json, the armour and damage type counts and the number of
// resource types: what the stat blocks' ids and lists are checked against.
struct ContentIds {
    std::set<int> effects;
    // A count of 0 means there is no list to compare with. The checks then skip the test instead
    // of reporting every stat block for one empty database.
    int armorTypes = 0;
    int damageTypes = 0;
    int rscTypes = 0;
};

ContentIds CollectContentIds() {
    ContentIds ids;
    for (const Effect& e : Effect_DB::GetList()) ids.effects.insert(e.prefabID);
    ids.armorTypes = static_cast<int>(DamageTable_DB::GetArmorList().size());
    ids.damageTypes = static_cast<int>(DamageTable_DB::GetDamageList().size());
    ids.rscTypes = static_cast<int>(Rsc_DB::GetDB().rscList.size());
    return ids;
}

// Called with the field (relative to the block) and what is wrong with it.
using StatProblem = std::function<void(const std::string& field, const std::string& message)>;

// std::to_string writes six decimals; the zeros at the end go, then a bare point. 0.5 turns from
// "0.500000" into "0.5". For 10 the trimming stops at the point, so the zero of the whole number
// stays.
std::string ValidatorNumber(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Calls `bad` once per problem and carries on, so one pass shows everything wrong with the block.
// Place and file are the caller's business: the fields are named relative to the block.
void CheckStatBlock(const Stats& s, StatBlockOwner owner, const ContentIds& ids, const StatProblem& bad) {
    auto atLeastZero = [&](const char* field, float v) {
        if (v < 0) bad(field, ValidatorNumber(v) + " is negative");
    };
    auto chance = [&](const char* field, float v) {
        // Both ends are allowed: 0 is never and 1 is certain.
        if (v < 0 || v > 1) bad(field, ValidatorNumber(v) + " is not a chance from 0 to 1");
    };
    auto minMax = [&](const char* minField, float lo, const char* maxField, float hi) {
        // Equal values pass, as for a fixed damage. The problem is placed at the lower field: 8
        // with a maximum of 5 reads "8 is above damageMax (5)".
        if (lo > hi)
            bad(minField, ValidatorNumber(lo) + " is above " + maxField + " (" + ValidatorNumber(hi) + ")");
    };
    auto effectIds = [&](const char* field, const std::vector<int>& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!ids.effects.count(list[i]))
                bad(std::string(field) + "[" + std::to_string(i) + "]",
                    "effect " + std::to_string(list[i]) + " is not in DB/EffectDB.json");
    };
    auto typeId = [&](const char* field, int v, int count, const char* list) {
        // Type ids are positions in a list, so three types allow 0, 1 and 2.
        if (count > 0 && (v < 0 || v >= count))
            bad(field, std::to_string(v) + " is not a type of " + list + " in DB/DamageTableDB.json");
    };
    auto amounts = [&](const char* field, const std::vector<float>& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] < 0)
                bad(std::string(field) + "[" + std::to_string(i) + "]",
                    ValidatorNumber(list[i]) + " is negative");
        // A list shorter than the number of resource types is accepted; only amounts beyond the
        // last type are reported.
        if (ids.rscTypes > 0 && static_cast<int>(list.size()) > ids.rscTypes)
            bad(field, std::to_string(list.size()) + " amounts for " + std::to_string(ids.rscTypes) +
                           " resource types in DB/RscDB.json");
    };

    // The sign is not tested, so a healing ability with damage from -10 to -5 passes as long as
    // the two are in order.
    minMax("damageMin", s.damageMin, "damageMax", s.damageMax);
    atLeastZero("aoeRange", s.aoeRange);
    atLeastZero("cooldown", s.cooldown);
    chance("critChance", s.critChance);
    chance("effectOnHitChance", s.effectOnHitChance);
    effectIds("effectOnHitIDList", s.effectOnHitIDList);
    typeId("damageType", s.damageType, ids.damageTypes, "damageTypeList");
    amounts("cost", s.cost);
    // What follows concerns units only. An ability's block may hold any values there, even 0 hit
    // points, without a report.
    if (owner == StatBlockOwner::Ability) return;

    // Written as a negated comparison so that NaN is caught too; `hp <= 0` would let it through.
    if (!(s.hp > 0)) bad("hp", ValidatorNumber(s.hp) + " hit points: a unit needs more than 0");
    atLeastZero("sh", s.sh);
    atLeastZero("buildDuration", s.buildDuration);
    atLeastZero("sellDuration", s.sellDuration);
    atLeastZero("speed", s.speed);
    chance("dodge", s.dodge);
    typeId("armorType", s.armorType, ids.armorTypes, "armorTypeList");
    atLeastZero("attackRange", s.attackRange);
    // The suffixed groups repeat the basic checks for their own fields. A field added to Stats is
    // not checked until it gets a line here.
    minMax("damageMin_AOE", s.damageMin_AOE, "damageMax_AOE", s.damageMax_AOE);
    atLeastZero("attackRange_AOE", s.attackRange_AOE);
    atLeastZero("cooldown_AOE", s.cooldown_AOE);
    chance("critChance_AOE", s.critChance_AOE);
    chance("effectOnHitChance_AOE", s.effectOnHitChance_AOE);
    effectIds("effectOnHitIDList_AOE", s.effectOnHitIDList_AOE);
    minMax("damageMin_Mine", s.damageMin_Mine, "damageMax_Mine", s.damageMax_Mine);
    atLeastZero("aoeRange_Mine", s.aoeRange_Mine);
    atLeastZero("cooldown_Mine", s.cooldown_Mine);
    chance("critChance_Mine", s.critChance_Mine);
    chance("effectOnHitChance_Mine", s.effectOnHitChance_Mine);
    effectIds("effectOnHitIDList_Mine", s.effectOnHitIDList_Mine);
    atLeastZero("attackRange_Support", s.attackRange_Support);
    effectIds("effectOnHitIDList_Support", s.effectOnHitIDList_Support);
    atLeastZero("cooldown_Rsc", s.cooldown_Rsc);
    amounts("sellValue", s.sellValue);
    amounts("rscGain", s.rscGain);
}

// An empty name gives the bare index, which lets calls be chained for nested lists:
// "rscListByDifficulty[1]" followed by "[2]".
std::string Indexed(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }

// "prefabs/towers/Cannon.json" for a template's object, "" for an object that is not a template.
std::string TemplateFileOf(const engine::GameObject& obj) {
    const std::string path = engine::Resources::PrefabPathOf(obj);
    return path.empty() ? "" : "prefabs/" + path + ".json";
}

// A loader's message names files by their full path; the report names them from the assets folder.
std::string RelativeToAssets(std::string text) {
    // Finds the folder by asking for a document in it and cutting off the file name. This relies
    // on the returned path ending in "DB.json"; what remains keeps its final separator, so the
    // names in the report begin without one.
    std::string root = engine::Resources::DocumentFile("DB");
    root.resize(root.size() - std::string("DB.json").size());
    // The search goes on from the same position, since erasing moves the rest of the text there. A
    // message that names several files has each of them shortened.
    for (std::size_t at = text.find(root); at != std::string::npos; at = text.find(root, at))
        text.erase(at, root.size());
    return text;
}

std::vector<std::string> JsonNamesIn(const std::string& folder, bool recursive) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    const fs::path root = fs::path(engine::Resources::AssetsDir()) / folder;
    // With an error code the iterator's constructor does not throw: a folder that cannot be opened
    // yields an empty list.
    std::error_code ec;
    auto add = [&](const fs::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == ".json")
            names.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    };
    if (recursive)
        for (const auto& e : fs::recursive_directory_iterator(root, ec)) add(e);
    else
        for (const auto& e : fs::directory_iterator(root, ec)) add(e);
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// Reports every item after the first that repeats an earlier item's prefabID.
template <class List, class IdOf, class Where>
void CheckUniqueIds(const List& list, IdOf idOf, Where where,
                    const std::function<void(std::size_t, const std::string&)>& bad) {
    // Maps each id to the index where it first appeared. For ids 4, 7, 4, 4 the items at 2 and 3
    // are both reported against the item at 0, as emplace leaves an existing entry alone.
    std::map<int, std::size_t> first;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::optional<int> id = idOf(list[i]);
        // An empty slot in the list has no id. `where` and `bad` are therefore called only with
        // indexes whose item was present, and the callers' lambdas rely on this when they
        // dereference it.
        if (!id) continue;
        auto [it, fresh] = first.emplace(*id, i);
        if (!fresh)
            bad(i, "prefabID " + std::to_string(*id) + " is also the prefabID of " + where(it->second));
    }
}

// Whether a ground creep on `path` can walk to a destination as the level stands: every platform it
// crosses has a route over it (the start-up layout keeps an empty route without marking the path
// blocked, so the path's own flags are not enough), and it is an end or one of the next paths it
// can leave towards reaches one. `walking` guards against cycles.
bool PathReachesDestination(Path& path, std::vector<const Path*>& walking) {
    // Meeting a path that is already being walked only fails this attempt; the callers further up
    // still try their other exits.
    if (!path.hasValidDestination || std::count(walking.begin(), walking.end(), &path)) return false;
    const int sections = path.GetWPCount();
    for (int i = 0; i < sections; ++i) {
        const WPSection* sec = path.GetWpSec(i);
        // A branching last section has one exit per next path, so it is not judged as a whole here
        // but exit by exit in the loop below.
        const bool branchingEnd = sec && sec->branch && i == sections - 1;
        if (sec && !branchingEnd && !sec->AnyRoute()) return false;
    }
    // Asked after the sections, so a path that ends at the destination still fails when a platform
    // on it has no route.
    if (path.IsEnd()) return true;
    const WPSection* last = sections > 0 ? path.GetWpSec(sections - 1) : nullptr;
    walking.push_back(&path);
    bool reaches = false;
    for (std::size_t k = 0; k < path.nextPath.size() && !reaches; ++k) {
        // The index of a next path is also the index of its exit in the branching section. Without
        // such a section each next path counts as open.
        const bool exitOpen = !last || !last->branch || last->HasRoute(static_cast<int>(k));
        reaches = exitOpen && path.nextPath[k] && PathReachesDestination(*path.nextPath[k], walking);
    }
    // Taken off again so that a path shared by two branches can be tried from each; left in the
    // list, it would look like a cycle to the second.
    walking.pop_back();
    return reaches;
}

bool PathReachesDestination(Path& path) {
    std::vector<const Path*> walking;
    return PathReachesDestination(path, walking);
}

template <class T> int CountInScene() { return static_cast<int>(engine::FindObjectsOfType<T>(true).size()); }

} // namespace

std::vector<std::string> ContentValidator::ValidateAll() {
    ContentValidator v;
    // Lines logged while checking are the content's own complaints, reported where they belong.
    engine::LogCapture quiet;
    // The order matters: the steps below read the lists loaded here, so running one earlier would
    // check ids against whatever was loaded before.
    v.CheckDatabases();
    v.CheckTemplates();
    v.CheckTowers();
    v.CheckCreeps();
    v.CheckAbilities();
    v.CheckEffects();
    v.CheckPerks();
    v.CheckScenes();
    return v.problems_;
}

void ContentValidator::Report(const std::string& file, const std::string& object,
                              const std::string& component, const std::string& field,
                              const std::string& message) {
    // Report builds the place with the engine's own ReadContext, so these lines are worded like
    // those of the readers that use it.
    engine::ReadContext where;
    where.file = file;
    where.object = object;
    where.component = component;
    // With no field the problem concerns the component or the file as a whole, and the place is
    // described without a field path.
    if (!field.empty()) where.fieldPath.push_back(field);
    ReportLine(where.Describe() + ": " + message);
}

// Report and the loaders' messages both end here, so each line has its full paths shortened.
void ContentValidator::ReportLine(const std::string& line) { problems_.push_back(RelativeToAssets(line)); }

// ---- databases ----------------------------------------------------------------------------------

void ContentValidator::CheckDatabases() {
    // The null pointer only carries the type for the lambda to deduce; it is never dereferenced. A
    // database that fails to load is reported and the others are still tried.
    auto load = [this](auto* db) {
        using DB = std::remove_pointer_t<decltype(db)>;
        std::string why;
        if (!DB::LoadDB(&why)) ReportLine(why);
    };
    load(static_cast<Rsc_DB*>(nullptr));
    load(static_cast<DamageTable_DB*>(nullptr));
    load(static_cast<Effect_DB*>(nullptr));
    load(static_cast<Tower_DB*>(nullptr));
    load(static_cast<Creep_DB*>(nullptr));
    load(static_cast<Ability_DB*>(nullptr));
    load(static_cast<Perk_DB*>(nullptr));
}

void ContentValidator::CheckTemplates() {
    // Goes through the files on disk and not the databases, so a broken template is found even
    // when no database lists it.
    for (const std::string& name : JsonNamesIn("prefabs", true)) {
        std::string why;
        if (!engine::Resources::LoadPrefab(name, &why)) ReportLine(why);
    }
}

void ContentValidator::CheckTowers() {
    const ContentIds ids = CollectContentIds();
    auto& towers = Tower_DB::GetList();
    const std::string db = "DB/TowerDB.json";
    CheckUniqueIds(
        towers,
        [](const engine::Ref<UnitTower>& t) { return t ? std::optional<int>(t->prefabID) : std::nullopt; },
        [&](std::size_t i) { return engine::Resources::PrefabPathOf(towers[i]->gameObject()); },
        [&](std::size_t i, const std::string& msg) {
            Report(TemplateFileOf(towers[i]->gameObject()), towers[i]->gameObject().name, "UnitTower",
                   "prefabID", msg);
        });
    for (std::size_t i = 0; i < towers.size(); ++i) {
        const UnitTower* t = towers[i].get();
        // An empty slot has no object to report on, so it is passed over.
        if (!t) continue;
        auto bad = [&](const std::string& field, const std::string& message) {
            Report(TemplateFileOf(t->gameObject()), t->gameObject().name, "UnitTower", field, message);
        };
        for (std::size_t k = 0; k < t->statsList.size(); ++k)
            CheckStatBlock(t->statsList[k], StatBlockOwner::Unit, ids,
                           [&](const std::string& f, const std::string& m) {
                               // Puts the level in front of the block's own field name, as in
                               // "statsList[1].cooldown".
                               bad(Indexed("statsList", k) + "." + f, m);
                           });
        for (std::size_t k = 0; k < t->upgradeTowerList.size(); ++k) {
            const UnitTower* up = t->upgradeTowerList[k].get();
            // Compared by address: the upgrade must be the very template in the list, and another
            // one with the same prefabID does not count.
            const bool listed =
                up && std::any_of(towers.begin(), towers.end(),
                                  [up](const engine::Ref<UnitTower>& o) { return o.get() == up; });
            // Covers two cases: a slot that refers to nothing, and a template that exists but is
            // missing from the database. Unlike a creep's spawn fields, an empty slot is a problem
            // here.
            if (!listed)
                bad(Indexed("upgradeTowerList", k),
                    up ? "template " + engine::Resources::PrefabPathOf(up->gameObject()) + " is not in " + db
                       : "names no tower template");
        }
    }
}

void ContentValidator::CheckCreeps() {
    const ContentIds ids = CollectContentIds();
    auto& creeps = Creep_DB::GetList();
    // The same identity test as for towers, shared by the two spawn fields checked below.
    auto listed = [&](const UnitCreep* c) {
        return std::any_of(creeps.begin(), creeps.end(),
                           [c](const engine::Ref<UnitCreep>& o) { return o.get() == c; });
    };
    CheckUniqueIds(
        creeps,
        [](const engine::Ref<UnitCreep>& c) { return c ? std::optional<int>(c->prefabID) : std::nullopt; },
        [&](std::size_t i) { return engine::Resources::PrefabPathOf(creeps[i]->gameObject()); },
        [&](std::size_t i, const std::string& msg) {
            Report(TemplateFileOf(creeps[i]->gameObject()), creeps[i]->gameObject().name, "UnitCreep",
                   "prefabID", msg);
        });
    for (const engine::Ref<UnitCreep>& ref : creeps) {
        const UnitCreep* c = ref.get();
        if (!c) continue;
        auto bad = [&](const std::string& field, const std::string& message) {
            Report(TemplateFileOf(c->gameObject()), c->gameObject().name, "UnitCreep", field, message);
        };
        for (std::size_t k = 0; k < c->statsList.size(); ++k)
            CheckStatBlock(c->statsList[k], StatBlockOwner::Unit, ids,
                           [&](const std::string& f, const std::string& m) {
                               bad(Indexed("statsList", k) + "." + f, m);
                           });
        for (std::size_t k = 0; k < c->rscGainOnDestroyed.size(); ++k)
            if (c->rscGainOnDestroyed[k] < 0)
                bad(Indexed("rscGainOnDestroyed", k), "a creep's reward cannot be negative");
        if (c->lifeLostOnDestination < 0)
            bad("lifeLostOnDestination", "a creep reaching the keep cannot give life back");
        auto released = [&](const char* field, const engine::Ref<UnitCreep>& r) {
            // An empty reference is fine, since a creep need not release others; one that is set
            // must be listed.
            if (r && !listed(r.get()))
                bad(field, "template " + engine::Resources::PrefabPathOf(r->gameObject()) +
                               " is not in DB/CreepDB.json");
        };
        released("spawnerPrefab", c->spawnerPrefab);
        released("spawnOnDestroyed", c->spawnOnDestroyed);
    }
}

void ContentValidator::CheckAbilities() {
    const ContentIds ids = CollectContentIds();
    const std::string db = "DB/AbilityDB.json";
    auto& abilities = Ability_DB::GetList();
    CheckUniqueIds(
        abilities, [](const Ability& a) { return std::optional<int>(a.prefabID); },
        [&](std::size_t i) { return Indexed("abilityList", i) + " ('" + abilities[i].name + "')"; },
        [&](std::size_t i, const std::string& msg) {
            // Abilities live in the database file itself and have no template, so the place is
            // their index in the list instead of an object.
            Report(db, "", "", Indexed("abilityList", i) + ".prefabID", msg);
        });
    for (std::size_t i = 0; i < abilities.size(); ++i) {
        const Ability& a = abilities[i];
        const std::string at = Indexed("abilityList", i);
        if (a.cost < 0) Report(db, "", "", at + ".cost", ValidatorNumber(a.cost) + " is negative");
        if (a.effectDelay < 0)
            Report(db, "", "", at + ".effectDelay", ValidatorNumber(a.effectDelay) + " is negative");
        // The Ability owner stops the check after the attack fields and the cost, so the unit
        // fields of the same block are not judged.
        CheckStatBlock(
            a.stats, StatBlockOwner::Ability, ids,
            [&](const std::string& f, const std::string& m) { Report(db, "", "", at + ".stats." + f, m); });
    }
}

void ContentValidator::CheckEffects() {
    const std::string db = "DB/EffectDB.json";
    auto& effects = Effect_DB::GetList();
    CheckUniqueIds(
        effects, [](const Effect& e) { return std::optional<int>(e.prefabID); },
        [&](std::size_t i) { return Indexed("effectList", i) + " ('" + effects[i].name + "')"; },
        [&](std::size_t i, const std::string& msg) {
            Report(db, "", "", Indexed("effectList", i) + ".prefabID", msg);
        });
    // The negated comparison reports 0, negative durations and NaN alike.
    for (std::size_t i = 0; i < effects.size(); ++i)
        if (!(effects[i].duration > 0))
            Report(db, "", "", Indexed("effectList", i) + ".duration",
                   ValidatorNumber(effects[i].duration) + " seconds: an effect must last some time");
}

void ContentValidator::CheckPerks() {
    const std::string db = "DB/PerkDB.json";
    auto& perks = Perk_DB::GetList();
    CheckUniqueIds(
        perks, [](const Perk& p) { return std::optional<int>(p.prefabID); },
        [&](std::size_t i) { return Indexed("perkList", i) + " ('" + perks[i].name + "')"; },
        [&](std::size_t i, const std::string& msg) {
            Report(db, "", "", Indexed("perkList", i) + ".prefabID", msg);
        });

    // Built once for all perks, so each reference below is a set lookup and not a search through a
    // database list.
    std::set<int> towerIds, abilityIds, perkIds, effectIds;
    for (int id : Tower_DB::GetPrefabIDList()) towerIds.insert(id);
    for (int id : Ability_DB::GetPrefabIDList()) abilityIds.insert(id);
    for (int id : Perk_DB::GetPrefabIDList()) perkIds.insert(id);
    for (int id : Effect_DB::GetPrefabIDList()) effectIds.insert(id);

    for (std::size_t i = 0; i < perks.size(); ++i) {
        const Perk& p = perks[i];
        const std::string at = Indexed("perkList", i);
        auto one = [&](const char* field, int id, const std::set<int>& known, const char* where) {
            // In a single field -1 stands for no reference and is accepted. The lists have no such
            // exception: there a -1 is reported like any unknown id.
            if (id != -1 && !known.count(id))
                Report(db, "", "", at + "." + field, std::to_string(id) + " is not a prefabID in " + where);
        };
        auto list = [&](const char* field, const std::vector<int>& list, const std::set<int>& known,
                        const char* where) {
            for (std::size_t k = 0; k < list.size(); ++k)
                if (!known.count(list[k]))
                    Report(db, "", "", at + "." + Indexed(field, k),
                           std::to_string(list[k]) + " is not a prefabID in " + where);
        };
        one("newTowerPID", p.newTowerPID, towerIds, "DB/TowerDB.json");
        one("replaceTowerPID", p.replaceTowerPID, towerIds, "DB/TowerDB.json");
        one("newAbilityPID", p.newAbilityPID, abilityIds, "DB/AbilityDB.json");
        one("replaceAbilityPID", p.replaceAbilityPID, abilityIds, "DB/AbilityDB.json");
        list("towerPIDList", p.towerPIDList, towerIds, "DB/TowerDB.json");
        list("abilityPIDList", p.abilityPIDList, abilityIds, "DB/AbilityDB.json");
        list("perkPIDList", p.perkPIDList, perkIds, "DB/PerkDB.json");
        list("effectPIDList", p.effectPIDList, effectIds, "DB/EffectDB.json");
        list("prereq", p.prereq, perkIds, "DB/PerkDB.json");
        if (p.cost < 0) Report(db, "", "", at + ".cost", std::to_string(p.cost) + " is negative");
        for (std::size_t k = 0; k < p.costRsc.size(); ++k)
            if (p.costRsc[k] < 0)
                Report(db, "", "", at + "." + Indexed("costRsc", k),
                       ValidatorNumber(p.costRsc[k]) + " is negative");
    }

    // A perk whose prerequisites lead back to itself can never be bought: each cycle once, at the
    // perk listed first in it.
    std::map<int, std::size_t> indexOf;
    // With repeated ids emplace keeps the first perk, so a prerequisite is followed to the same
    // perk that CheckUniqueIds treats as the original.
    for (std::size_t i = 0; i < perks.size(); ++i) indexOf.emplace(perks[i].prefabID, i);
    // States of a depth-first search: OnStack perks form the chain now being followed, and Done
    // ones have had their prerequisites fully explored. Meeting an OnStack perk again closes a
    // cycle; meeting a Done one does not.
    enum class Mark { Unseen, OnStack, Done };
    std::vector<Mark> mark(perks.size(), Mark::Unseen);
    std::vector<std::size_t> stack;
    // A std::function because the search calls itself, which a plain lambda cannot do by its own
    // name.
    std::function<void(std::size_t)> visit = [&](std::size_t i) {
        mark[i] = Mark::OnStack;
        stack.push_back(i);
        for (int id : perks[i].prereq) {
            auto it = indexOf.find(id);
            // An id that belongs to no perk was already reported with the lists above, so here it
            // only ends this branch.
            if (it == indexOf.end()) continue;
            const std::size_t n = it->second;
            if (mark[n] == Mark::OnStack) {
                // The cycle is the part of the stack from the perk met again up to the top; perks
                // before it merely lead there. If 3 needs 5 and 5 needs 3, the stack holds both
                // and the chain reads "3 -> 5 -> 3". A perk needing itself reads "4 -> 4".
                auto from = std::find(stack.begin(), stack.end(), n);
                std::string chain;
                for (auto s = from; s != stack.end(); ++s)
                    chain += std::to_string(perks[*s].prefabID) + " -> ";
                chain += std::to_string(perks[n].prefabID);
                // The search may enter a cycle at a perk that is not listed first, so the smallest
                // index on it is looked up instead of taking `from`.
                Report(db, "", "", Indexed("perkList", *std::min_element(from, stack.end())) + ".prereq",
                       "prerequisites form a cycle (" + chain + "): these perks can never be bought");
            } else if (mark[n] == Mark::Unseen) {
                visit(n);
            }
        }
        stack.pop_back();
        // Set only after all prerequisites were followed. Later visits skip the perk, which keeps
        // a cycle from being reported again from another starting point.
        mark[i] = Mark::Done;
    };
    // Starts from every perk not yet reached, as one search covers only what its first perk
    // depends on.
    for (std::size_t i = 0; i < perks.size(); ++i)
        if (mark[i] == Mark::Unseen) visit(i);
}

// ---- scenes -------------------------------------------------------------------------------------

// The scenes the menu strip opens, in strip order; none when the menu does not build (reported with
// the other scenes).
std::vector<std::string> ContentValidator::MenuLevelScenes() {
    std::string why;
    std::unique_ptr<engine::Scene> menu = engine::SceneIO::BuildScene("Menu", why);
    if (!menu) return {};
    for (const auto& obj : menu->objects())
        if (const MenuLevels* strip = obj->GetComponent<MenuLevels>()) {
            std::vector<std::string> scenes;
            for (int i = 0; i < strip->transform().childCount(); ++i)
                scenes.push_back(strip->GetSceneName(i));
            return scenes;
        }
    Report("scenes/Menu.json", "", "", "", "no MenuLevels strip: the menu offers no level");
    return {};
}

void ContentValidator::CheckScenes() {
    const std::vector<std::string> onMenu = MenuLevelScenes();
    const std::vector<std::string> scenes = JsonNamesIn("scenes", false);
    // Both sides are bare scene names without folder or extension, so they can be compared
    // directly.
    for (const std::string& level : onMenu)
        if (!std::count(scenes.begin(), scenes.end(), level))
            Report("scenes/Menu.json", "", "MenuLevels", "",
                   "a level card opens scene '" + level + "', which is not in scenes/");
    for (const std::string& name : scenes) {
        std::string why;
        std::unique_ptr<engine::Scene> scene = engine::SceneIO::BuildScene(name, why);
        if (!scene) {
            // The scene cannot be examined further without a build, so the loader's reason is all
            // that is reported for it.
            ReportLine(why);
            continue;
        }
        // A GameControl is what marks a scene as a level. Other scenes, unless the menu opens
        // them, are only built and never started.
        const bool level = std::any_of(scene->objects().begin(), scene->objects().end(), [](const auto& obj) {
            return obj->template GetComponent<GameControl>();
        });
        const bool isOnMenu = std::count(onMenu.begin(), onMenu.end(), name) > 0;
        // Lets go of the built copy before CheckLevel loads the same scene for real. What is
        // needed from it was read into `level` above.
        scene.reset();
        // A scene the menu opens is checked even without a GameControl, so that the missing
        // controller gets reported.
        if (level || isOnMenu) CheckLevel(name, isOnMenu);
    }
}

// The per-difficulty fields: one entry per difficulty at most, and each a start the level can use.
void ContentValidator::CheckDifficultyFields(const std::string& file) {
    // Fewer entries than difficulties pass, down to an empty list; only a fourth entry and beyond
    // is a problem.
    auto atMostThree = [&](const engine::Component& c, const char* field, std::size_t size) {
        if (size > 3)
            Report(file, c.gameObject().name, c.typeName(), field,
                   std::to_string(size) + " entries: one per difficulty (Easy, Medium, Hard) at most");
    };
    for (GameControl* gc : engine::FindObjectsOfType<GameControl>(true)) {
        atMostThree(*gc, "lifeByDifficulty", gc->lifeByDifficulty.size());
        // The cap is compared only when capLife is on. A starting life equal to the cap is
        // accepted.
        for (std::size_t i = 0; i < gc->lifeByDifficulty.size(); ++i)
            if (gc->capLife && gc->lifeByDifficulty[i] > gc->lifeCap)
                Report(file, gc->gameObject().name, "GameControl", Indexed("lifeByDifficulty", i),
                       "starting life " + std::to_string(gc->lifeByDifficulty[i]) + " is above lifeCap (" +
                           std::to_string(gc->lifeCap) + ")");
    }
    for (RscManager* rm : engine::FindObjectsOfType<RscManager>(true)) {
        atMostThree(*rm, "rscListByDifficulty", rm->rscListByDifficulty.size());
        // Reports each negative amount under both indexes, difficulty first and then resource, as
        // in "rscListByDifficulty[1][2]".
        for (std::size_t i = 0; i < rm->rscListByDifficulty.size(); ++i)
            for (std::size_t k = 0; k < rm->rscListByDifficulty[i].size(); ++k)
                if (rm->rscListByDifficulty[i][k] < 0)
                    Report(file, rm->gameObject().name, "RscManager",
                           Indexed("rscListByDifficulty", i) + Indexed("", k),
                           std::to_string(rm->rscListByDifficulty[i][k]) + " is negative");
    }
    for (SpawnManager* sm : engine::FindObjectsOfType<SpawnManager>(true))
        atMostThree(*sm, "rscGainOnClearedMulByDifficulty", sm->rscGainOnClearedMulByDifficulty.size());
}

void ContentValidator::CheckLevel(const std::string& name, bool onMenu) {
    const std::string file = "scenes/" + name + ".json";
    // A capture of its own for this level, so that what is logged during its start can be reported
    // under its file.
    engine::LogCapture log;
    std::string why;
    // Loads and starts the level, so the searches below see its live objects. If that fails there
    // is nothing to search, and the check ends with the loader's reason.
    if (!engine::SceneManager::LoadSceneNow(name, &why)) {
        ReportLine(why);
        return;
    }
    // Warnings and errors count as content problems; plain information lines are ignored.
    for (const engine::LogLine& line : log.lines())
        if (line.level != engine::LogLevel::Info)
            Report(file, "", "", "", "starting the level logs: " + line.text);

    // What a level needs to be played from the menu: the managers, the input control and the HUD.
    auto needOne = [&](const char* type, int count) {
        // None and several are told apart, since one calls for adding a component and the other
        // for removing some.
        if (count == 0)
            Report(file, "", "", "", "no " + std::string(type) + ": a level needs one");
        else if (count > 1)
            Report(file, "", "", "",
                   std::to_string(count) + " " + type + " components: a level has exactly one");
    };
    needOne("GameControl", CountInScene<GameControl>());
    needOne("RscManager", CountInScene<RscManager>());
    needOne("SpawnManager", CountInScene<SpawnManager>());
    // A level the menu does not open can do without these, so only the three managers above are
    // required of it.
    if (onMenu) {
        needOne("TowerManager", CountInScene<TowerManager>());
        needOne("PerkManager", CountInScene<PerkManager>());
        needOne("AbilityManager", CountInScene<AbilityManager>());
        needOne("UIControl", CountInScene<UIControl>());
        needOne("CameraControl", CountInScene<CameraControl>());
        needOne("AudioManager", CountInScene<AudioManager>());
        needOne("UIHUD", CountInScene<UIHUD>());
    }
    CheckDifficultyFields(file);
    if (!GameControl::instance) {
        // Without a controller nothing laid the paths out; do it as the controller would.
        TowerManager::Init();
        Path::Init();
    }

    // Creeps must reach a destination from wherever they spawn while nothing is built.
    const std::vector<Path*> paths = engine::FindObjectsOfType<Path>(true);
    auto pathProblem = [&](const Path& p, const std::string& message) {
        Report(file, p.gameObject().name, "Path", "", message);
    };
    if (paths.empty()) Report(file, "", "", "", "no Path: creeps have nowhere to walk");
    // Only the start paths are tested, and the walk follows the paths after them. A path in the
    // middle that leads nowhere is no problem here while a start has another way to a destination.
    for (Path* p : paths)
        if (p->IsStart() && !PathReachesDestination(*p))
            pathProblem(*p, "creeps starting here cannot reach a destination with nothing built");

    const std::vector<engine::Ref<UnitCreep>>& creeps = Creep_DB::GetList();
    // Identity again: a template with the right id that is not the listed one counts as missing.
    auto creepListed = [&](const UnitCreep* c) {
        return std::any_of(creeps.begin(), creeps.end(),
                           [c](const engine::Ref<UnitCreep>& o) { return o.get() == c; });
    };
    for (SpawnManager* sm : engine::FindObjectsOfType<SpawnManager>(true)) {
        const std::string object = sm->gameObject().name;
        // Generated waves replace the authored ones, which then only give their number.
        const bool generated = sm->endlessMode || sm->genWaveOnStart;
        // Endless mode needs no authored waves. Waves generated at the start do, because their
        // number is taken from this list.
        if (!sm->endlessMode && sm->waveList.empty())
            Report(file, object, "SpawnManager", "waveList", "no waves: the level is won before it starts");
        // Generated waves end this loop before its first round, so leftover authored sub-waves are
        // not judged.
        for (std::size_t w = 0; !generated && w < sm->waveList.size(); ++w)
            for (std::size_t s = 0; s < sm->waveList[w].subWaveList.size(); ++s) {
                const SubWave& sub = sm->waveList[w].subWaveList[s];
                const std::string field = Indexed("waveList", w) + "." + Indexed("subWaveList", s);
                // The listing test runs only when there is a template, because its message needs
                // the template's object.
                if (!sub.prefab)
                    Report(file, object, "SpawnManager", field + ".prefab", "names no creep template");
                else if (!creepListed(sub.prefab.get()))
                    Report(file, object, "SpawnManager", field + ".prefab",
                           "creep template " + engine::Resources::PrefabPathOf(sub.prefab->gameObject()) +
                               " is not in DB/CreepDB.json");
                if (sub.spawnCount < 1)
                    Report(file, object, "SpawnManager", field + ".spawnCount",
                           std::to_string(sub.spawnCount) + " creeps: a sub-wave releases at least one");
                // Gives one line per sub-wave: with both values negative, only the spacing is
                // named.
                if (sub.spacing < 0 || sub.delay < 0)
                    Report(file, object, "SpawnManager", field + (sub.spacing < 0 ? ".spacing" : ".delay"),
                           "seconds cannot be negative");
                // Start paths are reported once above.
                if (sub.path && !sub.path->IsStart() && !PathReachesDestination(*sub.path))
                    Report(file, object, "SpawnManager", field + ".path",
                           "path " + sub.path->gameObject().name +
                               " cannot reach a destination with nothing built");
            }
        const std::vector<GenItem>& items = sm->generator.genItemList;
        // The items are checked even when this level generates no waves. An empty list matters
        // only when it does, which is the test after the loop.
        for (std::size_t g = 0; g < items.size(); ++g) {
            const std::string field = "generator." + Indexed("genItemList", g) + ".prefab";
            if (!items[g].prefab)
                Report(file, object, "SpawnManager", field, "names no creep template");
            else if (!creepListed(items[g].prefab.get()))
                Report(file, object, "SpawnManager", field,
                       "creep template " + engine::Resources::PrefabPathOf(items[g].prefab->gameObject()) +
                           " is not in DB/CreepDB.json");
        }
        if (generated && items.empty())
            Report(file, object, "SpawnManager", "generator.genItemList",
                   "generated waves need creeps to be made of");
    }
}

} // namespace Zelvorn
