/*
 * Builds a small playable level in the active scene, then lets a test place creeps and towers from
 * the shipped databases in it, fire abilities, grant perks and clear waves. The constructor must
 * run first, because the other calls reach the level through manager singletons and the road and
 * platforms it stores. Game time moves only when a helper runs frames, so an effect that needs
 * time shows up after RunUntil or Run, or inside Build and ClearAWave, which run frames
 * themselves. Showing, Played and LiveCreeps then read the outcome from the pool, the audio
 * manager and the active unit list.
 */
#include "scenario/ContentArena.hpp"

#include "game/paths/Creep_DB.hpp"
#include "game/units/Tower_DB.hpp"
#include "game/units/UnitGrid.hpp"
#include "game/util/ObjectPoolManager.hpp"
#include "support/EngineTest.hpp"

#include <gtest/gtest.h>

using namespace Zelvorn;

namespace scenario {

namespace {

// The quarter turn about x lays the object flat, so w scales it along world x and h along world z.
BuildPlatform* Platform(const char* name, const glm::vec3& pos, float w, float h) {
    engine::GameObject* o = engine::CreateObject(name);
    o->transform().SetPosition(pos);
    o->transform().SetEulerAngles({90, 0, 0});
    o->transform().SetLocalScale(glm::vec3(w, h, 1));
    return o->AddComponent<BuildPlatform>();
}

engine::Transform* Waypoint(const glm::vec3& pos) {
    engine::GameObject* o = engine::CreateObject("wp");
    o->transform().SetPosition(pos);
    return &o->transform();
}

Wave OneGrunt(UnitCreep* grunt, Path* road) {
    Wave w;
    w.subWaveList[0].prefab = grunt;
    w.subWaveList[0].path = road;
    w.timeToNextWave = 1000;
    w.rscGainOnCleared = {40, 4};
    return w;
}

} // namespace

ContentArena::ContentArena() {
    engine::CreateObject("AudioManager")->AddComponent<AudioManager>();
    testing_support::MakeConfigured<RscManager>("RscManager", [](RscManager& r) {
        // Gold() reads entry 0 and Crystal() entry 1.
        r.rscList = {1000, 100};
        r.regenerateRsc = true;
    });
    testing_support::MakeConfigured<TowerManager>("TowerManager", [](TowerManager&) {});
    testing_support::MakeConfigured<PerkManager>("PerkManager", [](PerkManager&) {});
    testing_support::MakeConfigured<AbilityManager>("AbilityManager", [](AbilityManager& a) {
        a.rscCap = 100;
        a.rscRegenRate = 2;
    });

    maze = Platform("Maze", glm::vec3(0), 5, 3);
    pad = Platform("Pad", glm::vec3(0, 0, 2), 9, 1);
    // The platform's own transform is the middle waypoint, so maze has to exist before the road is
    // configured.
    road = testing_support::MakeConfigured<Path>("Road", [&](Path& p) {
        p.waypointTList = {Waypoint({-6, 0, 0}), &maze->transform(), Waypoint({6, 0, 0})};
    });
    UnitCreep* grunt = CreepTemplate("Grunt");
    testing_support::MakeConfigured<SpawnManager>("SpawnManager", [&](SpawnManager& s) {
        s.spawnCDType = SpawnManager::_SpawnCDType::Spawned;
        s.waveList = {OneGrunt(grunt, road), OneGrunt(grunt, road), OneGrunt(grunt, road)};
    });
    // last: its start-up initialises the pool, the tower manager, the paths and the spawn manager
    testing_support::MakeConfigured<GameControl>("GameControl", [](GameControl& g) {
        g.life = 20;
        g.capLife = true;
        g.lifeCap = 30;
        g.regenLife = true;
    });
    // Frames of zero length let the start-up hooks run without using up game time.
    for (int i = 0; i < 3; ++i) engine::Engine::RunFrame(0.0); // start-up hooks, then the level starts
    GameControl::StartGame();
}

// The pointer is the database's own template, not a copy, so changing it would affect later users.
// ADD_FAILURE doesn't stop the test, hence the null return that callers check.
UnitCreep* ContentArena::CreepTemplate(const std::string& unitName) {
    for (auto& ref : Creep_DB::GetList(true))
        if (ref && ref->unitName == unitName) return ref.get();
    ADD_FAILURE() << "no creep template " << unitName;
    return nullptr;
}

UnitTower* ContentArena::TowerTemplate(const std::string& unitName) {
    for (auto& ref : Tower_DB::GetList(true))
        if (ref && ref->unitName == unitName) return ref.get();
    ADD_FAILURE() << "no tower template " << unitName;
    return nullptr;
}

UnitCreep* ContentArena::Spawn(const std::string& unitName) {
    UnitCreep* tmpl = CreepTemplate(unitName);
    if (!tmpl) return nullptr;
    UnitCreep* c = SpawnManager::instance->SpawnUnit(*tmpl, 99, *road, nullptr);
    // LiveCreeps walks the active unit list, so the creep must be registered there to be found.
    if (c) SpawnManager::AddActiveUnit(*c);
    return c;
}

UnitCreep* ContentArena::Standing(const std::string& unitName, const glm::vec3& pos) {
    UnitCreep* c = Spawn(unitName);
    if (!c) return nullptr;
    c->transform().SetPosition(pos);
    // The position was set directly, so the grid is told about the move.
    UnitGrid::Creeps().Moved(*c);
    c->speedMultiplier = 0;
    return c;
}

UnitTower* ContentArena::Build(const std::string& unitName, const glm::vec3& at) {
    UnitTower* tmpl = TowerTemplate(unitName);
    if (!tmpl) return nullptr;
    // The platforms meet at z = 1.5: maze spans -1.5 to 1.5, pad 1.5 to 2.5. A z of -1 picks maze;
    // exactly 1.5 picks pad.
    BuildPlatform* p = std::abs(at.z) < 1.5f ? maze : pad;
    UnitTower* t = TowerManager::BuildTower(*tmpl, p, p->GetNearestNodeID(at, 0), false);
    if (!t) return nullptr;
    // Zero remaining still counts as under construction; only a negative value ends the wait. On a
    // timeout the tower is still returned, with the failure recorded.
    bool built = RunUntil([&] { return t->constructRemained < 0; }, 10);
    EXPECT_TRUE(built) << unitName << " never completes its construction";
    EXPECT_TRUE(Showing(t->effectBuilt)) << unitName << ": no visual when built";
    return t;
}

int ContentArena::PerkIndex(const std::string& name) {
    const std::vector<Perk>* perks = PerkManager::GetPerkList();
    for (std::size_t i = 0; perks && i < perks->size(); ++i)
        if ((*perks)[i].name == name) return static_cast<int>(i);
    return -1;
}

int ContentArena::AbilityIndex(const std::string& name) {
    const std::vector<Ability>* abilities = AbilityManager::GetAbilityList();
    for (std::size_t i = 0; abilities && i < abilities->size(); ++i)
        if ((*abilities)[i].name == name) return static_cast<int>(i);
    return -1;
}

bool ContentArena::Grant(const std::string& perkName) {
    const int i = PerkIndex(perkName);
    return i >= 0 && PerkManager::instance->_PurchasePerk(i, false);
}

bool ContentArena::Fire(const std::string& abilityName, const glm::vec3& pos) {
    const int i = AbilityIndex(abilityName);
    if (i < 0) return false;
    AbilityManager::GetAbility(i)->currentCD = 0;
    AbilityManager::GainRsc(1000);
    return AbilityManager::ActivateAbility(i, pos);
}

// Expects no other live Grunt, since the first one found is taken to be the wave's. The count is
// read before spawning, so the final check demands exactly one more: from 0 it must reach 1.
void ContentArena::ClearAWave() {
    const int cleared = SpawnManager::GetClearedWaveCount();
    SpawnManager::Spawn();
    const bool appeared = RunUntil([] { return !LiveCreeps("Grunt").empty(); }, 2);
    ASSERT_TRUE(appeared) << "the wave's Grunt never appeared";
    Kill(*LiveCreeps("Grunt").front());
    RunUntil([&] { return SpawnManager::GetClearedWaveCount() > cleared; }, 1);
    ASSERT_EQ(SpawnManager::GetClearedWaveCount(), cleared + 1);
}

// The condition is tested before the deadline, so one already true runs no frame, and one met by
// the last frame still succeeds.
bool ContentArena::RunUntil(const std::function<bool()>& done, float seconds) {
    const float end = engine::Time::time + seconds;
    while (!done()) {
        if (engine::Time::time >= end) return false;
        engine::Engine::RunFrame(0.02);
    }
    return true;
}

void ContentArena::Run(float seconds) {
    RunUntil([] { return false; }, seconds);
}

bool ContentArena::Showing(const VisualObject& visual) {
    if (!visual.obj) return true;
    if (!ObjectPoolManager::instance) return false;
    for (const Pool& pool : ObjectPoolManager::instance->poolList) {
        // Pools are matched by prefab identity, not by name.
        if (pool.prefab.get() != visual.obj.get()) continue;
        for (const PooledCopy& c : pool.activeList)
            if (c.get() && c.get()->activeInHierarchy()) return true;
    }
    return false;
}

bool ContentArena::Played(const engine::AudioClipPtr& clip) {
    return !clip || (AudioManager::instance && AudioManager::instance->lastPlayTime.count(clip) > 0);
}

void ContentArena::Kill(UnitCreep& creep) {
    // Both values are emptied before Destroyed runs, so whatever it triggers sees a creep with
    // nothing left.
    creep.sh = 0;
    creep.hp = 0;
    creep.Destroyed(true, true);
}

std::vector<UnitCreep*> ContentArena::LiveCreeps(const std::string& unitName) {
    std::vector<UnitCreep*> out;
    // A destroyed creep can still be listed, so it is filtered out here along with empty entries
    // and units that aren't creeps.
    for (auto& ref : SpawnManager::GetActiveUnitList())
        if (UnitCreep* c = ref ? ref->GetCreep() : nullptr; c && !c->IsDestroyed() && c->unitName == unitName)
            out.push_back(c);
    return out;
}

} // namespace scenario
