/*
 * Answers damage-factor and armour-name queries from lists owned by the database. Both queries
 * call Init first, which loads once and leaves the list pointers null on failure, so each query
 * tests them before indexing.
 */
#include "game/units/DamageTable.hpp"

#include "engine/Log.hpp"
#include "game/units/DamageTable_DB.hpp"
#include "game/util/GameStatics.hpp"

#include <algorithm>
#include <string>

namespace Zelvorn {

float DamageTable::GetModifier(int armorID, int dmgID) {
    Init();
    if (!armorTypeList || !damageTypeList) return 1; // no table asset at all
    armorID = std::max(armorID, 0);
    if (armorID >= static_cast<int>(armorTypeList->size())) return 1;
    dmgID = std::max(dmgID, 0);
    if (dmgID >= static_cast<int>(damageTypeList->size())) return 1;
    const std::vector<float>& modifiers = (*armorTypeList)[armorID].modifiers;
    // A row's length is independent of the damage list, so a valid damage id can still lie beyond
    // it.
    if (dmgID >= static_cast<int>(modifiers.size())) return 1; // short row, reported at load
    return modifiers[dmgID];
}

std::string DamageTable::GetArmorName(int armorID) {
    Init();
    if (!armorTypeList || armorID < 0 || armorID >= static_cast<int>(armorTypeList->size())) return "";
    return (*armorTypeList)[armorID].name;
}

void DamageTable::Init() {
    if (init) return;
    // Set before loading, so a failed load also counts as done and later queries don't repeat it
    // or its warning.
    init = true;
    DamageTable_DB::Init();
    if (!DamageTable_DB::instance) {
        engine::Log::Warning("Loading Damage Table failed");
        return;
    }
    // The shared pointer is taken first because the two raw pointers below point into the object
    // it keeps alive.
    source = DamageTable_DB::instance;
    armorTypeList = &source->armorTypeList;
    damageTypeList = &source->damageTypeList;
    WarnShortArmorTypes();
}

void DamageTable::WarnShortArmorTypes() {
    const std::size_t damageCount = damageTypeList->size();
    for (std::size_t i = 0; i < armorTypeList->size(); ++i) {
        const ArmorType& armor = (*armorTypeList)[i];
        if (armor.modifiers.size() >= damageCount) continue;
        engine::Log::Warning("DamageTable: armour type " + std::to_string(i) + " ('" + armor.name +
                             "') has " + std::to_string(armor.modifiers.size()) + " modifiers for " +
                             std::to_string(damageCount) + " damage types; the missing ones count as 1");
    }
}

void DamageTable::ResetForTests() {
    // The raw pointers are cleared before source lets go of the lists they point into.
    armorTypeList = nullptr;
    damageTypeList = nullptr;
    init = false;
    source.reset();
}

} // namespace Zelvorn

static const Zelvorn::StaticReset kDamageTableReset{Zelvorn::DamageTable::ResetForTests};
