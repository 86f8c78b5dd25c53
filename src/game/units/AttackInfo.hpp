// AttackInfo: one attack with every random roll (hit, effects, critical, damage) made when it is
// built; the target applies the decided result later (Unit::ApplyAttack), when the shot lands.
// Choices: the source is a checked handle, so an attack whose tower was sold or replaced in flight
// still lands but skips what needs its source (splash); an ability attack takes any ability record
// with the ability's stat queries (a template, so it needs no ability code of its own); the target's
// pool spawn is remembered, and the attack does nothing to a pooled object handed out again since.
#pragma once

#include "engine/Math.hpp"
#include "engine/Random.hpp"
#include "engine/core/Ref.hpp"
#include "game/units/DamageTable.hpp"
#include "game/units/Effect.hpp"
#include "game/units/Unit.hpp"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace Zelvorn {

struct AttackInfo {
    // The stat group an attack of a unit reads.
    enum _Type { Main = 0, AOE = 1, Mine = 2 };

    engine::Ref<Unit> srcUnit; // none for ability attacks
    engine::Ref<Unit> tgtUnit;
    std::uint64_t tgtSpawn = 0; // the target's pool spawn when the attack was built (0: not pooled)

    float damageMin = 0;
    float damageMax = 0;
    float aoeRange = 0; // splash radius; 0 = no splash
    float critChance = 0;
    float critMultiplier = 0;
    std::vector<Effect> effectList; // empty when the effect roll failed
    float damage = 0;               // negative = healing
    bool hit = false;
    bool critical = false;
    bool fromAbility = false;

    AttackInfo() = default;
    // Attack of a unit; `type` picks the stat group, `useAOE` (main attack only) gives it splash.
    AttackInfo(Unit* sUnit, Unit* tUnit, int type = Main, bool useAOE = false);
    // Attack of an ability: draws effect, critical and damage, then the hit roll last, so a miss
    // keeps its damage and effects.
    template <class A>
    requires(!std::is_pointer_v<A>) AttackInfo(A& ability, Unit* tUnit, bool useAOE);

    bool UseEffect() const { return !effectList.empty(); }
    // False once the target's object has been handed out by its pool as another unit.
    bool StillTargets(const Unit& unit) const;

private:
    static std::uint64_t SpawnOf(const Unit* unit);
    // Critical roll, damage roll rounded halves-to-even, then the critical factor.
    void RollCriticalAndDamage();
    // Armour table factor for the target, then its damage reduction.
    void ApplyArmour(int damageType);
};

template <class A>
requires(!std::is_pointer_v<A>) AttackInfo::AttackInfo(A& ability, Unit* tUnit, bool useAOE)
    : tgtUnit(tUnit), tgtSpawn(SpawnOf(tUnit)), fromAbility(true) {
    if (!tUnit || !tUnit->canBeAttacked) return;
    damageMin = ability.GetDamageMin();
    damageMax = ability.GetDamageMax();
    aoeRange = useAOE ? ability.GetAOERange() : 0;
    critChance = ability.GetCrit();
    critMultiplier = tUnit->GetImmunedToCrit() ? 1 : ability.GetCritMultiplier();
    if (engine::Random::value() < ability.GetEffectOnHitChance()) effectList = ability.GetEffectOnHit();
    RollCriticalAndDamage();
    if (damage > 0) ApplyArmour(ability.GetDamageType());
    hit = engine::Random::value() < ability.GetHit() - tUnit->GetDodge();
}

} // namespace Zelvorn
