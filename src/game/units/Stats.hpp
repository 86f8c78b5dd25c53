// Stats: the stat block of one unit level, of an effect, an ability or a perk. The same record is
// a set of values, of additive modifiers (Reset(false): neutral 0) or of multipliers
// (Reset(true): neutral 1). Lists are owned by value, so every copy (Clone included) is independent.
// Choice: the main, area and mine groups keep their own named fields (`damageMin_AOE`), which content
// and code set by name; AttackGroup is the one record of a group's stats that the code walks.
#pragma once

#include <array>
#include <cstddef>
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

// One attack group of the stat block - the main attack, the area pulse or the mine - as the content
// key and the field of each of its stats. The three groups share this one record: the field visitor,
// the stat queries and the attack rolls read every group through it. The area pulse has no splash
// radius and the mine no range of its own (key and field null).
struct AttackGroup {
    template <class T> struct Field {
        const char* key = nullptr;
        T Stats::*field = nullptr;
    };
    Field<float> hit, damageMin, damageMax, attackRange, aoeRange, cooldown, critChance, critMultiplier,
        effectOnHitChance;
    Field<bool> overrideExistingEffect;
    Field<std::vector<int>> effectOnHitIDList;

    // The group's float stats, in record order (null fields included).
    constexpr std::array<Field<float>, 9> Floats() const {
        return {hit,      damageMin,  damageMax,      attackRange,      aoeRange,
                cooldown, critChance, critMultiplier, effectOnHitChance};
    }
    // Reads or writes the group's fields of `stats` under their content keys, in record order.
    template <class Ar> void Visit(Ar& ar, Stats& stats) const {
        for (const Field<float>& f : Floats())
            if (f.field) ar(f.key, stats.*f.field);
        ar(overrideExistingEffect.key, stats.*overrideExistingEffect.field);
        ar(effectOnHitIDList.key, stats.*effectOnHitIDList.field);
    }
};

// Indexed by AttackInfo::_Type: Main, AOE, Mine.
inline constexpr AttackGroup kAttackGroups[] = {
    {{"hit", &Stats::hit},
     {"damageMin", &Stats::damageMin},
     {"damageMax", &Stats::damageMax},
     {"attackRange", &Stats::attackRange},
     {"aoeRange", &Stats::aoeRange},
     {"cooldown", &Stats::cooldown},
     {"critChance", &Stats::critChance},
     {"critMultiplier", &Stats::critMultiplier},
     {"effectOnHitChance", &Stats::effectOnHitChance},
     {"overrideExistingEffect", &Stats::overrideExistingEffect},
     {"effectOnHitIDList", &Stats::effectOnHitIDList}},
    {{"hit_AOE", &Stats::hit_AOE},
     {"damageMin_AOE", &Stats::damageMin_AOE},
     {"damageMax_AOE", &Stats::damageMax_AOE},
     {"attackRange_AOE", &Stats::attackRange_AOE},
     {},
     {"cooldown_AOE", &Stats::cooldown_AOE},
     {"critChance_AOE", &Stats::critChance_AOE},
     {"critMultiplier_AOE", &Stats::critMultiplier_AOE},
     {"effectOnHitChance_AOE", &Stats::effectOnHitChance_AOE},
     {"overrideExistingEffect_AOE", &Stats::overrideExistingEffect_AOE},
     {"effectOnHitIDList_AOE", &Stats::effectOnHitIDList_AOE}},
    {{"hit_Mine", &Stats::hit_Mine},
     {"damageMin_Mine", &Stats::damageMin_Mine},
     {"damageMax_Mine", &Stats::damageMax_Mine},
     {},
     {"aoeRange_Mine", &Stats::aoeRange_Mine},
     {"cooldown_Mine", &Stats::cooldown_Mine},
     {"critChance_Mine", &Stats::critChance_Mine},
     {"critMultiplier_Mine", &Stats::critMultiplier_Mine},
     {"effectOnHitChance_Mine", &Stats::effectOnHitChance_Mine},
     {"overrideExistingEffect_Mine", &Stats::overrideExistingEffect_Mine},
     {"effectOnHitIDList_Mine", &Stats::effectOnHitIDList_Mine}},
};

namespace detail {

// Every float stat an effect carries: the defence stats, each attack group's, then the support range
// and the resource cooldown.
constexpr auto MakeEffectStatList() {
    constexpr float Stats::*defence[] = {&Stats::hp,        &Stats::sh,       &Stats::shRegen,
                                         &Stats::shStagger, &Stats::shRate,   &Stats::speed,
                                         &Stats::dodge,     &Stats::dmgReduc, &Stats::critReduc};
    constexpr float Stats::*rest[] = {&Stats::attackRange_Support, &Stats::cooldown_Rsc};
    std::array<float Stats::*, 36> list{};
    std::size_t n = 0;
    for (float Stats::*f : defence) list[n++] = f;
    for (const AttackGroup& g : kAttackGroups)
        for (const AttackGroup::Field<float>& f : g.Floats())
            if (f.field) list[n++] = f.field;
    for (float Stats::*f : rest) list[n++] = f;
    if (n != list.size()) throw "the list's length is not the number of stats"; // fails the build
    return list;
}

} // namespace detail

// The float stats an effect carries, besides hpRate and the build and sell durations: the loops that
// fold effects into a unit and perks into effects walk this list; hpRate goes apart because the
// armour table scales it when an effect reaches a unit.
inline constexpr auto kEffectStatList = detail::MakeEffectStatList();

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
    for (const AttackGroup& group : kAttackGroups) group.Visit(ar, *this);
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
