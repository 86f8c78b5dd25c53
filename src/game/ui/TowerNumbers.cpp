/*
 * Turns a tower's stats into the short texts that describe it and its upgrades. Live getters or
 * one stat level are first reduced to a TowerFigures, and the rate, the damage per second and the
 * texts are worked out from that common form. StatsText uses live values and the armour of the
 * current or next wave, while UpgradeText compares base values only. Nothing is stored between
 * calls, so a text is as fresh as the call that made it.
 */
#include "game/ui/TowerNumbers.hpp"

#include "game/paths/UnitCreep.hpp"
#include "game/ui/UI.hpp"
#include "game/ui/UIWavePreview.hpp"
#include "game/units/DamageTable.hpp"
#include "game/units/UnitTower.hpp"
#include "game/waves/SpawnManager.hpp"

namespace Zelvorn::TowerNumbers {

namespace {

// A cooldown of 0 or less gives a rate of 0 instead of a division by zero, and the damage per
// second then comes out as 0 too.
float RatePerSecond(const TowerFigures& f) { return f.cooldown > 0 ? 1 / f.cooldown : 0; }

} // namespace

TowerFigures LiveFigures(const UnitTower& tower) {
    TowerFigures f;
    // The turret test comes first, so a tower that answers to both is described by its turret
    // attack. One that answers to neither keeps the defaults, with `attacks` false.
    if (tower.IsTurret()) {
        f = {true,
             tower.GetDamageMin(),
             tower.GetDamageMax(),
             tower.GetCooldown(),
             tower.GetAttackRange(),
             tower.GetDamageType()};
    } else if (tower.IsAOE()) {
        f = {true,
             tower.GetDamageMin_AOE(),
             tower.GetDamageMax_AOE(),
             tower.GetCooldown_AOE(),
             tower.GetAttackRange_AOE(),
             tower.GetDamageType()};
    }
    f.attacks = f.attacks && f.damageMax > 0;
    return f;
}

// The tower only decides which set of fields is read; the numbers come from `s`. Pass a stat level
// together with the tower it belongs to, or the wrong set may be picked.
TowerFigures LevelFigures(const UnitTower& tower, const Stats& s) {
    TowerFigures f;
    if (tower.IsTurret())
        f = {true, s.damageMin, s.damageMax, s.cooldown, s.attackRange, s.damageType};
    else if (tower.IsAOE())
        f = {true, s.damageMin_AOE, s.damageMax_AOE, s.cooldown_AOE, s.attackRange_AOE, s.damageType};
    f.attacks = f.attacks && f.damageMax > 0;
    return f;
}

float DamagePerSecond(const TowerFigures& f, int armorType) {
    const float factor = armorType >= 0 ? DamageTable::GetModifier(armorType, f.damageType) : 1.0f;
    // Damage 4-6 with a cooldown of 0.8 and no armour factor: mean 5 times 1.25 attacks per second
    // is 6.25.
    return (f.damageMin + f.damageMax) * 0.5f * factor * RatePerSecond(f);
}

int CurrentWaveArmor() {
    const Wave* wave = SpawnManager::CurrentWave();
    if (!wave) wave = SpawnManager::GetNextWave();
    if (!wave || !SpawnManager::instance) return -1;
    const std::vector<WavePreviewEntry> entries =
        UIWavePreview::Entries(*wave, SpawnManager::instance->IsOverrideMultiplier());
    const WavePreviewEntry* most = nullptr;
    // The strict comparison keeps the earlier entry on a tie: with counts 5, 8 and 8 the second
    // entry's armour is used.
    for (const WavePreviewEntry& e : entries)
        if (!most || e.count > most->count) most = &e;
    return most ? most->armorType : -1;
}

std::string StatsText(const UnitTower& tower) {
    const TowerFigures f = LiveFigures(tower);
    if (!f.attacks) return "";
    std::string text = "Damage " + UI::FigureText(f.damageMin) + "-" + UI::FigureText(f.damageMax) +
                       "   Rate " + UI::FigureText(RatePerSecond(f)) + "/s   Range " +
                       UI::FigureText(f.range);
    const int armor = CurrentWaveArmor();
    text += "\nDPS " + UI::FigureText(DamagePerSecond(f, armor));
    if (const std::string name = DamageTable::GetArmorName(armor); !name.empty()) text += " vs " + name;
    return text;
}

std::string UpgradeText(const UnitTower& tower, int idx) {
    if (tower.statsList.empty()) return "";
    const int level = std::min<int>(tower.level, static_cast<int>(tower.statsList.size()) - 1);
    // Base values stand on both sides, so a perk or effect on the living tower does not show up as
    // a change made by the upgrade.
    const TowerFigures now = LevelFigures(tower, tower.statsList[level]);
    TowerFigures next;
    if (tower.GetUpgradeType() == 0) {
        next = LevelFigures(tower, tower.statsList[level + 1]);
    } else if (const UnitTower* up = tower.GetUpgradeTower(idx); up && !up->statsList.empty()) {
        // The option leads to another tower, so its first level is read through that tower, whose
        // attack kind may differ from this one's.
        next = LevelFigures(*up, up->statsList[0]);
    } else {
        return "";
    }
    std::vector<std::string> lines;
    const float damageNow = (now.damageMin + now.damageMax) * 0.5f;
    const float damageNext = (next.damageMin + next.damageMax) * 0.5f;
    // FigureText writes a minus sign itself, so only a plus is added: a mean of 5 going to 7 gives
    // "+2 damage", 7 going to 5 gives "-2 damage".
    if (damageNext != damageNow)
        lines.push_back((damageNext > damageNow ? "+" : "") + UI::FigureText(damageNext - damageNow) +
                        " damage");
    if (RatePerSecond(next) != RatePerSecond(now))
        lines.push_back("rate " + UI::FigureText(RatePerSecond(now)) + "/s \u2192 " +
                        UI::FigureText(RatePerSecond(next)) + "/s");
    if (next.range != now.range)
        lines.push_back("range " + UI::FigureText(now.range) + " \u2192 " + UI::FigureText(next.range));
    std::string text;
    for (const std::string& l : lines) text += (text.empty() ? "" : "\n") + l;
    return text;
}

std::string CostText(const std::vector<float>& cost) {
    if (cost.empty()) return "0";
    std::string text;
    for (float amount : cost) text += (text.empty() ? "" : " / ") + UI::AmountText(amount);
    return text;
}

} // namespace Zelvorn::TowerNumbers
