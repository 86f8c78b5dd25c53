/*
 * Boils the state of a running level down to 64-bit hashes, so that two runs can be compared and
 * the place where they part can be found. Each part (level, waves, abilities, each creep and
 * tower, random numbers, built-in player) is fed value by value into its own hasher, and the
 * whole-game hash is then made from the part hashes in order. Order matters throughout: moving,
 * adding or dropping an Add changes the result even for the same game. Without a GameControl there
 * is no state to hash, and each entry point has its own answer for that.
 */
#include "app/StateHash.hpp"

#include "engine/Random.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/paths/UnitCreep.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/saves/TowerSaveManager.hpp"
#include "game/units/UnitTower.hpp"
#include "game/waves/SpawnManager.hpp"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <type_traits>

namespace app {

namespace {

class StateHasher {
public:
    // `values` is borrowed, not owned: it must outlive the hasher. Null means only the hash is
    // kept and no text is built.
    explicit StateHasher(std::string* values = nullptr) : values_(values) {}
    template <class T> void Add(T value) {
        if constexpr (std::is_floating_point_v<T>) {
            // Hashes the exact bits, so 0.0 and -0.0 differ. The text below has six decimals, so
            // two traces can show the same number under different hashes.
            AddBits(std::bit_cast<std::uint32_t>(static_cast<float>(value)));
            if (values_) *values_ += std::to_string(static_cast<float>(value)) + ",";
        } else {
            // Negative numbers are sign-extended: an int of -1 goes in as eight 0xFF bytes, while
            // the text still reads "-1,".
            AddBits(static_cast<std::uint64_t>(value)); // integers and enumerations
            if (values_) *values_ += std::to_string(static_cast<long long>(value)) + ",";
        }
    }
    void Add(const glm::vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const glm::quat& q) {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
    std::uint64_t value() const { return hash_; }

private:
    // 64-bit FNV-1a over eight bytes, lowest first whatever the machine's byte order. Every value
    // takes all eight, so a bool true and an int 1 hash alike.
    void AddBits(std::uint64_t bits) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (bits >> (8 * i)) & 0xFFu;
            hash_ *= 0x100000001B3ull;
        }
    }
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
    std::string* values_; // the values as text, for a trace
};

void HashUnit(StateHasher& h, const Zelvorn::Unit& u) {
    h.Add(u.prefabID);
    h.Add(u.level);
    h.Add(u.GetPos());
    h.Add(u.hp);
    h.Add(u.sh);
    h.Add(u.shStagger);
    h.Add(u.cooldown);
    h.Add(u.cooldownAOE);
    h.Add(u.cooldownMine);
    h.Add(u.cooldownRsc);
    h.Add(u.aimed);
    h.Add(std::max(u.aimCD, 0.0f)); // it runs on below zero while idle; any value there means "may aim"
    for (const engine::Ref<engine::Transform>& pivot : {u.turretPivot, u.barrelPivot})
        if (const engine::Transform* t = pivot.get()) h.Add(t->localRotation());
    // The count goes in before the entries, so an effect's fields cannot be mistaken for the
    // values that follow the list.
    h.Add(u.allEffectList.size());
    for (const Zelvorn::Effect& e : u.allEffectList) {
        h.Add(e.ID);
        h.Add(e.srcPrefabID);
        h.Add(e.stack);
        h.Add(e.durationRemain);
    }
    // The target goes in by its ID, not its address, which could differ between runs; with no live
    // target nothing is added.
    if (const Zelvorn::Unit* target = u.GetTarget(); target && !target->IsDestroyed())
        h.Add(target->instanceID);
}

void HashCreep(StateHasher& h, const Zelvorn::UnitCreep& c) {
    HashUnit(h, c);
    h.Add(c.instanceID);
    h.Add(c.waveIdx);
    h.Add(c.wpIdx);
    h.Add(c.subWpIdx);
    h.Add(c.currentSpeed);
    h.Add(c.targetPos);
}

void HashTower(StateHasher& h, const Zelvorn::UnitTower& t) {
    HashUnit(h, t);
    h.Add(t.constructState);
    h.Add(t.constructRemained);
}

} // namespace

std::vector<StatePart> HashGameStateParts(bool withValues) {
    using namespace Zelvorn;
    std::vector<StatePart> parts;
    if (!GameControl::instance) return parts;
    // Each part starts from a fresh hasher, so a difference in one leaves the hashes of the others
    // alone.
    auto part = [&parts, withValues](std::string name, auto&& fill) {
        std::string values;
        StateHasher h(withValues ? &values : nullptr);
        fill(h);
        parts.push_back({std::move(name), h.value(), std::move(values)});
    };
    part("level", [](StateHasher& h) {
        h.Add(GameControl::HasGameStarted());
        h.Add(GameControl::GetLife());
        h.Add(GameControl::instance->lifeRegenCached);
        for (int amount : RscManager::GetResourceList()) h.Add(amount);
        if (const RscManager* rm = RscManager::instance.get())
            for (float carry : rm->regenCachedList) h.Add(carry);
        h.Add(PerkManager::GetRsc());
    });
    part("waves", [](StateHasher& h) {
        h.Add(SpawnManager::GetCurrentWaveIndex());
        h.Add(SpawnManager::GetClearedWaveCount());
        h.Add(SpawnManager::GetTimeToNextWave());
        if (const SpawnManager* sm = SpawnManager::instance.get()) {
            h.Add(sm->timeToNextWaveFull);
            h.Add(sm->readyToSpawn);
            h.Add(sm->spawning);
            h.Add(sm->subSpawning);
            h.Add(sm->totalCreepCount);
            h.Add(sm->waveList.size());
            for (const Wave& w : sm->waveList) {
                h.Add(w.waveIdx);
                h.Add(w.cleared);
                h.Add(w.spawned);
                h.Add(w.activeUnitCount);
                h.Add(w.subWaveList.size());
                for (const SubWave& sub : w.subWaveList) {
                    h.Add(sub.spawnCount);
                    h.Add(sub.HP);
                }
            }
        }
    });
    part("abilities", [](StateHasher& h) {
        if (const auto* abilities = AbilityManager::GetAbilityList()) {
            h.Add(AbilityManager::GetRsc());
            for (const Ability& a : *abilities) {
                h.Add(a.useCount);
                h.Add(a.currentCD);
            }
        }
    });
    // Numbers are positions among the live references, not identities: when creep0 leaves the
    // list, the former creep1 is reported as creep0.
    int i = 0;
    for (const engine::Ref<Unit>& creep : SpawnManager::GetActiveUnitList())
        if (const Unit* u = creep.get())
            part("creep" + std::to_string(i++), [u](StateHasher& h) {
                if (const auto* c = dynamic_cast<const UnitCreep*>(u))
                    HashCreep(h, *c);
                else
                    HashUnit(h, *u);
            });
    i = 0;
    if (const auto* towers = TowerManager::GetActiveTowerList())
        for (const engine::Ref<UnitTower>& tower : *towers)
            if (const UnitTower* t = tower.get(); t && !t->IsDestroyed())
                part("tower" + std::to_string(i++), [t](StateHasher& h) { HashTower(h, *t); });
    // The draw count reveals an extra or missing random draw even before it has changed any unit.
    part("random", [](StateHasher& h) {
        const engine::Random::State random = engine::Random::GetState();
        h.Add(random.seed);
        h.Add(random.draws);
    });
    // the built-in player's own state, when one plays
    if (TowerSaveManager::playerStateWriter)
        part("player", [](StateHasher& h) {
            // Goes in character by character, so a trace shows codes: "A1" appears as "65,49,".
            for (char c : TowerSaveManager::playerStateWriter().dump()) h.Add(c);
        });
    return parts;
}

// Part names are left out; only the hashes and their order count. Returns 0 when no level is
// loaded.
std::uint64_t HashGameState() {
    if (!Zelvorn::GameControl::instance) return 0;
    StateHasher h;
    for (const StatePart& p : HashGameStateParts()) h.Add(p.hash);
    return h.value();
}

std::string GameStateHashText() {
    if (!Zelvorn::GameControl::instance) return "-";
    // Sixteen zero-padded hex digits and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(HashGameState()));
    return text;
}

} // namespace app
