/*
 * Puts a stat block into a known state: neutral for folding, a plain base for a unit, or repaired
 * after loading. The resets write the modifiable floats through one shared list and then size the
 * resource lists, so a block is ready to be added or multiplied without changing the result. Clone
 * gives an independent copy without the authoring flags.
 */
#include "game/units/Stats.hpp"

#include "engine/Log.hpp"
#include "game/core/RscManager.hpp"

namespace Zelvorn {

namespace {

// The float stats that effects modify, in the order of the record; Reset sets all of them.
void ForEachModifiableStat(Stats& s, auto&& fn) {
    // A new float stat that effects may change belongs here and in kEffectStatList; if it is
    // missing here, a fold starts from its default instead of the neutral value. The armour and
    // damage types, override flags and effect id lists are left alone by Reset.
    for (float* f : {&s.buildDuration,
                     &s.sellDuration,
                     &s.hp,
                     &s.sh,
                     &s.shRegen,
                     &s.shStagger,
                     &s.hpRate,
                     &s.shRate,
                     &s.speed,
                     &s.dodge,
                     &s.dmgReduc,
                     &s.critReduc,
                     &s.hit,
                     &s.damageMin,
                     &s.damageMax,
                     &s.attackRange,
                     &s.aoeRange,
                     &s.cooldown,
                     &s.critChance,
                     &s.critMultiplier,
                     &s.effectOnHitChance,
                     &s.hit_AOE,
                     &s.damageMin_AOE,
                     &s.damageMax_AOE,
                     &s.attackRange_AOE,
                     &s.cooldown_AOE,
                     &s.critChance_AOE,
                     &s.critMultiplier_AOE,
                     &s.effectOnHitChance_AOE,
                     &s.hit_Mine,
                     &s.damageMin_Mine,
                     &s.damageMax_Mine,
                     &s.aoeRange_Mine,
                     &s.cooldown_Mine,
                     &s.critChance_Mine,
                     &s.critMultiplier_Mine,
                     &s.effectOnHitChance_Mine,
                     &s.attackRange_Support,
                     &s.cooldown_Rsc})
        fn(*f);
}

} // namespace

void Stats::Reset(bool isMultiplier) {
    // Emptied first because matching gives the fill value only to new entries; old amounts would
    // otherwise survive the reset.
    cost = {};
    rscGain = {};
    const float neutral = isMultiplier ? 1.0f : 0.0f;
    ForEachModifiableStat(*this, [neutral](float& f) { f = neutral; });
    VerifyRscList(neutral);
}

void Stats::ResetAsBaseStat() {
    Reset(false);
    hp = speed = hit = damageMin = damageMax = attackRange = cooldown = 1;
}

void Stats::VerifyBaseStats(bool checkHP, bool checkCD, bool checkHit) {
    // Unit treats hp at or below 0 as destroyed, so such a block would make a dead unit.
    if (checkHP && hp <= 0) {
        engine::Log::Warning("Unit hp is set as 0. Adjust it to 1 instead");
        hp = 1;
    }
    if (checkCD && cooldown <= 0) {
        engine::Log::Warning("Unit cooldown is set to equal or less than 0. Adjust it to 1 instead");
        cooldown = 1;
    }
    if (checkHit && hit <= 0) {
        engine::Log::Warning("Unit/Item hit chance is set to equal or less than 0. Adjust it to 1 instead");
        hit = 1;
    }
    VerifyRscList(0);
}

void Stats::VerifyRscList(float fillValue) {
    RscManager::MatchRscList(cost, fillValue);
    RscManager::MatchRscList(rscGain, fillValue);
}

Stats Stats::Clone() const {
    Stats copy = *this; // the lists are values: the copy shares none of them
    copy.editTurret = copy.editAOE = copy.editMine = false;
    return copy;
}

} // namespace Zelvorn
