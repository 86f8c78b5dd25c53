/*
 * Sets a stat record to neutral values and repairs values a live unit cannot work with. Reset and
 * VerifyBaseStats both end in VerifyRscList, so either leaves cost and rscGain matched to the
 * resource types.
 */
#include "game/units/Stats.hpp"

#include "engine/Log.hpp"
#include "game/core/RscManager.hpp"

namespace Zelvorn {

void Stats::Reset(bool isMultiplier) {
    // Emptied first, so the closing VerifyRscList fills every entry with the neutral value instead
    // of keeping old ones.
    cost = {};
    rscGain = {};
    const float neutral = isMultiplier ? 1.0f : 0.0f;
    buildDuration = sellDuration = hpRate = neutral;
    for (float Stats::*f : kEffectStatList) this->*f = neutral;
    VerifyRscList(neutral);
}

void Stats::ResetAsBaseStat() {
    // Must come first, since it zeroes the seven stats set next.
    Reset(false);
    hp = speed = hit = damageMin = damageMax = attackRange = cooldown = 1;
}

void Stats::VerifyBaseStats(bool checkHP, bool checkCD, bool checkHit) {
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
