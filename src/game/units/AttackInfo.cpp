/*
 * Decides an attack's outcome at construction and stores it for later delivery. The constructor
 * rolls the hit first, then copies stats, draws effects, rolls damage and applies armour; a return
 * on the way leaves hit false.
 */
#include "game/units/AttackInfo.hpp"

#include "game/util/ObjectPoolManager.hpp"

namespace Zelvorn {

namespace {

std::vector<Effect> OnHitEffects(Unit& u, int type) {
    switch (type) {
    case AttackInfo::AOE: return u.GetEffectOnHit_AOE();
    case AttackInfo::Mine: return u.GetEffectOnHit_Mine();
    default: return u.GetEffectOnHit();
    }
}

} // namespace

std::uint64_t AttackInfo::SpawnOf(const Unit* unit) {
    return unit ? ObjectPoolManager::GetSpawnNumber(&unit->gameObject()) : 0;
}

// A unit other than the stored target passes; only the target itself must still have its recorded
// spawn number.
bool AttackInfo::StillTargets(const Unit& unit) const {
    return tgtUnit.get() != &unit || SpawnOf(&unit) == tgtSpawn;
}

AttackInfo::AttackInfo(Unit* sUnit, Unit* tUnit, int type, bool useAOE)
    : srcUnit(sUnit), tgtUnit(tUnit), tgtSpawn(SpawnOf(tUnit)) {
    if (!sUnit || !tUnit || !tUnit->canBeAttacked) return;

    const AttackGroup& g = kAttackGroups[type == AOE || type == Mine ? type : Main];
    // Hit 0.9 against dodge 0.2 misses on rolls above 0.7.
    if (engine::Random::value() > sUnit->GetStat(g.hit.field) - tUnit->GetDodge()) {
        damage = 1; // only makes the target show "missed"
        return;
    }

    damageMin = sUnit->GetStat(g.damageMin.field);
    damageMax = sUnit->GetStat(g.damageMax.field);
    critChance = sUnit->GetStat(g.critChance.field);
    critMultiplier = tUnit->GetImmunedToCrit() ? 1 : sUnit->GetStat(g.critMultiplier.field);
    if (type == Main) {
        aoeRange = useAOE ? sUnit->GetAOERange() : 0;
        // The damage is shared among the shoot points: 30 over three gives 10 each.
        if (Unit::damagePerShootPoint && !sUnit->shootPoint.empty()) {
            const float n = static_cast<float>(sUnit->shootPoint.size());
            damageMin /= n;
            damageMax /= n;
        }
    }

    if (engine::Random::value() < sUnit->GetStat(g.effectOnHitChance.field))
        effectList = OnHitEffects(*sUnit, type);

    hit = true;
    RollCriticalAndDamage();
    ApplyArmour(sUnit->GetDamageType());
}

void AttackInfo::RollCriticalAndDamage() {
    critical = engine::Random::value() < critChance;
    // Rounding comes before the critical factor, so 7 at 1.5 stays 10.5.
    damage = static_cast<float>(engine::Math::RoundToInt(engine::Random::Range(damageMin, damageMax)));
    if (critical) damage *= critMultiplier;
}

void AttackInfo::ApplyArmour(int damageType) {
    Unit* t = tgtUnit.get();
    if (!t) return;
    // The two reductions multiply: 20 with modifier 0.5 and reduction 0.25 becomes 7.5.
    damage *= DamageTable::GetModifier(t->GetArmorType(), damageType);
    damage *= 1 - t->GetDmgReduction();
}

} // namespace Zelvorn
