// TowerNumbers: what a tower does in numbers, as the tooltip and the tower panel write it - damage
// (min-max), attacks per second, range and damage per second against an armour type - and what an
// upgrade option changes. Choices: an area tower is described by its area attack; damage per
// second is the mean damage times the armour factor over the cooldown, without hit and critical
// chances; the armour is that of the creep kind most numerous in the running wave (the next wave
// between waves), none without a wave.
#pragma once

#include <string>
#include <vector>

namespace Zelvorn {

class UnitTower;
struct Stats;

struct TowerFigures {
    bool attacks = false; // a turret or an area tower with damage
    float damageMin = 0;
    float damageMax = 0;
    float cooldown = 0;
    float range = 0;
    int damageType = 0;
};

namespace TowerNumbers {

// The tower's figures as it fights now (perks and effects included).
TowerFigures LiveFigures(const UnitTower& tower);
// The figures of one stat level of a tower (base values), for comparing upgrades.
TowerFigures LevelFigures(const UnitTower& tower, const Stats& stats);

float DamagePerSecond(const TowerFigures& f, int armorType); // armorType < 0: no armour factor
// The armour the numbers are shown against; -1 without a wave.
int CurrentWaveArmor();

// "Damage 4-6   Rate 1.25/s   Range 3.5\nDPS 6.3 vs Flesh"; empty for a tower that does not attack.
std::string StatsText(const UnitTower& tower);
// The changes of upgrade option `idx`, one per line ("+2 damage", "range 3.5 → 4"); empty if none.
std::string UpgradeText(const UnitTower& tower, int idx);
// Every resource of a cost: "120 / 5", "0" for an empty cost.
std::string CostText(const std::vector<float>& cost);

} // namespace TowerNumbers

} // namespace Zelvorn
