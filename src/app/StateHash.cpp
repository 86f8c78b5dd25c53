#include "app/StateHash.hpp"

#include "engine/Random.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/building/TowerManager.hpp"
#include "game/core/GameControl.hpp"
#include "game/core/RscManager.hpp"
#include "game/perks/PerkManager.hpp"
#include "game/units/UnitTower.hpp"
#include "game/waves/SpawnManager.hpp"

#include <bit>
#include <cstdio>
#include <type_traits>

namespace app {

namespace {

class StateHasher {
public:
    template <class T> void Add(T value) {
        if constexpr (std::is_floating_point_v<T>)
            AddBits(std::bit_cast<std::uint32_t>(static_cast<float>(value)));
        else
            AddBits(static_cast<std::uint64_t>(value)); // integers and enumerations
    }
    void Add(const glm::vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    std::uint64_t value() const { return hash_; }

private:
    void AddBits(std::uint64_t bits) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (bits >> (8 * i)) & 0xFFu;
            hash_ *= 0x100000001B3ull;
        }
    }
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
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
    h.Add(u.allEffectList.size());
    for (const Zelvorn::Effect& e : u.allEffectList) {
        h.Add(e.ID);
        h.Add(e.srcPrefabID);
        h.Add(e.stack);
        h.Add(e.durationRemain);
    }
}

} // namespace

std::uint64_t HashGameState() {
    using namespace Zelvorn;
    if (!GameControl::instance) return 0;
    StateHasher h;
    h.Add(GameControl::GetLife());
    for (int amount : RscManager::GetResourceList()) h.Add(amount);
    h.Add(PerkManager::GetRsc());
    h.Add(SpawnManager::GetCurrentWaveIndex());
    h.Add(SpawnManager::GetClearedWaveCount());
    h.Add(SpawnManager::GetTimeToNextWave());
    if (const auto* abilities = AbilityManager::GetAbilityList()) {
        h.Add(AbilityManager::GetRsc());
        for (const Ability& a : *abilities) {
            h.Add(a.useCount);
            h.Add(a.currentCD);
        }
    }
    for (const engine::Ref<Unit>& creep : SpawnManager::GetActiveUnitList())
        if (const Unit* u = creep.get()) HashUnit(h, *u);
    if (const auto* towers = TowerManager::GetActiveTowerList())
        for (const engine::Ref<UnitTower>& tower : *towers)
            if (const UnitTower* t = tower.get(); t && !t->IsDestroyed()) {
                HashUnit(h, *t);
                h.Add(t->constructState);
                h.Add(t->constructRemained);
            }
    const engine::Random::State random = engine::Random::GetState();
    h.Add(random.seed);
    h.Add(random.draws);
    return h.value();
}

std::string GameStateHashText() {
    if (!Zelvorn::GameControl::instance) return "-";
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(HashGameState()));
    return text;
}

} // namespace app
