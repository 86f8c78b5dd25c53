#include "game/ui/TowerNumbers.hpp"

#include "game/paths/UnitCreep.hpp"
#include "game/ui/UI.hpp"
#include "game/ui/UIWavePreview.hpp"
#include "game/units/DamageTable.hpp"
#include "game/units/UnitTower.hpp"
#include "game/waves/SpawnManager.hpp"

#include <cmath>
#include <cstdio>

namespace Zelvorn::TowerNumbers {

namespace {

std::string FigureText(float value) {
    char buf[32];
    const float r = std::round(value * 100) / 100;
    std::snprintf(buf, sizeof buf, "%.2f", r);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string ArmorTypeName(int armorType) {
    DamageTable::Init();
    const std::vector<ArmorType>* list = DamageTable::GetAllArmorType();
    if (list && armorType >= 0 && armorType < static_cast<int>(list->size())) return (*list)[armorType].name;
    return "";
}

float RatePerSecond(const TowerFigures& f) { return f.cooldown > 0 ? 1 / f.cooldown : 0; }

} // namespace

TowerFigures LiveFigures(const UnitTower& tower) {
    TowerFigures f;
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
    return (f.damageMin + f.damageMax) * 0.5f * factor * RatePerSecond(f);
}

int CurrentWaveArmor() {
    const Wave* wave = SpawnManager::CurrentWave();
    if (!wave) wave = SpawnManager::GetNextWave();
    if (!wave || !SpawnManager::instance) return -1;
    const std::vector<WavePreviewEntry> entries =
        UIWavePreview::Entries(*wave, SpawnManager::instance->IsOverrideMultiplier());
    const WavePreviewEntry* most = nullptr;
    for (const WavePreviewEntry& e : entries)
        if (!most || e.count > most->count) most = &e;
    return most ? most->armorType : -1;
}

std::string StatsText(const UnitTower& tower) {
    const TowerFigures f = LiveFigures(tower);
    if (!f.attacks) return "";
    std::string text = "Damage " + FigureText(f.damageMin) + "-" + FigureText(f.damageMax) + "   Rate " +
                       FigureText(RatePerSecond(f)) + "/s   Range " + FigureText(f.range);
    const int armor = CurrentWaveArmor();
    text += "\nDPS " + FigureText(DamagePerSecond(f, armor));
    if (armor >= 0 && !ArmorTypeName(armor).empty()) text += " vs " + ArmorTypeName(armor);
    return text;
}

std::string UpgradeText(const UnitTower& tower, int idx) {
    if (tower.statsList.empty()) return "";
    const int level = std::min<int>(tower.level, static_cast<int>(tower.statsList.size()) - 1);
    const TowerFigures now = LevelFigures(tower, tower.statsList[level]);
    TowerFigures next;
    if (tower.GetUpgradeType() == 0) {
        next = LevelFigures(tower, tower.statsList[level + 1]);
    } else if (const UnitTower* up = tower.GetUpgradeTower(idx); up && !up->statsList.empty()) {
        next = LevelFigures(*up, up->statsList[0]);
    } else {
        return "";
    }
    std::vector<std::string> lines;
    const float damageNow = (now.damageMin + now.damageMax) * 0.5f;
    const float damageNext = (next.damageMin + next.damageMax) * 0.5f;
    if (damageNext != damageNow)
        lines.push_back((damageNext > damageNow ? "+" : "") + FigureText(damageNext - damageNow) + " damage");
    if (RatePerSecond(next) != RatePerSecond(now))
        lines.push_back("rate " + FigureText(RatePerSecond(now)) + "/s \u2192 " +
                        FigureText(RatePerSecond(next)) + "/s");
    if (next.range != now.range)
        lines.push_back("range " + FigureText(now.range) + " \u2192 " + FigureText(next.range));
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
