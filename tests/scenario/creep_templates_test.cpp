// The shipped creep templates: every creep kind is there, each walks, can be hurt and is drawn,
// and the creeps that release others name templates that are in the database too.
#include "support/LevelTest.hpp"

#include "engine/render/RenderComponent.hpp"
#include "game/paths/Creep_DB.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/units/Effect_DB.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Zelvorn;

// Gathers the templates from the creep database into one list and passes over it twice. The first
// pass checks each template alone and the links it holds to others; the second asks, for each
// named kind, whether at least one template fits its predicate. The order matters: the predicates
// index statsList[0], and the first pass ends the test at a template whose statsList is empty.
class CreepTemplates : public testing_support::LevelTest {};

TEST_F(CreepTemplates, CoverEveryKindAndEachWalksAndIsDrawn) {
    std::vector<UnitCreep*> creeps;
    // Null entries are dropped here, so both passes can dereference without checking. The raw
    // pointers own nothing.
    for (auto& ref : Creep_DB::GetList(true))
        if (ref) creeps.push_back(ref.get());
    ASSERT_FALSE(creeps.empty());

    for (UnitCreep* c : creeps) {
        SCOPED_TRACE(c->gameObject().name);
        ASSERT_FALSE(c->statsList.empty());
        EXPECT_GT(c->statsList[0].hp, 0);
        EXPECT_GT(c->statsList[0].speed, 0);
        EXPECT_FALSE(c->gameObject().GetComponentsInChildren<engine::RenderComponent>(true).empty());
        // Either link may be unset, which is not a failure.
        for (UnitCreep* released : {c->spawnerPrefab.get(), c->spawnOnDestroyed.get()}) {
            if (!released) continue;
            // Matched by object name, not by pointer, so a listed creep of the same name is
            // enough.
            auto listed = [&](UnitCreep* x) { return x->gameObject().name == released->gameObject().name; };
            EXPECT_TRUE(std::any_of(creeps.begin(), creeps.end(), listed)) << released->gameObject().name;
        }
    }

    struct Kind {
        const char* name;
        std::function<bool(const UnitCreep&)> is;
    };
    // Kinds may overlap: a template with sh 5 and none of the five flags set counts as both ground
    // and shielded.
    const Kind kinds[] = {
        {"ground",
         [](const UnitCreep& c) {
             return !c.flying && !c.isTurret && !c.isAOE && !c.isSupport && !c.isSpawner;
         }},
        {"flying", [](const UnitCreep& c) { return c.flying; }},
        {"shielded", [](const UnitCreep& c) { return c.statsList[0].sh > 0; }},
        {"armoured",
         [](const UnitCreep& c) { return c.statsList[0].armorType != 0 || c.statsList[0].dmgReduc > 0; }},
        // from an effect it carries: a base hpRate is never read, so it used to regenerate nothing
        {"regenerating",
         [](const UnitCreep& c) {
             return std::any_of(c.carriedEffectIDList.begin(), c.carriedEffectIDList.end(), [](int id) {
                 // An id that finds no effect doesn't count, nor does a multiplier effect,
                 // whatever its hpRate.
                 const Effect* e = Effect_DB::GetPrefab(id);
                 return e && !e->IsMultiplier() && e->stats.hpRate > 0;
             });
         }},
        {"support", [](const UnitCreep& c) { return c.isSupport; }},
        {"spawner", [](const UnitCreep& c) { return c.isSpawner && c.spawnerPrefab; }},
        {"split-on-death",
         [](const UnitCreep& c) { return static_cast<bool>(c.spawnOnDestroyed) && c.sodCount >= 1; }},
        {"turret", [](const UnitCreep& c) { return c.isTurret; }},
        {"area", [](const UnitCreep& c) { return c.isAOE; }},
    };
    // EXPECT rather than ASSERT, so one run names every kind that has no template.
    for (const Kind& k : kinds)
        EXPECT_TRUE(std::any_of(creeps.begin(), creeps.end(), [&](UnitCreep* c) { return k.is(*c); }))
            << k.name;
}
