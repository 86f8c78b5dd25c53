// Stats: the stat block of one unit level, of an effect, an ability or a perk. The same record is
// a set of values, of additive modifiers (Reset(false): neutral 0) or of multipliers
// (Reset(true): neutral 1). Lists are owned by value, so every copy (Clone included) is independent.
#pragma once

#include <vector>

namespace Zelvorn {

struct Stats {
    Stats() = default;
    Stats(const Stats&) = default;
    Stats(Stats&&) = default;
    Stats& operator=(const Stats&) = default;
    Stats& operator=(Stats&&) = default;
    virtual ~Stats() = default;

    // construction
    float buildDuration = 1;
    float sellDuration = 1;
    float expToNextUpgrade = 10;  // copied with the record; no game rule reads it
    std::vector<float> cost;      // per resource type
    std::vector<float> sellValue; // per resource type

    // defence
    float hp = 5;
    float sh = 0;
    float shRegen = 0.5f;
    float shStagger = 3;
    float hpRate = 0;
    float shRate = 0;
    int armorType = 0;
    int damageType = 0;
    float speed = 3;
    float dodge = 0;
    float dmgReduc = 0;
    float critReduc = 0; // positive infinity: immune to critical hits

    // main attack
    float hit = 1;
    float damageMin = 2;
    float damageMax = 2;
    float attackRange = 2;
    float aoeRange = 0;
    float cooldown = 1;
    float critChance = 0;
    float critMultiplier = 0;
    float effectOnHitChance = 1;
    bool overrideExistingEffect = false;
    std::vector<int> effectOnHitIDList;

    // area pulse
    float hit_AOE = 1;
    float damageMin_AOE = 2;
    float damageMax_AOE = 2;
    float attackRange_AOE = 2;
    float cooldown_AOE = 1;
    float critChance_AOE = 0;
    float critMultiplier_AOE = 0;
    float effectOnHitChance_AOE = 1;
    bool overrideExistingEffect_AOE = false;
    std::vector<int> effectOnHitIDList_AOE;

    // mine
    float hit_Mine = 1;
    float damageMin_Mine = 2;
    float damageMax_Mine = 2;
    float aoeRange_Mine = 0;
    float cooldown_Mine = 1;
    float critChance_Mine = 0;
    float critMultiplier_Mine = 0;
    float effectOnHitChance_Mine = 1;
    bool overrideExistingEffect_Mine = false;
    std::vector<int> effectOnHitIDList_Mine;

    // support
    float attackRange_Support = 2;
    bool overrideExistingEffect_Support = false;
    std::vector<int> effectOnHitIDList_Support;

    // resource
    float cooldown_Rsc = 1;
    std::vector<float> rscGain; // per resource type

    // authoring flags of the content tools; nothing in the game reads them and Clone drops them
    bool editTurret = false;
    bool editAOE = false;
    bool editMine = false;

    // Repairs hit points, cooldown and hit chance at or below 0 to 1, with a warning each, then
    // matches the resource lists with 0.
    virtual void VerifyBaseStats(bool checkHP, bool checkCD, bool checkHit);
    // Reset(false), then hp, speed, hit, damageMin, damageMax, attackRange and cooldown become 1.
    virtual void ResetAsBaseStat();
    // Every stat an effect can modify becomes 1 (multiplier) or 0 (modifier); cost and rscGain
    // become one neutral entry per resource type.
    virtual void Reset(bool isMultiplier);

    // cost and rscGain matched to the number of resource types, new entries `fillValue`.
    void VerifyRscList(float fillValue);
    Stats Clone() const;

    template <class Ar> void Fields(Ar& ar);
};

// The float stats an effect carries, besides hpRate and the build and sell durations: the loops that
// fold effects into a unit and perks into effects walk this list; hpRate goes apart because the
// armour table scales it when an effect reaches a unit.
inline constexpr float Stats::*kEffectStatList[] = {
    &Stats::hp,
    &Stats::sh,
    &Stats::shRegen,
    &Stats::shStagger,
    &Stats::shRate,
    &Stats::speed,
    &Stats::dodge,
    &Stats::dmgReduc,
    &Stats::critReduc,
    &Stats::hit,
    &Stats::damageMin,
    &Stats::damageMax,
    &Stats::attackRange,
    &Stats::aoeRange,
    &Stats::cooldown,
    &Stats::critChance,
    &Stats::critMultiplier,
    &Stats::effectOnHitChance,
    &Stats::hit_AOE,
    &Stats::damageMin_AOE,
    &Stats::damageMax_AOE,
    &Stats::attackRange_AOE,
    &Stats::cooldown_AOE,
    &Stats::critChance_AOE,
    &Stats::critMultiplier_AOE,
    &Stats::effectOnHitChance_AOE,
    &Stats::hit_Mine,
    &Stats::damageMin_Mine,
    &Stats::damageMax_Mine,
    &Stats::aoeRange_Mine,
    &Stats::cooldown_Mine,
    &Stats::critChance_Mine,
    &Stats::critMultiplier_Mine,
    &Stats::effectOnHitChance_Mine,
    &Stats::attackRange_Support,
    &Stats::cooldown_Rsc,
};

template <class Ar> void Stats::Fields(Ar& ar) {
    ar("buildDuration", buildDuration);
    ar("sellDuration", sellDuration);
    ar("expToNextUpgrade", expToNextUpgrade);
    ar("cost", cost);
    ar("sellValue", sellValue);
    ar("hp", hp);
    ar("sh", sh);
    ar("shRegen", shRegen);
    ar("shStagger", shStagger);
    ar("hpRate", hpRate);
    ar("shRate", shRate);
    ar("armorType", armorType);
    ar("damageType", damageType);
    ar("speed", speed);
    ar("dodge", dodge);
    ar("dmgReduc", dmgReduc);
    ar("critReduc", critReduc);
    ar("hit", hit);
    ar("damageMin", damageMin);
    ar("damageMax", damageMax);
    ar("attackRange", attackRange);
    ar("aoeRange", aoeRange);
    ar("cooldown", cooldown);
    ar("critChance", critChance);
    ar("critMultiplier", critMultiplier);
    ar("effectOnHitChance", effectOnHitChance);
    ar("overrideExistingEffect", overrideExistingEffect);
    ar("effectOnHitIDList", effectOnHitIDList);
    ar("hit_AOE", hit_AOE);
    ar("damageMin_AOE", damageMin_AOE);
    ar("damageMax_AOE", damageMax_AOE);
    ar("attackRange_AOE", attackRange_AOE);
    ar("cooldown_AOE", cooldown_AOE);
    ar("critChance_AOE", critChance_AOE);
    ar("critMultiplier_AOE", critMultiplier_AOE);
    ar("effectOnHitChance_AOE", effectOnHitChance_AOE);
    ar("overrideExistingEffect_AOE", overrideExistingEffect_AOE);
    ar("effectOnHitIDList_AOE", effectOnHitIDList_AOE);
    ar("hit_Mine", hit_Mine);
    ar("damageMin_Mine", damageMin_Mine);
    ar("damageMax_Mine", damageMax_Mine);
    ar("aoeRange_Mine", aoeRange_Mine);
    ar("cooldown_Mine", cooldown_Mine);
    ar("critChance_Mine", critChance_Mine);
    ar("critMultiplier_Mine", critMultiplier_Mine);
    ar("effectOnHitChance_Mine", effectOnHitChance_Mine);
    ar("overrideExistingEffect_Mine", overrideExistingEffect_Mine);
    ar("effectOnHitIDList_Mine", effectOnHitIDList_Mine);
    ar("attackRange_Support", attackRange_Support);
    ar("overrideExistingEffect_Support", overrideExistingEffect_Support);
    ar("effectOnHitIDList_Support", effectOnHitIDList_Support);
    ar("cooldown_Rsc", cooldown_Rsc);
    ar("rscGain", rscGain);
    ar("editTurret", editTurret);
    ar("editAOE", editAOE);
    ar("editMine", editMine);
}

} // namespace Zelvorn
